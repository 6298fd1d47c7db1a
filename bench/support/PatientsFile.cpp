/*
 * Builds a patient database of a requested size once, and hands back its path on later calls. It
 * copies the primary file under a temporary name, opens the copy through a session that supplies
 * its own login, and fills it with raw SQL on the underlying SQLite handle. Table and column names
 * come from the schema, so the SQL holds no fixed ones but modcount. Only a finished copy gets the
 * final name.
 */
#include "PatientsFile.h"

#include "Stratum/DBLocalFile.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tn::bench {

Vireo::DBError AdminSession::Authenticate(const Vireo::DBError& error, LoginFlags, const std::filesystem::path&,
    Vireo::DBAuthenticationInfo& info, Vireo::unistring*&, int)
{
    // An error passed in is answered with an error, since the same credentials would only be
    // offered again.
    if (error)
        return Vireo::DBError(1);
    info.SetToUserNamePassword(u"Admin", u"");
    return {};
}

void Fail(const char* what)
{
    std::fprintf(stderr, "bench: %s\n", what);
    std::exit(1);
}

std::filesystem::path PatientsFile(int64_t records)
{
    const std::filesystem::path path = std::filesystem::path(TN_BENCH_DIR)
        / ("patients-" + std::to_string(records) + ".tnp12");
    // The name alone decides reuse: after a change to the primary file, delete the old copies to
    // have them rebuilt.
    if (std::filesystem::exists(path))
        return path;
    std::fprintf(stderr, "generating %lld patients in %s ...\n", static_cast<long long>(records), path.c_str());
    std::filesystem::create_directories(path.parent_path());
    const std::filesystem::path partial = path.string() + ".partial";
    // A run that ended early leaves its partial file behind, so overwriting must be allowed.
    std::filesystem::copy_file(TN_PRIMARY_FILE, partial, std::filesystem::copy_options::overwrite_existing);
    {
        AdminSession session;
        Vireo::DBFileUserPtr file;
        if (session.OpenFileUser(file, { partial }))
            Fail("cannot open the copy of the primary file");
        Vireo::DBSchema& schema = file->GetSchema();
        const uint64_t table = schema.FindTable(u"Patients");
        std::string sql = "INSERT INTO " + Vireo::DBSchema::TableName(table) + "(modcount";
        // The order here fixes the bind indexes 1 to 5 used in the insert loop; modcount takes the
        // literal 0.
        const char16_t* fields[] = { u"Id", u"LastName", u"FirstName", u"SocialInsuranceNumber", u"InsuranceCarrier" };
        for (const char16_t* f : fields) {
            const uint64_t id = schema.FindField(table, f);
            if (!id)
                Fail("the primary file has no patient field it should have");
            sql += ", " + Vireo::DBSchema::ColumnName(id);
        }
        sql += ") VALUES(0, ?, ?, ?, ?, ?)";
        sqlite3* db = Vireo::DBLocalFileHandle(file->GetFile());
        sqlite3_stmt* st = nullptr;
        if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK
            || sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            Fail(sqlite3_errmsg(db));
        // Patients the primary file holds already count towards the total;
        // new ones take ids after its highest.
        int64_t existing = 0, lastId = 0;
        {
            // MAX is NULL on an empty table; COALESCE turns it into 0, so that ids then start at
            // 1.
            const std::string count = "SELECT COUNT(*), COALESCE(MAX(" + Vireo::DBSchema::ColumnName(schema.FindField(table, u"Id"))
                + "), 0) FROM " + Vireo::DBSchema::TableName(table);
            sqlite3_stmt* q = nullptr;
            if (sqlite3_prepare_v2(db, count.c_str(), -1, &q, nullptr) != SQLITE_OK || sqlite3_step(q) != SQLITE_ROW)
                Fail(sqlite3_errmsg(db));
            existing = sqlite3_column_int64(q, 0);
            lastId = sqlite3_column_int64(q, 1);
            sqlite3_finalize(q);
        }
        const char* carriers[] = { "AOK", "BARMER", "DAK", "IKK", "TK" };
        for (int64_t i = existing + 1; i <= records; ++i) {
            // With 3 patients present, highest id 10 and 5 wanted, i runs from 4 to 5 and gives
            // ids 11 and 12. If enough are present, nothing is inserted.
            const int64_t id = lastId + (i - existing);
            const std::string last = std::string("Patient").append(std::to_string(id));
            const std::string first = std::string("First").append(std::to_string(id % 977));
            const std::string number = std::string("SIN").append(std::to_string(100000000 + id));
            sqlite3_bind_int64(st, 1, id);
            // SQLite copies these strings, which die with each pass; the carrier names are
            // literals and need no copy.
            sqlite3_bind_text(st, 2, last.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, first.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, number.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 5, carriers[id % 5], -1, SQLITE_STATIC);
            if (sqlite3_step(st) != SQLITE_DONE)
                Fail(sqlite3_errmsg(db));
            // A stepped statement must be reset before it can be bound again.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(sqlite3_errmsg(db));
        // Moves the write-ahead log into the main file, as the rename below takes that file alone.
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        session.CloseFileUser(file);
    }
    std::filesystem::rename(partial, path);
    return path;
}

}
