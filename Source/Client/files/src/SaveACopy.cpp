#include "files/SaveACopy.h"

#include "Stratum/DBFile.h"
#include "Stratum/DBFileCopy.h"
#include "Stratum/DBFileUser.h"
#include "Trellis/TNFileUser.h"

#include <sys/statvfs.h>

#include <system_error>

namespace {

constexpr int16_t kErrNotAvailable = 3;
constexpr int16_t kErrNoSpace = 809;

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
    if (options & kSaveCopyAsk)
        return Vireo::DBError(kErrNotAvailable);
    if (!(options & kSaveCopyPerform))
        return {};
    if (auto* fileUser = dynamic_cast<Vireo::TNFileUser*>(&user))
        fileUser->SaveState();
    switch (kind) {
    case kSaveCopyPlain:
    case kSaveCopyCompacted:
    case kSaveCopySelfContained:
        if (Vireo::Error e = CheckDiskSpace(user, path, 0))
            return e;
        return Vireo::DBFileCopy::Write(user, path,
            kind == kSaveCopyCompacted ? Vireo::DBFileCopy::kCompacted : Vireo::DBFileCopy::kPlain);
    case kSaveCopyCompressed:
        return Vireo::DBFileCopy::Write(user, path, Vireo::DBFileCopy::kCompacted);
    default:
        return {};
    }
}
