#pragma once

#include "Stratum/DBError.h"
#include "Stratum/HBAbstractKey.h"

#include "Plinth/unistringSecure.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct stat;

namespace Vireo {

namespace sql {
class Connection;
class SqliteConnection;
class StmtCache;
}
class PageCheck;

// An engine file on disk: one SQLite database (write-ahead journal, foreign
// keys on) whose table "store" is the keyed storage, ordered bytewise by key.
class HBFile {
public:
    // kConverting, with kReadWrite: an older format opens for its
    // conversion (DBFile::Open refuses it otherwise).
    enum Permission : int { kReadWrite = 1, kReadOnly = 4, kConverting = 8 };
    // The format this engine writes; files at or below kLastOldVersion need
    // conversion, files above kCurrentVersion are too new to open.
    static constexpr int16_t kCurrentVersion = 1208;
    static constexpr int16_t kLastOldVersion = 1207;

    explicit HBFile(std::filesystem::path path);
    ~HBFile();
    HBFile(const HBFile&) = delete;
    HBFile& operator=(const HBFile&) = delete;

    // Checks the file without changing it, then opens it. Error 100 when it
    // is missing, 802 when it is not an engine file, 805 when it is damaged,
    // 804 when it is newer; an older format opens. The version the check
    // read is given back when asked for.
    DBError Open(int permission = kReadWrite, int16_t* version = nullptr);
    // Makes a new, empty engine file; error 817 when the path exists.
    DBError Create();
    // A hosted file: takes the connection to its database and checks its
    // version as Open does (802 when the database is no engine file).
    DBError Attach(std::unique_ptr<sql::Connection> conn, int16_t* version = nullptr);
    // Makes the keyed storage of a new hosted file.
    DBError AttachNew(std::unique_ptr<sql::Connection> conn);
    bool IsHosted() const { return m_hosted; }
    void Close();
    bool IsOpen() const { return m_conn != nullptr; }
    // Read-only as opened, or once its pages failed the check.
    bool IsReadOnly() const;
    // Pages failed SQLite's check, which starts at open and runs beside the
    // first reads: the file is read-only, and changes are refused as error
    // 805 on its path (it wants recovery). Waits for the check's verdict;
    // every change of the file waits for it too.
    bool IsDamaged() const;
    // The same without waiting: true once the check has found damage, and
    // whether it is still running.
    bool DamageFound() const;
    bool CheckPending() const;
    // Waits at most seconds for the check; true once it has ended.
    bool CheckEnded(double seconds) const;
    // The refusal of a change of a read-only file: 805 when it is damaged.
    DBError ReadOnlyError() const;
    // A read-only file whose text indexes were built by another collator:
    // finds and sorts on text fields must not use them.
    bool TextIndexesStale() const { return m_staleTextIndexes; }
    void SetTextIndexesStale(bool stale) { m_staleTextIndexes = stale; }
    bool isCacheFile() const { return false; }
    // A file encrypted at rest (its pages sealed with a key from a
    // password): Open asks the key provider of HBEncryptionHandler for the
    // password, attempt after attempt; error 212 once all attempts failed.
    bool IsEncrypted() const { return m_encrypted; }
    static bool IsEncryptedFile(const std::filesystem::path& path);
    // The random identifier an encrypted file got when it was made (copies
    // keep it); zeros for other files.
    std::array<uint8_t, 16> GetUniqueId() const { return m_uniqueId; }
    // While an encrypted file is open: the SQLite URI that opens (or makes)
    // the file at path through this file's key, so that a copy of it is
    // encrypted as it is; empty for other files.
    std::string SameKeyUri(const std::filesystem::path& path) const;
    // Writes an encrypted copy of the engine file from to the new path to
    // (error 817 when it exists, 816 when from needs conversion first), its
    // key from password. Encrypted files are always of the current format:
    // ReadVersion tells it from their header alone.
    static DBError CreateEncryptedCopy(const std::filesystem::path& from, const std::filesystem::path& to,
        const unistringSecure& password);
    const std::filesystem::path& GetPath() const { return m_path; }
    sql::Connection* GetHandle() const { return m_conn.get(); }
    // The statements kept on a local file's connection while it is open, for
    // others to keep theirs with (emptied as it closes); null on a host.
    const std::shared_ptr<sql::StmtCache>& KeptStatements() const { return m_statements; }

    // The keyed storage.
    DBError Get(const HBAbstractKey& key, std::vector<uint8_t>& value) const;
    DBError Put(const HBAbstractKey& key, const std::vector<uint8_t>& value);
    bool Exists(const HBAbstractKey& key) const;
    // Deletes the key and every key below it.
    DBError DeleteTree(const HBAbstractKey& key);
    // The first key starting with prefix and greater than after (or any, when
    // after is null); false when none is left.
    bool NextKey(const HBAbstractKey& prefix, const HBAbstractKey* after, HBAbstractKey& out) const;
    bool PrevKey(const HBAbstractKey& prefix, const HBAbstractKey* before, HBAbstractKey& out) const;
    // Copies the tree under from to the tree under to (replacing it).
    DBError CopyTree(const HBAbstractKey& from, HBFile& dest, const HBAbstractKey& to) const;

    // The 16-bit format version under KStatus + KVersion.
    DBError GetVersion(int16_t& version) const;
    DBError SetVersion(int16_t version);

    // Reads the version of a file without opening it for use.
    static DBError ReadVersion(const std::filesystem::path& path, int16_t& version);

    // The keys strictly between two keys, with their values: the text of
    // one statement the check at open and other range reads keep.
    static const std::string& RangeText();
    // The collator version the file's text indexes were built with.
    static const HBAbstractKey& CollatorVersionKey();
    // That version as the check at open read it, once: false when it did
    // not, or when it was taken already.
    bool TakeOpenedCollatorVersion(std::vector<uint8_t>& out);

private:
    DBError Check(int16_t& version) const;
    // logMode: whether the header says the file is in write-ahead mode.
    DBError CheckHeader(
        bool& stale, bool& encrypted, bool* logMode = nullptr, sqlite3* db = nullptr, struct stat* state = nullptr) const;
    // Without checkId the version is read with the collator version, which
    // collator, when given, then gets (empty when the file has none).
    DBError CheckContent(sql::SqliteConnection& conn, sql::StmtCache* kept, int16_t& version, bool checkId,
        std::optional<std::vector<uint8_t>>* collator = nullptr) const;
    DBError AskKey();
    static int Authorize(void* self, int action, const char* a1, const char* a2, const char* database, const char* a4);
    std::filesystem::path m_path;
    sqlite3* m_db = nullptr;
    std::unique_ptr<sql::Connection> m_conn;
    std::shared_ptr<sql::StmtCache> m_statements;
    bool m_readOnly = false;
    std::unique_ptr<PageCheck> m_check;
    // A log that may not be this file's is never checkpointed into it.
    bool m_keepLog = false;
    bool m_staleTextIndexes = false;
    std::optional<std::vector<uint8_t>> m_openedCollator;
    bool m_hosted = false;
    bool m_encrypted = false;
    // Finds the key of an encrypted file for the encrypting VFS.
    std::string m_keyToken;
    std::array<uint8_t, 16> m_uniqueId {};
};

}
