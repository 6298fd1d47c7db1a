#include "Stratum/DBTextSearch.h"

#include "Stratum/DBFileUser.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"

#include "Sql.h"
#include "VisibleRows.h"

#include <algorithm>

namespace Vireo {

DBError DBTextSearch::PlacesHolding(DBRowSet& rows, const std::vector<uint64_t>& fields, const unistring& text,
    bool foldCase, std::vector<int64_t>& out)
{
    out.clear();
    const DBTableProxy& proxy = rows.GetProxy();
    DBFile& file = proxy.GetFileUser().GetFile();
    if (!file.Handle()->Sqlite())
        return DBError(DBErr::kUnsupported);
    std::string any;
    for (uint64_t f : fields) {
        DBFieldDefinition def;
        if (DBError e = proxy.GetFieldDefinition(f, def))
            return e;
        if (def.dataType == DBDataType::kContainer || !def.IsStored())
            return DBError(DBErr::kUnsupported);
        for (int16_t r = 1; r <= def.repetitions; ++r)
            any += sql::Cat(any.empty() ? "" : " OR ", "tn_holds(t.", sql::Ident(DBSchema::ColumnName(f, r)), ", ?1, ?2, ",
                std::to_string(int(def.dataType)), ")");
    }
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
    for (size_t i = 0; i < all.size(); ++i)
        if (std::binary_search(holding.begin(), holding.end(), all[i]))
            out.push_back(int64_t(i));
    return {};
}

}
