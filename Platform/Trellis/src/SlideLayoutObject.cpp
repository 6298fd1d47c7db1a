/*
 * Writes dots and swipe as named integers and reads them back with bounds 0 and 1; any other name
 * returns false.
 */
#include "Trellis/SlideLayoutObject.h"

namespace Vireo {

void SlideLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("dots", LayoutAttr::FromInt(m_dots));
    a.emplace_back("swipe", LayoutAttr::FromInt(m_swipe));
}

bool SlideLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "dots") return LayoutAttr::ToIntOf(value, m_dots, 0, 1);
    if (name == "swipe") return LayoutAttr::ToIntOf(value, m_swipe, 0, 1);
    return false;
}

}
