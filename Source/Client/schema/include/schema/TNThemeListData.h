#pragma once

#include "dialogs/TNCatalogListData.h"

#include <map>

namespace Vireo {
class TNFileUser;
class TNThemeCatalog;
}

// The themes of a file in the catalogue's order with the number of layouts
// that use each; a layout open in layout mode under another theme counts
// for that one too. Built-in themes show in square brackets.
class TNThemeListData : public TNCatalogListData {
public:
    TNThemeListData(Vireo::TNThemeCatalog& themes, Vireo::TNFileUser& file, CMacListCtrl* control = nullptr);

    void PopulateLinkedThemeMap();
    // A layout open in layout mode uses the theme: its name.
    bool IsThemeInUse(const Vireo::HBAbstractKey& theme, Vireo::unistring& layoutName) const;
    int GetUseCount(const Vireo::HBAbstractKey& theme) const;

    bool Sort(int, signed char, signed char) override { return false; }
    Vireo::unistring GetNameText(const Vireo::HBAbstractKey& member) const override;
    Vireo::unistring GetTypeText(const Vireo::HBAbstractKey& member) const override;

private:
    // The built-in theme's member of that name.
    Vireo::HBAbstractKey ThemeKeyOf(const std::string& name) const;

    Vireo::TNThemeCatalog& m_themes;
    Vireo::TNFileUser& m_file;
    std::map<Vireo::HBAbstractKey, int> m_useCounts;
    // Layouts open in layout mode, to the theme their edit has.
    std::map<uint32_t, Vireo::HBAbstractKey> m_openLayouts;
};
