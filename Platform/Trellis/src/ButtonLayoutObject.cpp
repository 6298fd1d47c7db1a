/*
 * Writes a button's own attributes as name and value pairs and reads them back by the same names,
 * so a name changed in one method must change in the other.
 */
#include "Trellis/ButtonLayoutObject.h"

namespace Vireo {

void ButtonLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("label", LayoutAttr::FromText(m_label));
    // Written only when set; the other attributes are written even when empty or zero.
    if (!m_labelCalc.empty())
        a.emplace_back("labelCalc", LayoutAttr::FromText(m_labelCalc));
    a.emplace_back("script", LayoutAttr::FromText(m_script));
    a.emplace_back("parameter", LayoutAttr::FromText(m_parameter));
    a.emplace_back("segment", LayoutAttr::FromInt(m_segment));
    a.emplace_back("popover", LayoutAttr::FromInt(m_popover));
    a.emplace_back("iconPosition", LayoutAttr::FromInt(m_iconPosition));
    a.emplace_back("iconSize", LayoutAttr::FromInt(m_iconSize));
}

bool ButtonLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "label") { m_label = LayoutAttr::ToText(value); return true; }
    if (name == "labelCalc") { m_labelCalc = LayoutAttr::ToText(value); return true; }
    if (name == "script") { m_script = LayoutAttr::ToText(value); return true; }
    if (name == "parameter") { m_parameter = LayoutAttr::ToText(value); return true; }
    // Numbers go through ToIntOf with their lowest and highest values, and its result becomes the
    // answer of this method.
    if (name == "segment") return LayoutAttr::ToIntOf(value, m_segment, 0, 1);
    if (name == "popover") return LayoutAttr::ToIntOf(value, m_popover, 0, 4294967295LL);
    if (name == "iconPosition") return LayoutAttr::ToIntOf(value, m_iconPosition, 0, 5);
    if (name == "iconSize") return LayoutAttr::ToIntOf(value, m_iconSize, 0, 1024);
    // Tells the caller that the name is none of the button's own.
    return false;
}

}
