#include "Trellis/PortalLayoutObject.h"

#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cmath>

namespace Vireo {

void PortalLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("table", LayoutAttr::FromText(m_table));
    a.emplace_back("rows", LayoutAttr::FromInt(m_rows));
    a.emplace_back("firstRow", LayoutAttr::FromInt(m_firstRow));
    a.emplace_back("portalFlags", LayoutAttr::FromInt(m_portalFlags));
}

double PortalLayoutObject::GetRowHeight() const
{
    const XRect& b = GetBounds();
    return std::max(1.0, std::round(double(b.bottom - b.top) / std::max<int16_t>(1, m_rows)));
}

uint64_t PortalLayoutObject::GetRelatedAlias(const TNWindowModel& window) const
{
    return m_table.empty() ? 0 : window.GetFileUser().GetSchema().FindTableAlias(m_table);
}

Error PortalLayoutObject::SetupRelatedSet(const TNWindowModel& window, uint64_t rid, DBRowSetPtr& out) const
{
    out = nullptr;
    const auto& layout = window.GetLayout();
    DBSchema& schema = window.GetFileUser().GetSchema();
    const uint64_t from = layout ? schema.FindTableAlias(layout->GetTableAliasKey()) : 0;
    const uint64_t to = GetRelatedAlias(window);
    if (!from || !to || !rid)
        return Error(3);
    const std::vector<uint64_t> relationships = schema.FindRelationships(from, to);
    if (relationships.empty())
        return Error(3);
    DBTableProxy proxy(window.GetFileUser(), from);
    return Error(DBRowSet::Related(proxy, rid, relationships.front(), out));
}

uint64_t PortalLayoutObject::GetRelatedRecord(const TNWindowModel& window, uint64_t rid, int64_t row) const
{
    DBRowSetPtr rows;
    DBRowKey key;
    if (row < 1 || SetupRelatedSet(window, rid, rows) || !rows->GetRowAt(row - 1, key))
        return 0;
    return key.Value();
}

bool PortalLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "table") { m_table = LayoutAttr::ToText(value); return true; }
    if (name == "rows") return LayoutAttr::ToIntOf(value, m_rows, -32768, 32767);
    if (name == "firstRow") return LayoutAttr::ToIntOf(value, m_firstRow, -32768, 32767);
    if (name == "portalFlags") return LayoutAttr::ToIntOf(value, m_portalFlags, 0, 4294967295LL);
    return false;
}

}
