#include "Trellis/TextLayoutObject.h"

namespace Vireo {

void TextLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("text", LayoutAttr::FromText(m_text));
}

bool TextLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "text") { m_text = LayoutAttr::ToText(value); return true; }
    return false;
}

}
