#pragma once

#include "cocoa/ModalDialogUI.h"

#include "Plinth/unistring.h"
#include "Stratum/HBAbstractKey.h"

#include <memory>
#include <vector>

namespace Vireo {
class TNFileUser;
class TNThemeCatalog;
}

// The themes of another file offered for import, each with a check box.
// The keys checked go to the creator's list, in the order they were checked.
class ThemePickerModel {
public:
    using Key = Vireo::HBSerialKey<7>;
    struct ThemeInfo {
        Key key;
        Vireo::unistring name;
        bool import = false;
    };

    // A row for each theme of the catalogue, by name; the themes already in
    // the selection start checked. The selection stays the caller's.
    ThemePickerModel(std::vector<Key>& selection, Vireo::TNThemeCatalog& themes, Vireo::TNFileUser& file);

    void SelectThemeForImport(int index, bool import);
    // The file's name without its folder and extension; empty without a path.
    Vireo::unistring GetFileTitle() const;
    size_t ImportCount() const { return m_selection->size(); }
    const std::vector<ThemeInfo>& GetThemes() const { return m_themes; }

private:
    std::vector<Key>* m_selection;
    Vireo::TNThemeCatalog* m_catalog;
    Vireo::TNFileUser* m_file;
    std::vector<ThemeInfo> m_themes;
};

class ThemePickerUI : public virtual ModalDialogUI {
public:
    ~ThemePickerUI() override = default;
    static std::unique_ptr<ThemePickerUI> Create(ThemePickerModel& model);
};
