#include "Stratum/DBFileCopy.h"

#include "CopyPages.h"

#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBHostTransfer.h"
#include "Stratum/DBLocalFile.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

namespace Vireo {

namespace {

constexpr int16_t kErrNotAvailable = 3;
constexpr int16_t kErrCannotSave = 800;
constexpr int16_t kErrSameFile = 20407;

DBError CopyError(int16_t inner, const std::filesystem::path& target)
{
    return DBFileError::Make(kErrCannotSave, DBFileError(inner, unistring::FromUTF8(target.string())));
}

int16_t SqliteCode(int rc)
{
    const int primary = rc & 0xFF;
    return primary == SQLITE_FULL ? 809 : primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? DBErr::kInUse
                                                                                            : DBErr::kDiskIO;
}

// The file rebuilt without its free pages.
int CopyCompacted(sqlite3* source, const std::string& to)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(source, "VACUUM main INTO ?1", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, to.c_str(), int(to.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_finalize(st);
    return rc;
}

}

DBError DBFileCopy::Write(DBFileUser& user, const std::filesystem::path& target, Kind kind)
{
    DBFile& file = user.GetFile();
    std::error_code ec;
    // A hosted file is downloaded whole (already compact); only full access reads every table.
    if (file.IsHosted()) {
        const std::filesystem::path partial = target.string() + ".partial";
        std::filesystem::remove(partial, ec);
        if (DBError e = DBHostTransfer::Download(file, partial))
            return e.Code() == DBErr::kAccessDenied || e.Code() == DBErr::kInUse ? e : CopyError(e.Code(), target);
        std::filesystem::rename(partial, target, ec);
        if (ec) {
            std::filesystem::remove(partial, ec);
            return CopyError(DBErr::kDiskIO, target);
        }
        return {};
    }
    if (user.IsRemote())
        return DBError(kErrNotAvailable);
    if (std::filesystem::equivalent(file.GetPath(), target, ec) || file.GetPath() == target)
        return CopyError(kErrSameFile, target);
    sqlite3* source = DBLocalFileHandle(file);
    if (!source)
        return DBError(kErrNotAvailable);
    const std::filesystem::path partial = target.string() + ".partial";
    std::filesystem::remove(partial, ec);
    const int rc = kind == kCompacted ? CopyCompacted(source, partial.string()) : CopyPages(source, partial.string());
    if (rc != SQLITE_OK) {
        std::filesystem::remove(partial, ec);
        return CopyError(SqliteCode(rc), target);
    }
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return CopyError(DBErr::kDiskIO, target);
    }
    return {};
}

DBError DBFileCopy::CopyFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code ec;
    if (std::filesystem::exists(to, ec))
        return DBError(DBErr::kAlreadyExists);
    sqlite3* source = nullptr;
    int rc = sqlite3_open_v2(from.c_str(), &source, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK)
        rc = CopyPages(source, to.string());
    sqlite3_close(source);
    return rc == SQLITE_OK ? DBError() : DBError(SqliteCode(rc));
}

}
