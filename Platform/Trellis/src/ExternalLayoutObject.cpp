#include "Trellis/ExternalLayoutObject.h"

namespace Vireo {

void ExternalLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("component", m_component);
    a.emplace_back("url", LayoutAttr::FromText(m_url));
    if (m_externalFlags)
        a.emplace_back("externalFlags", LayoutAttr::FromInt(m_externalFlags));
}

bool ExternalLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "component") { m_component = std::string(value); return true; }
    if (name == "url") { m_url = LayoutAttr::ToText(value); return true; }
    if (name == "externalFlags") return LayoutAttr::ToIntOf(value, m_externalFlags, 0, 0xFFFFFFFFLL);
    return false;
}

}
