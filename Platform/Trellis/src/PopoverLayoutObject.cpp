/*
 * Gives a popover's own attributes as name and text pairs and takes them back under the same
 * names; a name it doesn't know is answered with false.
 */
#include "Trellis/PopoverLayoutObject.h"

namespace Vireo {

void PopoverLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("title", LayoutAttr::FromText(m_title));
    // Left out when empty, so reading such a popover leaves m_titleCalc as it was.
    if (!m_titleCalc.empty())
        a.emplace_back("titleCalc", LayoutAttr::FromText(m_titleCalc));
    a.emplace_back("titleBar", LayoutAttr::FromInt(m_titleBar));
    a.emplace_back("edge", LayoutAttr::FromInt(m_edge));
}

bool PopoverLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "title") { m_title = LayoutAttr::ToText(value); return true; }
    if (name == "titleCalc") { m_titleCalc = LayoutAttr::ToText(value); return true; }
    if (name == "titleBar") return LayoutAttr::ToIntOf(value, m_titleBar, 0, 1);
    if (name == "edge") return LayoutAttr::ToIntOf(value, m_edge, 0, 3);
    return false;
}

}
