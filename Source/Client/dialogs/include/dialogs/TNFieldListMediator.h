#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CMacListCtrl;
class CTNDialog;
class TNFieldListData;
class TNTableAliasPopup;
class XMenu;

namespace Vireo {
class DBFieldCatalog;
struct DBFieldSpec;
class DBFileUser;
class HBAbstractKey;
class TNFileUser;
}

// Binds a dialog's table-occurrence pop-up to a field list, so that the
// list shows the fields of the occurrence chosen. Either the mediator
// fills a plain pop-up itself (Install), or it follows a TNTableAliasPopup
// (neither pop-up nor list owned; both may be null).
class TNFieldListMediator {
public:
    TNFieldListMediator(Vireo::TNFileUser& file, TNFieldListData& fields);
    TNFieldListMediator(TNTableAliasPopup* popup, TNFieldListData* fields);
    virtual ~TNFieldListMediator();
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

    // The pop-up's selected occurrence; 0 (unknown) without a pop-up.
    uint64_t GetTableAliasKey() const;
    virtual bool GetItemKey(int row, Vireo::HBAbstractKey& key) const;
    // The row's field in the selected occurrence, repetition 1.
    virtual bool GetItem(int row, Vireo::DBFieldSpec& spec) const;
    TNTableAliasPopup* GetTableAliasPopup() const { return m_popup; }
    void SetTableAliasPopup(TNTableAliasPopup* popup);
    // The file user of the pop-up's catalogue; null without one.
    Vireo::DBFileUser* GetFileUser() const;
    // Prefixes the list's rows with "::" while the pop-up's choice is not
    // its current occurrence.
    void SetupShowColon();
    // The pop-up's choice changed: the list shows its fields.
    virtual void OnMenuChanged(CMacListCtrl* list);
    virtual void Update();

protected:
    // The list's catalogue becomes the selected occurrence's fields.
    void ShowSelectedFields();

    TNTableAliasPopup* m_popup = nullptr;
    TNFieldListData* m_fieldList = nullptr;

private:
    CMacListCtrl* List() const;

    Vireo::TNFileUser* m_file = nullptr;
    bool m_inMenuChange = false;
    CTNDialog* m_dialog = nullptr;
    short m_popupId = 0;
    uint64_t m_shownAlias = 0;
    std::vector<uint64_t> m_occurrences;
    std::unique_ptr<Vireo::DBFieldCatalog> m_catalog;
    XMenu* m_menu = nullptr;
};
