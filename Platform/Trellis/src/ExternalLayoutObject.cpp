/*
 * Writes and reads the attributes of an external layout object: its component, address and
 * options. Options of 0 are left out, so reading relies on the object starting with 0.
 */
#include "Trellis/ExternalLayoutObject.h"

#include <charconv>
#include <string>

namespace Vireo {

void ExternalLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("component", m_component);
    a.emplace_back("url", LayoutAttr::FromText(m_url));
    if (m_options)
        a.emplace_back("options", LayoutAttr::FromInt(m_options));
}

bool ExternalLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "component") { m_component = std::string(value); return true; }
    if (name == "url") { m_url = LayoutAttr::ToText(value); return true; }
    if (name == "options") return LayoutAttr::ToIntOf(value, m_options, 0, 0xFFFFFFFFLL);
    return false;
}

}
