#include "Trellis/GroupLayoutObject.h"

namespace Vireo {

void GroupLayoutObject::GetKindAttributes(Attributes& a) const
{
    if (!m_script.empty())
        a.emplace_back("script", LayoutAttr::FromText(m_script));
}

bool GroupLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "script") { m_script = LayoutAttr::ToText(value); return true; }
    return false;
}

}
