#pragma once

#include "dialogs/CTNDialog.h"
#include "framework/XListDataSpec.h"

#include "Trellis/TNCustomMenuCatalog.h"

#include <cstdint>
#include <memory>

class CMacListCtrl;
struct MacNMHDR;
namespace Vireo {
class TNCustomMenuSetCatalog;
class TNFileUser;
}

// The items of the menu being edited, one row each: its name (a rule for
// a separator) and its shortcut or the submenu mark. Rows are dragged to
// reorder the items.
class MenuMenuItemsListData : public XListDataSpec {
public:
    explicit MenuMenuItemsListData(Vireo::TNCustomMenu& menu);

    Vireo::unistring GetItemText(int row, int column) const override;
    int GetItemImage(int row, int column) const override;
    bool MoveItem(int from, int to) override;
    using XListDataSpec::MoveItem;

    void RebuildList();
    int GetRememberedIndex() const { return m_remembered; }
    void SetRememberedIndex(int index) { m_remembered = index; }
    // The item's name as the menu shows it; an item without one shows
    // string 154 of list 129.
    static Vireo::unistring GetItemDisplayName(const Vireo::CustomMenuItem& item);
    static Vireo::unistring GetItemDisplayShortcut(const Vireo::CustomMenuItem& item, bool noneText);
    static Vireo::unistring GetCommandDisplayName(uint32_t command);

private:
    Vireo::TNCustomMenu& m_menu;
    int m_remembered = -1;
};

// Edits one custom menu of the catalogue: name, comment, title, modes and
// its items (commands with their own titles and shortcuts, submenus and
// separators). OK stores the menu in the catalogue; Cancel leaves it.
class TNEditCustomMenuDialog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 8244;
    static constexpr size_t kMaxItems = 1000;
    enum Control : short { kName = 101, kComment = 103, kDefaultTitle = 105, kOwnTitle = 106, kTitle = 107,
        kBrowse = 119, kFind = 120, kPreview = 121, kItems = 110, kCreateItem = 112, kDuplicateItem = 113,
        kDeleteItem = 114, kNoItemText = 144, kItemLabel = 127, kKindPopup = 131, kKindLabel = 148,
        kItemTitleLabel = 132, kItemOwnTitle = 133, kItemTitle = 134, kItemTitleSpecify = 146,
        kCommandCheck = 126, kCommandButton = 125, kCommandName = 123, kActionLabel = 124, kActionCheck = 135,
        kActionButton = 137, kActionText = 136, kShortcutCheck = 140, kShortcutButton = 141, kShortcutText = 142,
        kSubmenuButton = 138, kSubmenuName = 139, kTitleSpecify = 145, kInstall = 152, kInstallSpecify = 153,
        kItemInstall = 149, kItemInstallSpecify = 150, kItemInstallLabel = 151 };
    enum Kind : int16_t { kNone = -1, kCommand = 0, kSubmenu = 1, kSeparator = 2 };

    TNEditCustomMenuDialog(Vireo::TNCustomMenuSetCatalog& sets, Vireo::TNCustomMenuCatalog& menus, uint32_t menuKey);
    ~TNEditCustomMenuDialog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    bool IsWPF() const override { return false; }

    const Vireo::TNCustomMenu& GetMenu() const { return m_menu; }
    // The menu sets that show the menu, directly or as a submenu.
    static int CountUsedByMenuSets(const Vireo::TNCustomMenuSetCatalog& sets, const Vireo::TNCustomMenuCatalog& menus,
        uint32_t menuKey);

    static bool mLastCommandSortAscending;

private:
    CMacListCtrl* List() const;
    Vireo::CustomMenuItem* CurrentItem();
    std::vector<int> SelectedRows() const;
    void SelectRows(int first, int count);
    Vireo::unistring DefaultTitle() const;

    void AbleItems();
    void AbleMenuItemCtrls();
    void LoadMenuItemCtrls();
    void SetMenuItemControls(const Vireo::CustomMenuItem& item);
    void SaveCurrentItem();
    void WriteMenuModeFlags();
    Vireo::TNFileUser* File() const;
    // Checks the conditions of the menu and its items; a failing one is
    // shown with its control focused (the item selected first).
    bool ValidateInstallConditions();
    bool CheckCondition(short control, const Vireo::unistring& formula);

    void OnMenuTitleRadio();
    void OnMenuItemSelectionChange();
    void OnCreateMenuItemButton();
    void OnDuplicateMenuItemButton();
    void OnDeleteMenuItemButton();
    void OnMenuItemTypePopupChange();
    void OnMenuItemTitleCheckBox();
    void OnMenuItemCommandChoice();
    void OnMenuActionCheckBox();
    void OnMenuShortcutCheckBox();
    void OnMenuShortcutButton();
    void OnMenuItemSubmenuChoice();
    void OnButtonMenuTitleSpecify();
    void OnButtonItemTitleSpecify();
    void OnButtonInstallSpecify();
    void OnButtonItemInstallSpecify();
    void RedrawSelectedRow();

    Vireo::TNCustomMenuSetCatalog& m_sets;
    Vireo::TNCustomMenuCatalog& m_menus;
    Vireo::TNCustomMenu m_menu;
    std::unique_ptr<MenuMenuItemsListData> m_listData;
    int16_t m_kind = kNone;
    bool m_ignoreSelection = false;
    // The calculation dialog's context occurrence for the menu's formulas
    // and for those of its items; none at first.
    uint64_t m_menuContext = 0;
    uint64_t m_itemContext = 0;
};
