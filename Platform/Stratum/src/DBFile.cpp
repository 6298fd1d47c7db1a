/*
 * Opens, creates and reconnects database files, local ones through SQLite and hosted ones through
 * a PostgreSQL connection, and runs their writes. A write is bracketed by BeginSingleWrite and
 * EndSingleWrite or by nested savepoints; while writes are held, both kinds gather in one batch
 * transaction that is committed once it is due. The savepoint depth, the batch flags and the error
 * of a lost transaction are shared by these methods, so Begin and End calls must pair up. Serial
 * counters and a few status records of the file are read and written here too.
 */
#include "Stratum/DBFile.h"

#include "Stratum/DBData.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/HBAbstractKey.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include <unicode/locid.h>

#include "Collation.h"
#include "CollatorVersion.h"
#include "FindSql.h"
#include "HostedFile.h"
#include "Sql.h"
#include "Stratum/DBUserAccountCatalog.h"

namespace Vireo {

namespace {

// Create runs this whole script inside its transaction. Open later looks for the cat and modcount
// columns of the catalog table to tell whether a file has these tables.
const char* kEngineSchema =
    "CREATE TABLE counter(name TEXT PRIMARY KEY, next INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE catalog(cat BLOB PRIMARY KEY, modcount INTEGER NOT NULL DEFAULT 0, nextkey INTEGER NOT NULL DEFAULT 1)"
    " WITHOUT ROWID;"
    "CREATE TABLE member(cat BLOB NOT NULL, id INTEGER NOT NULL, name TEXT NOT NULL, flags INTEGER NOT NULL DEFAULT 0,"
    " pflags INTEGER NOT NULL DEFAULT 0, pos INTEGER NOT NULL, modified INTEGER NOT NULL DEFAULT 0,"
    " PRIMARY KEY(cat, id)) WITHOUT ROWID;"
    "CREATE INDEX member_name ON member(cat, name COLLATE NOCASE);"
    "CREATE TABLE account(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE COLLATE NOCASE, salt BLOB NOT NULL,"
    " hash BLOB NOT NULL, rounds INTEGER NOT NULL, privset INTEGER NOT NULL, active INTEGER NOT NULL DEFAULT 1,"
    " must_change INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE container(tbl INTEGER NOT NULL, rid INTEGER NOT NULL, field INTEGER NOT NULL, rep INTEGER NOT NULL,"
    " stream TEXT NOT NULL, data BLOB NOT NULL, ord INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(tbl, rid, field, rep, stream))"
    " WITHOUT ROWID;";

const char* const kModCount = "SELECT modcount FROM catalog WHERE cat = ?1";

int64_t SteadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A savepoint's statement, kept prepared on a local file.
int RunSavepointStatement(DBFile& file, const std::string& text)
{
    // A connection without an SQLite handle gets the text as plain SQL. On SQLite the prepared
    // statement ends with SQLITE_DONE, which is turned into SQLITE_OK so that callers test one
    // success code for both.
    if (!file.Handle()->Sqlite())
        return sql::Exec(file.Handle(), text);
    sql::Stmt st(file.Statements(), text);
    const int rc = st.exec();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The status record naming the account a file opens with by itself.
const HBAbstractKey& AutoLoginKey()
{
    static const HBAbstractKey k = KStatus + HBAbstractKey::Byte(11);
    return k;
}

// The status record of the kiosk open option.
const HBAbstractKey& KioskKey()
{
    static const HBAbstractKey k = KStatus + HBAbstractKey::Byte(12);
    return k;
}

// The status record naming the locale of the file's values.
const HBAbstractKey& LocaleKey()
{
    static const HBAbstractKey k = KStatus + HBAbstractKey::Byte(15);
    return k;
}

// An ICU locale name ("de_DE", "ja_JP") whose language ICU knows.
bool IsLocaleName(const std::string& name)
{
    // The cast matters: isalpha and isalnum are undefined for negative char values, which bytes of
    // UTF-8 text can be.
    if (name.size() < 2 || name.size() > 32 || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    // "de_DE" passes here, while "de-DE" fails on its hyphen.
    if (!std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }))
        return false;
    const icu::Locale locale(name.c_str());
    // ICU builds a locale from well-formed names of unknown languages too, so isBogus alone is not
    // enough. Such a language has an empty three-letter code.
    return !locale.isBogus() && *locale.getISO3Language() != 0;
}

}

DBFile::DBFile(std::unique_ptr<HBFile> file, std::string identity)
    : m_file(std::move(file)),
      m_statements(m_file->KeptStatements() ? m_file->KeptStatements() : std::make_shared<sql::StmtCache>(m_file->GetHandle())),
      m_identity(std::move(identity))
{
    // A given identity uses up the once flag here, so that GetIdentity does not replace it with
    // the file's path.
    if (!m_identity.empty())
        std::call_once(m_identityMade, [] {});
}

const std::string& DBFile::GetIdentity() const
{
    // Without a given identity the canonical path is worked out at the first request, once even
    // with several threads asking. If it can't be resolved, the path is taken as it stands.
    std::call_once(m_identityMade, [this] {
        std::error_code ec;
        auto canon = std::filesystem::weakly_canonical(m_file->GetPath(), ec);
        m_identity = (ec ? m_file->GetPath() : canon).string();
    });
    return m_identity;
}

void DBFile::AddUser(DBFileUser* user)
{
    if (user && std::find(m_users.begin(), m_users.end(), user) == m_users.end())
        m_users.push_back(user);
}

void DBFile::RemoveUser(DBFileUser* user)
{
    std::erase(m_users, user);
}

void DBFile::AddRowSet(DBRowSet* set) { m_rowSets.push_back(set); }

void DBFile::RemoveRowSet(DBRowSet* set) { std::erase(m_rowSets, set); }

void DBFile::ReportCatalogChange(const HBAbstractKey& catalog, const HBAbstractKey& member)
{
    // A user told may close the file (and leave the list) while it reacts.
    const std::vector<DBFileUser*> users = m_users;
    for (DBFileUser* user : users)
        if (std::find(m_users.begin(), m_users.end(), user) != m_users.end())
            user->OnCatalogChange(catalog, member);
}

DBFile::~DBFile()
{
    // Open savepoints are undone from the innermost out; each call lowers m_depth by one, so the
    // loop ends. Only then can ReleaseWrites commit the batch, since at a depth above 0 it would
    // merely mark it for later. The prepared statements go last, while the connection still
    // exists.
    while (m_depth > 0)
        EndSavepoint(false);
    (void)ReleaseWrites();
    m_modCount.reset();
    m_statements->Clear();
}

uint32_t DBFile::CatalogModCount(const std::vector<uint8_t>& catalog)
{
    // The statement is prepared at first use, and again if the kept one is not usable.
    if (!m_modCount || !m_modCount->ok())
        m_modCount = std::make_unique<sql::Stmt>(Handle(), kModCount);
    sql::Stmt& st = *m_modCount;
    // Reset before the step too: a statement left on its row keeps its read
    // open, and with it the connection's view of the file from then.
    st.reset();
    st.bindBlob(1, catalog);
    // A catalogue without a row counts as 0, and so does a step that fails.
    const uint32_t count = st.step() == SQLITE_ROW ? uint32_t(st.i64(0)) : 0;
    st.reset();
    return count;
}

// Sets up what belongs to the connection rather than to the stored file. On SQLite these are the
// collations, if asked for, the text search and a check of the collator version; otherwise a
// temporary table and a LISTEN. The latter two end with their session, which is why Reconnect
// calls this again.
DBError DBFile::Prepare(bool collations)
{
    if (sqlite3* db = Handle()->Sqlite()) {
        if (collations)
            RegisterCollations(db);
        findsql::RegisterTextSearch(db);
        return CheckCollatorVersion(*m_file);
    }
    if (sql::Exec(Handle(), "CREATE TEMP TABLE IF NOT EXISTS tn_rows(rowid " + Handle()->TypeName("ROWID")
            + ", rid bigint NOT NULL); LISTEN tn_changes") != SQLITE_OK)
        return DBError(DBErr::kDiskIO);
    return {};
}

DBError DBFile::OpenHosted(const DBHostAddress& host, const std::string& name, const DBAuthenticationInfo& info,
    RefCountedObjPtr<DBFile>& out)
{
    // The account name is turned into the role name it has for this file. OpenHostedAs takes its
    // login as it is, without that step.
    DBAuthenticationInfo login(unistring::FromUTF8(hosted::RoleName(name, info.GetAccountName())), info.GetPassword());
    return OpenHostedAs(host, name, login, out);
}

DBError DBFile::OpenHostedAs(const DBHostAddress& host, const std::string& name, const DBAuthenticationInfo& login,
    RefCountedObjPtr<DBFile>& out)
{
    std::unique_ptr<sql::PgConnection> conn;
    if (DBError e = hosted::Connect(host, name, login.GetAccountName().ToUTF8(), login.GetPassword(), conn))
        return e;
    // Full-access accounts act as the file's owner, so what they make is
    // the file's; the others have the grants of their privilege set.
    conn->Exec("SET ROLE " + hosted::Quoted(conn->Raw(), name));
    auto hb = std::make_unique<HBFile>(std::filesystem::path(name + ".tnp12"));
    int16_t version = 0;
    if (DBError e = hb->Attach(std::move(conn), &version))
        return e;
    // An old version is refused with an error that carries the file's name, before any DBFile is
    // made for it.
    if (version <= HBFile::kLastOldVersion)
        return DBFileError::Make(DBErr::kNeedsConversion,
            DBFileError(DBErr::kNeedsConversion, unistring::FromUTF8(name)));
    // Port 5432 of host alpha and file Orders give "host:alpha:5432/Orders". The search for open
    // hosted files in DBFileReference compares the end of this string, so the two forms must
    // change together.
    std::string identity = "host:" + host.host + ":" + std::to_string(host.port) + "/" + name;
    RefCountedObjPtr<DBFile> f(new DBFile(std::move(hb), identity));
    f->m_hostedName = name;
    if (DBError e = f->Prepare())
        return e;
    out = f;
    return {};
}

DBError DBFile::Reconnect(const DBAuthenticationInfo* account)
{
    constexpr int16_t kNotAvailable = 3;
    auto* conn = dynamic_cast<sql::PgConnection*>(Handle());
    // A local file fails the cast, and a file that did not come from OpenHostedAs has no hosted
    // name to connect with.
    if (!conn || m_hostedName.empty())
        return DBError(kNotAvailable);
    if (DBError e = hosted::Reconnect(*conn, m_hostedName, account))
        return e;
    // The old session's savepoints are gone, so counting starts afresh. An EndSavepoint still owed
    // from before finds depth 0 and returns kTransaction.
    m_depth = 0;
    m_lost = {};
    // The rows of the found sets went with the old session's tables.
    for (DBRowSet* set : m_rowSets)
        set->ForgetRows();
    return Prepare();
}

DBError DBFile::CreateHosted(const DBHostAddress& host, const DBAuthenticationInfo& administrator,
    const std::string& name, const unistring& account, const unistring& password)
{
    std::unique_ptr<sql::PgConnection> conn;
    if (DBError e = hosted::Begin(host, administrator, name, account, password, conn))
        return e;
    // The connection's ownership moves into the HBFile below; this pointer is kept for the grants
    // and for ending the transaction.
    sql::PgConnection* raw = conn.get();
    auto hb = std::make_unique<HBFile>(std::filesystem::path(name + ".tnp12"));
    DBError e = hb->AttachNew(std::move(conn));
    RefCountedObjPtr<DBFile> f(new DBFile(std::move(hb), "new"));
    if (!e)
        e = f->Prepare();
    if (!e)
        e = DBUserAccountCatalog::CreateStandardSets(*f);
    if (!e)
        e = DBUserAccountCatalog(*f).CreateAccount(account, password, KIndex);
    if (!e)
        e = hosted::GrantPrivilegeSets(*raw, name, hosted::PrivilegeSets(*f));
    // Each step above runs only if those before it succeeded, and this one statement settles them
    // all together.
    sql::Exec(raw, e ? "ROLLBACK" : "COMMIT");
    return e;
}

DBError DBFile::Open(
    const std::filesystem::path& path, int permission, RefCountedObjPtr<DBFile>& out, std::string identity)
{
    auto hb = std::make_unique<HBFile>(path);
    int16_t version = 0;
    // The converting flag concerns the version test below, so it is masked out of what HBFile
    // gets.
    if (DBError e = hb->Open(permission & ~HBFile::kConverting, &version))
        return e;
    if (version <= HBFile::kLastOldVersion && !(permission & HBFile::kConverting))
        return DBFileError::Make(DBErr::kNeedsConversion,
            DBFileError(DBErr::kNeedsConversion, unistring::FromUTF8(path.string())));
    RefCountedObjPtr<DBFile> f(new DBFile(std::move(hb), std::move(identity)));
    // The engine's tables are there: the one of the catalogues' change
    // counts, whose statement is kept from its first use.
    sqlite3* db = f->Handle()->Sqlite();
    const auto hasColumn = [db](const char* column) {
        return sqlite3_table_column_metadata(db, "main", "catalog", column, nullptr, nullptr, nullptr, nullptr, nullptr)
            == SQLITE_OK;
    };
    // Without either column the file is reported as damaged now, not at the first reading of a
    // change count.
    if (!hasColumn("cat") || !hasColumn("modcount"))
        return DBFileError::Make(DBErr::kDamaged, DBFileError(DBErr::kDamaged, unistring::FromUTF8(path.string())));
    if (DBError e = f->Prepare(false))
        return e;
    out = f;
    return {};
}

DBError DBFile::Create(const std::filesystem::path& path, const unistring& account, const unistring& password,
    RefCountedObjPtr<DBFile>& out)
{
    auto hb = std::make_unique<HBFile>(path);
    if (DBError e = hb->Create())
        return e;
    RefCountedObjPtr<DBFile> f(new DBFile(std::move(hb)));
    // The tables, the standard privilege sets and the first account are made in one transaction,
    // so a failure at any of these steps keeps none of them.
    sql::Exec(f->Handle(), "BEGIN");
    int rc = sql::Exec(f->Handle(), kEngineSchema);
    DBError e = rc == SQLITE_OK ? f->Prepare() : DBError(DBErr::kDiskIO);
    if (!e)
        e = DBUserAccountCatalog::CreateStandardSets(*f);
    if (!e)
        e = DBUserAccountCatalog(*f).CreateAccount(account, password, KIndex);
    sql::Exec(f->Handle(), e ? "ROLLBACK" : "COMMIT");
    if (e) {
        // The file object is let go before its path is removed, so that its connection does not
        // hold the file while it is deleted.
        f.reset();
        std::error_code ec;
        std::filesystem::remove(path, ec);
        return e;
    }
    out = f;
    return {};
}

// Lets the following writes gather in a batch, which the first of them opens. Hosted and read-only
// files do not start holding. A release still waiting for a savepoint to end is cancelled, so the
// open batch goes on.
void DBFile::HoldWrites()
{
    if (!IsHosted() && !IsReadOnly())
        m_holding = true;
    m_releasePending = false;
}

DBError DBFile::ReleaseWrites()
{
    m_holding = false;
    if (!m_batchOpen)
        return {};
    // Committing now would end the savepoints along with the transaction. The release is noted
    // instead, and the EndSavepoint that brings the depth back to 0 finds the batch due and
    // commits it.
    if (m_depth > 0) {
        m_releasePending = true;
        return {};
    }
    return CommitBatch();
}

DBError DBFile::CommitBatch()
{
    // The flags are cleared before the outcome is known: whether the commit works or not, no batch
    // counts as open afterwards.
    m_batchOpen = false;
    m_releasePending = false;
    // A failure SQLite rolled the whole transaction back for took the
    // batch's changes with it.
    if (!Handle()->InTransaction())
        return DBError(DBErr::kTransaction);
    // A failed commit can leave the transaction open. It is rolled back so that the next write
    // does not land in it.
    if (int rc = Handle()->Commit(); rc != SQLITE_OK) {
        if (Handle()->InTransaction())
            sql::Exec(Handle(), "ROLLBACK");
        return sql::Fail(rc, DBErr::kTransaction);
    }
    return {};
}

DBError DBFile::OpenBatchIfHeld()
{
    // SQLite transactions do not nest, so a batch is opened only when nothing else is under way:
    // no savepoint, no open batch, no transaction begun elsewhere and no statement still running.
    if (m_depth > 0 || !m_holding || m_batchOpen || Handle()->InTransaction() || Handle()->StatementRunning())
        return {};
    // The batch takes the file's write lock as its first change begins, so
    // no other connection's commit can come between its reads and writes.
    if (int rc = sql::Exec(Handle(), "BEGIN IMMEDIATE"); rc != SQLITE_OK)
        return sql::Fail(rc, DBErr::kTransaction);
    m_batchOpen = true;
    m_batchSince = SteadyMilliseconds();
    return {};
}

// With no savepoint open, a batch is due when a release waits, when its time span is used up, or
// when its transaction has already ended. In the last case CommitBatch commits nothing and returns
// the error to the writer. A batch begun at 1000 ms is due by time from 1000 + kWriteBatchSpan on;
// no timer runs, so this is tested as writes end.
bool DBFile::BatchDue() const
{
    return m_depth == 0 && m_batchOpen
        && (m_releasePending || !Handle()->InTransaction() || SteadyMilliseconds() - m_batchSince >= kWriteBatchSpan);
}

// Must succeed before a write made without a savepoint, with EndSingleWrite after it. While the
// error of a lost transaction is held it is returned instead, so no change slips in outside the
// transaction its caller believes in.
DBError DBFile::BeginSingleWrite()
{
    if (m_lost)
        return m_lost;
    SettleSortsBeforeWrite();
    return OpenBatchIfHeld();
}

// Inside a savepoint nothing is done, as the sorts were settled before the outermost one began.
// The loop runs over a copy, so a set that leaves or joins the list while it settles does not
// upset it.
void DBFile::SettleSortsBeforeWrite()
{
    // A set's sort not made whole yet is made of the file as it is now.
    if (m_depth == 0 && IsHosted())
        for (DBRowSet* set : std::vector<DBRowSet*>(m_rowSets))
            (void)set->SettleSort();
}

DBError DBFile::EndSingleWrite() { return BatchDue() ? CommitBatch() : DBError(); }

DBError DBFile::BeginSavepoint()
{
    if (m_lost)
        return m_lost;
    if (DBError e = OpenBatchIfHeld())
        return e;
    SettleSortsBeforeWrite();
    // The name follows from the depth: the first level is sp1, and at depth 2 the next is sp3.
    // EndSavepoint rebuilds it from m_depth, so the depth may change only together with the
    // savepoints.
    std::string name = "sp" + std::to_string(m_depth + 1);
    // This must be read before the SAVEPOINT runs, since on SQLite that statement opens a
    // transaction by itself. With a batch open the result is false, and a failing savepoint then
    // leaves the batch's earlier changes alone.
    const bool outermost = m_depth == 0 && !Handle()->InTransaction();
    if (int rc = RunSavepointStatement(*this, "SAVEPOINT " + name); rc != SQLITE_OK)
        return sql::Fail(rc, DBErr::kTransaction);
    if (m_depth == 0)
        m_ownsTransaction = outermost;
    ++m_depth;
    return {};
}

DBError DBFile::EndSavepoint(bool commit)
{
    if (m_depth == 0)
        return DBError(DBErr::kTransaction);
    // The transaction is gone, and its savepoints with it, so the levels are only counted down
    // without any SQL. If level 3 lost it, two more calls follow: a commit gets the held error, a
    // rollback succeeds, and the last one clears the error.
    if (m_lost) {
        DBError lost = m_lost;
        if (--m_depth == 0)
            m_lost = {};
        return commit ? lost : DBError();
    }
    std::string name = "sp" + std::to_string(m_depth);
    // ROLLBACK TO undoes the changes but leaves the savepoint standing, so the RELEASE below is
    // needed in both cases.
    int rc = commit ? SQLITE_OK : sql::Exec(Handle(), "ROLLBACK TO " + name);
    if (rc == SQLITE_OK)
        rc = RunSavepointStatement(*this, "RELEASE " + name);
    --m_depth;
    if (rc == SQLITE_OK)
        return BatchDue() ? CommitBatch() : DBError();
    // A commit that failed (a full disk) leaves SQLite's transaction open:
    // what this level did is undone, and a failed commit of the whole
    // transaction leaves the connection as before it began.
    DBError e = sql::Fail(rc, DBErr::kTransaction);
    if (Handle()->InTransaction()) {
        // The whole transaction is rolled back only by the outermost level that opened it.
        // Otherwise it belongs to a batch or an outer level, and just this level's changes are
        // undone.
        if (m_depth == 0 && m_ownsTransaction) {
            sql::Exec(Handle(), "ROLLBACK");
        } else if (sql::Exec(Handle(), "ROLLBACK TO " + name) == SQLITE_OK) {
            sql::Exec(Handle(), "RELEASE " + name);
        }
    }
    // Outer levels still count on a transaction that no longer exists. The error is kept so that
    // their writes and commits fail too.
    if (m_depth > 0 && !Handle()->InTransaction())
        m_lost = e;
    // What the batch held is committed now, or went with the failure.
    if (m_depth == 0 && m_batchOpen && (m_releasePending || !Handle()->InTransaction()))
        (void)CommitBatch();
    return e;
}

// Table 3 and field 7 give "serial 3 7", the row's name in the counter table.
std::string DBFile::SerialCounter(uint64_t table, uint64_t field)
{
    return "serial " + std::to_string(table) + " " + std::to_string(field);
}

uint64_t DBFile::NextSerial(const std::string& counter, int32_t step)
{
    // Steps below 1 count as 1, so the counter does not stand still or run backwards.
    const std::string by = std::to_string(step < 1 ? 1 : step);
    // The row holds the next value to give out, and RETURNING sees it after the change. With step
    // 5 a new counter stores 6 and returns 1; the next call stores 11 and returns 6. One statement
    // reads and advances, so no other writer can get the same value in between.
    sql::Stmt st(Handle(),
        "INSERT INTO counter(name, next) VALUES(?1, 1 + " + by + ") ON CONFLICT(name) DO UPDATE SET next = counter.next + "
            + by + " RETURNING next - " + by);
    st.bind(1, counter);
    // Serials start at 1 unless SetSerial says otherwise, and 0 tells the caller that none could
    // be drawn.
    if (st.step() != SQLITE_ROW)
        return 0;
    uint64_t v = uint64_t(st.i64(0));
    st.exec();
    return v;
}

uint64_t DBFile::PeekSerial(const std::string& counter) const
{
    sql::Stmt st(Handle(), "SELECT next FROM counter WHERE name = ?1");
    st.bind(1, counter);
    // A counter without a row gives 1, the value NextSerial would hand out first.
    return st.step() == SQLITE_ROW ? uint64_t(st.i64(0)) : 1;
}

// Stores the value that the next NextSerial call returns, whether or not the counter exists yet.
DBError DBFile::SetSerial(const std::string& counter, uint64_t next)
{
    if (IsReadOnly())
        return DBError(DBErr::kAccessDenied);
    sql::Stmt st(Handle(), "INSERT INTO counter(name, next) VALUES(?1, ?2) ON CONFLICT(name) DO UPDATE SET next = ?2");
    st.bind(1, counter);
    st.bind(2, int64_t(next));
    return st.exec() == SQLITE_DONE ? DBError() : DBError(DBErr::kDiskIO);
}

unistring DBFile::GetAutoLoginAccount() const
{
    std::vector<uint8_t> value;
    // A record that can't be read gives an empty name, the same as no account set.
    if (m_file->Get(AutoLoginKey(), value))
        return {};
    return unistring::FromUTF8(std::string_view(reinterpret_cast<const char*>(value.data()), value.size()));
}

DBError DBFile::SetAutoLoginAccount(const unistring& account)
{
    std::string utf8 = account.ToUTF8();
    return m_file->Put(AutoLoginKey(), std::vector<uint8_t>(utf8.begin(), utf8.end()));
}

bool DBFile::GetKioskOption() const
{
    std::vector<uint8_t> value;
    if (m_file->Get(KioskKey(), value))
        return false;
    // A missing or empty record means off, and any nonzero first byte means on.
    return !value.empty() && value[0] != 0;
}

DBError DBFile::SetKioskOption(bool on)
{
    return m_file->Put(KioskKey(), std::vector<uint8_t> { uint8_t(on ? 1 : 0) });
}

DBLocale DBFile::GetLocale() const
{
    std::vector<uint8_t> value;
    if (m_file->Get(LocaleKey(), value))
        return {};
    std::string name(value.begin(), value.end());
    // A damaged record leaves the file in the engine's formats.
    if (!IsLocaleName(name))
        return {};
    return DBLocale { std::move(name) };
}

DBError DBFile::SetLocale(const DBLocale& locale)
{
    // The same test is applied on reading, so a name accepted here is not turned away by
    // GetLocale.
    if (!IsLocaleName(locale.name))
        return DBError(DBErr::kNameInvalid);
    return m_file->Put(LocaleKey(), std::vector<uint8_t>(locale.name.begin(), locale.name.end()));
}

}
