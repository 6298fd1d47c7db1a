#include "Trellis/PanelLayoutObject.h"

namespace Vireo {

void PanelLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("label", LayoutAttr::FromText(m_label));
}

bool PanelLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "label") { m_label = LayoutAttr::ToText(value); return true; }
    return false;
}

}
