#include "Trellis/SegmentedBarLayoutObject.h"

namespace Vireo {

void SegmentedBarLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("vertical", LayoutAttr::FromInt(m_vertical));
    a.emplace_back("active", LayoutAttr::FromInt(m_active));
}

bool SegmentedBarLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "vertical") return LayoutAttr::ToIntOf(value, m_vertical, 0, 1);
    if (name == "active") return LayoutAttr::ToIntOf(value, m_active, -32768, 32767);
    return false;
}

}
