/*
 * Decides which records a login may see, in two ways. Condition, Where and And put a test into a
 * query's text, and for a local file that test calls back, row by row, into the Visible of the
 * check installed on the connection. So a VisibleRows must be alive while such a query runs.
 */
#include "VisibleRows.h"

#include "Sql.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBSchema.h"

namespace Vireo {

// SetRecordCheck hands back the check it replaces, and the destructor restores it. Nested objects
// must therefore end in the reverse order of their making.
VisibleRows::VisibleRows(const DBTableProxy& proxy)
    : m_proxy(proxy), m_db(proxy.GetFileUser().GetFile().Handle()), m_before(m_db->SetRecordCheck(this))
{
}

VisibleRows::~VisibleRows() { m_db->SetRecordCheck(m_before); }

bool VisibleRows::Visible(int64_t table, int64_t rid)
{
    if (uint64_t(table) == m_proxy.GetTable())
        return !m_proxy.CheckRecordLimit(uint64_t(rid), DBAccess::kView);
    auto it = m_others.find(uint64_t(table));
    if (it == m_others.end()) {
        // A related criterion's table: through any of its occurrences.
        DBFileUser& user = m_proxy.GetFileUser();
        DBSchema& schema = user.GetSchema();
        auto aliases = schema.GetTableAliasCatalog().MakeIterator(DBCatalog::kByCreation);
        HBAbstractKey alias;
        bool found = false;
        while (!found && aliases->Next(alias))
            found = schema.GetAliasTable(alias.GetSerialKeyValue()) == uint64_t(table);
        // A table without any occurrence has no proxy to ask through, so its records count as
        // hidden.
        if (!found)
            return false;
        // The proxy is kept, so the search through the occurrences is not repeated for the table's
        // next record.
        it = m_others.emplace(uint64_t(table), DBTableProxy(user, alias.GetSerialKeyValue())).first;
    }
    return !it->second.CheckRecordLimit(uint64_t(rid), DBAccess::kView);
}

std::string VisibleRows::Condition(const DBTableProxy& proxy, std::string_view row)
{
    if (!proxy.LimitsViewing())
        return {};
    const std::string rid = row.empty() ? std::string("rid") : std::string(row) + ".rid";
    if (proxy.GetFileUser().GetFile().IsHosted())
        return proxy.HostedViewCondition(rid);
    // For table 129 and row "t" this gives tn_visible(129, t.rid).
    return sql::Cat("tn_visible(", std::to_string(proxy.GetTable()), ", ", rid, ")");
}

std::string VisibleRows::Where(const DBTableProxy& proxy, std::string_view row)
{
    const std::string c = Condition(proxy, row);
    return c.empty() ? c : " WHERE " + c;
}

std::string VisibleRows::And(const DBTableProxy& proxy, std::string_view row)
{
    const std::string c = Condition(proxy, row);
    return c.empty() ? c : " AND " + c;
}

int64_t VisibleRows::RowsStamp(const DBTableProxy& proxy)
{
    sql::Connection* db = proxy.GetFileUser().GetFile().Handle();
    const int64_t rows = db->RowsStamp(DBSchema::TableName(proxy.GetTable()));
    // The multiplication keeps the two stamps from cancelling out: a plain exclusive or would give
    // 3 both for 1 with 2 and for 2 with 1. It is done unsigned because it may overflow.
    if (!proxy.LimitsViewing())
        return rows;
    // The change stamp follows this connection's writes; another's commit
    // shows in it only once this connection reads again, in the rows stamp
    // at once.
    return int64_t(uint64_t(sql::ChangeStamp(db)) * 0x9E3779B97F4A7C15ull ^ uint64_t(rows));
}

}
