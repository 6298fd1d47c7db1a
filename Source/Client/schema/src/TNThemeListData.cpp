/*
 * Supplies the name and use count texts of the theme list. Layouts refer to themes by name, so the
 * names are first resolved to catalog keys and tallied in m_useCounts, with the themes of open
 * layouts kept apart in m_openLayouts. Both maps are filled by the constructor and only read by
 * the queries, so later edits show once PopulateLinkedThemeMap runs again.
 */
#include "schema/TNThemeListData.h"

#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNThemeCatalog.h"
#include "Trellis/TNWindowModel.h"

#include <string>

TNThemeListData::TNThemeListData(Vireo::TNThemeCatalog& themes, Vireo::TNFileUser& file, CMacListCtrl* control)
    : TNCatalogListData(&themes, control), m_themes(themes), m_file(file)
{
    SetCatalog(&themes);
    PopulateLinkedThemeMap();
}

Vireo::HBAbstractKey TNThemeListData::ThemeKeyOf(const std::string& name) const
{
    auto it = m_themes.MakeIterator(Vireo::DBCatalog::kByCreation);
    Vireo::HBAbstractKey key;
    while (it->Next(key)) {
        const Vireo::TNThemeMember theme(m_themes, key);
        // Custom themes never match here; a name that only a custom theme bears gives KUnknown,
        // and such layouts are tallied together under that key.
        if (!theme.IsCustom() && theme.GetBaseName() == name)
            return key;
    }
    return Vireo::KUnknown;
}

void TNThemeListData::PopulateLinkedThemeMap()
{
    m_useCounts.clear();
    m_openLayouts.clear();
    // Open layouts must be gathered before the count below, which compares them with the
    // catalog's. If two windows show the same layout, emplace keeps the theme of the first.
    for (Vireo::TNWindowModel* window : m_file.GetWindows())
        if (window->GetUserMode() == Vireo::DataEntryView::kLayoutMode && window->IsLayoutOpen() && window->GetLayout())
            m_openLayouts.emplace(window->GetLayoutKey(), ThemeKeyOf(window->GetLayout()->GetThemeName()));
    const Vireo::TNLayoutCatalog& layouts = m_file.GetLayoutCatalog();
    for (uint32_t key : layouts.GetOrder().MemberKeys()) {
        auto layout = layouts.GetLayout(key);
        if (!layout)
            continue;
        const Vireo::HBAbstractKey theme = ThemeKeyOf(layout->GetThemeName());
        // A layout open with theme B while the catalog has it with A adds one to both, so the
        // counts can add up to more than the number of layouts.
        if (const auto open = m_openLayouts.find(key); open != m_openLayouts.end() && open->second != theme)
            ++m_useCounts[open->second];
        ++m_useCounts[theme];
    }
}

bool TNThemeListData::IsThemeInUse(const Vireo::HBAbstractKey& theme, Vireo::unistring& layoutName) const
{
    if (!m_useCounts.count(theme))
        return false;
    // Only open layouts can supply a name. A theme used by closed layouts alone returns false and
    // leaves layoutName untouched, though its use count is above zero.
    for (const auto& [layoutKey, themeKey] : m_openLayouts)
        if (themeKey == theme)
            if (auto layout = m_file.GetLayoutCatalog().GetLayout(layoutKey)) {
                layoutName = layout->GetName();
                return true;
            }
    return false;
}

int TNThemeListData::GetUseCount(const Vireo::HBAbstractKey& theme) const
{
    const auto it = m_useCounts.find(theme);
    return it == m_useCounts.end() ? 0 : it->second;
}

Vireo::unistring TNThemeListData::GetNameText(const Vireo::HBAbstractKey& member) const
{
    const Vireo::TNThemeMember theme(m_themes, member);
    const Vireo::unistring name = theme.GetDisplayName();
    return theme.IsCustom() ? name : Vireo::unistring(u"[" + name.str() + u"]");
}

Vireo::unistring TNThemeListData::GetTypeText(const Vireo::HBAbstractKey& member) const
{
    return Vireo::unistring::FromUTF8(std::to_string(GetUseCount(member)));
}
