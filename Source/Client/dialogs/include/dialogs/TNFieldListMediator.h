#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CMacListCtrl;
class CTNDialog;
class TNFieldListData;
class XMenu;

namespace Vireo {
class DBFieldCatalog;
class TNFileUser;
}

// Binds a dialog's table-occurrence pop-up to a field list: the pop-up
// lists the file's occurrences by name, and the list shows the fields of
// the one chosen.
class TNFieldListMediator {
public:
    TNFieldListMediator(Vireo::TNFileUser& file, TNFieldListData& fields);
    ~TNFieldListMediator();
    TNFieldListMediator(const TNFieldListMediator&) = delete;
    TNFieldListMediator& operator=(const TNFieldListMediator&) = delete;

    // Fills the pop-up; the current occurrence (0: none) is marked.
    void Install(CTNDialog& dialog, short popupId, short menuId, uint64_t currentAlias);
    bool Lists(uint64_t alias) const;
    // 0 without occurrences.
    uint64_t FirstOccurrence() const { return m_occurrences.empty() ? 0 : m_occurrences.front(); }
    uint64_t GetShownAlias() const { return m_shownAlias; }
    // Shows the occurrence's fields in the list; another occurrence of the
    // same base table keeps the selection when asked.
    void ShowOccurrence(uint64_t alias, bool keepSelection);
    // The pop-up's choice changed.
    void OnMenuChanged();
    // Selects the field when its occurrence is shown.
    void SelectField(uint64_t alias, uint64_t field);

private:
    CMacListCtrl* List() const;

    Vireo::TNFileUser& m_file;
    TNFieldListData& m_fields;
    CTNDialog* m_dialog = nullptr;
    short m_popupId = 0;
    uint64_t m_shownAlias = 0;
    std::vector<uint64_t> m_occurrences;
    std::unique_ptr<Vireo::DBFieldCatalog> m_catalog;
    XMenu* m_menu = nullptr;
};
