#include "app/TNDefineCustomMenusDialog.h"

#include "cocoa/GenericListMessageBox.h"

#include "CustomMenuEditing.h"
#include "EditMenuSetDialog.h"
#include "app/Globals.h"
#include "app/MenuState.h"
#include "app/TNCustomMenusDirector.h"
#include "app/TNEditCustomMenuDialog.h"
#include "dialogs/CTNAlert.h"
#include "dialogs/TNError.h"
#include "dialogs/TNMenuSetPopup.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XResString.h"

#include "Plinth/International.h"
#include "Plinth/ParamText.h"
#include "Trellis/TNFileUser.h"

#include <algorithm>
#include <string>
#include "Stratum/DBError.h"

namespace {

constexpr int16_t kStrings = 329, kAlerts = 129;
constexpr int16_t kSheetTitle = 1482, kSetColumn = 1486, kMenusColumn = 1487, kNewSet = 1489, kMenuColumn = 1490,
                  kTitleColumn = 1491, kUsedByColumn = 1492, kSeparator = 935, kMessageTitle = 3050,
                  kAllCreated = 1515, kNoneCreated = 1516, kSomeCreated = 1517, kStandardMenus = 341,
                  kDefaultSetLabel = 1511;
constexpr int16_t kNoAccess = 3, kLockedMenu = 3312, kStandardSetDeleted = 4555, kConfirmDiscard = 3213;
constexpr int kNameColumn = 2, kTitleColumnID = 5, kOptionsColumn = 1000;
constexpr int kListDoubleClick = -3;
constexpr int kPopupChanged = 1;
constexpr short kAlertTemplate = 10000;
constexpr uint32_t kCreatedMenusHelp = 8241;

std::vector<long> SelectedRows(const CMacListCtrl* list)
{
    std::vector<long> rows;
    for (long row = list ? list->GetNextSelection(-1) : -1; row >= 0; row = list->GetNextSelection(row))
        rows.push_back(row);
    return rows;
}

// "Name Copy", then "Name Copy 2" and so on, as no other member uses.
template <typename Used>
Vireo::unistring CopyName(const Vireo::unistring& name, Used used)
{
    const Vireo::unistring base = name + XGetResString(kAlerts, 102);
    Vireo::unistring candidate = base;
    for (int n = 2; used(candidate); ++n)
        candidate = base + Vireo::unistring(u" ") + Vireo::unistring::FromUTF8(std::to_string(n));
    return candidate;
}

}

int16_t TNDefineCustomMenusDialog::s_lastPanelID = 0;
int32_t TNDefineCustomMenusDialog::sDialogCount = 0;

// The menu sets list.

TNCustomMenuSetListData::TNCustomMenuSetListData(
    const Vireo::TNCustomMenuSetCatalog& sets, const Vireo::TNCustomMenuCatalog& menus)
    : m_sets(sets), m_menus(menus)
{
    RebuildList();
}

void TNCustomMenuSetListData::RebuildList()
{
    m_keys.clear();
    for (const auto& [key, set] : m_sets.MenuSets())
        m_keys.push_back(key);
    const Vireo::Locale locale;
    std::stable_sort(m_keys.begin(), m_keys.end(), [&](uint32_t a, uint32_t b) {
        return Vireo::International::Compare(locale, m_sets.GetMenuSet(a)->name, m_sets.GetMenuSet(b)->name) < 0;
    });
    m_keys.insert(m_keys.begin(), Vireo::KStandardMenuSet);
    for (CMacListCtrl* list : GetListCtrls())
        list->SelectNone();
    SetItemCount(int(m_keys.size()));
    NotifyDependents(kListRowsRebuilt);
    RedrawAllItems();
}

uint32_t TNCustomMenuSetListData::GetItemKey(int row) const
{
    return row >= 0 && size_t(row) < m_keys.size() ? m_keys[size_t(row)] : 0;
}

int TNCustomMenuSetListData::GetItemIndex(uint32_t key) const
{
    const auto it = std::find(m_keys.begin(), m_keys.end(), key);
    return it == m_keys.end() ? -1 : int(it - m_keys.begin());
}

Vireo::unistring TNCustomMenuSetListData::GetItemText(int row, int column) const
{
    const uint32_t key = GetItemKey(row);
    if (key == Vireo::KStandardMenuSet)
        return column == kNameColumn ? XGetResString(kAlerts, kStandardMenus) : Vireo::unistring();
    const Vireo::TNCustomMenuSet* set = m_sets.GetMenuSet(key);
    if (!set)
        return {};
    if (column == kNameColumn)
        return set->name;
    if (column != kOptionsColumn)
        return {};
    if (m_showComments)
        return set->comment;
    Vireo::unistring names;
    const Vireo::unistring separator = XGetResString(kStrings, kSeparator);
    for (uint32_t k : set->menuKeys)
        if (const Vireo::TNCustomMenu* menu = m_menus.GetMenu(k))
            names += (names.empty() ? Vireo::unistring() : separator) + menu->name;
    return names;
}

bool TNCustomMenuSetListData::Sort(int column, signed char, signed char)
{
    if (column == kOptionsColumn) {
        m_showComments = !m_showComments;
        RedrawAllItems();
    }
    return false;
}

// The menu sets page.

MAC_BEGIN_MESSAGE_MAP(TNDefineMenuSetsPage, CTNPropertyPage)
MAC_ON_LIST_SELCHANGE(TNDefineMenuSetsPage::kList, AbleItems)
MAC_ON_NOTIFY(kListDoubleClick, TNDefineMenuSetsPage::kList, OnListDoubleClick)
MAC_ON_COMMAND(TNDefineMenuSetsPage::kCreate, OnCreate)
MAC_ON_COMMAND(TNDefineMenuSetsPage::kEdit, OnEdit)
MAC_ON_COMMAND(TNDefineMenuSetsPage::kDuplicate, OnDuplicate)
MAC_ON_COMMAND(TNDefineMenuSetsPage::kDelete, OnDelete)
MAC_END_MESSAGE_MAP()

TNDefineMenuSetsPage::TNDefineMenuSetsPage(TNDefineCustomMenusDialog& sheet, uint32_t selectKey)
    : CTNPropertyPage(kTemplate)
    , m_sheet(sheet)
    , m_selectKey(selectKey)
    , m_listData(sheet.Sets(), sheet.Menus())
    , m_count(this, kCount, m_listData)
{
    AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl));
}

TNDefineMenuSetsPage::~TNDefineMenuSetsPage()
{
    if (CMacListCtrl* list = List())
        list->SetListData(nullptr);
}

CMacListCtrl* TNDefineMenuSetsPage::List() const { return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList)); }

bool TNDefineMenuSetsPage::OnInitDialog()
{
    const bool result = CTNPropertyPage::OnInitDialog();
    if (CMacListCtrl* list = List()) {
        list->InsertColumn(0, XGetResString(kStrings, kSetColumn), kListAlignLeft, 180, kNameColumn, 0);
        list->InsertColumn(1, XGetResString(kStrings, kMenusColumn), kListAlignLeft, 180, kOptionsColumn, 0);
        list->SetFillerColumn(1);
        m_listData.AddListCtrl(list);
        m_listData.RebuildList();
        if (const int row = m_listData.GetItemIndex(m_selectKey); row >= 0)
            list->SelectItem(row, 1, 0, 1);
    }
    m_count.UpdateItemCount();
    AbleItems();
    SetCtlFocus(kList);
    return result;
}

void TNDefineMenuSetsPage::OnDestroy()
{
    if (CMacListCtrl* list = List()) {
        m_listData.RemoveListCtrl(list);
        list->SetListData(nullptr);
    }
    CTNPropertyPage::OnDestroy();
}

bool TNDefineMenuSetsPage::OnSetActive()
{
    TNDefineCustomMenusDialog::s_lastPanelID = 0;
    const bool result = CTNPropertyPage::OnSetActive();
    Refresh();
    return result;
}

void TNDefineMenuSetsPage::Refresh()
{
    const uint32_t selected = GetSelectedSet();
    m_listData.RebuildList();
    if (CMacListCtrl* list = List(); list && selected)
        if (const int row = m_listData.GetItemIndex(selected); row >= 0)
            list->SelectItem(row, 1, 0, 1);
    AbleItems();
}

uint32_t TNDefineMenuSetsPage::GetSelectedSet() const
{
    const std::vector<long> rows = SelectedRows(List());
    return rows.size() == 1 ? m_listData.GetItemKey(int(rows[0])) : 0;
}

void TNDefineMenuSetsPage::AbleItems()
{
    const std::vector<long> rows = SelectedRows(List());
    const bool standard = rows.size() == 1 && m_listData.GetItemKey(int(rows[0])) == Vireo::KStandardMenuSet;
    SetCtlEnable(kEdit, rows.size() == 1 && !standard);
    SetCtlEnable(kDuplicate, !rows.empty() && !standard);
    SetCtlEnable(kDelete, !rows.empty() && !standard);
    SetDefCtl(rows.size() == 1 && !standard ? kEdit : kCreate);
}

void TNDefineMenuSetsPage::OnListDoubleClick(MacNMHDR*, int64_t*)
{
    if (IsCtlEnabled(kEdit))
        OnEdit();
}

void TNDefineMenuSetsPage::OnCreate()
{
    Vireo::TNCustomMenuSet set;
    set.name = CMED_UniqueSetName(m_sheet.Sets(), XGetResString(kStrings, kNewSet));
    uint32_t key = 0;
    if (Vireo::Error e = m_sheet.Sets().AddMenuSet(set, &key)) {
        TNError::HandleError(e);
        return;
    }
    EditMenuSetDialog edit(m_sheet.Sets(), key, m_sheet.Menus());
    edit.SetNewCatalog(m_sheet.IsNewCatalog());
    if (edit.DoModal() != 1) {
        m_sheet.Sets().DeleteMenuSet(key);
        key = 0;
    }
    m_selectKey = key;
    if (CMacListCtrl* list = List())
        list->SelectNone();
    m_listData.RebuildList();
    if (CMacListCtrl* list = List(); list && key)
        list->SelectItem(m_listData.GetItemIndex(key), 1, 0, 1);
    m_sheet.RebuildMenuSetPopup();
    AbleItems();
}

void TNDefineMenuSetsPage::OnEdit()
{
    const uint32_t key = GetSelectedSet();
    if (!key || key == Vireo::KStandardMenuSet)
        return;
    EditMenuSetDialog edit(m_sheet.Sets(), key, m_sheet.Menus());
    edit.SetNewCatalog(m_sheet.IsNewCatalog());
    edit.DoModal();
    Refresh();
    m_sheet.RebuildMenuSetPopup();
}

void TNDefineMenuSetsPage::OnDuplicate()
{
    std::vector<uint32_t> copies;
    bool refused = false;
    for (long row : SelectedRows(List())) {
        const uint32_t key = m_listData.GetItemKey(int(row));
        const Vireo::TNCustomMenuSet* set = m_sheet.Sets().GetMenuSet(key);
        if (!set) {
            refused = refused || key == Vireo::KStandardMenuSet;
            continue;
        }
        Vireo::TNCustomMenuSet copy = *set;
        copy.key = 0;
        copy.name = CopyName(set->name, [&](const Vireo::unistring& n) { return m_sheet.Sets().IsNameUsed(n, 0); });
        uint32_t made = 0;
        if (!m_sheet.Sets().AddMenuSet(copy, &made))
            copies.push_back(made);
    }
    if (CMacListCtrl* list = List())
        list->SelectNone();
    m_listData.RebuildList();
    if (CMacListCtrl* list = List())
        for (size_t i = 0; i < copies.size(); ++i)
            list->SelectItem(m_listData.GetItemIndex(copies[i]), 1, i ? 1 : 0, 1);
    m_sheet.RebuildMenuSetPopup();
    AbleItems();
    if (refused)
        TNError::HandleError(Vireo::Error(kLockedMenu));
}

void TNDefineMenuSetsPage::OnDelete()
{
    bool refused = false;
    for (long row : SelectedRows(List())) {
        const uint32_t key = m_listData.GetItemKey(int(row));
        m_sheet.InsureMenuSetPopupSelectionValid(key);
        if (key == Vireo::KStandardMenuSet) {
            refused = true;
            continue;
        }
        m_sheet.Sets().DeleteMenuSet(key);
    }
    if (CMacListCtrl* list = List())
        list->SelectNone();
    m_listData.RebuildList();
    m_sheet.RebuildMenuSetPopup();
    AbleItems();
    if (refused)
        TNError::HandleError(Vireo::Error(kStandardSetDeleted));
}

// The custom menus page.

MAC_BEGIN_MESSAGE_MAP(TNDefineMenusPage, CTNPropertyPage)
MAC_ON_LIST_SELCHANGE(TNDefineMenusPage::kList, AbleItems)
MAC_ON_NOTIFY(kListDoubleClick, TNDefineMenusPage::kList, OnListDoubleClick)
MAC_ON_COMMAND(TNDefineMenusPage::kCreate, OnCreate)
MAC_ON_COMMAND(TNDefineMenusPage::kEdit, OnEdit)
MAC_ON_COMMAND(TNDefineMenusPage::kDuplicate, OnDuplicate)
MAC_ON_COMMAND(TNDefineMenusPage::kDelete, OnDelete)
MAC_END_MESSAGE_MAP()

TNDefineMenusPage::TNDefineMenusPage(TNDefineCustomMenusDialog& sheet)
    : CTNPropertyPage(kTemplate), m_sheet(sheet), m_listData(sheet.Menus(), &m_usedBy), m_count(this, kCount, m_listData)
{
    AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl));
}

TNDefineMenusPage::~TNDefineMenusPage()
{
    if (CMacListCtrl* list = List())
        list->SetListData(nullptr);
}

CMacListCtrl* TNDefineMenusPage::List() const { return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList)); }

bool TNDefineMenusPage::OnInitDialog()
{
    const bool result = CTNPropertyPage::OnInitDialog();
    m_listData.SetHideLocked(true);
    if (CMacListCtrl* list = List()) {
        list->InsertColumn(0, XGetResString(kStrings, kMenuColumn), kListAlignLeft, 145, kNameColumn, 0);
        list->InsertColumn(1, XGetResString(kStrings, kTitleColumn), kListAlignLeft, 145, kTitleColumnID, 0);
        list->InsertColumn(2, XGetResString(kStrings, kUsedByColumn), kListAlignLeft, 120, kOptionsColumn, 0);
        list->SetFillerColumn(2);
        m_listData.AddListCtrl(list);
    }
    Refresh();
    m_count.UpdateItemCount();
    SetCtlFocus(kList);
    return result;
}

void TNDefineMenusPage::OnDestroy()
{
    if (CMacListCtrl* list = List()) {
        m_listData.RemoveListCtrl(list);
        list->SetListData(nullptr);
    }
    CTNPropertyPage::OnDestroy();
}

bool TNDefineMenusPage::OnSetActive()
{
    const bool result = CTNPropertyPage::OnSetActive();
    TNDefineCustomMenusDialog::s_lastPanelID = 1;
    Refresh();
    return result;
}

void TNDefineMenusPage::Refresh()
{
    SetupUsedByMap();
    m_listData.RebuildList();
    AbleItems();
}

void TNDefineMenusPage::SetupUsedByMap()
{
    m_usedBy.clear();
    const Vireo::unistring separator = XGetResString(kStrings, kSeparator);
    auto add = [&](uint32_t key, const Vireo::unistring& name) {
        auto [it, added] = m_usedBy.emplace(key, name);
        if (!added)
            it->second += separator + name;
    };
    std::vector<const Vireo::TNCustomMenuSet*> sets;
    for (const auto& [key, set] : m_sheet.Sets().MenuSets())
        sets.push_back(&set);
    const Vireo::Locale locale;
    std::stable_sort(sets.begin(), sets.end(), [&](const auto* a, const auto* b) {
        return Vireo::International::Compare(locale, a->name, b->name) < 0;
    });
    for (const Vireo::TNCustomMenuSet* set : sets) {
        for (uint32_t key : set->menuKeys) {
            add(key, set->name);
            if (const Vireo::TNCustomMenu* menu = m_sheet.Menus().GetMenu(key))
                for (const Vireo::CustomMenuItem& item : menu->items)
                    if (item.IsSubmenu())
                        add(item.submenuKey, set->name);
        }
    }
}

void TNDefineMenusPage::AbleItems()
{
    const std::vector<uint32_t> keys = m_listData.GetSelectedKeys();
    const bool unlocked = std::any_of(keys.begin(), keys.end(),
        [&](uint32_t k) { return !TNCustomMenuListData::IsLocked(m_sheet.Menus(), k); });
    SetCtlEnable(kEdit, keys.size() == 1 && unlocked);
    SetCtlEnable(kDuplicate, unlocked);
    SetCtlEnable(kDelete, unlocked);
    SetDefCtl(keys.size() == 1 && unlocked ? kEdit : kCreate);
}

void TNDefineMenusPage::OnListDoubleClick(MacNMHDR*, int64_t*)
{
    if (IsCtlEnabled(kEdit))
        OnEdit();
}

void TNDefineMenusPage::OnCreate()
{
    uint32_t key = 0;
    const Vireo::Error e = CMED_CreateMenu(m_sheet.Menus(), m_sheet.Sets(), key);
    if (e && e.Code() != Vireo::DBErr::kCancelled)
        TNError::HandleError(e);
    if (CMacListCtrl* list = List())
        list->SelectNone();
    Refresh();
    if (key)
        m_listData.SelectKeys({ key });
    AbleItems();
}

void TNDefineMenusPage::OnEdit()
{
    const std::vector<uint32_t> keys = m_listData.GetSelectedKeys();
    if (keys.size() != 1 || TNCustomMenuListData::IsLocked(m_sheet.Menus(), keys[0]))
        return;
    TNEditCustomMenuDialog edit(m_sheet.Sets(), m_sheet.Menus(), keys[0]);
    edit.DoModal();
    Refresh();
}

void TNDefineMenusPage::OnDuplicate()
{
    std::vector<uint32_t> copies;
    bool refused = false;
    for (uint32_t key : m_listData.GetSelectedKeys()) {
        const Vireo::TNCustomMenu* menu = m_sheet.Menus().GetMenu(key);
        if (!menu || TNCustomMenuListData::IsLocked(m_sheet.Menus(), key)) {
            refused = true;
            continue;
        }
        Vireo::TNCustomMenu copy = *menu;
        copy.key = 0;
        copy.name = CopyName(menu->name, [&](const Vireo::unistring& n) { return m_sheet.Menus().IsNameUsed(n, 0); });
        uint32_t made = 0;
        if (!m_sheet.Menus().AddMenu(copy, &made))
            copies.push_back(made);
    }
    if (CMacListCtrl* list = List())
        list->SelectNone();
    Refresh();
    m_listData.SelectKeys(copies);
    AbleItems();
    if (refused)
        TNError::HandleError(Vireo::Error(kLockedMenu));
}

void TNDefineMenusPage::OnDelete()
{
    bool refused = false;
    for (uint32_t key : m_listData.GetSelectedKeys()) {
        if (TNCustomMenuListData::IsLocked(m_sheet.Menus(), key)) {
            refused = true;
            continue;
        }
        m_sheet.Menus().DeleteMenu(key);
    }
    if (CMacListCtrl* list = List())
        list->SelectNone();
    Refresh();
    if (refused)
        TNError::HandleError(Vireo::Error(kLockedMenu));
}

// The sheet.

MAC_BEGIN_MESSAGE_MAP(TNDefineCustomMenusDialog, CTNPropertySheet)
MAC_ON_CONTROL(kPopupChanged, TNDefineCustomMenusDialog::kDefaultSetPopup, OnMenuSetPopupChange)
MAC_ON_COMMAND(TNDefineCustomMenusDialog::kCreateMissingMenus, OnUpdateMissingMenus)
MAC_END_MESSAGE_MAP()

TNDefineCustomMenusDialog::TNDefineCustomMenusDialog(Vireo::TNFileUser& file, uint32_t selectKey, short firstPanel)
    : CTNPropertySheet(XGetResString(kStrings, kSheetTitle), nullptr, nullptr,
          uint32_t(firstPanel < 0 ? s_lastPanelID : firstPanel), kTemplate, 1)
    , m_file(file)
    , m_menus(file.GetMenuCatalog())
    , m_sets(file.GetMenuSetCatalog())
    , m_defaultAtStart(file.GetMenuSetCatalog().GetDefaultMenuSetKey())
    , m_setsPage(*this, selectKey)
    , m_menusPage(*this)
{
    // A file without custom menus gets the references to the locked
    // standard menus first.
    m_newCatalog = m_menus.Menus().empty();
    std::vector<uint32_t> missing;
    if (m_newCatalog && file.HasGlobalAccess() && !file.IsReadOnly()
        && TNCustomMenusDirector::IsMissingStandardTablinumMenus(m_menus, missing))
        TNCustomMenusDirector::CreateTheseStandardTablinumMenus(m_menus, missing);
    m_originalMenus = m_menus;
    m_originalSets = m_sets;
    AddPage(&m_setsPage);
    AddPage(&m_menusPage);
    ++sDialogCount;
}

TNDefineCustomMenusDialog::~TNDefineCustomMenusDialog()
{
    if (m_counted)
        --sDialogCount;
}

bool TNDefineCustomMenusDialog::OnInitDialog()
{
    const bool result = CTNPropertySheet::OnInitDialog();
    auto* popup = MAC_DYNAMIC_DOWNCAST(TNMenuSetPopup, CreateCtlDynamic(kDefaultSetPopup, MAC_RUNTIME_CLASS(TNMenuSetPopup)));
    Vireo::unistring label = XGetResString(kStrings, kDefaultSetLabel);
    MENU::StripTabAmpersand(label, true, true);
    SetCtlText(-kDefaultSetPopup, label);
    if (popup) {
        popup->SetWithFileDefault(false);
        popup->SetMenuSetCatalog(&m_sets);
        popup->SetSelectByMenuSetKey(m_sets.GetDefaultMenuSetKey());
    }
    SetCtlEnable(kDefaultSetPopup, popup && popup->CatalogExists());
    AbleMissingMenusButton();
    return result;
}

bool TNDefineCustomMenusDialog::HasChanges() const
{
    return m_menus.Menus() != m_originalMenus.Menus() || m_sets.MenuSets() != m_originalSets.MenuSets()
        || m_sets.GetDefaultMenuSetKey() != m_originalSets.GetDefaultMenuSetKey();
}

uint32_t TNDefineCustomMenusDialog::GetLastSelectedMenuSet() const { return m_setsPage.GetSelectedSet(); }

TNMenuSetPopup* TNDefineCustomMenusDialog::Popup() const
{
    return MAC_DYNAMIC_DOWNCAST(TNMenuSetPopup, GetDlgItem(kDefaultSetPopup));
}

void TNDefineCustomMenusDialog::RebuildMenuSetPopup()
{
    TNMenuSetPopup* popup = Popup();
    if (!popup)
        return;
    // Rebuilt also when the last set went, so no deleted set stays listed.
    const uint32_t selected = popup->GetSelectedMenuSetKey();
    popup->RebuildMenu();
    popup->SetSelectByMenuSetKey(selected);
    SetCtlEnable(kDefaultSetPopup, popup->CatalogExists());
}

void TNDefineCustomMenusDialog::OnMenuSetPopupChange()
{
    TNMenuSetPopup* popup = Popup();
    if (!popup)
        return;
    popup->OnMenuChanged();
    Vireo::HBAbstractKey chosen;
    if (popup->GetSelectedKey(chosen) && uint32_t(chosen.GetSerialKeyValue()) != m_sets.GetDefaultMenuSetKey())
        m_sets.SetDefaultMenuSetKey(uint32_t(chosen.GetSerialKeyValue()));
    popup->SetSelectByMenuSetKey(m_sets.GetDefaultMenuSetKey());
}

void TNDefineCustomMenusDialog::InsureMenuSetPopupSelectionValid(uint32_t deletedKey)
{
    TNMenuSetPopup* popup = Popup();
    if (!popup || popup->GetSelectedMenuSetKey() != deletedKey)
        return;
    m_sets.SetDefaultMenuSetKey(Vireo::KStandardMenuSet);
    popup->SetSelectByMenuSetKey(Vireo::KStandardMenuSet);
}

void TNDefineCustomMenusDialog::AbleMissingMenusButton()
{
    std::vector<uint32_t> missing;
    const bool writable = m_file.HasGlobalAccess() && !m_file.IsReadOnly();
    SetCtlEnable(kCreateMissingMenus, writable && TNCustomMenusDirector::IsMissingStandardTablinumMenus(m_menus, missing));
}

void TNDefineCustomMenusDialog::OnUpdateMissingMenus()
{
    std::vector<uint32_t> missing;
    if (!TNCustomMenusDirector::IsMissingStandardTablinumMenus(m_menus, missing))
        return;
    std::vector<uint32_t> created = missing;
    const Vireo::Error error = TNCustomMenusDirector::CreateTheseStandardTablinumMenus(m_menus, created);
    const bool stillMissing = TNCustomMenusDirector::IsMissingStandardTablinumMenus(m_menus, missing);
    AbleMissingMenusButton();
    m_menusPage.Refresh();
    if (error && created.empty()) {
        TNError::HandleError(error);
        return;
    }
    if (!stillMissing)
        ShowMessageBoxList(kAllCreated, created);
    else
        ShowMessageBoxList(created.empty() ? kNoneCreated : kSomeCreated, created);
}

void TNDefineCustomMenusDialog::ShowMessageBoxList(int16_t stringIndex, const std::vector<uint32_t>& ids)
{
    Vireo::unistring message = XGetResString(kStrings, stringIndex);
    Vireo::Unicode::ParamText(message, Vireo::unistring::FromUTF8(std::to_string(ids.size())), {}, {}, {});
    if (ids.empty()) {
        sAlert.ParamText(message, {}, {}, {});
        sAlert.RequestAlert(kAlertTemplate, 1);
        return;
    }
    std::vector<Vireo::unistring> lines;
    for (uint32_t id : ids) {
        const auto* defaults = Vireo::TNCustomMenu::GetCommandDefaults(id);
        if (!defaults)
            continue;
        Vireo::unistring title = defaults->title;
        MENU::StripTabAmpersand(title, true, true);
        if (TNCustomMenusDirector::IsMenuLocked(id))
            title = Vireo::unistring(u"[") + title + Vireo::unistring(u"]");
        lines.push_back(std::move(title));
    }
    DisplayListOnlyDialog(XGetResString(kStrings, kMessageTitle), message, lines, kCreatedMenusHelp);
}

bool TNDefineCustomMenusDialog::ConfirmOK() { return true; }

bool TNDefineCustomMenusDialog::ConfirmCancel()
{
    return !HasChanges() || TNError::ConfirmAlert(TNError(kConfirmDiscard)) == 1;
}

void TNDefineCustomMenusDialog::OnOK()
{
    CMED_DropMissingMenus(m_menus, m_sets);
    if (m_sets.GetDefaultMenuSetKey() != Vireo::KStandardMenuSet && !m_sets.GetMenuSet(m_sets.GetDefaultMenuSetKey()))
        m_sets.SetDefaultMenuSetKey(Vireo::KStandardMenuSet);
    const Vireo::TNCustomMenuCatalog oldMenus = m_file.GetMenuCatalog();
    const Vireo::TNCustomMenuSetCatalog oldSets = m_file.GetMenuSetCatalog();
    m_file.GetMenuCatalog() = m_menus;
    m_file.GetMenuSetCatalog() = m_sets;
    if (Vireo::Error e = m_file.SaveSolution()) {
        // What the file could not keep is not shown either.
        m_file.GetMenuCatalog() = oldMenus;
        m_file.GetMenuSetCatalog() = oldSets;
        TNError::HandleError(e);
    }
    if (m_sets.GetDefaultMenuSetKey() != m_defaultAtStart)
        m_file.SetCurrentMenuSetKey(0);
    m_counted = false;
    --sDialogCount;
    if (TNCustomMenusDirector* director = TNCustomMenusDirector::Existing())
        director->InvalidateMenuBar();
    GlobalNeeds |= kNeedsMenuUpdate;
}

void TNDefineCustomMenusDialog::OnCancel()
{
    m_counted = false;
    --sDialogCount;
}

Vireo::Error DoManageCustomMenusDialog(Vireo::TNFileUser& file)
{
    if (!file.HasGlobalAccess())
        return Vireo::Error(kNoAccess);
    TNDefineCustomMenusDialog sheet(file, file.GetMenuSetCatalog().GetDefaultMenuSetKey(), 0);
    sheet.DoModal();
    return {};
}
