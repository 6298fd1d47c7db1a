/*
 * Rebuilds a damaged SQLite file into a target database and, separately, checks a file for
 * problems. Recover reads from a private copy, recreates the tables it finds in the schema and
 * copies their records from both ends and around damaged stretches. Tables not read to their end
 * are then matched with leaf pages that no tree holds, and indexes, triggers and views follow once
 * the records are in. Those steps share one transaction on the target, and the statistics object
 * gathers counts from them. Verify opens the file itself read-only and reports what SQLite's own
 * checks and a count of each record table show.
 */
#include "Stratum/DBDamagedFile.h"

#include "Collation.h"
#include "PageReader.h"
#include "Stratum/DBData.h"
#include "Stratum/HBAbstractKey.h"
#include "Stratum/HBFile.h"
#include "Stratum/DBLogger.h"
#include "Stratum/HRecoverStats.h"
#include "Stratum/RecoverInfo.h"

#include "Plinth/UTF8Text.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Vireo {

namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

// The rows of a statement's first column; false when it could not run to its end.
bool Column(sqlite3* db, const std::string& sql, std::vector<std::string>& out)
{
    // Rows read before a failure stay in out, and callers make use of them even when the result is
    // false. A NULL is added as an empty string, so the number of rows stays right.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// Doubles embedded quotes, so a name like a"b becomes "a""b" and stays one identifier, whatever
// the schema holds.
std::string Quoted(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

// Owns a prepared statement and finalises it at the end of its scope. Copying is disabled because
// two owners would finalise it twice; ok must be tested before use.
struct Statement {
    Statement(sqlite3* db, const std::string& sql) { ok = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK; }
    ~Statement() { sqlite3_finalize(st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* st = nullptr;
    bool ok = false;
};

// Whether the bytes are text as the program writes it: UTF-8 without
// overlong forms, surrogates or NUL.
bool IsText(std::string_view t)
{
    return t.find('\0') == std::string_view::npos && Vireo::UTF8Text::IsWellFormed(t);
}

// What a column may hold, from its declared type.
enum class Holds { kAny, kBlob, kText, kInteger, kNumber, kDay };


// One row of the schema table. Entries without a tree of their own, such as views and triggers,
// have root 0.
struct SchemaEntry {
    std::string type, name, table, sql;
    uint32_t root = 0;
};

// Copies one table's records, read in key order from the front, from the
// back and, for tables with row ids, by seeking past damaged stretches.
class TableSalvage {
public:
    // The table entry is held by reference, so the schema list has to outlive this object and must
    // not be resized meanwhile.
    TableSalvage(sqlite3* from, sqlite3* to, const SchemaEntry& table, HRecoverStats& stats, DBLogger& log)
        : m_from(from), m_to(to), m_table(table), m_stats(stats), m_log(log)
    {
    }

    // Learns the columns, keys and stored order and prepares the insert. It must succeed before
    // Run, FromPage or CopyRow is used, and the table must already exist in the target for the
    // insert to compile.
    bool Prepare()
    {
        std::string upper = m_table.sql;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        m_rowid = upper.find("WITHOUT ROWID") == std::string::npos;
        Statement info(m_from, "PRAGMA table_info(" + Quoted(m_table.name) + ")");
        if (!info.ok)
            return false;
        std::vector<std::pair<int, std::string>> keys;
        // Record tables hold their dates as day numbers in INTEGER columns.
        const bool records = m_table.name.size() > 1 && m_table.name[0] == 'r'
            && std::all_of(m_table.name.begin() + 1, m_table.name.end(), [](unsigned char c) { return std::isdigit(c); });
        // The select of such a table begins with the row id, so m_holds gets a leading entry and
        // lines up with the row, not with m_columns.
        if (m_rowid)
            m_holds.push_back(Holds::kInteger);
        while (sqlite3_step(info.st) == SQLITE_ROW) {
            const std::string column = reinterpret_cast<const char*>(sqlite3_column_text(info.st, 1));
            const unsigned char* declared = sqlite3_column_text(info.st, 2);
            std::string type = declared ? reinterpret_cast<const char*>(declared) : "";
            std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::toupper(c)); });
            const bool day = records && type == "INTEGER" && column != "rid" && column != "modcount";
            // A declared type matching none of these names exactly becomes kAny, and its values
            // are accepted as they are.
            m_holds.push_back(type == "TEXT" ? Holds::kText
                    : day                    ? Holds::kDay
                    : type == "INTEGER"      ? Holds::kInteger
                    : type == "REAL"         ? Holds::kNumber
                    : type == "BLOB"         ? Holds::kBlob
                                             : Holds::kAny);
            m_columns.push_back(Quoted(column));
            // This value is the column's place in the primary key, counted from 1, and 0 for
            // columns outside it. Sorting the pairs later gives the key's order, which may differ
            // from the column order.
            if (const int pk = sqlite3_column_int(info.st, 5))
                keys.emplace_back(pk, Quoted(column));
            // A sole INTEGER primary key is another name for the row id, so pages store NULL in
            // its place. The test after the loop clears m_alias again for a key of several
            // columns.
            if (sqlite3_column_int(info.st, 5) == 1 && type == "INTEGER")
                m_alias = int(m_columns.size()) - 1;
        }
        if (keys.size() != 1)
            m_alias = -1;
        if (!m_rowid) {
            Statement order(m_from, "PRAGMA index_xinfo(" + Quoted(m_table.name) + ")");
            while (order.ok && sqlite3_step(order.st) == SQLITE_ROW)
                m_order.push_back(sqlite3_column_int(order.st, 1));
        }
        std::sort(keys.begin(), keys.end());
        for (const auto& k : keys)
            m_keys.push_back(k.second);
        // Tables with row ids are read by row id whatever key they declare, since that is the
        // order of their tree.
        if (m_rowid)
            m_keys = { "rowid" };
        if (m_columns.empty() || m_keys.empty())
            return false;
        // For columns a and b the lists become rowid, "a", "b" and three marks. Without row ids
        // they hold just the columns.
        std::string names = m_rowid ? "rowid" : "";
        std::string marks = m_rowid ? "?" : "";
        for (const std::string& c : m_columns) {
            names += (names.empty() ? "" : ", ") + c;
            marks += marks.empty() ? "?" : ", ?";
        }
        m_select = names;
        // OR IGNORE lets the same record arrive several times, from either end or from a lost
        // page; the copy already in the target stays.
        m_insert = std::make_unique<Statement>(m_to, "INSERT OR IGNORE INTO " + Quoted(m_table.name) + "(" + names + ") VALUES(" + marks + ")");
        return m_insert->ok;
    }

    // A clean forward scan finishes the table. Otherwise it is read backwards too, and with row
    // ids the gap between both stops is probed. m_complete is set by the forward scan alone, so
    // after any other outcome the lost pages are searched as well.
    void Run()
    {
        std::string order;
        for (const std::string& k : m_keys)
            order += (order.empty() ? "" : ", ") + k;
        if (Scan("SELECT " + m_select + " FROM " + Quoted(m_table.name) + " ORDER BY " + order, m_firstStop)) {
            m_complete = true;
            return;
        }
        // Counts a table that could not be read to its end; Recover adds to the same count when
        // Prepare fails.
        ++m_stats.s[0];
        std::string down;
        for (const std::string& k : m_keys)
            down += (down.empty() ? "" : ", ") + k + " DESC";
        int64_t lastStop = 0;
        const bool backComplete = Scan("SELECT " + m_select + " FROM " + Quoted(m_table.name) + " ORDER BY " + down, lastStop);
        // Without row ids there is no number to step over the damage with, so two scans are all
        // that can be done here.
        if (!m_rowid || backComplete)
            return;
        // Seek past the damage in growing steps from the last record read.
        const int64_t limit = lastStop ? lastStop : INT64_MAX;
        int64_t from = m_firstStop;
        int64_t step = 1;
        // With from 100 and limit 200 the starts are 101, 102, 104, 108 and so on up to 164; the
        // next step of 128 would pass the limit and ends the loop.
        while (step > 0 && step < limit - from) {
            ++m_stats.s[1];
            int64_t stop = from;
            const std::string sql = "SELECT " + m_select + " FROM " + Quoted(m_table.name) + " WHERE rowid >= "
                + std::to_string(from + step) + " AND rowid < " + std::to_string(limit) + " ORDER BY rowid";
            // Running to the end means that everything from this start up to the limit was read,
            // so nothing is left to probe.
            if (Scan(sql, stop))
                return;
            // Some records were read before the next damage. The search goes on from the last of
            // them with the smallest step, so that little behind it is skipped.
            if (stop > from) {
                from = stop;
                step = 1;
            } else {
                // Zero ends the loop before doubling could overflow.
                step = step > INT64_MAX / 4 ? 0 : step * 2;
            }
        }
    }

private:
    // True when the statement ran to its end; else the last key read.
    bool Scan(const std::string& sql, int64_t& last)
    {
        Statement read(m_from, sql);
        if (!read.ok)
            return false;
        int rc;
        while ((rc = sqlite3_step(read.st)) == SQLITE_ROW) {
            // Noted before the record is copied, so a row that CopyRow drops still moves the stop
            // forward. When no row is read, the caller's value is left alone.
            if (m_rowid)
                last = sqlite3_column_int64(read.st, 0);
            Copy(read.st);
        }
        return rc == SQLITE_DONE;
    }

    // Whether each value is of a kind its column can hold from the program;
    // random bytes read as a record are not. Strict: BLOB columns hold
    // blobs, as the program writes them, and dates are days it can show;
    // else such a date (a number can be made one) only sets oddDate.
    bool Plausible(const PageRow& row, bool strict, bool* oddDate = nullptr) const
    {
        static const int64_t lastDay = DBData::DayNumber(4000, 12, 31);
        for (size_t i = 0; i < row.size() && i < m_holds.size(); ++i) {
            const PageValue& v = row[i];
            // NULL fits any column.
            if (v.type == SQLITE_NULL)
                continue;
            switch (m_holds[i]) {
            case Holds::kAny:
                break;
            case Holds::kBlob:
                if (strict && v.type != SQLITE_BLOB)
                    return false;
                break;
            case Holds::kText:
                if (v.type != SQLITE_TEXT || !IsText(v.bytes))
                    return false;
                break;
            case Holds::kInteger:
                if (v.type != SQLITE_INTEGER)
                    return false;
                break;
            case Holds::kDay:
                if (v.type != SQLITE_INTEGER)
                    return false;
                // In a lax check with an oddDate pointer the record is kept and flagged; otherwise
                // an out-of-range day rejects it.
                if (v.i < 1 || v.i > lastDay) {
                    if (strict || !oddDate)
                        return false;
                    *oddDate = true;
                }
                break;
            case Holds::kNumber:
                // Integers pass too, because SQLite stores a REAL without a fraction as an integer
                // in the page.
                if (v.type != SQLITE_INTEGER && v.type != SQLITE_FLOAT)
                    return false;
                break;
            }
        }
        return true;
    }

    void Copy(sqlite3_stmt* st)
    {
        // Brings a scanned row into the form that PageReader gives, so both sources go through
        // CopyRow.
        PageRow row(size_t(sqlite3_column_count(st)));
        for (size_t i = 0; i < row.size(); ++i) {
            PageValue& v = row[i];
            v.type = sqlite3_column_type(st, int(i));
            if (v.type == SQLITE_INTEGER)
                v.i = sqlite3_column_int64(st, int(i));
            else if (v.type == SQLITE_FLOAT)
                v.d = sqlite3_column_double(st, int(i));
            else if (v.type != SQLITE_NULL) {
                // The value is fetched before its byte count, so that the count is for the form
                // just read. An empty blob comes back as a null pointer, for which "" with length
                // 0 stands in.
                const char* bytes = static_cast<const char*>(v.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, int(i)))
                                                                                 : sqlite3_column_blob(st, int(i)));
                v.bytes.assign(bytes ? bytes : "", size_t(sqlite3_column_bytes(st, int(i))));
            }
        }
        CopyRow(row);
    }

public:
    // The row in the order of the select: the row id first for tables with
    // row ids, then the columns.
    void CopyRow(const PageRow& row)
    {
        bool oddDate = false;
        // The lax check is enough here: rows from lost pages have already passed the strict one in
        // FromPage.
        if (!Plausible(row, false, &oddDate)) {
            // Counted once, however often the scans meet it.
            std::string values;
            // The type digit and the separators keep values of different kinds apart, so integer 1
            // and text "1" do not count as the same dropped record.
            for (const PageValue& v : row)
                values += char('0' + v.type) + std::to_string(v.i) + "/" + std::to_string(v.d) + "/" + v.bytes + '\0';
            if (!m_dropped.insert(values).second)
                return;
            // In this method s[5] rises together with exactly one of s[7] for a dropped record,
            // s[2] for a failed insert or s[6] for a copied one.
            ++m_stats.s[5];
            ++m_stats.s[7];
            return;
        }
        // SQLite refuses to bind values to a statement that has been stepped and not reset. NULLs
        // are bound as well, so nothing remains from the record before.
        sqlite3_reset(m_insert->st);
        for (size_t i = 0; i < row.size(); ++i) {
            const PageValue& v = row[i];
            const int at = int(i) + 1;
            switch (v.type) {
            case SQLITE_INTEGER: sqlite3_bind_int64(m_insert->st, at, v.i); break;
            case SQLITE_FLOAT: sqlite3_bind_double(m_insert->st, at, v.d); break;
            case SQLITE_TEXT: sqlite3_bind_text(m_insert->st, at, v.bytes.data(), int(v.bytes.size()), SQLITE_TRANSIENT); break;
            case SQLITE_BLOB: sqlite3_bind_blob(m_insert->st, at, v.bytes.data(), int(v.bytes.size()), SQLITE_TRANSIENT); break;
            default: sqlite3_bind_null(m_insert->st, at); break;
            }
        }
        // A conflict with an existing key is ignored and does not come here; other failures are
        // counted, and the copying goes on.
        if (sqlite3_step(m_insert->st) != SQLITE_DONE) {
            ++m_stats.s[5];
            ++m_stats.s[2];
            return;
        }
        // A record read again from the other end is there already.
        if (sqlite3_changes(m_to) > 0) {
            ++m_stats.s[5];
            ++m_stats.s[6];
            // Flagged records are counted and logged when they were really added, so meeting one
            // again does not repeat the message.
            if (oddDate) {
                ++m_stats.s[8];
                m_log.Log("Record " + std::to_string(m_rowid && !row.empty() ? row[0].i : 0) + " of " + m_table.name
                    + " kept with a date that cannot be right");
            }
        }
    }

    // Makes a record read from a page, its values in the order they are
    // stored, into a row of the select; false when it cannot be one of
    // this table's.
    bool FromPage(int64_t rowid, const PageRow& given, PageRow& row) const
    {
        // Records written before a column was added lack it.
        if (given.empty() || given.size() > m_columns.size())
            return false;
        PageRow stored = given;
        // Pads a short record to the full column count, so it lines up with the insert's
        // parameters.
        stored.resize(m_columns.size());
        row.clear();
        if (m_rowid) {
            PageValue id;
            id.type = SQLITE_INTEGER;
            id.i = rowid;
            row.push_back(id);
            // The alias column is NULL in the page, so the row id is put in its place; a value
            // that is present there is kept.
            for (size_t i = 0; i < stored.size(); ++i)
                row.push_back(int(i) == m_alias && stored[i].type == SQLITE_NULL ? id : stored[i]);
        } else {
            // The stored order must cover the table's columns one for one, or the values cannot be
            // assigned.
            if (m_order.size() != stored.size())
                return false;
            row.resize(stored.size());
            for (size_t i = 0; i < stored.size(); ++i) {
                if (m_order[i] < 0 || size_t(m_order[i]) >= row.size())
                    return false;
                // For columns a, b, c with key c the stored order is 2, 0, 1, so the first stored
                // value goes to position 2.
                row[size_t(m_order[i])] = stored[i];
            }
        }
        // Strict, because unrelated bytes may look like a record and the page has not yet been
        // tied to any table.
        return Plausible(row, true);
    }

    bool HasRowid() const { return m_rowid; }
    bool Complete() const { return m_complete; }

private:
    sqlite3* m_from;
    sqlite3* m_to;
    const SchemaEntry& m_table;
    HRecoverStats& m_stats;
    DBLogger& m_log;
    bool m_rowid = true;
    // Both lists hold names already quoted for SQL, apart from the bare rowid key.
    std::vector<std::string> m_columns, m_keys;
    std::vector<Holds> m_holds;
    // Implausible records met so far, so that overlapping scans do not count one twice.
    std::set<std::string> m_dropped;
    // The column the row id stands for; the stored order of a table
    // without row ids (its key first).
    int m_alias = -1;
    std::vector<int> m_order;
    bool m_complete = false;
    std::string m_select;
    std::unique_ptr<Statement> m_insert;
    // Last row id of the forward scan, where the search past the damage starts; 0 when nothing was
    // read.
    int64_t m_firstStop = 0;
};

// Runs the statement of a damaged file's schema entry as SQLite reads it
// there: its first statement, a CREATE, and nothing after it, whatever its
// bytes became (no attached files, no pragmas).
bool CreateFromSchema(sqlite3* db, const std::string& sql)
{
    // Comparing the first seven characters in capitals accepts any letter case but requires the
    // blank right after the word.
    std::string head = sql.substr(0, 7);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (head != "CREATE ")
        return false;
    // SQLite calls this while compiling the statement, so a denied action fails in the prepare
    // before anything runs.
    sqlite3_set_authorizer(db, [](void*, int action, const char*, const char*, const char*, const char*) {
        return action == SQLITE_ATTACH || action == SQLITE_DETACH || action == SQLITE_PRAGMA ? SQLITE_DENY : SQLITE_OK;
    }, nullptr);
    sqlite3_stmt* st = nullptr;
    const bool ok = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, nullptr) == SQLITE_OK && st
        && sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    return ok;
}

// Sorts the consistency check's findings into pages, records and indexes.
void CountProblems(sqlite3* db, RecoverInfo& info)
{
    std::vector<std::string> rows;
    // A check that fails without giving a row counts as one page problem. If it gave some rows
    // before failing, those are sorted as usual.
    if (!Column(db, "PRAGMA integrity_check", rows) && rows.empty()) {
        ++info.c1;
        return;
    }
    for (const std::string& row : rows) {
        if (row == "ok")
            continue;
        info.GetLogger().Log("Problem: " + row);
        // The order of the tests decides: "row 5 missing from index x" names a row as well, but
        // counts under c4 because the index test comes first. The text "age" matches both "Page"
        // and "page".
        if (row.find("index") != std::string::npos)
            ++info.c4;
        else if (row.find("age") != std::string::npos)
            ++info.c1;
        else if (row.find("row") != std::string::npos || row.find("cell") != std::string::npos)
            ++info.c2;
        else
            ++info.c3;
    }
}

// Records of tables not read to their end, from the leaves no sound tree
// holds (their tree's upper pages are damaged): each leaf goes to the one
// table all its records fit.
void SalvageLostPages(const std::filesystem::path& file, const std::vector<SchemaEntry>& schema,
    const std::vector<std::unique_ptr<TableSalvage>>& tables, DBLogger& log)
{
    PageReader pages(file);
    if (!pages.Ok())
        return;
    // Page 1 is the root of the schema table, which has no entry of its own in the schema.
    pages.MarkTree(1);
    // Trees of indexes are marked along with those of tables, so their leaves are not taken for
    // lost ones.
    for (const SchemaEntry& e : schema)
        if (e.root)
            pages.MarkTree(e.root);
    if (!pages.MarkFreeList()) {
        // Free pages would pass for lost ones and bring back deleted records.
        log.Log("The list of free pages is damaged: lost pages are not searched");
        return;
    }
    // Tables with row ids keep their records in table leaves, and those without in index leaves;
    // the test below pairs each kind of page with fitting tables.
    for (const unsigned char type : { PageReader::kTableLeaf, PageReader::kIndexLeaf }) {
        for (const uint32_t n : pages.Lost(type)) {
            const auto records = pages.Records(n);
            TableSalvage* owner = nullptr;
            int owners = 0;
            for (const auto& table : tables) {
                if (table->HasRowid() != (type == PageReader::kTableLeaf))
                    continue;
                PageRow row;
                // The test for emptiness matters: without it a page with no records would fit
                // every table.
                const bool fits = !records.empty() && std::all_of(records.begin(), records.end(),
                    [&](const auto& r) { return table->FromPage(r.first, r.second, row); });
                if (fits) {
                    owner = table.get();
                    ++owners;
                }
            }
            // With no match, or with several, the owner is unknown. The page is skipped rather
            // than put into a table its records may not belong to.
            if (owners != 1)
                continue;
            log.Log("Records read from lost page " + std::to_string(n));
            for (const auto& r : records) {
                PageRow row;
                // Cannot fail here, since these records passed the same call when the owner was
                // chosen. Those already copied are ignored by the insert.
                owner->FromPage(r.first, r.second, row);
                owner->CopyRow(row);
            }
        }
    }
}

// A private copy of the damaged file (with its write-ahead journal, which
// may hold committed records) to read from, its header's page count no
// larger than the pages there are: SQLite refuses a file shorter than its
// header says.
class PrivateCopy {
public:
    // Failure shows as an empty GetPath(), which the caller has to test.
    explicit PrivateCopy(const std::filesystem::path& file)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tn-recover-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        // Kept before the copy is made, so the destructor removes the folder even if copying
        // fails.
        m_folder = pattern;
        std::error_code ec;
        m_file = m_folder / "damaged.db";
        if (!std::filesystem::copy_file(file, m_file, ec)) {
            m_file.clear();
            return;
        }
        std::filesystem::path wal = file;
        // SQLite looks for the journal under the database's name with "-wal" added, so the copy
        // keeps that pairing with damaged.db.
        wal += "-wal";
        if (std::filesystem::is_regular_file(wal, ec) && std::filesystem::copy_file(wal, m_folder / "damaged.db-wal", ec)) {
            // Its committed pages into the copy, which is then read page by page too.
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(m_file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
                sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        // Comes after the checkpoint, which can change both the file's length and its header.
        FixPageCount();
    }
    ~PrivateCopy()
    {
        std::error_code ec;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ec);
    }
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;
    const std::filesystem::path& GetPath() const { return m_file; }

private:
    void FixPageCount()
    {
        std::fstream f(m_file, std::ios::in | std::ios::out | std::ios::binary);
        unsigned char header[32] = {};
        if (!f.read(reinterpret_cast<char*>(header), sizeof header))
            return;
        // The page size is stored high byte first: 0x10 0x00 is 4096. The value 1 stands for
        // 65536, which does not fit two bytes.
        uint32_t pageSize = uint32_t(header[16]) << 8 | header[17];
        if (pageSize == 1)
            pageSize = 65536;
        if (pageSize < 512)
            return;
        std::error_code ec;
        const uint64_t size = std::filesystem::file_size(m_file, ec);
        if (ec)
            return;
        // A last page cut short keeps what it has: the rest reads as zeros.
        const uint64_t pages = (size + pageSize - 1) / pageSize;
        // Closed before the file is resized by its path; it is opened again only if the count must
        // be written.
        f.close();
        if (pages * pageSize != size)
            std::filesystem::resize_file(m_file, pages * pageSize, ec);
        const uint32_t stated = uint32_t(header[28]) << 24 | uint32_t(header[29]) << 16 | uint32_t(header[30]) << 8 | header[31];
        // The count is only ever lowered: a header that states 10 pages where 3 exist is changed
        // to 3, while one that states fewer stays as it is.
        if (ec || stated <= pages)
            return;
        f.open(m_file, std::ios::in | std::ios::out | std::ios::binary);
        const unsigned char count[4] = { uint8_t(pages >> 24), uint8_t(pages >> 16), uint8_t(pages >> 8), uint8_t(pages) };
        f.seekp(28);
        f.write(reinterpret_cast<const char*>(count), 4);
    }

    std::filesystem::path m_folder, m_file;
};

}

DBError DBDamagedFile::Recover(const std::filesystem::path& target, HRecoverStats& statistics, RecoverInfo& info)
{
    statistics = {};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(m_path, ec))
        return DBFileError::Make(DBErr::kFileMissing, DBFileError(DBErr::kFileMissing, unistring::FromUTF8(m_path.string())));
    // Declared before the connection, so it is destroyed after it: the database is closed before
    // its folder is removed.
    const PrivateCopy copy(m_path);
    if (copy.GetPath().empty())
        return DBError(DBErr::kDamaged);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(copy.GetPath().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // SQLite can hand back a handle even when opening fails, so it is taken over before the result
    // is tested.
    std::unique_ptr<sqlite3, Closer> from(raw);
    if (rc != SQLITE_OK)
        return DBError(DBErr::kDamaged);
    // Tables and indexes that name a custom collation cannot be sorted or built on a connection
    // that lacks it, so source and target both get them.
    RegisterCollations(from.get());
    // A damaged entry of the schema (a root page past the end) must not
    // keep the other tables from being read.
    sqlite3_exec(from.get(), "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    if (info.options & (RecoverInfo::kCheckPages | RecoverInfo::kCheckIndexes))
        CountProblems(from.get(), info);
    std::vector<SchemaEntry> schema;
    {
        Statement list(from.get(), "SELECT type, name, tbl_name, sql, rootpage FROM sqlite_master ORDER BY rowid");
        if (!list.ok)
            return DBError(DBErr::kDamaged);
        while ((rc = sqlite3_step(list.st)) == SQLITE_ROW) {
            SchemaEntry e;
            for (int i = 0; i < 4; ++i) {
                const unsigned char* text = sqlite3_column_text(list.st, i);
                (i == 0 ? e.type : i == 1 ? e.name : i == 2 ? e.table : e.sql) = text ? reinterpret_cast<const char*>(text) : "";
            }
            // A negative root page becomes 0, which the search for lost pages skips.
            e.root = uint32_t(std::max<int64_t>(0, sqlite3_column_int64(list.st, 4)));
            schema.push_back(std::move(e));
        }
        // Without a single entry there is nothing to rebuild. If some were read before an error,
        // the recovery goes on with those and counts the loss below.
        if (schema.empty())
            return DBError(DBErr::kDamaged);
        if (rc != SQLITE_DONE)
            ++statistics.s[3];
    }
    raw = nullptr;
    // Opened without the create flag, so the target file has to exist already.
    rc = sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, Closer> to(raw);
    auto cannotWrite = [&] { return DBFileError::Make(800, DBFileError(DBErr::kDiskIO, unistring::FromUTF8(target.string()))); };
    if (rc != SQLITE_OK)
        return cannotWrite();
    RegisterCollations(to.get());
    std::vector<std::string> id;
    Column(from.get(), "PRAGMA application_id", id);
    std::vector<std::string> version;
    Column(from.get(), "PRAGMA user_version", version);
    // The page size has to be set before the first table is made, and foreign keys cannot be
    // switched inside a transaction, so both precede BEGIN. With keys off, a record is accepted
    // even if the one it refers to was lost or comes later.
    std::string setup = "PRAGMA page_size = 4096; PRAGMA journal_mode = WAL; PRAGMA foreign_keys = OFF;";
    // Passing the text through a number means that just digits and a sign can enter the statement.
    if (!id.empty())
        setup += "PRAGMA application_id = " + std::to_string(std::stoll(id.front())) + ";";
    if (!version.empty())
        setup += "PRAGMA user_version = " + std::to_string(std::stoll(version.front())) + ";";
    if (sqlite3_exec(to.get(), (setup + "BEGIN").c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return cannotWrite();
    std::vector<std::unique_ptr<TableSalvage>> incomplete;
    for (const SchemaEntry& e : schema) {
        // SQLite makes its own tables, whose names begin with sqlite_, and refuses a CREATE for
        // them.
        if (e.type != "table" || e.name.rfind("sqlite_", 0) == 0)
            continue;
        // A table that cannot be created is counted and passed over, so the others are still
        // recovered.
        if (!CreateFromSchema(to.get(), e.sql)) {
            ++statistics.s[3];
            continue;
        }
        auto salvage = std::make_unique<TableSalvage>(from.get(), to.get(), e, statistics, info.GetLogger());
        if (!salvage->Prepare()) {
            ++statistics.s[0];
            continue;
        }
        salvage->Run();
        if (!salvage->Complete())
            incomplete.push_back(std::move(salvage));
    }
    // Runs once the ordinary scans are over, so records they found take precedence over versions
    // from lost pages.
    if (!incomplete.empty())
        SalvageLostPages(copy.GetPath(), schema, incomplete, info.GetLogger());
    incomplete.clear();
    // Indexes, triggers and views come last: triggers would otherwise fire on the copied records,
    // and a unique index would turn some away while copying.
    for (const SchemaEntry& e : schema) {
        // Entries without SQL are the indexes SQLite builds for keys and unique columns; they came
        // with their tables.
        if (e.type == "table" || e.sql.empty())
            continue;
        if (!CreateFromSchema(to.get(), e.sql))
            ++statistics.s[3];
        else if (e.type == "index")
            ++statistics.s[4];
    }
    if (!id.empty() && std::stoll(id.front()) == 0x544E5031) {
        // A store of this program's file that lost the file's version (its
        // pages are gone) takes this engine's: its records are in its form.
        const std::vector<uint8_t> key = (KStatus + KVersion).Bytes();
        // The version takes two bytes, high byte first, so 0x0102 would be stored as 1, 2.
        const uint8_t version[2] = { uint8_t(uint16_t(HBFile::kCurrentVersion) >> 8), uint8_t(HBFile::kCurrentVersion & 0xFF) };
        Statement put(to.get(), "INSERT OR IGNORE INTO store(k, v) VALUES(?, ?)");
        if (put.ok) {
            sqlite3_bind_blob(put.st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_blob(put.st, 2, version, 2, SQLITE_TRANSIENT);
            // A row is added only when no version was there, so a version that survived is neither
            // replaced nor reported as lost.
            if (sqlite3_step(put.st) == SQLITE_DONE && sqlite3_changes(to.get()) > 0) {
                ++statistics.s[3];
                info.GetLogger().Log("The file's version was lost; the recovered file has this program's");
            }
        }
    }
    // After the commit, the checkpoint moves the journal's pages into the target file, so the file
    // does not depend on its journal.
    if (sqlite3_exec(to.get(), "COMMIT; PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr) != SQLITE_OK)
        return cannotWrite();
    return {};
}

// Gathers as many problems as it can instead of stopping at the first, and returns kDamaged if
// there was any. The quick form leaves out the comparison of indexes with their tables.
DBError DBDamagedFile::Verify(Statistics& statistics, DBLogger& logger, bool quick)
{
    statistics = {};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(m_path, ec))
        return DBFileError::Make(DBErr::kFileMissing, DBFileError(DBErr::kFileMissing, unistring::FromUTF8(m_path.string())));
    logger.SetCheckedFileName(unistring::FromUTF8(m_path.filename().string()));
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(m_path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, Closer> db(raw);
    auto problem = [&](const std::string& text) {
        ++statistics.problems;
        logger.Log("Problem: " + text);
    };
    if (rc != SQLITE_OK) {
        problem("the file cannot be read as a database");
    } else {
        RegisterCollations(db.get());
        std::vector<std::string> rows;
        // Opening a database does not yet read it, so this first query is where a file of another
        // format shows itself.
        if (!Column(db.get(), "PRAGMA page_count", rows) || rows.empty()) {
            problem("the file is not a database");
        } else {
            statistics.pages = uint32_t(std::stoul(rows.front()));
            rows.clear();
            // Findings given before the check broke off are still reported by the loop below, in
            // addition to this problem.
            if (!Column(db.get(), quick ? "PRAGMA quick_check" : "PRAGMA integrity_check", rows))
                problem("the pages cannot be checked to their end");
            for (const std::string& row : rows)
                if (row != "ok")
                    problem(row);
            std::vector<std::string> tables;
            // Picks the record tables by name: an r followed by a digit.
            if (!Column(db.get(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name GLOB 'r[0-9]*'", tables))
                problem("the file's tables cannot be listed");
            std::vector<std::string> engine;
            if (!Column(db.get(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'catalog'", engine)
                || engine.empty())
                problem("the file has no catalogue of this program");
            for (const std::string& table : tables) {
                std::vector<std::string> count;
                std::string quoted = "\"";
                for (char c : table)
                    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
                quoted += '"';
                // Counting walks the table or one of its indexes to the end, so unreadable pages
                // on the way show up as a failure.
                if (!Column(db.get(), "SELECT count(*) FROM " + quoted, count) || count.empty())
                    problem("the records of " + table + " cannot be read");
                else
                    statistics.records += uint32_t(std::stoul(count.front()));
            }
        }
    }
    logger.Log(std::to_string(statistics.pages) + " pages, " + std::to_string(statistics.records) + " records, "
        + std::to_string(statistics.problems) + " problems");
    return statistics.problems ? DBError(DBErr::kDamaged) : DBError();
}

}
