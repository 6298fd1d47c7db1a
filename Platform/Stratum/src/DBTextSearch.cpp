/*
 * Finds which records of a row set, or which related records of each, hold a given text. Both
 * searches OR together a test on each stored column of the asked fields, run it in SQL over the
 * table, then map the matching record ids back to places in the set. The queries sort by record id
 * because that mapping uses binary searches. Results carry zero-based positions in the set's
 * order, not record ids.
 */
#include "Stratum/DBTextSearch.h"

#include "Stratum/DBFileUser.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"

#include "FindSql.h"
#include "Sql.h"
#include "VisibleRows.h"

#include <algorithm>

namespace Vireo {

namespace {

// Whether one of the fields of the proxy's row `row` holds the text bound
// as ?1 (folded as ?2 says); empty for no fields.
DBError HoldsAny(const DBTableProxy& proxy, const std::vector<uint64_t>& fields, std::string_view row, std::string& any)
{
    any.clear();
    for (uint64_t f : fields) {
        DBFieldDefinition def;
        if (DBError e = proxy.GetFieldDefinition(f, def))
            return e;
        // The whole search is refused rather than the field skipped, so a result is not quietly
        // missing a field that was asked for.
        if (def.dataType == DBDataType::kContainer || !def.IsStored())
            return DBError(DBErr::kUnsupported);
        // Each repetition has its own column: a field with 3 repetitions adds three terms. The
        // terms are joined by a bare OR, so a caller that adds an AND must put the result in
        // brackets.
        for (int16_t r = 1; r <= def.repetitions; ++r)
            any += sql::Cat(any.empty() ? "" : " OR ", "tn_holds(", row, ".", sql::Ident(DBSchema::ColumnName(f, r)),
                ", ?1, ?2, ", std::to_string(int(def.dataType)), ")");
    }
    return {};
}

}

DBError DBTextSearch::PlacesHolding(DBRowSet& rows, const std::vector<uint64_t>& fields, const unistring& text,
    bool foldCase, std::vector<int64_t>& out)
{
    out.clear();
    const DBTableProxy& proxy = rows.GetProxy();
    DBFile& file = proxy.GetFileUser().GetFile();
    if (!file.Handle()->Sqlite())
        return DBError(DBErr::kUnsupported);
    std::string any;
    if (DBError e = HoldsAny(proxy, fields, "t", any))
        return e;
    // With nothing to look for, no place is reported; RelatedHolding still returns its counts in
    // this case.
    if (any.empty() || text.empty())
        return {};
    std::vector<uint64_t> all;
    if (DBError e = rows.GetRows(0, rows.GetRowCount(), all))
        return e;
    // The table's matching records, then those of the set in its order.
    std::vector<uint64_t> holding;
    {
        sql::ReadScope read(file.Handle());
        sql::Stmt st(file.Handle(), sql::Cat("SELECT t.rid FROM ", sql::Ident(DBSchema::TableName(proxy.GetTable())),
                                        " t WHERE (", any, ")", VisibleRows::And(proxy, "t"), " ORDER BY t.rid"));
        if (!st.ok())
            return sql::Fail(st.prepareCode());
        const std::string utf8 = text.ToUTF8();
        st.bind(1, std::string_view(utf8)).bind(2, int64_t(foldCase));
        VisibleRows visible(proxy);
        int rc;
        while ((rc = st.step()) == SQLITE_ROW)
            holding.push_back(uint64_t(st.i64(0)));
        if (rc != SQLITE_DONE)
            return sql::Fail(rc);
    }
    // Walking the set instead of the matches keeps the set's order: records 9, 4, 7 with matches
    // 4, 9 give places 0, 1.
    for (size_t i = 0; i < all.size(); ++i)
        if (std::binary_search(holding.begin(), holding.end(), all[i]))
            out.push_back(int64_t(i));
    return {};
}

DBError DBTextSearch::RelatedHolding(DBRowSet& rows, uint64_t relationship, const std::vector<uint64_t>& fields,
    const unistring& text, bool foldCase, std::vector<Related>& out)
{
    out.clear();
    const DBTableProxy& from = rows.GetProxy();
    DBFile& file = from.GetFileUser().GetFile();
    if (!file.Handle()->Sqlite())
        return DBError(DBErr::kUnsupported);
    DBRelationship rel;
    if (DBError e = from.GetFileUser().GetSchema().GetRelationship(relationship, rel))
        return e;
    // The set's occurrence may stand on either side of the relationship; the other side becomes
    // the searched one.
    const bool fromLeft = rel.leftAlias == from.GetAlias();
    if (!fromLeft && rel.rightAlias != from.GetAlias())
        return DBError(DBErr::kTableMissing);
    const DBTableProxy to(from.GetFileUser(), fromLeft ? rel.rightAlias : rel.leftAlias);
    if (!to.IsValid())
        return DBError(DBErr::kTableMissing);
    std::string match, any;
    // Source columns are written with the alias s and related ones with t, which the join below
    // must go on using.
    if (DBError e = findsql::RelationCondition(to, rel, from.GetAlias(), "t",
            [](uint64_t field) { return "s." + sql::Ident(DBSchema::ColumnName(field)); }, match))
        return e;
    if (DBError e = HoldsAny(to, fields, "t", any))
        return e;
    // A constant false keeps the counts coming when there is no field or text to test.
    if (any.empty() || text.empty())
        any = "0";
    // Each source record with its related rows counted as a related set
    // counts them, then the set's records in its order.
    struct Row {
        uint64_t rid;
        int64_t count;
        bool holding;
    };
    std::vector<Row> related;
    {
        sql::ReadScope read(file.Handle());
        // The inner join drops source records without related ones. The max makes one flag of the
        // tests of a group: three related rows testing 0, 1, 0 give count 3 and holding true.
        sql::Stmt st(file.Handle(),
            sql::Cat("SELECT s.rid, count(*), max(", any, ") FROM ", sql::Ident(DBSchema::TableName(from.GetTable())),
                " s JOIN ", sql::Ident(DBSchema::TableName(to.GetTable())), " t ON ", match, VisibleRows::And(to, "t"),
                " GROUP BY s.rid ORDER BY s.rid"));
        if (!st.ok())
            return sql::Fail(st.prepareCode());
        const std::string utf8 = text.ToUTF8();
        st.bind(1, std::string_view(utf8)).bind(2, int64_t(foldCase));
        VisibleRows visible(to);
        int rc;
        while ((rc = st.step()) == SQLITE_ROW)
            related.push_back({ uint64_t(st.i64(0)), st.i64(1), st.i64(2) != 0 });
        if (rc != SQLITE_DONE)
            return sql::Fail(rc);
    }
    if (related.empty())
        return {};
    std::vector<uint64_t> all;
    if (DBError e = rows.GetRows(0, rows.GetRowCount(), all))
        return e;
    for (size_t i = 0; i < all.size(); ++i) {
        // A record not found here has no related rows and gets no entry, so out can be shorter
        // than the set.
        const auto at = std::lower_bound(related.begin(), related.end(), all[i],
            [](const Row& r, uint64_t rid) { return r.rid < rid; });
        if (at != related.end() && at->rid == all[i])
            out.push_back({ int64_t(i), at->count, at->holding });
    }
    return {};
}

}
