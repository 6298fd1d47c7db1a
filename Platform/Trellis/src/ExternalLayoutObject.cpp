#include "Trellis/ExternalLayoutObject.h"

#include <charconv>
#include <string>

namespace Vireo {

void ExternalLayoutObject::GetKindAttributes(Attributes& a) const
{
    a.emplace_back("component", m_component);
    a.emplace_back("url", LayoutAttr::FromText(m_url));
    if (m_options)
        a.emplace_back("options", std::to_string(m_options));
}

bool ExternalLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "component") { m_component = std::string(value); return true; }
    if (name == "url") { m_url = LayoutAttr::ToText(value); return true; }
    if (name == "options") {
        unsigned v = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (ec != std::errc() || end != value.data() + value.size() || v > 0xFF)
            return false;
        m_options = uint8_t(v);
        return true;
    }
    return false;
}

}
