/*
 * Moves a whole file between local SQLite storage and a PostgreSQL host. Upload and Download
 * prepare a target, run CopyFile inside a transaction and end that by its result. CopyFile goes
 * through the fixed engine tables, then the record tables found by their name pattern, then the
 * indexes. It expects the engine tables to exist in the target and creates the record tables
 * itself. SetLogin copies no data: it checks an account against the hosted account table and then
 * sets the role that goes with it.
 */
#include "Stratum/DBHostTransfer.h"

#include "HostedFile.h"
#include "Sql.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBUserAccountCatalog.h"

#include <regex>

namespace Vireo {

namespace {

struct Table {
    std::string name;
    std::vector<std::string> columns;
};

// The engine's own tables and their columns.
const std::vector<Table>& EngineTables()
{
    static const std::vector<Table> tables {
        { "store", { "k", "v" } },
        { "counter", { "name", "next" } },
        { "catalog", { "cat", "modcount", "nextkey" } },
        { "member", { "cat", "id", "name", "flags", "pflags", "pos", "modified" } },
        { "account", { "id", "name", "salt", "hash", "rounds", "privset", "active", "must_change" } },
        { "container", { "tbl", "rid", "field", "rep", "stream", "data" } },
    };
    return tables;
}

// The pattern must cover the whole name, so r12 passes and r12_old does not. This is what keeps
// tables of other origin out of the copy.
bool IsRecordTable(const std::string& name) { return std::regex_match(name, std::regex("r[0-9]{1,19}")); }
bool IsFieldColumn(const std::string& name) { return std::regex_match(name, std::regex("f[0-9]{1,19}(_[0-9]{1,4})?")); }

// A record table's field columns with their SQLite type names; names not of
// the engine's making are left out.
struct RecordTable {
    std::string name;
    std::vector<std::pair<std::string, std::string>> columns;
};

// The table list is read to its end before the columns are asked for, table by table. The columns
// rid and modcount do not match the field pattern, so a caller that copies rows has to add them.
std::vector<RecordTable> RecordTables(sql::Connection* db)
{
    const bool local = db->GetKind() == sql::Connection::Kind::kSqlite;
    std::vector<RecordTable> out;
    sql::Stmt tables(db, local ? "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"
                               : "SELECT table_name FROM information_schema.tables WHERE table_schema = 'public'"
                                 " ORDER BY 1");
    while (tables.step() == SQLITE_ROW)
        if (std::string t = tables.text(0); IsRecordTable(t))
            out.push_back({ t, {} });
    for (auto& t : out) {
        sql::Stmt cols(db, local ? "SELECT name, upper(type) FROM pragma_table_info(?1) ORDER BY cid"
                                 : "SELECT column_name, data_type FROM information_schema.columns"
                                   " WHERE table_schema = 'public' AND table_name = ?1 ORDER BY ordinal_position");
        cols.bind(1, std::string_view(t.name));
        while (cols.step() == SQLITE_ROW) {
            std::string c = cols.text(0), type = cols.text(1);
            if (!IsFieldColumn(c))
                continue;
            // The type names of both databases are reduced to three, which TypeName later turns
            // into the target's own: "double precision" becomes REAL, "bigint" becomes INTEGER and
            // whatever is left becomes TEXT.
            std::string kind = type == "REAL" || type == "double precision" ? "REAL"
                : type == "INTEGER" || type == "bigint"                      ? "INTEGER"
                                                                             : "TEXT";
            t.columns.emplace_back(c, kind);
        }
    }
    return out;
}

// The indexes of record tables, as "i<table>_<column>" of an existing column.
std::vector<std::string> Indexes(sql::Connection* db)
{
    const bool local = db->GetKind() == sql::Connection::Kind::kSqlite;
    std::vector<std::string> out;
    sql::Stmt st(db, local ? "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"
                           : "SELECT indexname FROM pg_indexes WHERE schemaname = 'public' ORDER BY 1");
    while (st.step() == SQLITE_ROW)
        if (std::string n = st.text(0); std::regex_match(n, std::regex("i[0-9]{1,19}_f[0-9]{1,19}(_[0-9]{1,4})?")))
            out.push_back(n);
    return out;
}

// Columns are named on both the reading and the writing side, so their order in the two tables may
// differ. The result is SQLITE_OK or the code of the step that failed, from which CopyFile tells a
// refused read from other errors.
int CopyRows(sql::Connection* from, sql::Connection* to, const std::string& table,
    const std::vector<std::string>& columns)
{
    std::string list, marks;
    for (size_t i = 0; i < columns.size(); ++i) {
        // For the columns k and v the marks become "?1, ?2", numbered from 1 as the binds below
        // are.
        list += (i ? ", " : "") + sql::Ident(columns[i]);
        marks += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    sql::Stmt read(from, "SELECT " + list + " FROM " + sql::Ident(table));
    sql::Stmt write(to, "INSERT INTO " + sql::Ident(table) + "(" + list + ") VALUES(" + marks + ")");
    int rc;
    while ((rc = read.step()) == SQLITE_ROW) {
        // One prepared insert serves all rows; it has to be reset before it can take the next
        // row's values.
        write.reset();
        for (int c = 0; c < int(columns.size()); ++c) {
            // Each value is bound by the type the reading statement reports for it, so a null
            // stays a null and a blob is not passed as text.
            switch (read.type(c)) {
            case SQLITE_NULL: write.bindNull(c + 1); break;
            case SQLITE_INTEGER: write.bind(c + 1, read.i64(c)); break;
            case SQLITE_FLOAT: write.bind(c + 1, read.dbl(c)); break;
            case SQLITE_BLOB: write.bindBlob(c + 1, read.blob(c)); break;
            default: write.bind(c + 1, read.textView(c)); break;
            }
        }
        if (int w = write.exec(); w != SQLITE_DONE)
            return w;
    }
    // The loop also ends on a read error; only SQLITE_DONE says that the last row was reached.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Copies every engine table, record table and index into an empty file.
DBError CopyFile(sql::Connection* from, sql::Connection* to)
{
    for (const auto& t : EngineTables()) {
        // The target may come with rows of its own, such as the account it was created with. They
        // would collide with the copied rows or survive next to them.
        if (sql::Exec(to, "DELETE FROM " + sql::Ident(t.name)) != SQLITE_OK)
            return DBError(DBErr::kDiskIO);
        // Streams keep their order. A file from before the order column reads
        // them by type, as the copy then does with every order 0.
        std::vector<std::string> columns = t.columns;
        if (t.name == "container" && DBTableProxy::HasStreamOrder(from))
            columns.push_back("ord");
        // A copy holds the accounts' hashes, which only full access reads.
        if (int rc = CopyRows(from, to, t.name, columns); rc != SQLITE_OK)
            return DBError(rc == SQLITE_PERM ? DBErr::kAccessDenied : DBErr::kDiskIO);
    }
    const bool hosted = to->GetKind() == sql::Connection::Kind::kPostgres;
    for (const auto& t : RecordTables(from)) {
        // The types go through the target's TypeName because the two databases name them
        // differently. The columns rid and modcount are written out here since RecordTables lists
        // field columns only.
        std::string create = "CREATE TABLE " + sql::Ident(t.name) + "(rid " + to->TypeName("ROWID") + ", modcount "
            + to->TypeName("INTEGER") + " NOT NULL DEFAULT 0";
        std::vector<std::string> columns { "rid", "modcount" };
        for (const auto& [c, type] : t.columns) {
            create += ", " + sql::Ident(c) + " " + to->TypeName(type);
            columns.push_back(c);
        }
        // The change notices start after the copy.
        if (sql::Exec(to, create + ")") != SQLITE_OK || CopyRows(from, to, t.name, columns) != SQLITE_OK
            || to->TableCreated(sql::Ident(t.name)) != SQLITE_OK)
            return DBError(DBErr::kDiskIO);
        if (hosted) {
            // New records go on after the highest record id copied.
            sql::Stmt next(to, "SELECT setval(pg_get_serial_sequence(?1, 'rid'), coalesce(max(rid), 0) + 1, false) FROM "
                    + sql::Ident(t.name));
            // PostgreSQL parses this argument as an identifier, hence the name in its Ident form
            // although it is bound as a value.
            next.bind(1, sql::Ident(t.name));
            if (next.exec() != SQLITE_DONE)
                return DBError(DBErr::kDiskIO);
        }
    }
    if (hosted) {
        // Account ids were copied explicitly too, so their sequence has to be moved past the
        // highest one in the same way.
        sql::Stmt next(to, "SELECT setval(pg_get_serial_sequence('account', 'id'), coalesce(max(id), 0) + 1, false)"
                           " FROM account");
        if (next.exec() != SQLITE_DONE)
            return DBError(DBErr::kDiskIO);
    }
    std::vector<RecordTable> tables = RecordTables(from);
    for (const std::string& index : Indexes(from)) {
        // The cut is at the first underscore because the column may contain another: i12_f3_2
        // belongs to table r12 and column f3_2.
        size_t cut = index.find('_');
        std::string table = "r" + index.substr(1, cut - 1), column = index.substr(cut + 1);
        auto t = std::find_if(tables.begin(), tables.end(), [&](const RecordTable& r) { return r.name == table; });
        // An index whose table or column is not among those copied is passed over and does not
        // fail the copy.
        if (t == tables.end())
            continue;
        auto c = std::find_if(t->columns.begin(), t->columns.end(), [&](const auto& p) { return p.first == column; });
        if (c == t->columns.end())
            continue;
        // A database uses an index for a text comparison only when the collations agree, so text
        // columns name theirs; numbers have none.
        std::string coll = c->second == "TEXT" ? " COLLATE tn_icu" : "";
        if (sql::Exec(to, "CREATE INDEX " + sql::Ident(index) + " ON " + sql::Ident(table) + "(" + sql::Ident(column) + coll
                    + ")")
            != SQLITE_OK)
            return DBError(DBErr::kDiskIO);
    }
    return {};
}

}

namespace {

// A login from an empty password is one nobody can use: libpq sends none.
DBError NoPassword(const std::string& name)
{
    return DBFileError::Make(208,
        DBFileError(208, unistring::FromUTF8(name),
            u"the account has no password; a hosted file opens only with an account that has a password"));
}

}

// The checks that need only the local file come first, so the host is not contacted for a file or
// account that cannot be uploaded. The local file is opened read-only.
DBError DBHostTransfer::Upload(const std::filesystem::path& local, const DBHostAddress& host,
    const DBAuthenticationInfo& administrator, const std::string& name, const DBAuthenticationInfo& account)
{
    // A server keeps a hosted file's data in the clear: an encrypted file is
    // not copied there, and not even asked for its password.
    if (HBFile::IsEncryptedFile(local))
        return DBFileError::Make(DBErr::kUnsupported,
            DBFileError(DBErr::kUnsupported, unistring::FromUTF8(local.string()),
                u"the file is encrypted; a hosted copy would keep its data unencrypted on the server"));
    RefCountedObjPtr<DBFile> file;
    if (DBError e = DBFile::Open(local, HBFile::kReadOnly, file))
        return e;
    HBAbstractKey privileges;
    unistring accountName;
    if (DBError e = DBUserAccountCatalog(*file).LoginValid(account, privileges, &accountName))
        return e;
    // A correct password is not enough: the login must also carry the KIndex privileges.
    if (privileges != KIndex)
        return DBError(DBErr::kAccessDenied);
    if (account.GetPassword().empty())
        return NoPassword(name);
    std::unique_ptr<sql::PgConnection> conn;
    // The account name passed on is the one LoginValid filled in, not the one in the caller's
    // login data.
    if (DBError e = hosted::Begin(host, administrator, name, accountName, account.GetPassword(), conn))
        return e;
    DBError e = CopyFile(file->Handle(), conn.get());
    if (!e)
        e = hosted::GrantPrivilegeSets(*conn, name, hosted::PrivilegeSets(*file));
    // An error in the copy or in the grants rolls back everything done on this connection's
    // transaction, so no half-filled tables stay behind.
    conn->Exec(e ? "ROLLBACK" : "COMMIT");
    return e;
}

DBError DBHostTransfer::SetLogin(const DBHostAddress& host, const DBAuthenticationInfo& administrator,
    const std::string& name, const DBAuthenticationInfo& account)
{
    if (account.GetPassword().empty())
        return NoPassword(name);
    // The administrator's connection reads the file's account table and
    // nothing else of the file's: a full-access account may have put
    // anything in its database, and nothing of it may run here.
    std::unique_ptr<sql::PgConnection> conn;
    if (DBError e = hosted::Connect(host, name, administrator.GetAccountName().ToUTF8(), administrator.GetPassword(), conn))
        return e;
    bool found = false;
    hosted::AccountRow row;
    if (DBError e = hosted::ReadAccount(*conn, name, account.GetAccountName(), found, row))
        return e;
    // The same work for an unknown account as for a known one.
    if (!found)
        row = { {}, std::vector<uint8_t>(16, 0x5A), std::vector<uint8_t>(32, 0), DBUserAccountCatalog::kRounds, 0, false,
            false };
    // The password is hashed before found and active are looked at. Testing those first would make
    // an unknown name answer faster than a known one.
    const bool match = DBUserAccountCatalog::PasswordMatches(account.GetPassword(), row.salt, row.hash, row.rounds);
    // Unknown name, inactive account, wrong password and the guest account share one error, so the
    // answer does not tell which of them applied.
    if (!found || !row.active || !match || account.GetAccountName() == DBUserAccount::sGuestAccountName)
        return DBError(DBErr::kLoginInvalid);
    // This comes after the password check, so only someone who knows the password learns that it
    // has to be changed.
    if (row.mustChange)
        return DBError(DBErr::kPasswordMustChange);
    // The role is set from the stored row's name and privilege set, with the password that has
    // just been matched.
    return hosted::SetRole(*conn, name, row.name, account.GetPassword(), uint64_t(row.privset));
}

DBError DBHostTransfer::Download(const DBHostAddress& host, const std::string& name, const DBAuthenticationInfo& account,
    const std::filesystem::path& local)
{
    RefCountedObjPtr<DBFile> hostedFile;
    if (DBError e = DBFile::OpenHosted(host, name, account, hostedFile))
        return e;
    // The local reference keeps the hosted file open until the copy is finished.
    return Download(*hostedFile, local);
}

DBError DBHostTransfer::Download(DBFile& hostedFile, const std::filesystem::path& local)
{
    constexpr std::string_view kIdentityPrefix = "host:";
    const std::string& identity = hostedFile.GetIdentity();
    // The identity must start with the prefix, because the tag stored in the copy is cut from it
    // by length: "host:server:5432/Sales" leaves "server:5432/Sales".
    if (!hostedFile.IsHosted() || identity.compare(0, kIdentityPrefix.size(), kIdentityPrefix) != 0)
        return DBError(DBErr::kUnsupported);
    // The copy is one snapshot: an open transaction of the file's own would be ended by it.
    if (PQtransactionStatus(static_cast<sql::PgConnection*>(hostedFile.Handle())->Raw()) != PQTRANS_IDLE)
        return DBError(DBErr::kInUse);
    RefCountedObjPtr<DBFile> copy;
    // Made with a throw-away account whose rows the copy replaces.
    if (DBError e = DBFile::Create(local, u"Admin", u"", copy))
        return e;
    sql::Connection* to = copy->Handle();
    sql::Exec(to, "BEGIN");
    // Repeatable read lets all the selects of the copy see the same state. Otherwise a record
    // added by another client midway could be in one table and missing from the counters copied
    // earlier.
    sql::Exec(hostedFile.Handle(), "BEGIN ISOLATION LEVEL REPEATABLE READ");
    DBError e = CopyFile(hostedFile.Handle(), to);
    if (!e) {
        // The copy remembers where it came from ("host:port/name").
        const std::string tag = identity.substr(kIdentityPrefix.size());
        // The tag is written before the target's commit, so it is kept or dropped together with
        // the copied rows.
        e = copy->GetHBFile().Put(KStatus + KHostedTag, std::vector<uint8_t>(tag.begin(), tag.end()));
    }
    // CopyFile only reads from the hosted side, so a commit is right here even after an error; it
    // just ends the snapshot.
    sql::Exec(hostedFile.Handle(), "COMMIT");
    sql::Exec(to, e ? "ROLLBACK" : "COMMIT");
    if (e) {
        // The copy is released first so that the database is closed before its files go. SQLite
        // may leave the suffixed files next to the main one; one that does not exist is no error
        // for remove.
        copy.reset();
        std::error_code ec;
        for (const char* suffix : { "", "-wal", "-shm", "-journal" })
            std::filesystem::remove(local.string() + suffix, ec);
    }
    return e;
}

}
