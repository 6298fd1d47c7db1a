#include "files/SaveACopy.h"

#include "Plinth/UniversalPath.h"

#include "CSaveCopyAccViewModel.h"
#include "files/OpenMgr.h"
#include "framework/XResString.h"
#include "framework/XURL.h"

#include "AppKit/NSSavePanel.h"
#include "Plinth/DupFileName.h"
#include "Plinth/UniversalPath.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFileCopy.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSession.h"
#include "Stratum/HBAbstractKey.h"
#include "Stratum/HBFile.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"


#include <system_error>

namespace {

constexpr int16_t kSaveCopyPanel = 24011;

constexpr int16_t kErrCancelled = 1;
constexpr int16_t kErrCannotSave = 800;
constexpr int16_t kErrNoSpace = 809;
constexpr int16_t kErrEngineBusy = 853;
constexpr int16_t kErrNoNewDatabases = 2022;
constexpr int16_t kErrSameFile = 20407;

Vireo::DBError FileError(const std::filesystem::path& path, int16_t inner)
{
    return Vireo::DBFileError::Make(kErrCannotSave, Vireo::DBFileError(inner, Vireo::unistring::FromUTF8(path.string())));
}

// 0, 1, 809 and 853 are the caller's; anything else is reported on the copy's path.
Vireo::DBError AsCopyError(const Vireo::DBError& e, const std::filesystem::path& path)
{
    const int16_t code = e.Code();
    Vireo::DBFileError info;
    if (!e || code == kErrCancelled || code == kErrNoSpace || code == kErrEngineBusy
        || Vireo::DBFileError::Retrieve(e, info))
        return e;
    return FileError(path, code);
}

bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) || a.lexically_normal() == b.lexically_normal();
}

bool ScriptCapturesErrors(Vireo::DBFileUser& user)
{
    auto* fileUser = dynamic_cast<Vireo::TNFileUser*>(&user);
    Vireo::ScriptRuntimeBase* runtime = fileUser ? fileUser->GetScriptRuntime() : nullptr;
    return runtime && runtime->IsScriptRunning() && runtime->SuppressesErrorDialogs();
}

// The copy is opened once in the file's session and closed again: the
// container data kept outside the files would move in between, and here
// there is none.
Vireo::DBError WriteSelfContainedCopy(Vireo::DBFileUser& user, const std::filesystem::path& path)
{
    if (Vireo::DBError e = CheckDiskSpace(user, path, 0))
        return e;
    if (Vireo::DBError e = Vireo::DBFileCopy::Write(user, path, Vireo::DBFileCopy::kPlain))
        return e;
    Vireo::DBFileUserPtr copy;
    Vireo::DBError e = user.GetSession().OpenFileUser(copy, { path });
    if (!e && copy)
        e = user.GetSession().CloseFileUser(copy);
    if (e) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    return e;
}

// "Praxis Copy.tnp12" (a compressed copy: "Praxis Compressed.tnp12"), with
// a number added while the folder holds such a file.
std::string CopyName(const std::filesystem::path& path, int32_t kind)
{
    std::filesystem::path copy = path;
    Vireo::MakeDupFileName(copy, XGetResString(329, kind == kSaveCopyCompressed ? 464 : 466, kXCleanupAsStored));
    return copy.filename().string();
}

// The save panel with the kind and the two afterwards choices. False when cancelled.
bool AskCopyPath(std::filesystem::path& path, int32_t& kind, uint32_t options, bool& open, bool& email)
{
    CSaveCopyAccViewModel model(kind);
    const std::string name = (options & kSaveCopyKeepName) ? path.filename().string() : CopyName(path, kind);
    const bool accessory = !(options & kSaveCopyNoAccessory);
    if (!OpenMgr::PutFileDialog(Vireo::unistring::FromUTF8(name), 465, accessory ? kSaveCopyPanel : 0, path,
            accessory ? &model : nullptr))
        return false;
    if (accessory) {
        model.ReadChoices();
        kind = model.GetKind();
    }
    open = CSaveCopyAccViewModel::s_openAutomaticallyValue;
    email = CSaveCopyAccViewModel::s_createEmailValue;
    return true;
}

}

Vireo::Error CheckDiskSpace(Vireo::DBFileUser& user, const std::filesystem::path& path, int64_t extra)
{
    // A hosted file's size is the host's to know: its download reports a full disk itself.
    if (user.GetFile().IsHosted())
        return {};
    std::error_code ec;
    const auto size = std::filesystem::file_size(user.GetFile().GetPath(), ec);
    if (ec)
        return Vireo::Error(Vireo::DBErr::kDiskIO);
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const int64_t available = Vireo::UniversalPath::FreeSpaceOnVol(folder.string());
    if (available < 0)
        return {}; // the copy itself reports a folder it cannot write
    if (available >= int64_t(size) + extra)
        return {};
    if (ScriptCapturesErrors(user))
        return Vireo::Error(kErrNoSpace);
    return user.GetSession().ConfirmAction(Vireo::DBError(kErrNoSpace)) == 1 ? Vireo::Error()
                                                                             : Vireo::Error(kErrCancelled);
}

Vireo::DBError SaveACopy(Vireo::DBFileUser& user, std::filesystem::path& path, int32_t& kind, uint32_t options)
{
    if (options & kSaveCopyPerform) {
        if (!OpenMgr::MayMakeNewDatabases())
            return Vireo::DBError(kErrNoNewDatabases);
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
    if (SamePath(path, user.GetFile().GetPath()))
        return FileError(path, kErrSameFile);
    // The copy is no copy of a hosted file: the open file's hosted tag is
    // empty while it is written and back afterwards.
    Vireo::HBFile& stored = user.GetFile().GetHBFile();
    std::vector<uint8_t> hostedTag;
    if (!user.GetFile().IsHosted() && !stored.IsReadOnly() && !stored.Get(Vireo::KStatus + Vireo::KHostedTag, hostedTag) && !hostedTag.empty())
        stored.Put(Vireo::KStatus + Vireo::KHostedTag, {});
    struct RestoreTag {
        Vireo::HBFile& file;
        const std::vector<uint8_t>& tag;
        ~RestoreTag()
        {
            if (!tag.empty())
                file.Put(Vireo::KStatus + Vireo::KHostedTag, tag);
        }
    } restore { stored, hostedTag };
    if (auto* fileUser = dynamic_cast<Vireo::TNFileUser*>(&user))
        fileUser->SaveState();
    Vireo::DBError e;
    switch (kind) {
    case kSaveCopyPlain:
    case kSaveCopyCompacted:
        e = CheckDiskSpace(user, path, 0);
        if (!e)
            e = Vireo::DBFileCopy::Write(user, path,
                kind == kSaveCopyCompacted ? Vireo::DBFileCopy::kCompacted : Vireo::DBFileCopy::kPlain);
        break;
    case kSaveCopyCompressed:
        e = Vireo::DBFileCopy::Write(user, path, Vireo::DBFileCopy::kCompressed);
        break;
    case kSaveCopySelfContained:
        e = WriteSelfContainedCopy(user, path);
        break;
    default:
        return {};
    }
    if (e)
        return AsCopyError(e, path);
    // Only a written copy is mailed or opened; their failures are not the copy's.
    if (email)
        XURLRunMailer(path.string());
    if (open)
        XURLRunOpener(path.string());
    return {};
}
