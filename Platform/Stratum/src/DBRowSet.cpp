/*
 * Keeps an ordered list of record ids of one table and answers which record is at a position,
 * where a record is, and what a summary over them gives. The rows live in one of four places:
 * nowhere (the set is the whole table), in a vector, as one run of consecutive row ids in tn_rows,
 * or in a sorted temporary table of the set's own. Finds and sorts pick the place, and code that
 * needs the rows in SQL calls Materialize first. On hosted files a recipe records how the set was
 * made, so that FindAgain can rebuild it after ForgetRows. A large sort may stay pending behind
 * its first page until SettleSort, and a large related set may fill in steps.
 */
#include "Stratum/DBRowSet.h"

#include "CollatorVersion.h"
#include "FindSql.h"
#include "Sql.h"
#include "VisibleRows.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSummaryDef.h"
#include "Plinth/MicroTick.h"
#include "Plinth/Task.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <unordered_set>

namespace Vireo {

namespace {

std::string Table(const DBTableProxy& p) { return sql::Ident(DBSchema::TableName(p.GetTable())); }

// The rows of large sets, numbered by rowid in insertion order.
std::string RowsTable(sql::Connection* db)
{
    // The table is temporary, so it belongs to one connection, and a second call leaves an
    // existing one alone. NOT NULL matters to Omitted: a single NULL in its NOT IN list would make
    // the query give no rows.
    return "CREATE TEMP TABLE IF NOT EXISTS tn_rows(rowid " + db->TypeName("ROWID") + ", rid " + db->TypeName("INTEGER")
        + " NOT NULL)";
}

}

// How a set was made: where its records came from, then what was done to
// it, in order.
struct DBRowSet::Recipe {
    // The kind says which of the fields below count: requests, base and extend for kFind, base for
    // kOmitted, rids for kRecords, and the three ids for kRelated. kAll needs none of them.
    enum Kind : uint8_t { kAll, kFind, kOmitted, kRecords, kRelated };
    Kind kind = kAll;
    DBRequestCursor requests;
    // The set a find refined or extended, or whose omitted records these are.
    std::shared_ptr<const Recipe> base;
    bool extend = false;
    std::vector<uint64_t> rids;
    uint64_t fromAlias = 0, rid = 0, relationship = 0;
    // A change made after the rows were found. The rid serves kOmit and kAdd, the sort serves
    // kSort.
    struct Step {
        enum What : uint8_t { kSort, kOmit, kAdd };
        What what;
        uint64_t rid = 0;
        DBSortSpec sort;
    };
    // Replayed by Make in this order, since an omit or add after a sort gives another result than
    // one before it.
    std::vector<Step> steps;
};

// For a file that is not hosted the set gets no recipe and is not registered, which is why code
// that touches m_recipe tests it first. With no rows stored, the new set stands for the whole
// table.
DBRowSet::DBRowSet(DBTableProxy& proxy) : m_proxy(proxy)
{
    DBFile& file = m_proxy.GetFileUser().GetFile();
    if (!file.IsHosted())
        return;
    m_recipe = std::make_shared<Recipe>();
    m_hostedFile = RefCountedObjPtr<DBFile>(&file);
    file.AddRowSet(this);
}

// The deferred setup goes first: its step function may outlive the set and holds a bare pointer to
// it, which stopping clears. FreeRows then still has the proxy and the file to drop the stored
// rows with.
DBRowSet::~DBRowSet()
{
    StopDeferredSetupIfNeeded(true);
    FreeRows();
    if (m_hostedFile)
        m_hostedFile->RemoveRowSet(this);
}

// A copy, so that sorts and omits done later to this set do not alter the recipe of a set derived
// from it now. Null when the file is not hosted.
std::shared_ptr<const DBRowSet::Recipe> DBRowSet::RecipeCopy() const
{
    return m_recipe ? std::make_shared<const Recipe>(*m_recipe) : nullptr;
}

// Drops what the set knows of its stored rows without running any SQL, so it does not need the
// tables to exist still. The set then reads as an empty one in memory, and m_lost tells FindAgain
// to rebuild it.
void DBRowSet::ForgetRows()
{
    // A pending sort would read the stored rows that are being given up. The sort is also a step
    // of the recipe, so the rebuild makes it again.
    if (m_pendingSort && m_materialized)
        m_pendingSort.reset();
    if (!m_materialized)
        return; // kept in memory, or the table itself
    m_materialized = false;
    m_isInMemory = true;
    m_inMemory.clear();
    m_ownRows.clear();
    m_ownPageRows = 0;
    m_base = m_size = 0;
    m_count = 0;
    m_lastIndex = -1;
    ++m_orderStamp;
    m_lost = true;
}

// Rebuilds a set from its recipe, calling itself for the base a find or an omitted set was derived
// from, then replaying the steps. The result goes through the ordinary makers, so it reflects the
// records and view limits of now, not of the first time.
DBError DBRowSet::Make(DBTableProxy& proxy, const Recipe& recipe, DBRowSetPtr& out)
{
    DBError e;
    DBRowSetPtr base;
    switch (recipe.kind) {
    case Recipe::kAll:
        e = All(proxy, out);
        break;
    case Recipe::kFind:
        if (!recipe.base) {
            e = Find(proxy, recipe.requests, out);
            break;
        }
        if (DBError b = Make(proxy, *recipe.base, base))
            return b;
        e = Refine(*base, recipe.requests, recipe.extend, out);
        break;
    case Recipe::kOmitted:
        if (DBError b = Make(proxy, *recipe.base, base))
            return b;
        e = Omitted(*base, out);
        break;
    case Recipe::kRecords:
        e = FromRecords(proxy, recipe.rids, out);
        break;
    case Recipe::kRelated: {
        DBTableProxy from(proxy.GetFileUser(), recipe.fromAlias);
        e = Related(from, recipe.rid, recipe.relationship, out);
        break;
    }
    }
    // Finding nothing is an error to the caller of Find but a plain result here. An empty set
    // takes its place, so that the steps can still be replayed (an added record may fill it) and
    // an extending find can still use it as its base.
    if (e.Code() == DBErr::kNoRecordsMatch) {
        out = DBRowSetPtr(new DBRowSet(proxy));
        out->m_isInMemory = true;
        out->m_count = 0;
        e = {};
    }
    if (e)
        return e;
    for (const Recipe::Step& step : recipe.steps) {
        DBError s = step.what == Recipe::Step::kSort ? out->Sort(step.sort)
            : step.what == Recipe::Step::kOmit       ? out->Omit(step.rid)
                                                     : out->AddRecord(step.rid);
        if (s)
            return s;
    }
    return {};
}

// Rebuilds the rows after ForgetRows and does nothing for a set that has not lost them. The new
// rows are made in a second set and taken over, so pointers to this set stay good and its own
// recipe is kept as it was.
DBError DBRowSet::FindAgain()
{
    if (!m_lost || !m_recipe)
        return {};
    m_lost = false;
    DBRowSetPtr made;
    if (DBError e = Make(m_proxy, *m_recipe, made))
        return e;
    // Its rows become this set's.
    m_materialized = made->m_materialized;
    m_isInMemory = made->m_isInMemory;
    m_inMemory = std::move(made->m_inMemory);
    m_ownRows = std::move(made->m_ownRows);
    m_ownPageRows = made->m_ownPageRows;
    m_pendingSort = std::move(made->m_pendingSort);
    // The rows now belong to this set. The helper set is made to look as if it stored nothing, or
    // its destructor would drop the table or delete the run just taken over.
    made->m_ownRows.clear();
    m_base = made->m_base;
    m_size = made->m_size;
    m_count = made->m_count;
    made->m_materialized = made->m_isInMemory = false;
    made->m_size = 0;
    m_lastIndex = -1;
    // The rebuilt rows may differ in number and order, so positions read before no longer count.
    ++m_orderStamp;
    return {};
}

void DBRowSet::KeepRelatedRecipe(uint64_t fromAlias, uint64_t rid, uint64_t relationship)
{
    if (!m_recipe)
        return;
    m_recipe->kind = Recipe::kRelated;
    m_recipe->fromAlias = fromAlias;
    m_recipe->rid = rid;
    m_recipe->relationship = relationship;
}

// Gives back the storage of the rows but leaves m_materialized, m_base and m_size as they were. A
// caller that goes on using the set must write them next, and must have finished reading the old
// rows.
void DBRowSet::FreeRows()
{
    m_pendingSort.reset();
    if (m_isInMemory) {
        m_isInMemory = false;
        m_inMemory.clear();
        return;
    }
    if (!m_ownRows.empty()) {
        sql::Exec(m_proxy.GetFileUser().GetFile().Handle(), "DROP TABLE IF EXISTS " + m_ownRows);
        m_ownRows.clear();
        m_ownPageRows = 0;
        return;
    }
    if (!m_materialized || m_size == 0)
        return;
    DBFile& file = m_proxy.GetFileUser().GetFile();
    // The last set of the table empties it whole, at once rather than row by
    // row (and a host's temporary table keeps no dead rows).
    sql::Stmt others(file.Statements(), "SELECT 1 FROM tn_rows WHERE rowid < ?1 OR rowid > ?2 LIMIT 1");
    // Looks for one row outside the set's own run. For a run of three from 10, that is a row id
    // below 10 or above 12. New rows of this same set, inserted just before by Fill, count as
    // outside too and so keep the table from being emptied.
    others.bind(1, m_base).bind(2, m_base + m_size - 1);
    if (others.step() == SQLITE_DONE) {
        // The query is let go before the table it read is emptied.
        others = sql::Stmt();
        sql::Exec(file.Handle(), file.Handle()->Sqlite() ? "DELETE FROM tn_rows" : "TRUNCATE tn_rows");
        return;
    }
    sql::Stmt st(file.Statements(), "DELETE FROM tn_rows WHERE rowid BETWEEN ?1 AND ?2");
    st.bind(1, m_base).bind(2, m_base + m_size - 1).exec();
}

// An SQL query for the set's record ids, in no stated order. A set in memory would come out as the
// whole table here, so callers call Materialize first. An empty stored set gives a range whose end
// lies before its start, such as 0 to -1, which matches nothing.
std::string DBRowSet::RidSource() const
{
    return m_materialized ? "SELECT rid FROM " + RowsName() + " WHERE rowid BETWEEN " + std::to_string(m_base) + " AND "
            + std::to_string(m_base + m_size - 1)
                          : "SELECT rid FROM " + Table(m_proxy) + VisibleRows::Where(m_proxy);
}

// Replaces the set's rows with those of a query, in the query's order, without bringing them into
// the program. The query may read the set's present rows, as the ones of Omit and AddRecord do.
DBError DBRowSet::Fill(const std::string& selectRids, const std::vector<SqlParam>& params)
{
    sql::Connection* db = m_proxy.GetFileUser().GetFile().Handle();
    // One table for every set of the connection; a set's rows are inserted
    // in one statement, so their row ids are consecutive.
    std::string insert = sql::Cat("INSERT INTO tn_rows(rid) ", selectRids);
    sql::Stmt st(m_proxy.GetFileUser().GetFile().Statements(), insert);
    if (!st.ok()) {
        // Made on first use (again after a rollback took it away).
        if (sql::Exec(db, RowsTable(db)) != SQLITE_OK)
            return DBError(DBErr::kDiskIO);
        st = sql::Stmt(m_proxy.GetFileUser().GetFile().Statements(), insert);
        if (!st.ok())
            return sql::Fail(st.prepareCode());
    }
    findsql::Bind(st, params);
    int rc = st.exec();
    if (rc != SQLITE_DONE)
        return sql::Fail(rc);
    // Both numbers are read before FreeRows, whose own DELETE would change the count of changed
    // rows.
    int64_t added = db->Changes();
    int64_t last = db->LastInsertId();
    // The old rows go only now: the query above may have read them, and if it had failed the set
    // would still have them. FreeRows also needs the old m_base and m_size, which are overwritten
    // below.
    FreeRows();
    m_materialized = true;
    m_size = added;
    // With 3 rows added and a last row id of 12, the run starts at 12 - 3 + 1 = 10 and holds 10,
    // 11 and 12.
    m_base = added ? last - added + 1 : 0;
    m_count = added;
    m_lastIndex = -1;
    ++m_orderStamp;
    return {};
}

// Appends record ids to tn_rows in the given order and returns the row id of the first, or 0 for
// an empty list. It leaves the set's own fields alone, so the caller must take the run over.
// Callers rely on the new row ids being consecutive.
DBError DBRowSet::InsertRows(const std::vector<uint64_t>& rids, int64_t& first)
{
    DBFile& file = m_proxy.GetFileUser().GetFile();
    first = 0;
    if (rids.empty())
        return {};
    // A host takes the rows in one statement, as one array: a statement
    // per row would cost a round trip each.
    const bool hosted = !file.Handle()->Sqlite();
    const std::string insert = hosted
        ? "INSERT INTO tn_rows(rid) SELECT u.rid FROM unnest(?1::bigint[]) WITH ORDINALITY AS u(rid, n) ORDER BY u.n"
        : "INSERT INTO tn_rows(rid) VALUES(?1)";
    sql::Stmt st(file.Statements(), insert);
    if (!st.ok()) {
        if (sql::Exec(file.Handle(), RowsTable(file.Handle())) != SQLITE_OK)
            return DBError(DBErr::kDiskIO);
        st = sql::Stmt(file.Statements(), insert);
    }
    if (hosted) {
        // Builds an array literal: 5 and 9 give "{5,9," and the last comma then becomes the
        // closing brace. The list is known not to be empty, so there is a comma to replace.
        std::string array = "{";
        for (uint64_t rid : rids)
            array.append(std::to_string(rid)).push_back(',');
        array.back() = '}';
        st.bind(1, std::string_view(array));
        if (int rc = st.exec(); rc != SQLITE_DONE)
            return sql::Fail(rc);
        // The id of the last row is known, so the first is counted back from it: for 3 rows ending
        // at 42 it is 40.
        first = file.Handle()->LastInsertId() - int64_t(rids.size()) + 1;
        return {};
    }
    for (uint64_t rid : rids) {
        st.reset();
        st.bind(1, int64_t(rid));
        if (int rc = st.exec(); rc != SQLITE_DONE)
            return sql::Fail(rc);
        if (!first)
            first = file.Handle()->LastInsertId();
    }
    return {};
}

// Like Fill, but reads the rows into the program and leaves up to kInMemory of them there, so a
// small find writes nothing. With readAt given, a file whose change stamp differs once reading has
// begun makes it return without an error, with *moved set and the set unfilled. Such a caller must
// look at *moved as well as at the result.
DBError DBRowSet::FillSmall(const std::string& selectRids, const std::vector<SqlParam>& params, const int64_t* readAt,
    bool* moved)
{
    DBFile& file = m_proxy.GetFileUser().GetFile();
    sql::Stmt st(file.Statements(), selectRids);
    if (!st.ok())
        return sql::Fail(st.prepareCode());
    findsql::Bind(st, params);
    std::vector<uint64_t> rids;
    // One allocation for the few rows most finds give.
    rids.reserve(32);
    int64_t first = 0, count = 0;
    int rc = st.step();
    // The first step has begun the query's read (and a query with no rows
    // has ended it): the stamp is now that of the file as it read it.
    if (readAt && sql::ChangeStamp(file.Handle()) != *readAt) {
        *moved = true;
        return {};
    }
    for (; rc == SQLITE_ROW; rc = st.step()) {
        // The list is written out once it holds one row more than the limit, so exactly kInMemory
        // rows still stay in memory. Batches form one run only as long as nothing else inserts
        // into tn_rows between them.
        rids.push_back(uint64_t(st.i64(0)));
        // Past the limit the rows go to tn_rows, a batch at a time.
        if (rids.size() > kInMemory) {
            int64_t at = 0;
            if (DBError e = InsertRows(rids, at))
                return e;
            if (!first)
                first = at;
            count += int64_t(rids.size());
            rids.clear();
        }
    }
    if (rc != SQLITE_DONE)
        return sql::Fail(rc);
    // A first row id other than 0 means that earlier batches went to tn_rows, so the rest must
    // follow them there. The rest may be empty, which InsertRows accepts.
    if (first) {
        int64_t at = 0;
        if (DBError e = InsertRows(rids, at))
            return e;
        count += int64_t(rids.size());
    }
    FreeRows();
    m_lastIndex = -1;
    ++m_orderStamp;
    if (!first) {
        m_isInMemory = true;
        m_inMemory = std::move(rids);
        m_materialized = false;
        m_count = int64_t(m_inMemory.size());
        return {};
    }
    m_materialized = true;
    m_base = first;
    m_size = count;
    m_count = count;
    return {};
}

// Moves rows held in memory to tn_rows so that SQL can join or exclude them. The order does not
// change, so m_orderStamp stays. A set that is the whole table is left as it is: m_materialized
// may still be false afterwards, and callers must handle that case.
DBError DBRowSet::Materialize()
{
    if (DBError e = SettleSort())
        return e;
    if (!m_isInMemory)
        return {};
    int64_t first = 0;
    // Written before the list is cleared, so a failed insert leaves the set in memory as it was.
    if (DBError e = InsertRows(m_inMemory, first))
        return e;
    m_size = int64_t(m_inMemory.size());
    m_base = first;
    m_isInMemory = false;
    m_inMemory.clear();
    m_materialized = true;
    return {};
}

// Reads no records. The set has no rows of its own and follows the table, so records added or
// deleted later show up in it. The recipe's default kind already describes it.
DBError DBRowSet::All(DBTableProxy& proxy, DBRowSetPtr& out)
{
    if (!proxy.IsValid())
        return DBError(DBErr::kTableMissing);
    out = DBRowSetPtr(new DBRowSet(proxy));
    return {};
}

DBError DBRowSet::Find(DBTableProxy& proxy, const DBRequestCursor& requests, DBRowSetPtr& out)
{
    return Matching(proxy, requests, nullptr, false, out);
}

// With extend false the result holds the records of base that also match, with extend true those
// of base and the matching ones together. The base keeps its records, though they may move from
// memory to tn_rows.
DBError DBRowSet::Refine(DBRowSet& base, const DBRequestCursor& requests, bool extend, DBRowSetPtr& out)
{
    return Matching(base.m_proxy, requests, &base, extend, out);
}

// Makes the set for Find and Refine. A find over a whole local table is first tried without a
// scoped read, checked by change stamps; if the stamps differ or the query fails, it starts over
// inside one. A refined or extended find goes straight to the scoped read. An empty result comes
// back as kNoRecordsMatch and leaves out untouched.
DBError DBRowSet::Matching(DBTableProxy& proxy, const DBRequestCursor& requests, DBRowSet* base, bool extend,
    DBRowSetPtr& out)
{
    if (!proxy.IsValid())
        return DBError(DBErr::kTableMissing);
    auto found = [&](DBRowSetPtr set) {
        if (set->GetRowCount() == 0)
            return DBError(DBErr::kNoRecordsMatch);
        if (set->m_recipe) {
            set->m_recipe->kind = Recipe::kFind;
            set->m_recipe->requests = requests;
            // The base is stored by its recipe, not by its rows, so it need not live as long as
            // the new set. The copy is of the base as it is now, with the sorts and omits done so
            // far.
            set->m_recipe->base = base ? base->RecipeCopy() : nullptr;
            set->m_recipe->extend = extend;
        }
        out = set;
        return DBError();
    };
    sql::Connection* db = proxy.GetFileUser().GetFile().Handle();
    // A find of the whole table outside a transaction of a local file reads
    // the file once, in its own query: the definitions as last read, which
    // its condition is made of, hold when that read sees the file as the
    // last one did and nothing read while the condition was made saw it
    // change. Otherwise the condition and the records are read in one
    // scoped read.
    if (!base && db->Sqlite() && !db->InTransaction()) {
        // Taken before the condition is made. It is compared once after that, and the later stamp
        // again when the query has begun, so a change at either point sends the find to the scoped
        // read.
        const int64_t before = sql::ChangeStamp(db);
        std::string select;
        std::vector<SqlParam> params;
        // Turns the keeping of read fields off again however the block is left.
        struct Keeping {
            const DBTableProxy& proxy;
            explicit Keeping(const DBTableProxy& p) : proxy(p) { proxy.KeepReadFields(true); }
            ~Keeping() { proxy.KeepReadFields(false); }
        };
        DBError made;
        {
            Keeping keeping(proxy);
            made = findsql::FindSelect(proxy, requests, select, params);
        }
        if (!made) {
            DBRowSetPtr set(new DBRowSet(proxy));
            VisibleRows visible(proxy);
            const int64_t at = sql::ChangeStamp(db);
            bool moved = at != before;
            // A query that fails is asked again in the scoped read.
            if (!moved && !set->FillSmall(select, params, &at, &moved) && !moved)
                return found(set);
        }
    }
    // The definitions the condition is made of and the records it finds
    // are read at one moment.
    sql::ReadScope read(db);
    std::string where;
    std::vector<SqlParam> params;
    if (!base) {
        DBRowSetPtr set(new DBRowSet(proxy));
        std::string select;
        // The condition is made anew rather than reused, as the definitions behind the first one
        // may have changed.
        if (DBError e = findsql::FindSelect(proxy, requests, select, params))
            return e;
        VisibleRows visible(proxy);
        if (DBError e = set->FillSmall(select, params))
            return e;
        return found(set);
    }
    if (DBError e = findsql::FindCondition(proxy, requests, where, params))
        return e;
    // The base is named in the SQL below, which cannot see rows held in memory.
    if (DBError e = base->Materialize())
        return e;
    // RidSource writes its bounds as plain numbers, so it takes no parameters and those of the
    // condition keep their places. The brackets around the OR form keep the view limit, added
    // after it, applying to both halves.
    const std::string within = sql::Cat("t.rid IN (", base->RidSource(), ")");
    where = extend ? sql::Cat("(", within, " OR (", where, "))") : sql::Cat(within, " AND (", where, ")");
    DBRowSetPtr set(new DBRowSet(proxy));
    VisibleRows visible(proxy);
    if (DBError e = set->FillSmall(
            sql::Cat("SELECT t.rid FROM ", Table(proxy), " t WHERE ", where, VisibleRows::And(proxy, "t"), " ORDER BY t.rid"),
            params))
        return e;
    return found(set);
}

// Makes the set of the table's visible records that are not in found. If found is the whole table
// the result is empty, which is a valid set here and not kNoRecordsMatch. The rows go through
// Fill, so they are in tn_rows however few they are.
DBError DBRowSet::Omitted(DBRowSet& found, DBRowSetPtr& out)
{
    if (!found.m_proxy.IsValid())
        return DBError(DBErr::kTableMissing);
    if (DBError e = found.Materialize())
        return e;
    DBRowSetPtr set(new DBRowSet(found.m_proxy));
    VisibleRows visible(found.m_proxy);
    if (DBError e = set->Fill(sql::Cat("SELECT t.rid FROM ", Table(found.m_proxy), " t WHERE t.rid NOT IN (",
                                  found.RidSource(), ")", VisibleRows::And(found.m_proxy, "t"), " ORDER BY t.rid"),
            {}))
        return e;
    if (set->m_recipe) {
        set->m_recipe->kind = Recipe::kOmitted;
        set->m_recipe->base = found.RecipeCopy();
    }
    out = set;
    return {};
}

// Makes a set of given records in the caller's order. Records that are missing or that the view
// limit refuses are left out without an error, and a repeated id keeps its first place: 7, 3, 7
// gives 7, 3.
DBError DBRowSet::FromRecords(DBTableProxy& proxy, const std::vector<uint64_t>& rids, DBRowSetPtr& out)
{
    if (!proxy.IsValid())
        return DBError(DBErr::kTableMissing);
    DBRowSetPtr set(new DBRowSet(proxy));
    set->m_isInMemory = true;
    std::unordered_set<uint64_t> seen;
    for (uint64_t rid : rids)
        if (proxy.RecordExists(rid) && !proxy.CheckRecordLimit(rid, DBAccess::kView) && seen.insert(rid).second)
            set->m_inMemory.push_back(rid);
    set->m_count = int64_t(set->m_inMemory.size());
    if (set->m_recipe) {
        set->m_recipe->kind = Recipe::kRecords;
        // The list as filtered is kept, so a rebuild starts from the records the set really held.
        // FromRecords tests them again then.
        set->m_recipe->rids = set->m_inMemory;
    }
    if (set->m_inMemory.size() > kInMemory)
        if (DBError e = set->Materialize())
            return e;
    out = set;
    return {};
}

// Builds the table and the condition for the records on the other side of a relationship, shared
// by Related and RelatedInSteps. The callers must name the table t and bind the id of the record
// in from as the first parameter. A relationship that does not touch the alias of from gives
// kTableMissing.
DBError DBRowSet::RelatedQuery(DBTableProxy& from, uint64_t relationship, uint64_t& target,
    std::string& table, std::string& condition)
{
    DBSchema& schema = from.GetFileUser().GetSchema();
    DBRelationship rel;
    if (DBError e = schema.GetRelationship(relationship, rel))
        return e;
    bool fromLeft = rel.leftAlias == from.GetAlias();
    if (!fromLeft && rel.rightAlias != from.GetAlias())
        return DBError(DBErr::kTableMissing);
    target = fromLeft ? rel.rightAlias : rel.leftAlias;
    DBTableProxy proxy(from.GetFileUser(), target);
    if (!proxy.IsValid())
        return DBError(DBErr::kTableMissing);
    table = Table(proxy);
    // Each field of the from side becomes a subquery for its value in the one record ?1. The query
    // thus follows that record's present values, and no value has to be read first and bound.
    if (DBError e = findsql::RelationCondition(proxy, rel, from.GetAlias(), "t",
            [&](uint64_t field) {
                return "(SELECT s." + sql::Ident(DBSchema::ColumnName(field)) + " FROM " + Table(from) + " s WHERE s.rid = ?1)";
            },
            condition))
        return e;
    condition += VisibleRows::And(proxy, "t");
    return {};
}

// Reads the related records at once, in record id order. No related records make an empty set and
// no error, unlike a find. The alias of the other side is handed back when relatedAlias is given.
DBError DBRowSet::Related(DBTableProxy& from, uint64_t rid, uint64_t relationship, DBRowSetPtr& out,
    uint64_t* relatedAlias)
{
    uint64_t target = 0;
    std::string table, cond;
    if (DBError e = RelatedQuery(from, relationship, target, table, cond))
        return e;
    DBTableProxy proxy(from.GetFileUser(), target);
    DBRowSetPtr set(new DBRowSet(proxy));
    VisibleRows visible(proxy);
    if (DBError e = set->FillSmall(sql::Cat("SELECT t.rid FROM ", table, " t WHERE ", cond, " ORDER BY t.rid"), { int64_t(rid) }))
        return e;
    if (relatedAlias)
        *relatedAlias = target;
    set->KeepRelatedRecipe(from.GetAlias(), rid, relationship);
    out = set;
    return {};
}

// The state of a related set that is read in steps. The set and the step function share it, so it
// outlives whichever goes first.
struct DBRowSet::DeferredSetup {
    // Cleared when the setup ends or is stopped. A null owner tells the step function that there
    // is nothing left to fill.
    DBRowSet* owner = nullptr;
    std::string select;
    int64_t rid = 0;
    // The highest record id read so far, where the next step goes on. Starting at 0 makes the
    // first step begin with the lowest positive id.
    uint64_t last = 0;
    // Collected here and not in the set, which reads as empty until EndDeferredSetup hands them
    // over together.
    std::vector<uint64_t> rids;
    std::shared_ptr<TaskHandler> handler;
    std::unique_ptr<Task> task;
    uint64_t startUs = 0;
    TaskData report;
};

// Counts the related records first. Up to kStepRows of them are read at once by Related; more are
// read kStepRows at a time, with progress reported after each step. In that case the set is
// returned before it is filled, and a caller that needs the rows must finish it with
// StopDeferredSetupIfNeeded(false).
DBError DBRowSet::RelatedInSteps(DBTableProxy& from, uint64_t rid, uint64_t relationship, DBRowSetPtr& out)
{
    uint64_t target = 0;
    std::string table, cond;
    if (DBError e = RelatedQuery(from, relationship, target, table, cond))
        return e;
    DBTableProxy proxy(from.GetFileUser(), target);
    DBFile& file = proxy.GetFileUser().GetFile();
    VisibleRows visible(proxy);
    sql::Stmt count(file.Statements(), sql::Cat("SELECT count(*) FROM ", table, " t WHERE ", cond));
    if (!count.ok())
        return sql::Fail(count.prepareCode());
    findsql::Bind(count, { int64_t(rid) });
    const int rc = count.step();
    if (rc != SQLITE_ROW)
        return sql::Fail(rc);
    const int64_t total = count.i64(0);
    if (total <= kStepRows)
        return Related(from, rid, relationship, out);

    DBRowSetPtr set(new DBRowSet(proxy));
    set->m_isInMemory = true;
    set->m_count = 0;
    auto setup = std::make_shared<DeferredSetup>();
    setup->owner = set.get();
    setup->rid = int64_t(rid);
    // Keyed on the last record read, so a step costs its own rows only.
    setup->select = sql::Cat("SELECT t.rid FROM ", table, " t WHERE (", cond, ") AND t.rid > ?2 ORDER BY t.rid LIMIT ",
        std::to_string(kStepRows));
    setup->handler = std::make_shared<TaskHandler>();
    setup->task = std::make_unique<Task>(setup->handler.get(), 0, true, 0, total);
    setup->task->Begin();
    setup->startUs = MicroTick::CurrentMicroSec();
    setup->report.maximum = total;
    set->m_setup = setup;
    set->KeepRelatedRecipe(from.GetAlias(), rid, relationship);
    out = set;
    // The function holds the shared state and not the set, so it does not keep the set alive. That
    // is why it tests the owner before the step, and again after the report, which may have
    // released the set.
    RunTaskSteps([setup] {
        if (!setup->owner)
            return false;
        const bool more = setup->owner->ContinueDeferredSetup();
        // The report may release the set: it is made after the step.
        const std::shared_ptr<TaskHandler> handler = setup->handler;
        const TaskData report = setup->report;
        handler->ReportProgress(report);
        return more && setup->owner;
    });
    return {};
}

// Reads one step and returns whether another is needed. Both the step function and
// StopDeferredSetupIfNeeded drive it.
bool DBRowSet::ContinueDeferredSetup()
{
    // A counted reference of its own, because ending or stopping clears m_setup while the state is
    // still in use here.
    const std::shared_ptr<DeferredSetup> setup = m_setup;
    if (!setup)
        return false;
    if (setup->handler->IsCancelled()) {
        StopDeferredSetupIfNeeded(true);
        return false;
    }
    DBFile& file = m_proxy.GetFileUser().GetFile();
    VisibleRows visible(m_proxy);
    sql::Stmt st(file.Statements(), setup->select);
    bool failed = !st.ok();
    int64_t read = 0;
    if (!failed) {
        findsql::Bind(st, { setup->rid, int64_t(setup->last) });
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            setup->last = uint64_t(st.i64(0));
            setup->rids.push_back(setup->last);
            ++read;
        }
        failed = rc != SQLITE_DONE;
    }
    setup->report.current = std::min<int64_t>(int64_t(setup->rids.size()), setup->report.maximum);
    setup->report.elapsedMs = uint32_t((MicroTick::CurrentMicroSec() - setup->startUs) / 1000);
    // Another step is needed only after a full one that has not reached the total. For two and a
    // half steps of rows the third comes back short and ends it; for exactly two, the second
    // reaches the total and no empty third query is run.
    if (!failed && read == kStepRows && setup->report.current < setup->report.maximum)
        return true;
    // Records added meanwhile leave the count short: the end is 100 percent.
    setup->report.current = setup->report.maximum;
    EndDeferredSetup();
    return false;
}

// Hands the collected rows to the set in one go. The state is taken out of m_setup first, so the
// set no longer counts as being set up, and the task ends last, when the rows are in place.
void DBRowSet::EndDeferredSetup()
{
    const std::shared_ptr<DeferredSetup> setup = std::move(m_setup);
    if (!setup)
        return;
    setup->owner = nullptr;
    m_inMemory = std::move(setup->rids);
    m_isInMemory = true;
    m_count = int64_t(m_inMemory.size());
    m_lastIndex = -1;
    // The set was empty to its readers until now, so positions they hold are out of date.
    ++m_orderStamp;
    if (m_inMemory.size() > kInMemory)
        (void)Materialize();
    setup->task->End();
}

std::shared_ptr<TaskHandler> DBRowSet::GetTaskHandler() const
{
    return m_setup ? m_setup->handler : nullptr;
}

// With cancel true the rows read so far are dropped and the set stays empty. With cancel false the
// remaining steps are run here, one after the other, and the set is complete on return unless its
// task was cancelled. Without a setup it does nothing.
void DBRowSet::StopDeferredSetupIfNeeded(bool cancel)
{
    const std::shared_ptr<DeferredSetup> setup = m_setup;
    if (!setup)
        return;
    if (!cancel) {
        while (ContinueDeferredSetup()) {
        }
        return;
    }
    setup->handler->Cancel();
    // Must happen before the set goes away, since the step function may be called once more and
    // would follow this pointer.
    setup->owner = nullptr;
    setup->rids.clear();
    m_setup = nullptr;
    setup->task->End();
}

// A pending sort is not settled for this, as the count is taken from the rows stored before it.
int64_t DBRowSet::GetRowCount() const
{
    if (m_isInMemory)
        return int64_t(m_inMemory.size());
    if (m_materialized)
        return m_size;
    // Every record of the table: the proxy's count, which the sets of its
    // copies share, counted again after a record is added or removed.
    return m_proxy.GetRowCount();
}

bool DBRowSet::GetRowAt(int64_t index, DBRowKey& rid) const
{
    std::vector<uint64_t> rows;
    if (GetRows(index, 1, rows) || rows.empty())
        return false;
    rid = DBRowKey(rows[0]);
    return true;
}

// Reads count record ids from a position on. A range that runs past the end gives fewer rows and a
// negative start gives none, both without an error. The sources are tried from cheap to costly:
// the page of a pending sort, memory, the pages of an own table, the rows read last, and at last a
// query.
DBError DBRowSet::GetRows(int64_t from, int64_t count, std::vector<uint64_t>& out) const
{
    out.clear();
    if (from < 0 || count <= 0)
        return {};
    if (m_pendingSort) {
        const std::vector<uint64_t>& first = m_pendingSort->first;
        // The range must lie wholly within the sorted page. With 50 rows ready, positions 40 to 49
        // are served from it, while 45 to 54 make the whole sort run first.
        if (from + count <= int64_t(first.size())) {
            out.assign(first.begin() + from, first.begin() + from + count);
            return {};
        }
        if (DBError e = SettleSort())
            return e;
    }
    if (m_isInMemory) {
        for (int64_t i = from; i < from + count && i < int64_t(m_inMemory.size()); ++i)
            out.push_back(m_inMemory[size_t(i)]);
        return {};
    }
    if (m_materialized && m_ownPageRows > 0 && from < m_size && ReadOwnPages(from, count, out))
        return {};
    // The lazy set's rows move only with the table's records.
    const int64_t stamp = m_materialized ? 0 : VisibleRows::RowsStamp(m_proxy);
    // These shortcuts are for a set that is the whole table, and hold only while the stamp shows
    // that its rows have not moved since the last read.
    if (!m_materialized && m_lastIndex >= 0 && m_lastStamp == stamp) {
        // The current record asked for again, or rows read ahead of it (while
        // the last row read is one of them).
        if (from == m_lastIndex && count == 1) {
            out.push_back(m_lastRid);
            return {};
        }
        const int64_t aheadEnd = m_aheadFrom + int64_t(m_ahead.size());
        if (m_aheadFrom >= 0 && m_lastIndex >= m_aheadFrom && m_lastIndex < aheadEnd && from >= m_aheadFrom
            && from + count <= aheadEnd) {
            // With rows 20 to 69 read ahead and 20 the last one given out, a request for 21 is
            // copied from here without a query. The last position moves along, so reading on past
            // 69 can still seek by record id.
            out.assign(m_ahead.begin() + (from - m_aheadFrom), m_ahead.begin() + (from - m_aheadFrom + count));
            m_lastIndex = from + count - 1;
            m_lastRid = out.back();
            return {};
        }
    }
    VisibleRows visible(m_proxy);
    const std::string shown = VisibleRows::And(m_proxy);
    sql::Stmt st;
    bool ahead = false;
    if (m_materialized) {
        if (from >= m_size)
            return {};
        st = sql::Stmt(m_proxy.GetFileUser().GetFile().Statements(),
            sql::Cat("SELECT rid FROM ", RowsName(), " WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid"));
        // Positions become row ids by adding m_base, cut at the end of the set so that another
        // set's rows are not read. With base 100, size 12 and five rows asked from 10, the range
        // is 110 to 111.
        st.bind(1, m_base + from).bind(2, m_base + std::min(m_size, from + count) - 1);
    } else if (from == m_lastIndex + 1 && m_lastIndex >= 0 && m_lastStamp == stamp) {
        // Reading on from the last row: seek by record id, not by offset,
        // and read ahead for the next steps.
        st = sql::Stmt(m_proxy.GetFileUser().GetFile().Statements(),
            sql::Cat("SELECT rid FROM ", Table(m_proxy), " WHERE rid > ?1", shown, " ORDER BY rid LIMIT ?2"));
        st.bind(1, int64_t(m_lastRid)).bind(2, std::max(count, kReadAhead));
        ahead = true;
    } else if (from >= kMarkStride && RefreshMarks()) {
        // From the nearest mark at or before the position.
        const size_t mark = size_t(from / kMarkStride);
        // A position beyond the last mark's stretch lies past the end of the set.
        if (mark >= m_marks.size())
            return {};
        st = sql::Stmt(m_proxy.GetFileUser().GetFile().Statements(),
            sql::Cat("SELECT rid FROM ", Table(m_proxy), " WHERE rid >= ?1", shown, " ORDER BY rid LIMIT ?2 OFFSET ?3"));
        // The offset is counted from the mark and so stays below kMarkStride. Position 2 *
        // kMarkStride + 5 starts at mark 2 and skips 5 rows, however large the table is.
        st.bind(1, int64_t(m_marks[mark])).bind(2, count).bind(3, from % kMarkStride);
    } else {
        st = sql::Stmt(m_proxy.GetFileUser().GetFile().Statements(),
            sql::Cat("SELECT rid FROM ", Table(m_proxy), VisibleRows::Where(m_proxy), " ORDER BY rid LIMIT ?2 OFFSET ?1"));
        st.bind(1, from).bind(2, count);
    }
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        out.push_back(uint64_t(st.i64(0)));
    if (rc != SQLITE_DONE)
        return sql::Fail(rc);
    // Rows read ahead belong to the read that fetched them, so any other query discards them.
    m_aheadFrom = -1;
    m_ahead.clear();
    // Keeps the whole batch, with the rows asked for at its start, and gives the caller its part.
    // If no more came than was asked for, there is nothing to keep.
    if (ahead && int64_t(out.size()) > count) {
        m_ahead = out;
        m_aheadFrom = from;
        out.resize(size_t(count));
    }
    if (!out.empty()) {
        m_lastIndex = from + int64_t(out.size()) - 1;
        m_lastRid = out.back();
        m_lastStamp = stamp;
    }
    return {};
}

// Reads rows of a host's own sorted table by their place on disk, as that table has no index on
// rowid made here. A full page holds m_ownPageRows rows, so row n should be on page (n - 1) /
// m_ownPageRows. It returns false, with out empty, when the pages do not hold every row expected,
// and GetRows then asks without them.
bool DBRowSet::ReadOwnPages(int64_t from, int64_t count, std::vector<uint64_t>& out) const
{
    const int64_t first = m_base + from, last = m_base + std::min(m_size, from + count) - 1;
    sql::Stmt st(m_proxy.GetFileUser().GetFile().Handle(),
        sql::Cat("SELECT rid FROM ", m_ownRows,
            " WHERE ctid >= ?3::tid AND ctid < ?4::tid AND rowid BETWEEN ?1 AND ?2 ORDER BY rowid"));
    // Formatted in place: "(" + std::to_string(n) makes g++ 12 warn wrongly in Release.
    const auto page = [](int64_t n) {
        char tid[32];
        std::snprintf(tid, sizeof tid, "(%lld,0)", static_cast<long long>(n));
        return std::string(tid);
    };
    st.bind(1, first).bind(2, last);
    // With 100 rows to a page, rows 251 to 260 give pages from (2,0) up to but not including
    // (3,0). Items on a page are numbered from 1, so item 0 stands before the first of them.
    st.bind(3, page((first - 1) / m_ownPageRows)).bind(4, page((last - 1) / m_ownPageRows + 1));
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        out.push_back(uint64_t(st.i64(0)));
    // Rows that are not where they were written are looked for everywhere.
    if (rc == SQLITE_DONE && int64_t(out.size()) == last - first + 1)
        return true;
    out.clear();
    return false;
}

// The position of a record, counted from 0. It is -1 when the record is not in the set, when the
// view limit refuses it, and when a query fails. For the whole table the position is the number of
// visible records with a lower id.
int64_t DBRowSet::IndexOf(uint64_t rid) const
{
    if (m_pendingSort) {
        const std::vector<uint64_t>& first = m_pendingSort->first;
        // A record on the sorted page has its final position already, so the rest need not be
        // sorted to answer.
        if (auto it = std::find(first.begin(), first.end(), rid); it != first.end())
            return int64_t(it - first.begin());
        if (SettleSort())
            return -1;
    }
    if (m_isInMemory) {
        auto it = std::find(m_inMemory.begin(), m_inMemory.end(), rid);
        return it == m_inMemory.end() ? -1 : int64_t(it - m_inMemory.begin());
    }
    sql::Connection* db = m_proxy.GetFileUser().GetFile().Handle();
    if (m_materialized) {
        sql::Stmt st(db, sql::Cat("SELECT rowid FROM ", RowsName(), " WHERE rowid BETWEEN ?2 AND ?3 AND rid = ?1 LIMIT 1"));
        st.bind(1, int64_t(rid)).bind(2, m_base).bind(3, m_base + m_size - 1);
        return st.step() == SQLITE_ROW ? st.i64(0) - m_base : -1;
    }
    if (!m_proxy.RecordExists(rid) || m_proxy.CheckRecordLimit(rid, DBAccess::kView))
        return -1;
    VisibleRows visible(m_proxy);
    const std::string shown = VisibleRows::And(m_proxy);
    // The test against the first mark guarantees that the search below finds a mark at or before
    // the record; stepping back from the beginning of the list would not be valid.
    if (GetRowCount() > kMarkStride && RefreshMarks() && !m_marks.empty() && rid >= m_marks[0]) {
        // Counted from the last mark at or before the record.
        const auto it = std::upper_bound(m_marks.begin(), m_marks.end(), rid) - 1;
        // With marks 1, 900 and 2100, record 1500 falls to mark 900, the second. Its position is
        // one kMarkStride plus the number of visible records from 900 up to, but not including,
        // 1500.
        sql::Stmt st(db, "SELECT count(*) FROM " + Table(m_proxy) + " WHERE rid >= ?1 AND rid < ?2" + shown);
        st.bind(1, int64_t(*it)).bind(2, int64_t(rid));
        return st.step() == SQLITE_ROW ? int64_t(it - m_marks.begin()) * kMarkStride + st.i64(0) : -1;
    }
    sql::Stmt st(db, "SELECT count(*) FROM " + Table(m_proxy) + " WHERE rid < ?1" + shown);
    st.bind(1, int64_t(rid));
    return st.step() == SQLITE_ROW ? st.i64(0) : -1;
}

// Notes the record id at each kMarkStride-th position of the whole table, so m_marks[n] is the
// record at n * kMarkStride. One full read serves until the stamp changes. On false the callers
// count or skip rows from the start of the table instead.
bool DBRowSet::RefreshMarks() const
{
    sql::Connection* db = m_proxy.GetFileUser().GetFile().Handle();
    // Taken before the ids are read: a change during the read leaves the older stamp behind, and
    // the next call reads again.
    const int64_t stamp = VisibleRows::RowsStamp(m_proxy);
    if (m_marksStamp == stamp)
        return true;
    m_marks.clear();
    VisibleRows visible(m_proxy);
    sql::Stmt st(db, "SELECT rid FROM " + Table(m_proxy) + VisibleRows::Where(m_proxy) + " ORDER BY rid");
    int rc;
    for (int64_t i = 0; (rc = st.step()) == SQLITE_ROW; ++i)
        if (i % kMarkStride == 0)
            m_marks.push_back(uint64_t(st.i64(0)));
    if (rc != SQLITE_DONE) {
        m_marks.clear();
        m_marksStamp = -1;
        return false;
    }
    m_marksStamp = stamp;
    return true;
}

// Orders the whole set. On a hosted file, outside a transaction and from kOwnRowsFrom rows on,
// only the first page is sorted now and the rest is left to SettleSort; otherwise the sort is made
// in full. If it fails, an earlier pending sort is put back.
DBError DBRowSet::Sort(const DBSortSpec& spec)
{
    // Every sort orders the whole set anew: one not made yet is moot.
    std::unique_ptr<PendingSort> before = std::move(m_pendingSort);
    const auto failed = [&](DBError e) {
        if (!m_pendingSort)
            m_pendingSort = std::move(before);
        return e;
    };
    // The pending sort was moved away above, so Materialize does not settle it and no work goes
    // into an order about to be replaced.
    if (DBError e = Materialize())
        return failed(e);
    std::string order;
    std::vector<SqlParam> params;
    if (DBError e = findsql::OrderBy(m_proxy, spec, "t", order, params))
        return failed(e);
    DBFile& file = m_proxy.GetFileUser().GetFile();
    // Inside a transaction the table would go with a rollback.
    const bool own = file.IsHosted() && file.SavepointDepth() == 0 && GetRowCount() >= kOwnRowsFrom;
    // SortFirstPage returns an error when it fails, which counts as true here. Its failure
    // therefore leads to the full sort and is not reported by itself.
    if (!own || SortFirstPage(order, params))
        if (DBError e = SortAll(order, params, own))
            return failed(e);
    m_sorted = !spec.GetEntries().empty();
    m_sortSpec = spec;
    if (m_recipe) {
        // A sort orders every record anew: the sorts before it are moot.
        std::erase_if(m_recipe->steps, [](const Recipe::Step& s) { return s.what == Recipe::Step::kSort; });
        // Omits and adds stay in the list ahead of the sort, which orders whatever they leave.
        m_recipe->steps.push_back({ Recipe::Step::kSort, 0, spec });
    }
    return {};
}

// Makes the full sort, into a table of the set's own if own is true. If that fails it falls back
// to a run in tn_rows, so only the second way's error reaches the caller.
DBError DBRowSet::SortAll(const std::string& order, const std::vector<SqlParam>& params, bool own)
{
    if (own && !SortIntoOwnRows(order, params))
        return {};
    const std::string shown = VisibleRows::Where(m_proxy, "t");
    // The order is written in terms of t, the table itself. A stored set holds record ids only and
    // has to be joined to the table to be sorted by its fields.
    std::string q = !m_materialized
        ? "SELECT t.rid FROM " + Table(m_proxy) + " t" + shown + " ORDER BY " + order
        : "SELECT t.rid FROM (" + RidSource() + ") o JOIN " + Table(m_proxy) + " t ON t.rid = o.rid" + shown
            + " ORDER BY " + order;
    VisibleRows visible(m_proxy);
    return Fill(q, params);
}

std::string DBRowSet::OwnRowsSource() const
{
    // The records the login's view limit hides stay out, as in the sort of a smaller set.
    return (!m_materialized ? Table(m_proxy) + " t"
                            : sql::Cat("(", RidSource(), ") o JOIN ", Table(m_proxy), " t ON t.rid = o.rid"))
        + VisibleRows::Where(m_proxy, "t");
}

// Sorts just enough for the first page and keeps the order and its parameters for the rest. The
// stored rows remain in their old order, so code that reads them directly must call SettleSort
// before.
DBError DBRowSet::SortFirstPage(const std::string& order, const std::vector<SqlParam>& params)
{
    // The rows the whole sort would number first: the same order, which
    // ends with the record id, so ties fall the same way.
    sql::Stmt st(m_proxy.GetFileUser().GetFile().Handle(),
        sql::Cat("SELECT t.rid FROM ", OwnRowsSource(), " ORDER BY ", order, " LIMIT ", std::to_string(kFirstPage)));
    if (!st.ok())
        return sql::Fail(st.prepareCode());
    VisibleRows visible(m_proxy);
    findsql::Bind(st, params);
    auto pending = std::make_unique<PendingSort>();
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        pending->first.push_back(uint64_t(st.i64(0)));
    if (rc != SQLITE_DONE)
        return sql::Fail(rc);
    pending->order = order;
    pending->params = params;
    m_pendingSort = std::move(pending);
    m_lastIndex = -1;
    // Readers must see the new order at once, although the stored rows have not moved yet.
    ++m_orderStamp;
    return {};
}

// Carries out a sort that SortFirstPage left pending. It is const because readers such as GetRows
// and IndexOf need it: the order the set shows is already decided, and only its storage changes.
DBError DBRowSet::SettleSort() const
{
    if (!m_pendingSort)
        return {};
    DBRowSet& self = const_cast<DBRowSet&>(*this);
    // Taken out before sorting, or the GetRows call below would find it still pending and come
    // back here.
    std::unique_ptr<PendingSort> pending = std::move(self.m_pendingSort);
    const uint64_t stamp = m_orderStamp;
    DBFile& file = m_proxy.GetFileUser().GetFile();
    // Whether a table of its own may be used is decided by the transaction state now, not by that
    // at the time of the sort. After a failure the sort is pending again, so it can be tried
    // later.
    if (DBError e = self.SortAll(pending->order, pending->params, file.SavepointDepth() == 0)) {
        self.m_pendingSort = std::move(pending);
        return e;
    }
    // Rows already read keep their places unless the file changed since.
    std::vector<uint64_t> first;
    // The full sort raised the stamp. When the first page came out the same as the one already
    // shown, the old stamp is put back, so readers need not drop positions that still hold.
    if (!GetRows(0, int64_t(pending->first.size()), first) && first == pending->first)
        self.m_orderStamp = stamp;
    return {};
}

// Sorts the set into a new temporary table numbered from 1 and takes it over. It also works out
// whether the rows lie on disk in row order, which lets ReadOwnPages go straight to the right
// pages. Until FreeRows the set is unchanged, so an error leaves it usable for the fallback.
DBError DBRowSet::SortIntoOwnRows(const std::string& order, const std::vector<SqlParam>& params)
{
    // A host runs the sort of an INSERT in one process; a new table made of
    // a query may have its sort run by several.
    static std::atomic<uint64_t> made = 0;
    // The counter is shared by the sets of the process, so two sorted tables do not get the same
    // name.
    const std::string name = "tn_sorted" + std::to_string(++made);
    const std::string from = OwnRowsSource();
    sql::Connection* db = m_proxy.GetFileUser().GetFile().Handle();
    sql::Stmt fill(db, sql::Cat("CREATE TEMP TABLE ", name, " AS SELECT row_number() OVER (ORDER BY ", order,
                           ") AS rowid, t.rid FROM ", from));
    if (!fill.ok())
        return sql::Fail(fill.prepareCode());
    VisibleRows visible(m_proxy);
    findsql::Bind(fill, params);
    if (int rc = fill.exec(); rc != SQLITE_DONE)
        return sql::Fail(rc);
    // The rows of the first page, the number of pages, and the last page's
    // rows: when they add up, the table lies in row order and the count is
    // the last row number; otherwise it is counted.
    int64_t pageRows = 0, rows = -1;
    sql::Stmt layout(db, sql::Cat("SELECT (SELECT count(*) FROM ", name, " WHERE ctid < '(1,0)'), pg_relation_size('",
                             name, "') / current_setting('block_size')::bigint"));
    // With 200 rows on the first page, 3 pages, and 50 rows on the last with a highest number of
    // 450, the sum (3 - 1) * 200 + 50 = 450 agrees. The table is then taken to lie in order with
    // 450 rows, without counting it whole.
    if (layout.step() == SQLITE_ROW && layout.i64(0) > 0 && layout.i64(1) > 0) {
        pageRows = layout.i64(0);
        sql::Stmt last(db, sql::Cat("SELECT count(*), coalesce(max(rowid), 0) FROM ", name, " WHERE ctid >= ?1::tid"));
        last.bind(1, "(" + std::to_string(layout.i64(1) - 1) + ",0)");
        if (last.step() == SQLITE_ROW && last.i64(1) == (layout.i64(1) - 1) * pageRows + last.i64(0))
            rows = last.i64(1);
    }
    if (rows < 0) {
        // Zero turns reading by page off for this set, and its rows are looked up by number
        // instead. An empty table also comes this way and is counted as 0 rows.
        pageRows = 0;
        sql::Stmt size(db, sql::Cat("SELECT count(*) FROM ", name));
        if (size.step() == SQLITE_ROW)
            rows = size.i64(0);
    }
    if (rows < 0) {
        sql::Exec(db, "DROP TABLE IF EXISTS " + name);
        return DBError(DBErr::kDiskIO);
    }
    // Only after the new table is filled, since its query read the old rows.
    FreeRows();
    m_ownRows = name;
    m_ownPageRows = pageRows;
    m_materialized = true;
    m_isInMemory = false;
    m_base = 1;
    m_size = rows;
    m_count = rows;
    m_lastIndex = -1;
    ++m_orderStamp;
    return {};
}

// Takes a record out of the set and leaves it in the table. A set that is the whole table becomes
// a stored one by this and no longer follows records added later.
DBError DBRowSet::Omit(uint64_t rid)
{
    if (DBError e = SettleSort())
        return e;
    if (m_recipe)
        m_recipe->steps.push_back({ Recipe::Step::kOmit, rid, {} });
    if (m_isInMemory) {
        m_inMemory.erase(std::remove(m_inMemory.begin(), m_inMemory.end(), rid), m_inMemory.end());
        m_count = int64_t(m_inMemory.size());
        m_lastIndex = -1;
        ++m_orderStamp;
        return {};
    }
    // Copied without the record, so positions stay consecutive.
    std::string source = m_materialized
        ? sql::Cat("SELECT rid FROM ", RowsName(), " WHERE rowid BETWEEN ?2 AND ?3 AND rid <> ?1 ORDER BY rowid")
        : "SELECT rid FROM " + Table(m_proxy) + " WHERE rid <> ?1" + VisibleRows::And(m_proxy) + " ORDER BY rid";
    std::vector<SqlParam> params(m_materialized ? 3 : 1);
    params[0] = int64_t(rid);
    if (m_materialized) {
        params[1] = m_base;
        params[2] = m_base + m_size - 1;
    }
    VisibleRows visible(m_proxy);
    // Fill writes a new run and then frees the old one. Omitting the middle of rows 10 to 12 gives
    // 13 and 14, so a position is still the row id minus m_base. A set with its own table moves to
    // tn_rows this way.
    return Fill(source, params);
}

// Creates a record in the table and puts it in the set. If it cannot be added, the record is
// deleted again and rid is not written, so no record is left that the caller does not know of.
DBError DBRowSet::NewRecord(DBRowKey& rid)
{
    DBRowKey made;
    if (DBError e = m_proxy.NewRecord(made))
        return e;
    if (DBError e = AddRecord(made.Value())) {
        m_proxy.DeleteRecord(made.Value());
        return e;
    }
    rid = made;
    return {};
}

// Puts a record at the end of the set, whatever sort the set has. One that is already there keeps
// its place, and a set that is the whole table needs no change.
DBError DBRowSet::AddRecord(uint64_t rid)
{
    if (DBError e = SettleSort())
        return e;
    if (!m_materialized && !m_isInMemory)
        return {}; // the table is the set
    if (IndexOf(rid) >= 0)
        return {};
    if (m_recipe)
        m_recipe->steps.push_back({ Recipe::Step::kAdd, rid, {} });
    m_lastIndex = -1;
    if (m_isInMemory) {
        m_inMemory.push_back(rid);
        m_count = int64_t(m_inMemory.size());
        return m_inMemory.size() > kInMemory ? Materialize() : DBError();
    }
    // The set's rows must stay one run of tn_rows: when another set's rows
    // follow, the run is copied to the end first.
    sql::Connection* db = m_proxy.GetFileUser().GetFile().Handle();
    if (!m_ownRows.empty()) {
        // A table of its own: nothing follows the set's rows.
        sql::Stmt add(db, sql::Cat("INSERT INTO ", m_ownRows, "(rowid, rid) VALUES(?1, ?2)"));
        // The next number after the set's last, so the numbers stay consecutive. The row may land
        // on a page where its number does not suggest it; ReadOwnPages notices that by counting
        // what it read.
        add.bind(1, m_base + m_size).bind(2, int64_t(rid));
        if (int rc = add.exec(); rc != SQLITE_DONE)
            return sql::Fail(rc);
        ++m_size;
        m_count = m_size;
        return {};
    }
    sql::Stmt last(db, "SELECT max(rowid) FROM tn_rows");
    if (last.step() != SQLITE_ROW)
        return DBError(DBErr::kDiskIO);
    // If this set holds 10 to 12 and another one 13 to 15, the rows are copied to 16 to 18 and the
    // new one becomes 19. Appending without the copy would put the other set's rows inside this
    // run.
    if (m_size && last.i64(0) != m_base + m_size - 1) {
        std::vector<SqlParam> params { m_base, m_base + m_size - 1 };
        if (DBError e = Fill("SELECT rid FROM tn_rows WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid", params))
            return e;
    }
    int64_t at = 0;
    if (DBError e = InsertRows({ rid }, at))
        return e;
    // An empty set has no run to continue, so it starts at the new row.
    if (!m_size)
        m_base = at;
    ++m_size;
    m_count = m_size;
    return {};
}

// Takes a summary field, looks up which field it sums and how, and leaves the work to the other
// GetSummary. A field of another kind gives kFieldMissing.
DBError DBRowSet::GetSummary(uint64_t field, DBData& out) const
{
    DBFieldDefinition def;
    if (DBError e = m_proxy.GetFieldDefinition(field, def))
        return e;
    if (def.kind != DBFieldDefinition::kSummary)
        return m_proxy.FieldError(DBErr::kFieldMissing, field, 1);
    return GetSummary(def.summaryField, def.summaryOp, out);
}

// The value of a summary field as seen from one record. Only running totals and counts and
// weighted averages are worked out here, by reading the records one at a time; the rest do not
// depend on the record and go to GetSummary.
DBError DBRowSet::GetSummaryAt(uint64_t field, uint64_t rid, DBData& out) const
{
    DBFieldDefinition def;
    if (DBError e = m_proxy.GetFieldDefinition(field, def))
        return e;
    if (def.kind != DBFieldDefinition::kSummary)
        return m_proxy.FieldError(DBErr::kFieldMissing, field, 1);
    const DBSummaryDef summary = DBSummaryDef::FromWord(def.summaryOp);
    // Only a by-field of the set's own table is read.
    const uint64_t byField = !def.summaryByAlias
            || m_proxy.GetFileUser().GetSchema().GetAliasTable(def.summaryByAlias) == m_proxy.GetTable()
        ? def.summaryByField : 0;
    const bool running = (summary.type == DBSummaryDef::kTotal || summary.type == DBSummaryDef::kCount)
        && (summary.options & DBSummaryDef::kRunning);
    const bool weighted = summary.type == DBSummaryDef::kAverage && (summary.options & DBSummaryDef::kByField)
        && byField;
    if (!running && !weighted)
        return GetSummary(def.summaryField, def.summaryOp, out);
    DBFieldDefinition source;
    if (DBError e = m_proxy.GetFieldDefinition(def.summaryField, source))
        return e;
    // The set is const to the caller: its rows move to tn_rows, but neither the records nor their
    // order change.
    if (DBError e = const_cast<DBRowSet*>(this)->Materialize())
        return e;
    out = DBData();
    int64_t first = 0, last = GetRowCount() - 1;
    if (running) {
        // A running value covers the records from the first up to and including this one. A record
        // that is not in the set gives empty data and no error.
        last = IndexOf(rid);
        if (last < 0)
            return {};
    }
    const auto valueAt = [&](int64_t i, uint64_t f, DBData& value) {
        DBRowKey key;
        return GetRowAt(i, key) && !m_proxy.GetField(key.Value(), f, 1, value);
    };
    if (running && (summary.options & DBSummaryDef::kRestart) && byField) {
        DBData group;
        if (DBError e = m_proxy.GetField(rid, byField, 1, group))
            return e;
        // The group runs back from the record while the by-field holds its value.
        first = last;
        // For by-field values A, A, B, B, B and the record at position 4, first moves back to 2,
        // and only positions 2 to 4 are added up. The group is an unbroken run, so a value that
        // comes back further on starts a new group. Values are compared as text.
        for (DBData value; first > 0 && valueAt(first - 1, byField, value)
             && value.GetAsText() == group.GetAsText();)
            --first;
    }
    DBSummaryAccumulator values(summary, source.dataType);
    for (int64_t i = first; i <= last; ++i) {
        DBData value, weight;
        if (!valueAt(i, def.summaryField, value))
            continue;
        // In a weighted average a record whose weight cannot be read is left out whole, rather
        // than added without one.
        if (weighted && !valueAt(i, byField, weight))
            continue;
        values.Add(value, weighted ? &weight : nullptr);
    }
    out = values.Result();
    return {};
}

// Summarizes a stored field over the whole set. Total, average, count, minimum and maximum are
// left to one SQL query; the types beyond them go through an accumulator, fed record by record in
// the set's order. Container fields and fields that are not stored give kFieldMissing.
DBError DBRowSet::GetSummary(uint64_t field, int16_t op, DBData& out) const
{
    DBFieldDefinition def;
    if (DBError e = m_proxy.GetFieldDefinition(field, def))
        return e;
    if (!def.IsStored() || def.dataType == DBDataType::kContainer)
        return m_proxy.FieldError(DBErr::kFieldMissing, field, 1);
    const DBSummaryDef summary = DBSummaryDef::FromWord(op);
    if (!summary.IsKnown())
        return DBError(DBErr::kValidation);
    if (DBError e = const_cast<DBRowSet*>(this)->Materialize())
        return e;
    if (summary.type > DBSummaryDef::kMaximum) {
        // Read in found-set order; over the whole set a fraction is of itself.
        DBSummaryAccumulator values(summary, def.dataType);
        for (int64_t i = 0, n = GetRowCount(); i < n; ++i) {
            DBRowKey key;
            DBData value;
            if (!GetRowAt(i, key))
                break;
            if (DBError e = m_proxy.GetField(key.Value(), field, 1, value))
                return e;
            values.Add(value);
        }
        out = values.Result();
        return {};
    }
    // A running total or count over the whole set is the set's own.
    op = summary.type;
    // Indexed by the summary type, which is why the option bits were dropped from op above: 1 is
    // the total, 2 the average, 3 the count, 4 and 5 the least and the greatest.
    static const char* fn[] = { "", "total", "avg", "count", "min", "max" };
    std::string col = "t." + sql::Ident(DBSchema::ColumnName(field));
    // Only the least and greatest text depend on how text is ordered, so the collation is named
    // for those two alone.
    std::string arg = def.dataType == DBDataType::kText && (op == 4 || op == 5)
        ? TextColumn(m_proxy.GetFileUser().GetHBFile(), col) + " COLLATE tn_icu"
        : col;
    std::string from = m_materialized ? sql::Cat("(", RidSource(), ") o JOIN ", Table(m_proxy), " t ON t.rid = o.rid")
                                      : sql::Cat(Table(m_proxy), " t");
    std::string q = sql::Cat("SELECT ", fn[op], "(", arg, ") FROM ", from, VisibleRows::Where(m_proxy, "t"));
    VisibleRows visible(m_proxy);
    sql::Stmt st(m_proxy.GetFileUser().GetFile().Handle(), q);
    int rc = st.step();
    if (rc != SQLITE_ROW)
        return sql::Fail(rc);
    out = DBData();
    // An average, minimum or maximum over no values is NULL in SQL and comes back as empty data,
    // not as zero.
    if (st.isNull(0))
        return {};
    // Totals, averages and counts are numbers whatever the field holds. A minimum or maximum is
    // one of the field's own values, so it takes the field's type: the greatest of a date field is
    // a date, its count a number.
    if (op == 3 || op == 1 || op == 2)
        out = DBData::Number(st.dbl(0));
    else if (def.dataType == DBDataType::kText)
        out = DBData::Text(unistring::FromUTF8(st.text(0)));
    else if (def.dataType == DBDataType::kDate)
        out = DBData::Date(st.i64(0));
    else if (def.dataType == DBDataType::kTime)
        out = DBData::Time(st.dbl(0));
    else if (def.dataType == DBDataType::kTimestamp)
        out = DBData::Timestamp(st.dbl(0));
    else
        out = DBData::Number(st.dbl(0));
    return {};
}

}
