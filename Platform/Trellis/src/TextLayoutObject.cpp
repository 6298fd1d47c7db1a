#include "Trellis/TextLayoutObject.h"

namespace Vireo {

void TextLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("text", LayoutAttr::FromText(m_text));
    if (m_textFlags)
        a.emplace_back("textFlags", LayoutAttr::FromInt(m_textFlags));
}

bool TextLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "text") { m_text = LayoutAttr::ToText(value); return true; }
    if (name == "textFlags") return LayoutAttr::ToIntOf(value, m_textFlags, 0, 4294967295LL);
    return false;
}

}
