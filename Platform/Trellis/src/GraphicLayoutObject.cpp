#include "Trellis/GraphicLayoutObject.h"

namespace Vireo {

void GraphicLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("image", LayoutAttr::FromText(m_image));
}

bool GraphicLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "image") { m_image = LayoutAttr::ToText(value); return true; }
    return false;
}

}
