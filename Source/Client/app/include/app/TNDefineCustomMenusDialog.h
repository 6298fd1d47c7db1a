#pragma once

#include "app/TNCustomMenuListData.h"
#include "dialogs/CTNPropertyPage.h"
#include "dialogs/CTNPropertySheet.h"
#include "framework/XListItemCountDisplay.h"

#include "Trellis/TNCustomMenuCatalog.h"
#include "Trellis/TNCustomMenuSetCatalog.h"

#include <cstdint>
#include <vector>

class CMacListCtrl;
class TNMenuSetPopup;
class TNDefineCustomMenusDialog;
struct MacNMHDR;
namespace Vireo {
class TNFileUser;
}

// The menu sets of the sheet, the standard set first: name (column 2)
// and the names of its menus (1000; its header switches to comments).
class TNCustomMenuSetListData : public XListDataSpec {
public:
    TNCustomMenuSetListData(const Vireo::TNCustomMenuSetCatalog& sets, const Vireo::TNCustomMenuCatalog& menus);

    Vireo::unistring GetItemText(int row, int column) const override;
    bool Sort(int column, signed char ascending, signed char redraw) override;

    void RebuildList();
    uint32_t GetItemKey(int row) const;
    int GetItemIndex(uint32_t key) const;

private:
    const Vireo::TNCustomMenuSetCatalog& m_sets;
    const Vireo::TNCustomMenuCatalog& m_menus;
    std::vector<uint32_t> m_keys;
    bool m_showComments = false;
};

class TNDefineMenuSetsPage : public CTNPropertyPage {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 8242;
    enum Control : short { kCreate = 100, kEdit = 101, kDuplicate = 102, kDelete = 103, kList = 104, kCount = 105 };

    TNDefineMenuSetsPage(TNDefineCustomMenusDialog& sheet, uint32_t selectKey);
    ~TNDefineMenuSetsPage() override;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnDestroy() override;
    bool IsWPF() const override { return false; }

    // The one set selected; KNull (0) for none or several.
    uint32_t GetSelectedSet() const;
    void Refresh();

private:
    CMacListCtrl* List() const;
    void AbleItems();
    void OnCreate();
    void OnEdit();
    void OnDuplicate();
    void OnDelete();
    void OnListDoubleClick(MacNMHDR*, int64_t*);

    TNDefineCustomMenusDialog& m_sheet;
    uint32_t m_selectKey;
    TNCustomMenuSetListData m_listData;
    XListItemCountDisplay m_count;
};

class TNDefineMenusPage : public CTNPropertyPage {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 8243;
    enum Control : short { kCreate = 200, kEdit = 201, kDuplicate = 202, kDelete = 203, kList = 204, kCount = 205 };

    explicit TNDefineMenusPage(TNDefineCustomMenusDialog& sheet);
    ~TNDefineMenusPage() override;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnDestroy() override;
    bool IsWPF() const override { return false; }

    void SetupUsedByMap();
    void Refresh();

private:
    CMacListCtrl* List() const;
    void AbleItems();
    void OnCreate();
    void OnEdit();
    void OnDuplicate();
    void OnDelete();
    void OnListDoubleClick(MacNMHDR*, int64_t*);

    TNDefineCustomMenusDialog& m_sheet;
    TNCustomMenuListData::UsedByMap m_usedBy;
    TNCustomMenuListData m_listData;
    XListItemCountDisplay m_count;
};

// Manage Custom Menus: the menu sets and the custom menus of a file on two
// pages, and the file's default menu set. The sheet works on copies of the
// file's two catalogues: OK stores both in the file, Cancel (confirmed when
// anything changed) keeps neither.
class TNDefineCustomMenusDialog : public CTNPropertySheet {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 8241;
    enum Control : short { kDefaultSetPopup = 110, kCreateMissingMenus = 209 };

    // firstPanel -1: the page shown last.
    TNDefineCustomMenusDialog(Vireo::TNFileUser& file, uint32_t selectKey, short firstPanel);
    ~TNDefineCustomMenusDialog() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool ConfirmOK() override;
    bool ConfirmCancel() override;
    bool IsWPF() const override { return false; }

    Vireo::TNCustomMenuCatalog& Menus() { return m_menus; }
    Vireo::TNCustomMenuSetCatalog& Sets() { return m_sets; }
    bool IsNewCatalog() const { return m_newCatalog; }
    bool HasChanges() const;
    // The set selected on the sets page when exactly one is.
    uint32_t GetLastSelectedMenuSet() const;
    void RebuildMenuSetPopup();
    // A deleted set that was the default leaves the standard set as default.
    void InsureMenuSetPopupSelectionValid(uint32_t deletedKey);
    // Shows "n menus" and one line per menu id.
    static void ShowMessageBoxList(int16_t stringIndex, const std::vector<uint32_t>& ids);

    static int16_t s_lastPanelID;
    static int32_t sDialogCount;

private:
    // Made over control 110 when the sheet opens.
    TNMenuSetPopup* Popup() const;
    void OnMenuSetPopupChange();
    void OnUpdateMissingMenus();
    void AbleMissingMenusButton();

    Vireo::TNFileUser& m_file;
    Vireo::TNCustomMenuCatalog m_menus;
    Vireo::TNCustomMenuSetCatalog m_sets;
    Vireo::TNCustomMenuCatalog m_originalMenus;
    Vireo::TNCustomMenuSetCatalog m_originalSets;
    uint32_t m_defaultAtStart;
    bool m_newCatalog = false;
    bool m_counted = true;
    TNDefineMenuSetsPage m_setsPage;
    TNDefineMenusPage m_menusPage;
};

// The Manage Custom Menus command: error 3 without full access.
Vireo::Error DoManageCustomMenusDialog(Vireo::TNFileUser& file);
