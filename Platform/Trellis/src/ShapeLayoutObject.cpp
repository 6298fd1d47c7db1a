/*
 * Reads and writes the shape's radius by attribute name, with bounds -32768 and 32767; other names
 * return false.
 */
#include "Trellis/ShapeLayoutObject.h"

namespace Vireo {

void ShapeLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("radius", LayoutAttr::FromInt(m_radius));
}

bool ShapeLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "radius") return LayoutAttr::ToIntOf(value, m_radius, -32768, 32767);
    return false;
}

}
