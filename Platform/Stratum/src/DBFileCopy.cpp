/*
 * Writes copies of a database file: a plain page copy, a compacted one, or a compacted one with
 * its container files deflated. Write builds the copy under a ".partial" name beside the target
 * and renames it when everything has succeeded, so a failed run leaves no half-made target. Hosted
 * files are downloaded, local ones copied through their open SQLite connection. CopyFile is the
 * simpler way for a path that is not open here.
 */
#include "Stratum/DBFileCopy.h"

#include "CopyPages.h"

#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBHostTransfer.h"
#include "Stratum/DBLocalFile.h"

#include <sqlite3.h>
#include <zlib.h>

#include <string>
#include <system_error>
#include <vector>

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
    // Extended result codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xFF is 5, SQLITE_BUSY.
    const int primary = rc & 0xFF;
    return primary == SQLITE_FULL ? 809 : primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? DBErr::kInUse
                                                                                            : DBErr::kDiskIO;
}

// The file rebuilt without its free pages.
int CopyCompacted(sqlite3* source, const std::string& to)
{
    sqlite3_stmt* st = nullptr;
    // The name is bound as a parameter, so quotes in a path need no escaping.
    int rc = sqlite3_prepare_v2(source, "VACUUM main INTO ?1", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, to.c_str(), int(to.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_finalize(st);
    return rc;
}

// The container table's primary key without its stream part: one repetition of one field in one
// record, which may own several streams.
struct ContainerKey {
    int64_t tbl, rid, field, rep;
};

// Both statements in Deflate number their parameters in this order, with ?5 left for the data.
int BindKey(sqlite3_stmt* st, const ContainerKey& k)
{
    sqlite3_bind_int64(st, 1, k.tbl);
    sqlite3_bind_int64(st, 2, k.rid);
    sqlite3_bind_int64(st, 3, k.field);
    return sqlite3_bind_int64(st, 4, k.rep);
}

// Replaces one value's FILE stream by a ZLIB stream if that makes it smaller. The caller has a
// transaction open, so a failure part way undoes the values done before it.
int Deflate(sqlite3* db, const ContainerKey& key)
{
    sqlite3_stmt* read = nullptr;
    int rc = sqlite3_prepare_v2(db,
        "SELECT data FROM container WHERE tbl = ?1 AND rid = ?2 AND field = ?3 AND rep = ?4 AND stream = 'FILE'", -1,
        &read, nullptr);
    std::vector<uint8_t> packed;
    if (rc == SQLITE_OK) {
        BindKey(read, key);
        rc = sqlite3_step(read);
        if (rc == SQLITE_ROW) {
            const auto* bytes = static_cast<const Bytef*>(sqlite3_column_blob(read, 0));
            const uLong size = uLong(sqlite3_column_bytes(read, 0));
            // compressBound gives the largest size the result can have, so the buffer cannot be
            // too small.
            uLongf length = compressBound(size);
            packed.resize(length);
            // Of 1000 bytes, a result of 400 is kept, while one of 1000 or more is dropped and the
            // stream stays as it was. An empty buffer is the sign for that below, and counts as
            // success.
            if (size > 0 && compress(packed.data(), &length, bytes, size) == Z_OK && length < size)
                packed.resize(length);
            else
                packed.clear();
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(read);
    if (rc != SQLITE_OK || packed.empty())
        return rc;
    sqlite3_stmt* write = nullptr;
    // The row is renamed in place and its ord column left untouched, which keeps the stream's
    // position in the value.
    rc = sqlite3_prepare_v2(db,
        "UPDATE container SET stream = 'ZLIB', data = ?5 WHERE tbl = ?1 AND rid = ?2 AND field = ?3 AND rep = ?4"
        " AND stream = 'FILE'",
        -1, &write, nullptr);
    if (rc == SQLITE_OK) {
        BindKey(write, key);
        sqlite3_bind_blob(write, 5, packed.data(), int(packed.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(write);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_finalize(write);
    return rc;
}

// The copy's container files deflated, each in its place in its value's
// stream order; the space they gave up is returned to the volume.
int CompressContainerFiles(const std::string& path)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
    std::vector<ContainerKey> keys;
    if (rc == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // Values that already have a ZLIB stream are passed over, because renaming FILE would then
        // collide with the primary key.
        rc = sqlite3_prepare_v2(db,
            "SELECT tbl, rid, field, rep FROM container c WHERE stream = 'FILE' AND NOT EXISTS (SELECT 1 FROM"
            " container z WHERE z.tbl = c.tbl AND z.rid = c.rid AND z.field = c.field AND z.rep = c.rep"
            " AND z.stream = 'ZLIB')",
            -1, &st, nullptr);
        // The keys are gathered before anything is updated, so the scan does not run over rows
        // that are changing.
        while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            keys.push_back({ sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2),
                sqlite3_column_int64(st, 3) });
            rc = SQLITE_OK;
        }
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        sqlite3_finalize(st);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (size_t i = 0; rc == SQLITE_OK && i < keys.size(); ++i)
        rc = Deflate(db, keys[i]);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // VACUUM cannot run inside a transaction, hence its place after the COMMIT. With no streams
    // listed there is nothing to win back.
    if (rc == SQLITE_OK && !keys.empty())
        rc = sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr);
    // After a failure the transaction may still be open; closing the connection rolls it back.
    sqlite3_close(db);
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
        // Refused access and a file in use reach the caller as they are; other failures are
        // wrapped as a copy error that names the target.
        if (DBError e = DBHostTransfer::Download(file, partial))
            return e.Code() == DBErr::kAccessDenied || e.Code() == DBErr::kInUse ? e : CopyError(e.Code(), target);
        if (kind == kCompressed)
            if (const int rc = CompressContainerFiles(partial.string()); rc != SQLITE_OK) {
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
    if (user.IsRemote())
        return DBError(kErrNotAvailable);
    // equivalent recognises one file behind two spellings or links but needs existing files, so
    // the paths are compared as well.
    if (std::filesystem::equivalent(file.GetPath(), target, ec) || file.GetPath() == target)
        return CopyError(kErrSameFile, target);
    sqlite3* source = DBLocalFileHandle(file);
    if (!source)
        return DBError(kErrNotAvailable);
    const std::filesystem::path partial = target.string() + ".partial";
    // A leftover from an interrupted run must go first: VACUUM INTO refuses a target that already
    // has content.
    std::filesystem::remove(partial, ec);
    // The copy of an encrypted file is encrypted with its key.
    const std::string sealed = file.GetHBFile().SameKeyUri(partial);
    const std::string dest = sealed.empty() ? partial.string() : sealed;
    // Only the plain kind keeps the pages as they are. The compressed kind starts from the
    // compacted copy and then deflates its container files.
    int rc = kind == kPlain ? CopyPages(source, dest) : CopyCompacted(source, dest);
    if (rc == SQLITE_OK && kind == kCompressed)
        rc = CompressContainerFiles(dest);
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
    // Closed after a failed open as well, since SQLite usually hands out a handle even then.
    sqlite3_close(source);
    return rc == SQLITE_OK ? DBError() : DBError(SqliteCode(rc));
}

}
