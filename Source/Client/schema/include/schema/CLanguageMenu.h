#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <vector>

// One index language: its name ("-" for a separator), engine locale type and
// item id (its 1-based row in the language list).
struct LangMenuData {
    Vireo::unistring name;
    int32_t locale = 0;
    int16_t itemID = 0;
};

// The index languages a user may choose from and the current one.
class XMenu;

class CLanguageMenu {
public:
    CLanguageMenu() = default;
    ~CLanguageMenu();
    CLanguageMenu(const CLanguageMenu&) = delete;
    CLanguageMenu& operator=(const CLanguageMenu&) = delete;

    static constexpr int16_t kLanguageList = 136;

    void InitMenuDataFromResource();
    const std::vector<LangMenuData>& GetItems() const { return m_items; }
    // The item id of the first language of the current locale, -1 when none.
    int16_t GetSelection() const;
    // The current locale becomes that of the item with the id; no change without one.
    void SetCountryFromMenuSelection(int16_t itemID);
    // The menu of the languages, made on the first call; that call sets the
    // selection to the last item of the current locale, else of English,
    // else 1 (unchanged without items).
    XMenu* CreateAndAddItems(int16_t& selection);
    // Appends every item's name; index becomes the item id of the last
    // language of the current locale (unchanged without one).
    void GetListOfLanguages(std::vector<Vireo::unistring>& names, int& index) const;

    // The engine locale type of the current language, 0 when none.
    int32_t m_currentLocale = 0;

private:
    std::vector<LangMenuData> m_items;
    XMenu* m_menu = nullptr;
};
