#include "files/SaveACopy.h"


#include "files/CSaveCopyAccViewModel.h"
#include "files/OpenMgr.h"
#include "framework/XResString.h"
#include "framework/XURL.h"

#include "AppKit/NSSavePanel.h"
#include "Plinth/ParamText.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFileCopy.h"
#include "Stratum/DBFileUser.h"
#include "Trellis/TNFileUser.h"

#include <sys/statvfs.h>

#include <system_error>

namespace {

constexpr int16_t kSaveCopyPanel = 24011;

constexpr int16_t kErrCancelled = 1;
constexpr int16_t kErrNoSpace = 809;

// "Praxis Copy.tnp12" (a compressed copy: "Praxis Compressed.tnp12"), with
// a number added while the folder holds such a file.
std::string CopyName(const std::filesystem::path& path, int32_t kind)
{
    Vireo::unistring pattern = XGetResString(329, kind == kSaveCopyCompressed ? 464 : 466);
    Vireo::Unicode::ParamText(pattern, Vireo::unistring::FromUTF8(path.stem().string()), {}, {}, {});
    const std::string base = pattern.ToUTF8();
    const std::string extension = path.extension().string();
    std::string name = base + extension;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(path.parent_path() / name, ec) && n < 1000; ++n)
        name = base + " " + std::to_string(n) + extension;
    return name;
}

// The save panel with the kind and the two afterwards choices. False when cancelled.
bool AskCopyPath(std::filesystem::path& path, int32_t& kind, uint32_t options, bool& open, bool& email)
{
    CSaveCopyAccViewModel model(kind);
    const std::string name = (options & kSaveCopyKeepName) ? path.filename().string() : CopyName(path, kind);
    if (!OpenMgr::PutFileDialog(Vireo::unistring::FromUTF8(name), 465, kSaveCopyPanel, path,
            (options & kSaveCopyNoAccessory) ? nullptr : &model))
        return false;
    model.ReadChoices();
    kind = model.GetKind();
    open = CSaveCopyAccViewModel::s_openAutomaticallyValue;
    email = CSaveCopyAccViewModel::s_createEmailValue;
    return true;
}

}

Vireo::Error CheckDiskSpace(Vireo::DBFileUser& user, const std::filesystem::path& path, int64_t extra)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(user.GetFile().GetPath(), ec);
    if (ec)
        return Vireo::Error(Vireo::DBErr::kDiskIO);
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    struct statvfs volume {};
    if (statvfs(folder.c_str(), &volume) != 0)
        return {}; // the copy itself reports a folder it cannot write
    const auto available = int64_t(volume.f_bavail) * int64_t(volume.f_frsize);
    return available < int64_t(size) + extra ? Vireo::Error(kErrNoSpace) : Vireo::Error();
}

Vireo::DBError SaveACopy(Vireo::DBFileUser& user, std::filesystem::path& path, int32_t& kind, uint32_t options)
{
    if (options & kSaveCopyPerform) {
        if (auto* fileUser = dynamic_cast<Vireo::TNFileUser*>(&user))
            if (Vireo::Error e = fileUser->CommitAllWindows())
                return e;
    }
    bool open = options & kSaveCopyOpen;
    bool email = options & kSaveCopyEmail;
    if ((options & kSaveCopyAsk) && !AskCopyPath(path, kind, options, open, email))
        return Vireo::DBError(kErrCancelled);
    if (!(options & kSaveCopyPerform))
        return {};
    if (auto* fileUser = dynamic_cast<Vireo::TNFileUser*>(&user))
        fileUser->SaveState();
    Vireo::DBError e;
    switch (kind) {
    case kSaveCopyPlain:
    case kSaveCopyCompacted:
    case kSaveCopySelfContained:
        e = CheckDiskSpace(user, path, 0);
        if (!e)
            e = Vireo::DBFileCopy::Write(user, path,
                kind == kSaveCopyCompacted ? Vireo::DBFileCopy::kCompacted : Vireo::DBFileCopy::kPlain);
        break;
    case kSaveCopyCompressed:
        e = Vireo::DBFileCopy::Write(user, path, Vireo::DBFileCopy::kCompacted);
        break;
    default:
        return {};
    }
    if (e)
        return e;
    // Only a written copy is mailed or opened; their failures are not the copy's.
    if (email)
        XURLRunMailer(path.string());
    if (open)
        XURLRunOpener(path.string());
    return {};
}
