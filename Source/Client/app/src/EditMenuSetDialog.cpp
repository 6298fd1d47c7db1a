/*
 * Lets the user edit one menu set on a private copy, which reaches the catalogue only through
 * OnOK. The list data object works on that same copy by reference, so each insert, move or removal
 * in the list changes the set's key order directly and then informs the list base class. The
 * buttons go through the list data and afterwards refresh which controls are enabled. Menus
 * themselves are edited in the live catalogue, not in the copy.
 */
#include "EditMenuSetDialog.h"

#include "CSpecifyCustomMenuDialog.h"
#include "CustomMenuEditing.h"
#include "app/MenuState.h"
#include "app/TNCustomMenuListData.h"
#include "app/TNCustomMenusDirector.h"
#include "app/TNEditCustomMenuDialog.h"
#include "dialogs/TNSortFieldListPicker.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XResString.h"

#include "Plinth/ParamText.h"
#include "Plinth/TextBuffer.h"
#include "Trellis/TNCustomMenuCatalog.h"

#include <algorithm>

namespace {

constexpr int16_t kStrings = 329, kAlerts = 129;
constexpr int16_t kNameTitle = 1490, kTitleTitle = 1491, kMissingMenu = 1503, kHeadingText = 1506, kReserved = 589;
constexpr int kNameColumn = 2, kTitleColumn = 5;
constexpr int kReorderImage = 0, kFixedImage = 6, kNoImage = -2;
constexpr int kListDoubleClick = -3;
constexpr int kTextChanged = 0x300;
constexpr uint32_t kFirstMenu = 1, kLastMenu = 51;
constexpr size_t kNameLimit = 100;

}

MenuSetMenusListData::MenuSetMenusListData(Vireo::TNCustomMenuSet& set, const Vireo::TNCustomMenuCatalog& menus)
    : m_set(set), m_menus(menus)
{
}

// Gives 0 both for an index past the end and for a key whose menu is gone, so such entries are
// treated as ordinary menus that are not held at either end.
uint32_t MenuSetMenusListData::BaseOf(size_t index) const
{
    const Vireo::TNCustomMenu* menu = index < m_set.menuKeys.size() ? m_menus.GetMenu(m_set.menuKeys[index]) : nullptr;
    return menu ? menu->baseMenuID : 0;
}

void MenuSetMenusListData::RebuildList()
{
    SetItemCount(int(m_set.menuKeys.size()));
    // The count is set before the dependents hear of the rebuild, so they find the new number of
    // rows when they ask.
    NotifyDependents(kListRowsRebuilt);
    RedrawAllItems();
}

Vireo::unistring MenuSetMenusListData::GetItemText(int row, int column) const
{
    if (row < 0 || size_t(row) >= m_set.menuKeys.size())
        return {};
    const Vireo::TNCustomMenu* menu = m_menus.GetMenu(m_set.menuKeys[size_t(row)]);
    // A key without a menu keeps its row and shows a placeholder, so rows and keys stay matched
    // one to one and the user can remove the entry.
    if (!menu)
        return XGetResString(kStrings, kMissingMenu);
    if (column == kNameColumn || column == 0)
        return menu->name;
    if (column == kTitleColumn) {
        Vireo::unistring title = TNCustomMenusDirector::GetMenuTitle(*menu);
        return title.CleanupString(1);
    }
    return {};
}

int MenuSetMenusListData::GetItemImage(int row, int column) const
{
    if (column != kNameColumn)
        return kNoImage;
    return IsItemMoveable(row) ? kReorderImage : kFixedImage;
}

bool MenuSetMenusListData::IsItemMoveable(int row) const
{
    if (row < 0 || size_t(row) >= m_set.menuKeys.size())
        return true;
    // An entry whose menu is missing has base 0 and can therefore be moved.
    const uint32_t base = BaseOf(size_t(row));
    return base != kFirstMenu && base != kLastMenu;
}

bool MenuSetMenusListData::MoveItem(int from, int to)
{
    const int count = int(m_set.menuKeys.size());
    if (from < 0 || to < 0 || from >= count || to >= count)
        return false;
    // The target index counts after the removal. Moving row 0 to 2 in A, B, C, D first leaves B,
    // C, D and then gives B, C, A, D.
    const uint32_t key = m_set.menuKeys[size_t(from)];
    m_set.menuKeys.erase(m_set.menuKeys.begin() + from);
    m_set.menuKeys.insert(m_set.menuKeys.begin() + to, key);
    return XListDataSpec::MoveItem(from, to);
}

bool MenuSetMenusListData::DeleteItem(int row, int count)
{
    if (row < 0 || size_t(row) >= m_set.menuKeys.size())
        return false;
    // The range is cut at the end of the set and a negative count removes nothing. With 5 keys,
    // row 3 and count 9, end is 5 and the base class is told of 2 rows.
    const size_t end = std::min(m_set.menuKeys.size(), size_t(row) + size_t(std::max(count, 0)));
    m_set.menuKeys.erase(m_set.menuKeys.begin() + row, m_set.menuKeys.begin() + long(end));
    return XListDataSpec::DeleteItem(row, int(end) - row);
}

// Puts the key as near to the wanted row as the fixed ends allow and returns the row it really
// got, which can differ from the one asked for. Callers that insert several menus need that result
// to go on from.
int MenuSetMenusListData::InsertItem(int row, uint32_t key)
{
    const int n = int(m_set.menuKeys.size());
    // A row outside 0 to n means the end of the list.
    if (row < 0 || row > n)
        row = n;
    int first = 0;
    while (first < n && BaseOf(size_t(first)) == kFirstMenu)
        ++first;
    int last = n;
    while (last > first && BaseOf(size_t(last - 1)) == kLastMenu)
        --last;
    const Vireo::TNCustomMenu* menu = m_menus.GetMenu(key);
    const uint32_t base = menu ? menu->baseMenuID : 0;
    // Take bases 1, 0, 51, so first is 1, last is 2 and n is 3. An ordinary menu asked for at row
    // 0 lands at 1, and one asked for at row 3 lands at 2. Another menu based on 1 goes to 1, and
    // another based on 51 goes to 3.
    int position = base == kFirstMenu ? first : std::max(row, first);
    position = base == kLastMenu ? n : std::min(position, last);
    m_set.menuKeys.insert(m_set.menuKeys.begin() + position, key);
    XListDataSpec::InsertItem(position, 0, {}, 0);
    return position;
}

MAC_BEGIN_MESSAGE_MAP(EditMenuSetDialog, CTNDialog)
MAC_ON_CONTROL(kTextChanged, EditMenuSetDialog::kName, OnMenuSetNameChange)
MAC_ON_LIST_SELCHANGE(EditMenuSetDialog::kList, EnableItems)
MAC_ON_NOTIFY(kListDoubleClick, EditMenuSetDialog::kList, OnMSMListDoubleClick)
MAC_ON_COMMAND(EditMenuSetDialog::kAdd, OnAddMenuButton)
MAC_ON_COMMAND(EditMenuSetDialog::kEdit, OnEditMenuButton)
MAC_ON_COMMAND(EditMenuSetDialog::kRemove, OnRemoveMenuButton)
MAC_END_MESSAGE_MAP()

EditMenuSetDialog::EditMenuSetDialog(
    Vireo::TNCustomMenuSetCatalog& sets, uint32_t setKey, Vireo::TNCustomMenuCatalog& menus)
    : CTNDialog(kTemplate), m_sets(sets), m_menus(menus)
{
    // An unknown key leaves the default set here, and DoModal looks the key up again before it
    // shows anything.
    if (const Vireo::TNCustomMenuSet* set = sets.GetMenuSet(setKey))
        m_set = *set;
    // The list data keeps a reference to m_set, which is declared before it in the class and so is
    // destroyed after it.
    m_listData = std::make_unique<MenuSetMenusListData>(m_set, menus);
}

EditMenuSetDialog::~EditMenuSetDialog()
{
    // The list control must let go of the list data here, because m_listData is freed right after
    // this body while the control may still exist.
    if (CMacListCtrl* list = List()) {
        m_listData->RemoveListCtrl(list);
        list->SetListData(nullptr);
    }
}

CMacListCtrl* EditMenuSetDialog::List() const { return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList)); }

long EditMenuSetDialog::DoModal()
{
    // The list is not in the dialog template, so it has to be added before the dialog runs. The
    // result 2 differs from the 1 that means OK.
    if (!m_sets.GetMenuSet(m_set.key) || !AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl)))
        return 2;
    return CTNDialog::DoModal();
}

bool EditMenuSetDialog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    SetCtlText(kName, m_set.name);
    SetCtlText(kComment, m_set.comment);
    if (CMacListCtrl* list = List()) {
        if (CMacImageList* images = TNSortFieldListPicker::ReorderImages())
            list->SetImageList(images);
        list->InsertColumn(0, XGetResString(kStrings, kNameTitle), kListAlignLeft, 156, kNameColumn, 0);
        list->InsertColumn(1, XGetResString(kStrings, kTitleTitle), kListAlignLeft, 128, kTitleColumn, 0);
        list->SetFillerColumn(1);
        list->EnableReorder(1, 0, CMacListCtrl::kReorderByInsert, 0);
        // The control is attached before the rebuild so that it is among the dependents the
        // rebuild notifies.
        m_listData->AddListCtrl(list);
        m_listData->RebuildList();
    }
    EnableItems();
    // Called directly so that the heading already shows the set's name before the user types
    // anything.
    OnMenuSetNameChange();
    SetCtlFocus(kName);
    return result;
}

void EditMenuSetDialog::OnMenuSetNameChange()
{
    // ParamText replaces the placeholders in the string itself, so each change of the name starts
    // again from the resource text.
    Vireo::unistring heading = XGetResString(kStrings, kHeadingText);
    heading.CleanupString(0);
    Vireo::unistring name;
    GetCtlText(kName, name);
    Vireo::Unicode::ParamText(heading, name, {}, {}, {});
    SetCtlText(kHeading, heading);
}

void EditMenuSetDialog::EnableItems()
{
    const CMacListCtrl* list = List();
    const long count = list ? list->GetSelectedCount() : 0;
    bool editable = false;
    if (count == 1) {
        const long row = list->GetNextSelection(-1);
        // A row of -1 turns into a huge size_t, fails the bound test and leaves key 0.
        const uint32_t key = size_t(row) < m_set.menuKeys.size() ? m_set.menuKeys[size_t(row)] : 0;
        editable = m_menus.GetMenu(key) && !TNCustomMenuListData::IsLocked(m_menus, key);
    }
    SetCtlEnable(kEdit, editable);
    SetCtlEnable(kRemove, count > 0);
}

void EditMenuSetDialog::OnMSMListDoubleClick(MacNMHDR*, int64_t*)
{
    // Follows the button's state, so a double click does nothing for a locked or missing menu or a
    // multiple selection.
    if (IsCtlEnabled(kEdit))
        OnEditMenuButton();
}

void EditMenuSetDialog::OnAddMenuButton()
{
    uint32_t key = 0;
    std::vector<uint32_t> keys;
    CSpecifyCustomMenuDialog picker(m_menus, key, &keys, &m_sets);
    picker.SetNewCatalog(m_newCatalog);
    CMacListCtrl* list = List();
    if (picker.DoModal() == 1 && list) {
        // Finds the last selected row, as new menus go below it. With rows 1 and 2 selected, the
        // first ordinary menu is asked for at row 3.
        long start = -1;
        for (long row = list->GetNextSelection(-1); row >= 0; row = list->GetNextSelection(row))
            start = row;
        // With nothing selected in a set of 4, start is 4 and InsertItem is asked for row 5, which
        // it turns into the end, row 4.
        if (start < 0)
            start = long(m_set.menuKeys.size());
        list->SelectNone();
        SetCtlFocus(kList);
        bool first = true;
        for (uint32_t k : keys) {
            // Going on from the real position keeps the picked menus in their order even when one
            // was moved to a fixed end.
            start = m_listData->InsertItem(int(start + 1), k);
            list->SelectItem(start, 1, first ? 0 : 1, 1);
            first = false;
        }
    }
    // Runs after a cancel too, because the picker was handed the live catalogue and the rows show
    // names read from it.
    m_listData->RedrawAllItems();
    EnableItems();
}

void EditMenuSetDialog::OnEditMenuButton()
{
    const CMacListCtrl* list = List();
    const long row = list ? list->GetNextSelection(-1) : -1;
    if (row < 0 || size_t(row) >= m_set.menuKeys.size() || !m_menus.GetMenu(m_set.menuKeys[size_t(row)]))
        return;
    // The menu editor works on the catalogue itself, so cancelling this dialog later does not take
    // back an edit confirmed here.
    TNEditCustomMenuDialog edit(m_sets, m_menus, m_set.menuKeys[size_t(row)]);
    if (edit.DoModal() == 1)
        m_listData->RedrawAllItems();
}

void EditMenuSetDialog::OnRemoveMenuButton()
{
    CMacListCtrl* list = List();
    if (!list)
        return;
    const long first = list->GetNextSelection(-1);
    if (first < 0)
        return;
    // The rows are collected before anything is deleted, since deleting shifts the rows that the
    // selection walk depends on.
    std::vector<long> rows;
    for (long row = first; row >= 0; row = list->GetNextSelection(row))
        rows.push_back(row);
    list->SelectNone();
    // Going from the bottom up keeps the remaining row numbers valid. For rows 1 and 3, removing 1
    // first would move the other one to row 2.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        m_listData->DeleteItem(int(*it), 1);
    m_listData->RebuildList();
    if (!m_set.menuKeys.empty()) {
        // Selects what moved into the first removed row, or the last row if none did. Removing
        // rows 3 and 4 of 5 leaves 3 keys, so row 2 is selected.
        list->SelectItem(std::min<long>(first, long(m_set.menuKeys.size()) - 1), 1, 0, 1);
        SetCtlFocus(kList);
    }
    EnableItems();
}

void EditMenuSetDialog::OnOK()
{
    Vireo::unistring name;
    GetCtlText(kName, name);
    // The cut comes before the check, so the name tested for duplicates is the one that will be
    // stored.
    if (name.size() > kNameLimit)
        name.str().resize(kNameLimit);
    Vireo::Error e = CMED_CheckSetName(m_sets, name, m_set.key);
    const Vireo::unistring reserved = XGetResString(kAlerts, kReserved);
    // The reserved name counts as taken whatever its case, and so gives the same error as a
    // duplicate.
    if (!e && Vireo::TextBuffer::FoldCase(name.str(), 0) == Vireo::TextBuffer::FoldCase(reserved.str(), 0))
        e = Vireo::Error(12);
    // Shows the cut and cleaned name, so that an error refers to what the user sees in the field.
    SetCtlText(kName, name);
    if (e) {
        SetCtlFocus(kName);
        CMED_ShowNameError(e, name);
        return;
    }
    // The standard set keeps its name and comment; only its list of menus can change here.
    if (m_set.key != Vireo::KStandardMenuSet) {
        m_set.name = name;
        GetCtlText(kComment, m_set.comment);
    }
    // If the catalogue refuses the set, the dialog stays open with the user's changes intact.
    if (Vireo::Error stored = m_sets.UpdateMenuSet(m_set)) {
        CMED_ShowNameError(stored, name);
        return;
    }
    CTNDialog::OnOK();
}
