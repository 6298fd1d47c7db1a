#include "Stratum/HBFile.h"

#include "Stratum/HBEncryptionHandler.h"

#include "Collation.h"
#include "EncryptedVfs.h"
#include "PageCheck.h"
#include "PageCipher.h"
#include "Sql.h"
#include "SqliteConnection.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Vireo {

namespace {

constexpr double kCloseWaitSeconds = 10;

constexpr uint32_t kApplicationId = 0x544E5031; // "TNP1"

const HBAbstractKey& VersionKey()
{
    static const HBAbstractKey k = KStatus + KVersion;
    return k;
}

const std::string& GetText()
{
    static const std::string text = "SELECT v FROM store WHERE k = ?";
    return text;
}

DBError FileError(int16_t code, const std::filesystem::path& path)
{
    return DBFileError::Make(code, DBFileError(code, unistring::FromUTF8(path.string())));
}

uint32_t BE32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

int16_t SqliteToError(int rc)
{
    switch (rc & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
        return DBErr::kDamaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DBErr::kInUse;
    case SQLITE_READONLY:
        return DBErr::kAccessDenied;
    case SQLITE_FULL:
        return DBErr::kDiskFull;
    default:
        return DBErr::kDiskIO;
    }
}

// A file that cannot be opened or looked at: missing, or not one to open.
DBError OpenError(const std::filesystem::path& path, int error)
{
    return FileError(error == ENOENT || error == ENOTDIR ? DBErr::kFileMissing : DBErr::kNotEngineFile, path);
}

bool OnReadOnlyMedia(const std::filesystem::path& path)
{
    struct statvfs info = {};
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    return ::statvfs(folder.c_str(), &info) == 0 && (info.f_flag & ST_RDONLY);
}

// A file: URI of the path with a query; characters URIs reserve are escaped.
std::string FileUri(const std::filesystem::path& path, const char* query)
{
    std::string uri = "file:";
    for (unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri + "?" + query;
}

}

HBFile::HBFile(std::filesystem::path path) : m_path(std::move(path))
{
    // Nothing reads SQLite's memory statistics; kept, they take one lock of
    // the whole process at every allocation of every connection, which the
    // page check's connection then contends for with the first reads.
    // Possible only before SQLite's first use in the process.
    static const int unused = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)unused;
}

HBFile::~HBFile() { Close(); }

DBError HBFile::ReadVersion(const std::filesystem::path& path, int16_t& version)
{
    // A newer file still tells its version.
    DBError e = HBFile(path).Check(version);
    return e.Code() == DBErr::kNewerVersion ? DBError() : e;
}

// Looks at the file's header before SQLite reads it: a file that is not an
// engine file is refused before SQLite could touch it (a foreign hot journal
// would be rolled back). The header is read through db when given with
// state: SQLite's connection, not having read yet, opened on the file after
// state was taken of it. Else it is read through a descriptor of its own,
// and state, when given, is set. stale is set while a write-ahead journal
// holds pages, as the header on disk may then be out of date. An encrypted
// file is told by the same read; its own header is checked as its key is
// asked.
DBError HBFile::CheckHeader(bool& stale, bool& encrypted, bool* logMode, sqlite3* db, struct stat* state) const
{
    encrypted = false;
    struct stat info = {};
    unsigned char header[100] = {};
    ssize_t got = -1;
    if (db && state) {
        info = *state;
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file && file->pMethods) {
            // A short read fills the rest with zeros.
            const int rc = file->pMethods->xRead(file, header, int(sizeof header), 0);
            if (rc == SQLITE_OK)
                got = ssize_t(sizeof header);
            else if (rc == SQLITE_IOERR_SHORT_READ)
                got = ssize_t(std::min<off_t>(info.st_size, off_t(sizeof header)));
        }
    } else {
        // One descriptor for the type, the size and the header; opening a
        // pipe does not wait for a writer.
        int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return OpenError(m_path, errno);
        bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
        got = regular ? ::pread(fd, header, sizeof header, 0) : -1;
        ::close(fd);
        if (!regular)
            return FileError(DBErr::kFileMissing, m_path);
        if (state)
            *state = info;
    }
    if (got > 0 && PageCipher::IsEncryptedHeader(header, size_t(got))) {
        encrypted = true;
        return {};
    }
    if (got != ssize_t(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0)
        return FileError(DBErr::kNotEngineFile, m_path);
    // The read and write versions are 2 in write-ahead mode.
    if (logMode)
        *logMode = header[18] == 2 && header[19] == 2;
    std::filesystem::path wal = m_path;
    wal += "-wal";
    struct stat walInfo = {};
    stale = ::stat(wal.c_str(), &walInfo) == 0 && walInfo.st_size > 0;
    if (stale)
        return {};
    if (BE32(header + 68) != kApplicationId)
        return FileError(DBErr::kNotEngineFile, m_path);
    uint32_t pageSize = uint32_t(header[16]) << 8 | header[17];
    if (pageSize == 1)
        pageSize = 65536;
    uint32_t pages = BE32(header + 28);
    if (pages && uint64_t(pageSize) * pages > uint64_t(info.st_size))
        return FileError(DBErr::kDamaged, m_path);
    return {};
}

// Reads the application id and the version through a connection.
DBError HBFile::CheckContent(sql::SqliteConnection& conn, sql::StmtCache* kept, int16_t& version, bool checkId,
    std::optional<std::vector<uint8_t>>* collator) const
{
    // The header check has seen the id unless the header was stale. The
    // version is then read with the collator version, in one read of the
    // status keys from one to the other, by a kept statement: the schema
    // SQLite reads to compile it is not read again for its next use.
    const bool range = !checkId;
    if (collator)
        collator->reset();
    sql::Stmt st = checkId ? sql::Stmt(&conn,
                                 "SELECT (SELECT v FROM store WHERE k = ?1), a.application_id FROM pragma_application_id() a")
        : kept             ? sql::Stmt(*kept, RangeText())
                           : sql::Stmt(&conn, RangeText());
    if (!st.ok()) {
        // No keyed storage: another program's database, or a damaged one.
        sql::Stmt app(&conn, "PRAGMA application_id");
        int rc = app.step();
        if (rc != SQLITE_ROW)
            return FileError(SqliteToError(rc), m_path);
        return FileError(uint32_t(app.i64(0)) == kApplicationId ? DBErr::kDamaged : DBErr::kNotEngineFile, m_path);
    }
    if (range)
        st.bindBlob(1, KStatus.Bytes()).bindBlob(2, CollatorVersionKey().PrefixEnd());
    else
        st.bindBlob(1, VersionKey().Bytes());
    // Compiling it read the schema; the log's header is looked at before the
    // read of the version, so that the first stamp asked for needs no read.
    conn.PeekBeforeRead();
    int rc = st.step();
    std::optional<std::vector<uint8_t>> versionBytes;
    if (range) {
        std::vector<uint8_t> collatorBytes;
        for (; rc == SQLITE_ROW; rc = st.step()) {
            const std::vector<uint8_t> k = st.blob(0);
            if (k == VersionKey().Bytes())
                versionBytes = st.blob(1);
            else if (k == CollatorVersionKey().Bytes())
                collatorBytes = st.blob(1);
        }
        if (collator && rc == SQLITE_DONE)
            *collator = std::move(collatorBytes);
    }
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        conn.ReadAfterPeek();
    if (range && rc == SQLITE_DONE)
        rc = versionBytes ? SQLITE_ROW : SQLITE_DONE;
    // Keyed storage without a version.
    if (rc == SQLITE_DONE && !checkId)
        return FileError(DBErr::kDamaged, m_path);
    if (rc != SQLITE_ROW)
        return FileError(SqliteToError(rc), m_path);
    if (checkId && uint32_t(st.i64(1)) != kApplicationId)
        return FileError(DBErr::kNotEngineFile, m_path);
    const std::vector<uint8_t> v = versionBytes ? *versionBytes : st.blob(0);
    if (v.size() != 2)
        return FileError(DBErr::kDamaged, m_path);
    version = int16_t(v[0] << 8 | v[1]);
    if (version > kCurrentVersion)
        return FileError(DBErr::kNewerVersion, m_path);
    return {};
}

const std::string& HBFile::RangeText()
{
    static const std::string text = "SELECT k, v FROM store WHERE k > ?1 AND k < ?2";
    return text;
}

const HBAbstractKey& HBFile::CollatorVersionKey()
{
    static const HBAbstractKey k = KStatus + HBAbstractKey::Byte(14);
    return k;
}

bool HBFile::TakeOpenedCollatorVersion(std::vector<uint8_t>& out)
{
    if (!m_openedCollator)
        return false;
    out = std::move(*m_openedCollator);
    m_openedCollator.reset();
    return true;
}

namespace {

// The header of an encrypted file: missing, from a newer program, or damaged.
DBError ReadEncryptedHeader(const std::filesystem::path& path, PageCipher::Header& header)
{
    std::vector<uint8_t> bytes(PageCipher::kHeaderSize);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return FileError(DBErr::kFileMissing, path);
    const ssize_t got = ::pread(fd, bytes.data(), bytes.size(), 0);
    ::close(fd);
    if (got > 0 && PageCipher::IsNewerHeader(bytes.data(), size_t(got)))
        return FileError(DBErr::kNewerVersion, path);
    if (got < 0 || !PageCipher::ParseHeader(bytes.data(), size_t(got), header))
        return FileError(DBErr::kDamaged, path);
    return {};
}

}

DBError HBFile::Check(int16_t& version) const
{
    bool stale = false;
    bool encrypted = false;
    if (DBError e = CheckHeader(stale, encrypted))
        return e;
    // Encrypted files are made in the current format only; their content
    // is not read without the key.
    if (encrypted) {
        PageCipher::Header header;
        if (DBError e = ReadEncryptedHeader(m_path, header))
            return e;
        version = kCurrentVersion;
        return {};
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    DBError e;
    if (rc == SQLITE_OK) {
        sql::SqliteConnection conn(db, false);
        e = CheckContent(conn, nullptr, version, true);
    } else {
        e = FileError(SqliteToError(rc), m_path);
    }
    sqlite3_close_v2(db);
    return e;
}

DBError HBFile::Open(int permission, int16_t* versionOut)
{
    if (m_conn)
        return {};
    bool stale = false;
    int16_t version = 0;
    m_readOnly = permission == kReadOnly;
    std::string name = m_path.string();
    int checkFlags = 0;
    bool encrypted = false, logMode = false;
    const int openFlags = m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    // SQLite opens a regular file (a pipe could keep it waiting) without
    // reading it, and the header is looked at through its handle. A file it
    // cannot open is told apart by the header check's own open.
    struct stat state = {};
    if (::stat(m_path.c_str(), &state) != 0)
        return OpenError(m_path, errno);
    if (!S_ISREG(state.st_mode))
        return FileError(DBErr::kFileMissing, m_path);
    int rc = sqlite3_open_v2(name.c_str(), &m_db, openFlags, nullptr);
    DBError header = rc == SQLITE_OK ? CheckHeader(stale, encrypted, &logMode, m_db, &state)
                                     : CheckHeader(stale, encrypted, &logMode);
    if (header || rc != SQLITE_OK || encrypted)
        Close();
    if (header)
        return header;
    if (rc != SQLITE_OK)
        return FileError(SqliteToError(rc), m_path);
    if (encrypted) {
        if (DBError e = AskKey())
            return e;
        name = FileUri(m_path, EncryptedVfs::Query(m_keyToken).c_str());
        checkFlags = SQLITE_OPEN_URI;
        rc = sqlite3_open_v2(name.c_str(), &m_db, openFlags | checkFlags, nullptr);
    } else {
        // Behind a stale header the content is checked through the
        // connection itself, which must then not checkpoint another
        // program's journal into its file when it closes. A rollback
        // journal could be rolled back on the first read: then a read-only
        // connection looks first.
        std::filesystem::path journal = m_path;
        journal += "-journal";
        std::error_code ec;
        if (stale && std::filesystem::exists(journal, ec))
            if (DBError e = Check(version)) {
                Close();
                return e;
            }
    }
    // The connection the file is used through makes the check's reads.
    const auto checkOpened = [&](int rc, bool checkId) {
        if (rc != SQLITE_OK)
            return FileError(SqliteToError(rc), m_path);
        m_conn = std::make_unique<sql::SqliteConnection>(m_db);
        m_statements = std::make_shared<sql::StmtCache>(m_conn.get());
        // Settings that change how statements compile come first: setting
        // them later would have every kept statement compiled again. Pages
        // the check reads are checked as SQLite loads them.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_FKEY, 1, nullptr);
        sql::Exec(m_conn.get(), "PRAGMA cell_size_check = ON");
        auto& sqlite = static_cast<sql::SqliteConnection&>(*m_conn);
        if (logMode && !checkFlags)
            sqlite.KnowLogMode();
        return CheckContent(sqlite, m_statements.get(), version, checkId, &m_openedCollator);
    };
    if (rc == SQLITE_OK && stale)
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    DBError e = checkOpened(rc, stale || m_encrypted);
    // On read-only media a file in write-ahead mode cannot get the shared
    // memory file its readers need. With no log beside it the file is all
    // there is and cannot change, so it is read as immutable.
    if (e && !stale && !m_encrypted && OnReadOnlyMedia(m_path)) {
        Close();
        name = FileUri(m_path, "immutable=1");
        checkFlags = SQLITE_OPEN_URI;
        rc = sqlite3_open_v2(name.c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        e = checkOpened(rc, false);
    }
    if (e) {
        Close();
        return e;
    }
    // SQLite opens a write-protected file read-only without a word when
    // asked for read-write.
    if (sqlite3_db_readonly(m_db, "main") == 1)
        m_readOnly = true;
    RegisterCollations(m_db);
    sqlite3_busy_timeout(m_db, 5000);
    // Nothing of the file, nor of a log beside it that may belong to another
    // copy, is written back before its pages passed the check: the log is
    // checkpointed at close only then, and every change waits for the check
    // (the authorizer is asked as each statement is compiled), which runs
    // beside the first reads. Pages read before its verdict are checked as
    // SQLite loads them.
    m_keepLog = stale;
    // A file this process found whole, unchanged since, is not read again.
    if (stale || checkFlags || !PageCheck::FoundWhole(name, state)) {
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        m_check = std::make_unique<PageCheck>(name, checkFlags);
        sqlite3_set_authorizer(m_db, &HBFile::Authorize, this);
    }
    sql::Exec(m_conn.get(), "PRAGMA synchronous = NORMAL");
    // Nothing of an encrypted file goes to temporary files in the clear.
    if (m_encrypted)
        sql::Exec(m_conn.get(), "PRAGMA temp_store = MEMORY");
    if (versionOut)
        *versionOut = version;
    return {};
}

DBError HBFile::Create()
{
    std::error_code ec;
    if (std::filesystem::exists(m_path, ec))
        return FileError(DBErr::kAlreadyExists, m_path);
    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        Close();
        return FileError(SqliteToError(rc), m_path);
    }
    sqlite3_busy_timeout(m_db, 5000);
    m_conn = std::make_unique<sql::SqliteConnection>(m_db);
    m_statements = std::make_shared<sql::StmtCache>(m_conn.get());
    rc = sql::Exec(m_conn.get(), "PRAGMA page_size = 4096; PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON;"
                         "PRAGMA synchronous = NORMAL; PRAGMA application_id = 1414418481;"
                         "CREATE TABLE store(k BLOB PRIMARY KEY, v BLOB NOT NULL) WITHOUT ROWID;");
    if (rc == SQLITE_OK && SetVersion(kCurrentVersion))
        rc = SQLITE_ERROR;
    if (rc == SQLITE_OK)
        sql::Exec(m_conn.get(), "PRAGMA wal_checkpoint(TRUNCATE)");
    if (rc != SQLITE_OK) {
        Close();
        std::filesystem::remove(m_path, ec);
        return FileError(DBErr::kDiskIO, m_path);
    }
    m_readOnly = false;
    m_staleTextIndexes = false;
    return {};
}

DBError HBFile::Attach(std::unique_ptr<sql::Connection> conn, int16_t* versionOut)
{
    m_conn = std::move(conn);
    m_hosted = true;
    int16_t version = 0;
    DBError e = GetVersion(version);
    if (e)
        e = FileError(e.Code() == DBErr::kRecordMissing || e.Code() == DBErr::kDiskIO ? DBErr::kNotEngineFile : e.Code(),
            m_path);
    else if (version > kCurrentVersion)
        e = FileError(DBErr::kNewerVersion, m_path);
    if (e) {
        Close();
        return e;
    }
    if (versionOut)
        *versionOut = version;
    return {};
}

DBError HBFile::AttachNew(std::unique_ptr<sql::Connection> conn)
{
    m_conn = std::move(conn);
    m_hosted = true;
    return SetVersion(kCurrentVersion);
}

void HBFile::Close()
{
    if (m_check) {
        // A check still running gets a while to end first, so a sound file
        // closes with its log checkpointed into it, as SQLite closes one; a
        // check that takes longer is stopped and the log stays beside it.
        if (m_check->Peek() == PageCheck::Verdict::kPending)
            m_check->WaitFor(kCloseWaitSeconds);
        m_check->Stop();
        if (m_db && !m_keepLog && m_check->Peek() == PageCheck::Verdict::kWhole)
            sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        m_check.reset();
    }
    if (m_statements)
        m_statements->Clear();
    m_statements.reset();
    if (m_conn)
        m_conn.reset();
    else if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
    if (!m_keyToken.empty()) {
        EncryptedVfs::Unregister(m_keyToken);
        m_keyToken.clear();
    }
}

bool HBFile::IsEncryptedFile(const std::filesystem::path& path) { return PageCipher::IsEncryptedFile(path); }

std::string HBFile::SameKeyUri(const std::filesystem::path& path) const
{
    return m_keyToken.empty() ? std::string() : FileUri(path, EncryptedVfs::Query(m_keyToken).c_str());
}

// Reads the header of an encrypted file and asks for its password until
// one opens it.
DBError HBFile::AskKey()
{
    PageCipher::Header header;
    if (DBError e = ReadEncryptedHeader(m_path, header))
        return e;
    m_encrypted = true;
    std::memcpy(m_uniqueId.data(), header.fileId, m_uniqueId.size());
    HBEncryptionHandler::KeyProvider provider = HBEncryptionHandler::GetKeyProvider();
    void* context = HBEncryptionHandler::GetKeyContext();
    if (!provider)
        return FileError(DBErr::kLoginInvalid, m_path);
    for (int attempt = 0; attempt < HBEncryptionHandler::kKeyAttempts; ++attempt) {
        unistringSecure key;
        bool flagA = false;
        bool flagB = false;
        if (DBError e = provider(*this, attempt, key, flagA, flagB, context))
            return e;
        if (key.empty())
            return DBError(DBErr::kCancelled);
        std::string utf8;
        key.ToUTF8(utf8);
        std::shared_ptr<PageCipher> cipher = PageCipher::Open(utf8, header);
        SecureWipe(utf8);
        if (cipher) {
            m_keyToken = EncryptedVfs::Register(std::move(cipher));
            return {};
        }
    }
    return FileError(DBErr::kLoginInvalid, m_path);
}

DBError HBFile::CreateEncryptedCopy(const std::filesystem::path& from, const std::filesystem::path& to,
    const unistringSecure& password)
{
    std::error_code ec;
    if (std::filesystem::exists(to, ec))
        return FileError(DBErr::kAlreadyExists, to);
    if (password.empty())
        return FileError(DBErr::kValidation, to);
    int16_t version = 0;
    if (DBError e = ReadVersion(from, version))
        return e;
    if (version <= kLastOldVersion)
        return FileError(DBErr::kNeedsConversion, from);
    std::string utf8;
    password.ToUTF8(utf8);
    std::shared_ptr<PageCipher> cipher = PageCipher::Create(utf8);
    SecureWipe(utf8);
    if (!cipher)
        return FileError(DBErr::kDiskIO, to);
    const std::string token = EncryptedVfs::Register(cipher);
    const std::string target = FileUri(to, EncryptedVfs::Query(token).c_str());
    // The copy's pages leave room for their seals. Its journal holds no
    // page, as the copy is new.
    sqlite3* db = nullptr;
    sqlite3* out = nullptr;
    int rc = sqlite3_open_v2(FileUri(from, "").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
    int reserve = PageCipher::kReserve;
    if (rc == SQLITE_OK) {
        // Nothing of the source changes, not even at close.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        RegisterCollations(db);
        rc = sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserve);
    }
    if (rc == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(st, 1, target.c_str(), -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
        }
        sqlite3_finalize(st);
    }
    // The copy keeps its changes in a write-ahead log as every engine file.
    if (rc == SQLITE_OK)
        rc = sqlite3_open_v2(target.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(out, "PRAGMA journal_mode = OFF; PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_close_v2(out);
    sqlite3_close_v2(db);
    EncryptedVfs::Unregister(token);
    if (rc != SQLITE_OK) {
        for (const char* suffix : { "", "-wal", "-shm" }) {
            std::filesystem::path p = to;
            p += suffix;
            std::filesystem::remove(p, ec);
        }
        return FileError(SqliteToError(rc), to);
    }
    return {};
}

DBError HBFile::Get(const HBAbstractKey& key, std::vector<uint8_t>& value) const
{
    if (!m_conn)
        return DBError(DBErr::kFileMissing);
    sql::Stmt st = m_statements ? sql::Stmt(*m_statements, GetText()) : sql::Stmt(m_conn.get(), GetText());
    st.bindBlob(1, key.Bytes());
    int rc = st.step();
    if (rc == SQLITE_ROW) {
        value = st.blob(0);
        return {};
    }
    return DBError(rc == SQLITE_DONE ? DBErr::kRecordMissing : SqliteToError(rc));
}

DBError HBFile::Put(const HBAbstractKey& key, const std::vector<uint8_t>& value)
{
    if (!m_conn)
        return DBError(DBErr::kFileMissing);
    if (IsReadOnly() || IsDamaged())
        return ReadOnlyError();
    sql::Stmt st(m_conn.get(), "INSERT INTO store(k, v) VALUES(?1, ?2) ON CONFLICT(k) DO UPDATE SET v = excluded.v");
    st.bindBlob(1, key.Bytes()).bindBlob(2, value);
    int rc = st.exec();
    m_conn->NoteCatalogChange();
    return rc == SQLITE_DONE ? DBError() : DBError(SqliteToError(rc));
}

DBError HBFile::ReadOnlyError() const
{
    return IsDamaged() ? FileError(DBErr::kDamaged, m_path) : DBError(DBErr::kAccessDenied);
}

bool HBFile::IsReadOnly() const
{
    return m_readOnly || (m_check && m_check->Peek() == PageCheck::Verdict::kDamaged);
}

bool HBFile::IsDamaged() const { return m_check && m_check->Wait() == PageCheck::Verdict::kDamaged; }

bool HBFile::DamageFound() const { return m_check && m_check->Peek() == PageCheck::Verdict::kDamaged; }

bool HBFile::CheckEnded(double seconds) const { return !m_check || m_check->WaitFor(seconds); }

bool HBFile::CheckPending() const { return m_check && m_check->Peek() == PageCheck::Verdict::kPending; }

int HBFile::Authorize(void* self, int action, const char* a1, const char*, const char* database, const char*)
{
    auto* file = static_cast<HBFile*>(self);
    if (!file->m_check || file->m_check->Peek() == PageCheck::Verdict::kWhole)
        return SQLITE_OK;
    if (database && std::strcmp(database, "main") != 0)
        return SQLITE_OK;
    bool writes = false;
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_ALTER_TABLE:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE:
        writes = true;
        break;
    case SQLITE_PRAGMA:
        // The pragmas that write the file or move the log into it.
        for (const char* name : { "wal_checkpoint", "incremental_vacuum", "optimize", "journal_mode", "user_version",
                 "application_id", "schema_version", "auto_vacuum" })
            if (a1 && sqlite3_stricmp(a1, name) == 0)
                writes = true;
        break;
    default:
        break;
    }
    if (!writes)
        return SQLITE_OK;
    return file->m_check->Wait() == PageCheck::Verdict::kDamaged ? SQLITE_DENY : SQLITE_OK;
}

bool HBFile::Exists(const HBAbstractKey& key) const
{
    std::vector<uint8_t> v;
    return !Get(key, v);
}

DBError HBFile::DeleteTree(const HBAbstractKey& key)
{
    if (!m_conn)
        return DBError(DBErr::kFileMissing);
    if (IsReadOnly() || IsDamaged())
        return ReadOnlyError();
    std::vector<uint8_t> end = key.PrefixEnd();
    sql::Stmt st(m_conn.get(), end.empty() ? "DELETE FROM store WHERE k >= ?1" : "DELETE FROM store WHERE k >= ?1 AND k < ?2");
    st.bindBlob(1, key.Bytes());
    if (!end.empty())
        st.bindBlob(2, end);
    int rc = st.exec();
    m_conn->NoteCatalogChange();
    return rc == SQLITE_DONE ? DBError() : DBError(SqliteToError(rc));
}

bool HBFile::NextKey(const HBAbstractKey& prefix, const HBAbstractKey* after, HBAbstractKey& out) const
{
    if (!m_conn)
        return false;
    std::vector<uint8_t> end = prefix.PrefixEnd();
    std::string q = after ? "SELECT k FROM store WHERE k > ?1" : "SELECT k FROM store WHERE k >= ?1";
    if (!end.empty())
        q += " AND k < ?2";
    q += " ORDER BY k LIMIT 1";
    sql::Stmt st(m_conn.get(), q);
    st.bindBlob(1, after ? after->Bytes() : prefix.Bytes());
    if (!end.empty())
        st.bindBlob(2, end);
    if (st.step() != SQLITE_ROW)
        return false;
    out = HBAbstractKey(st.blob(0));
    return true;
}

bool HBFile::PrevKey(const HBAbstractKey& prefix, const HBAbstractKey* before, HBAbstractKey& out) const
{
    if (!m_conn)
        return false;
    std::vector<uint8_t> end = prefix.PrefixEnd();
    std::string q = "SELECT k FROM store WHERE k >= ?1";
    if (before)
        q += " AND k < ?2";
    else if (!end.empty())
        q += " AND k < ?2";
    q += " ORDER BY k DESC LIMIT 1";
    sql::Stmt st(m_conn.get(), q);
    st.bindBlob(1, prefix.Bytes());
    if (before)
        st.bindBlob(2, before->Bytes());
    else if (!end.empty())
        st.bindBlob(2, end);
    if (st.step() != SQLITE_ROW)
        return false;
    out = HBAbstractKey(st.blob(0));
    return true;
}

DBError HBFile::CopyTree(const HBAbstractKey& from, HBFile& dest, const HBAbstractKey& to) const
{
    if (!m_conn || !dest.m_conn)
        return DBError(DBErr::kFileMissing);
    // Read first: the source and destination trees may overlap.
    std::vector<std::pair<HBAbstractKey, std::vector<uint8_t>>> rows;
    {
        std::vector<uint8_t> end = from.PrefixEnd();
        sql::Stmt st(m_conn.get(), end.empty() ? "SELECT k, v FROM store WHERE k >= ?1 ORDER BY k"
                                       : "SELECT k, v FROM store WHERE k >= ?1 AND k < ?2 ORDER BY k");
        st.bindBlob(1, from.Bytes());
        if (!end.empty())
            st.bindBlob(2, end);
        int rc;
        while ((rc = st.step()) == SQLITE_ROW)
            rows.emplace_back(to + HBAbstractKey(st.blob(0)).Suffix(from.Length()), st.blob(1));
        if (rc != SQLITE_DONE)
            return DBError(SqliteToError(rc));
    }
    sql::Exec(dest.m_conn.get(), "SAVEPOINT copytree");
    DBError e = dest.DeleteTree(to);
    for (const auto& [k, v] : rows) {
        if (e)
            break;
        e = dest.Put(k, v);
    }
    sql::Exec(dest.m_conn.get(), e ? "ROLLBACK TO copytree; RELEASE copytree" : "RELEASE copytree");
    return e;
}

DBError HBFile::GetVersion(int16_t& version) const
{
    std::vector<uint8_t> v;
    if (DBError e = Get(VersionKey(), v))
        return e;
    if (v.size() != 2)
        return DBError(DBErr::kDamaged);
    version = int16_t(v[0] << 8 | v[1]);
    return {};
}

DBError HBFile::SetVersion(int16_t version)
{
    return Put(VersionKey(), { uint8_t(uint16_t(version) >> 8), uint8_t(version & 0xFF) });
}

}
