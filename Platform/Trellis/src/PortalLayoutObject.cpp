#include "Trellis/PortalLayoutObject.h"

namespace Vireo {

void PortalLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("table", LayoutAttr::FromText(m_table));
    a.emplace_back("rows", LayoutAttr::FromInt(m_rows));
    a.emplace_back("firstRow", LayoutAttr::FromInt(m_firstRow));
    a.emplace_back("portalFlags", LayoutAttr::FromInt(m_portalFlags));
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
