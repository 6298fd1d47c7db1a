#pragma once

#include "dialogs/CTNDialog.h"
#include "framework/XListDataSpec.h"

#include "Trellis/TNCustomMenuSetCatalog.h"

#include <cstdint>
#include <memory>

class CMacListCtrl;
struct MacNMHDR;
namespace Vireo {
class TNCustomMenuCatalog;
}

// The menus of a menu set in their order; a menu based on standard menu 1
// stays first and one based on 51 last.
class MenuSetMenusListData : public XListDataSpec {
public:
    MenuSetMenusListData(Vireo::TNCustomMenuSet& set, const Vireo::TNCustomMenuCatalog& menus);

    Vireo::unistring GetItemText(int row, int column) const override;
    int GetItemImage(int row, int column) const override;
    bool IsItemMoveable(int row) const override;
    bool MoveItem(int from, int to) override;
    using XListDataSpec::MoveItem;
    bool DeleteItem(int row, int count) override;

    // Where the menu went.
    int InsertItem(int row, uint32_t key);
    void RebuildList();

private:
    uint32_t BaseOf(size_t index) const;

    Vireo::TNCustomMenuSet& m_set;
    const Vireo::TNCustomMenuCatalog& m_menus;
};

// Edits a menu set: name, comment and its menus, which are added from the
// custom menu picker, edited, removed and dragged into order. OK stores
// the set in the catalogue.
class EditMenuSetDialog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 8245;
    enum Control : short { kName = 102, kComment = 104, kHeading = 110, kList = 111, kAdd = 107, kEdit = 108,
        kRemove = 109 };

    EditMenuSetDialog(Vireo::TNCustomMenuSetCatalog& sets, uint32_t setKey, Vireo::TNCustomMenuCatalog& menus);
    ~EditMenuSetDialog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    bool IsWPF() const override { return false; }

    void SetNewCatalog(bool isNew) { m_newCatalog = isNew; }

private:
    CMacListCtrl* List() const;
    void EnableItems();
    void OnMenuSetNameChange();
    void OnMSMListDoubleClick(MacNMHDR*, int64_t*);
    void OnAddMenuButton();
    void OnEditMenuButton();
    void OnRemoveMenuButton();

    Vireo::TNCustomMenuSetCatalog& m_sets;
    Vireo::TNCustomMenuCatalog& m_menus;
    Vireo::TNCustomMenuSet m_set;
    std::unique_ptr<MenuSetMenusListData> m_listData;
    bool m_newCatalog = false;
};
