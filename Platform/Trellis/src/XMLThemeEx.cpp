/*
 * Ties one theme element of an XML tree to a theme's name, base and custom mark. The constructor
 * reads and checks an existing element or appends an empty one, which stays invalid until Read
 * fills it from another theme item. GetTheme gives out the value only when it is valid.
 */
#include "Trellis/XMLThemeEx.h"

#include "Trellis/TNTheme.h"

#include "Stratum/DBCatalogMember.h"

namespace Vireo {

namespace {

constexpr int16_t kWrongKind = 1630;
constexpr char16_t kThemeElement[] = u"theme";
constexpr char16_t kName[] = u"name", kBase[] = u"base", kCustom[] = u"custom";

bool ParseTheme(const TN_XML_Result& element, TNThemeData& out)
{
    if (element.GetName().str() != kThemeElement || element.ChildCount() != 0)
        return false;
    const unistring* name = element.GetAttribute(kName);
    const unistring* base = element.GetAttribute(kBase);
    const unistring* custom = element.GetAttribute(kCustom);
    // All three attributes must be there, and BasicValidateName returns an error for a name it
    // refuses, so a true result means failure.
    if (!name || !base || !custom || DBCatalogMember::BasicValidateName(*name))
        return false;
    // Control characters are refused in the name, tabs and line breaks among them.
    for (char16_t c : name->str())
        if (c < 0x20 || c == 0x7F)
            return false;
    if (*custom != u"yes" && *custom != u"no")
        return false;
    // The base must be the name of a built-in theme.
    if (!TNTheme::FindBuiltIn(base->ToUTF8()))
        return false;
    // Nothing is put in out before this point, so a refused element leaves it unchanged.
    out.name = *name;
    out.baseName = base->ToUTF8();
    out.custom = *custom == u"yes";
    return true;
}

}

XMLThemeEx::XMLThemeEx(RefCountedObjPtr<TN_XML_Results> results, TN_XML_Result* node, bool makeNew)
    : m_results(std::move(results))
{
    // Without a node the object stays invalid, and Read returns an error.
    if (!node)
        return;
    if (makeNew) {
        m_node = &node->AppendChild(unistring(kThemeElement));
        return;
    }
    m_node = node;
    m_valid = ParseTheme(*node, m_theme);
}

Error XMLThemeEx::Read(const ItemEx& source)
{
    const auto* theme = dynamic_cast<const ThemeItemEx*>(&source);
    TNThemeData data;
    if (!m_node || !theme || !theme->GetTheme(data))
        return Error(kWrongKind);
    m_node->SetAttribute(unistring(kName), data.name);
    m_node->SetAttribute(unistring(kBase), unistring::FromUTF8(data.baseName));
    m_node->SetAttribute(unistring(kCustom), unistring(data.custom ? u"yes" : u"no"));
    // The move comes last because the attributes above are still taken from data.
    m_theme = std::move(data);
    m_valid = true;
    return {};
}

bool XMLThemeEx::GetTheme(TNThemeData& out) const
{
    if (!IsValid())
        return false;
    out = m_theme;
    return true;
}

}
