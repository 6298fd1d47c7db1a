/*
 * Turns a resource string list into a menu of languages and tracks which locale is current.
 * InitMenuDataFromResource fills the item list that the other methods walk, so it has to run
 * first. m_currentLocale links them: a menu choice writes it, and the selection lookups compare
 * items against it.
 */
#include "schema/CLanguageMenu.h"

#include "framework/XMenu.h"

#include "Plinth/LocaleType.h"
#include "Stratum/DBResource.h"

namespace {

bool IsSeparator(const LangMenuData& item) { return item.name == Vireo::unistring(u"-"); }

constexpr short kMenuID = 10046;
constexpr uint32_t kFirstCommand = 0x80280000, kNoCommand = 0x80287FFF;

}

CLanguageMenu::~CLanguageMenu()
{
    // The menu built by CreateAndAddItems is kept in m_menu and destroyed here, so callers may use
    // it only while this object lives.
    if (m_menu)
        m_menu->ForceDestroy();
    m_items.clear();
}

XMenu* CLanguageMenu::CreateAndAddItems(int16_t& selection)
{
    // A second call hands back the same menu and leaves selection as the caller set it.
    if (m_menu)
        return m_menu;
    m_menu = XMenu::Create(kMenuID, Vireo::unistring());
    if (!m_menu)
        return nullptr;
    for (const LangMenuData& item : m_items) {
        // Item IDs count from 1, so ID 1 gives 0x80280000 and ID 3 gives 0x80280002; an ID below 1
        // gets kNoCommand.
        const uint32_t command = item.itemID < 1 ? kNoCommand : kFirstCommand + uint32_t(item.itemID - 1);
        m_menu->InsertCommand(IsSeparator(item) ? Vireo::unistring(u"-") : item.name, command, short(m_menu->GetItemCount()));
    }
    if (m_items.empty())
        return m_menu;
    int16_t chosen = 0, english = 0;
    for (const LangMenuData& item : m_items) {
        if (item.locale == m_currentLocale)
            chosen = item.itemID;
        if (item.locale == int32_t(Vireo::Locale::kEnglish))
            english = item.itemID;
    }
    // The current locale wins, then English, then the first item.
    selection = chosen ? chosen : english ? english : int16_t(1);
    return m_menu;
}

void CLanguageMenu::GetListOfLanguages(std::vector<Vireo::unistring>& names, int& index) const
{
    for (const LangMenuData& item : m_items) {
        names.push_back(item.name);
        // index receives the 1-based item ID, not a vector position, and stays unchanged when no
        // item matches.
        if (!IsSeparator(item) && item.locale == m_currentLocale)
            index = item.itemID;
    }
}

void CLanguageMenu::InitMenuDataFromResource()
{
    m_items.clear();
    const int32_t count = Vireo::DBResource::GetStringCount(kLanguageList);
    for (int32_t row = 0; row < count; ++row) {
        const int16_t index = int16_t(row);
        m_items.push_back({ Vireo::DBResource::GetResourceString(kLanguageList, index, 1),
            Vireo::Locale::GetTypeFromNonLocalizedName(Vireo::DBResource::GetResourceString(kLanguageList, index, 2).ToUTF8()),
            int16_t(row + 1) });
    }
}

int16_t CLanguageMenu::GetSelection() const
{
    for (const LangMenuData& item : m_items)
        if (!IsSeparator(item) && item.locale == m_currentLocale)
            return item.itemID;
    return -1;
}

void CLanguageMenu::SetCountryFromMenuSelection(int16_t itemID)
{
    for (const LangMenuData& item : m_items)
        if (item.itemID == itemID) {
            m_currentLocale = item.locale;
            return;
        }
}
