#include "schema/CLanguageMenu.h"

#include "Plinth/LocaleType.h"
#include "Stratum/DBResource.h"

namespace {

bool IsSeparator(const LangMenuData& item) { return item.name == Vireo::unistring(u"-"); }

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
