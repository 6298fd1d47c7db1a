/*
 * Runs the modal dialog that sets up a tab control: its list of tabs, their justification and
 * width, and the tab shown in front at first. Editing the list does not touch the layout's panels.
 * Instead each insert, rename, delete or move changes the on-screen list and appends an operation
 * to m_ops, numbered by the rows as they stand at that moment, so the operations only make sense
 * when replayed in order. Beside this, m_rowMap remembers which existing panel each row stands
 * for, with -1 for a row created here. The remaining settings are read from the controls in
 * DoDataExchange when the dialog saves.
 */
#include "layoutmode/CTabSetupDlog.h"

#include "calc/LaunchCalcDialog.h"
#include "calc/SpecifyCalcModel.h"
#include "dialogs/CTNCalculationEditCtl.h"
#include "dialogs/CTNPopupCtl.h"
#include "dialogs/CTNRealEditCtl.h"
#include "dialogs/TNError.h"
#include "dialogs/TNSortFieldListPicker.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacCocoaKeyDownEvent.h"
#include "framework/CMacComboBox.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XKeyState.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"
#include "layoutmode/PropNumberFormatter.h"
#include "layoutmode/RulerUnits.h"

#include "Stratum/DBField.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/PanelLayoutObject.h"
#include "Trellis/TabLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using LO = Vireo::LayoutObject;

constexpr short kOK = 1, kCancel = 2;
constexpr int kListKeyDown = -155, kPopupChanged = 1, kTextChanged = 0x300;
constexpr int16_t kStrings = 329, kFirstJustification = 2437, kFirstWidthKind = 2441;
constexpr int kJustifications = 4, kWidthKinds = 5;
constexpr short kUnitsMenu = 42;
constexpr uint16_t kPoints = 2;
constexpr long kNameLimit = 30000;
constexpr unsigned short kOptionKey = 58;
constexpr int16_t kDeletePanel = 3428, kDeleteLockedPanel = 3429;
constexpr int kReorderImage = 0;
// Labels and the controls the read-only dialog disables beside the edits.
constexpr short kReadOnlyControls[] = { 108, 117, 112, 106, 111, 113, 101, 115, 103, 104, 116, 107, 105, 118 };

// Gives null when the control is missing or of another class, so callers test the result before
// using it.
XDropListCtl* DropList(const XWndView& view, short id) { return MAC_DYNAMIC_DOWNCAST(XDropListCtl, view.GetDlgItem(unsigned(id))); }
CTNPopupCtl* Popup(const XWndView& view, short id) { return MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, view.GetDlgItem(unsigned(id))); }

// Only these kinds need a number from the user; for the others OnTabWidthChange hides the width
// field and its unit popup.
bool TakesWidthValue(uint16_t kind)
{
    return kind == Vireo::TabLayoutObject::kLabelPlusMargin || kind == Vireo::TabLayoutObject::kMinimumWidth
        || kind == Vireo::TabLayoutObject::kFixedWidth;
}

// Units run from 0 to 2, and anything larger, such as 7, is taken as 2 (points). InstallWidth
// relies on this to index kMaxWidth.
uint16_t ValidUnit(uint16_t unit) { return unit <= kPoints ? unit : kPoints; }

// Whether anything on the panel, at any depth, is locked; whether it holds anything.
void ScanPanel(const Vireo::LayoutObjectStore& store, LO::Key key, bool& locked, bool& any)
{
    // The flags are only ever raised here, never cleared, so the caller must pass both in as
    // false. The panel's own lock is not looked at, just those of the objects inside it.
    for (LO::Key child : store.GetChildren(key)) {
        any = true;
        // A key without an object still counts as content, and its children are still visited.
        if (const LO* object = store.GetObject(child); object && object->HasFlag(LO::kLocked))
            locked = true;
        ScanPanel(store, child, locked, any);
    }
}

}

// The tab name: an empty field holds no formula to check, so OK is not held
// up by it.
class TabNameCalculationEditCtl : public CTNCalculationEditCtl {
    MAC_DECLARE_DYNCREATE(TabNameCalculationEditCtl)
public:
    bool Validate() override
    {
        // With no view the text stays empty and the check passes. This leniency does not let an
        // empty tab through, because NameIsValid turns an empty name away before it calls
        // Validate.
        XWndView* view = GetView();
        Vireo::unistring text;
        if (view)
            view->GetCtlText(int(GetDlgCtrlID()), text);
        return text.empty() || CTNCalculationEditCtl::Validate();
    }
};

MAC_IMPLEMENT_DYNCREATE(TabNameCalculationEditCtl, CTNCalculationEditCtl)

int CTabSetupDlog::TNTabControlListData::GetItemImage(int, int column) const { return column == 0 ? kReorderImage : -2; }

bool CTabSetupDlog::TNTabControlListData::IsItemMoveable(int) const { return !m_dialog.m_readOnly; }

bool CTabSetupDlog::TNTabControlListData::MoveItem(int from, int to)
{
    // The base class moves the text first, so by the time MovedRow runs the list is in its new
    // order while m_rowMap and the default tab popup are still in the old one.
    if (m_dialog.m_readOnly || !TNStringListData::MoveItem(from, to))
        return false;
    m_dialog.MovedRow(from, to);
    return true;
}

MAC_BEGIN_MESSAGE_MAP(CTabSetupDlog, CTNDialog)
MAC_ON_LIST_SELCHANGE(CTabSetupDlog::kTabList, OnTabListSelChange)
MAC_ON_NOTIFY(kListKeyDown, CTabSetupDlog::kTabList, OnTabListKeyDown)
MAC_ON_COMMAND(CTabSetupDlog::kCreate, OnCreateTab)
MAC_ON_COMMAND(CTabSetupDlog::kRename, OnChangeTab)
MAC_ON_COMMAND(CTabSetupDlog::kDelete, OnDeleteTab)
MAC_ON_COMMAND(CTabSetupDlog::kSpecify, OnSpecifyBtn)
MAC_ON_CONTROL(kTextChanged, CTabSetupDlog::kTabName, OnTabNameEdited)
MAC_ON_CONTROL(kPopupChanged, CTabSetupDlog::kUnitPopup, OnUnitChange)
MAC_ON_CONTROL(kPopupChanged, CTabSetupDlog::kWidthKind, OnTabWidthChange)
MAC_END_MESSAGE_MAP()

CTabSetupDlog::CTabSetupDlog(TNDocWindow& window, Vireo::TabLayoutObject* tab, TabPanelEditOps& ops,
    int32_t& defaultIndex, uint16_t& widthKind, uint16_t& unit, int16_t& width,
    Vireo::ParagraphStyle::Justification& justification, bool isNew, bool sharedStyle)
    : CTNDialog(kTemplate), m_window(window), m_ops(ops), m_tab(tab), m_defaultIndex(defaultIndex),
      m_justification(justification), m_widthKind(widthKind), m_width(width), m_unit(unit), m_isNew(isNew),
      m_sharedStyle(sharedStyle), m_shownUnit(ValidUnit(unit))
{
    // A new control starts with an empty map, as its placeholder panel has no row. An existing one
    // starts with each row mapped to itself: three panels give 0 to 0, 1 to 1 and 2 to 2.
    if (isNew || !tab || !tab->GetStore())
        return;
    const size_t panels = LAY_GetPanels(*tab->GetStore(), tab->GetKey()).size();
    for (size_t i = 0; i < panels; ++i)
        m_rowMap[int32_t(i)] = int32_t(i);
}

CTabSetupDlog::~CTabSetupDlog()
{
    // The list control holds a pointer to m_list, which is destroyed with this object's members,
    // so the control has to let go of it first.
    if (CMacListCtrl* list = TabList())
        list->SetListData(nullptr);
    if (m_unitMenu)
        m_unitMenu->Destroy();
}

CMacListCtrl* CTabSetupDlog::TabList() const { return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kTabList)); }

long CTabSetupDlog::DoModal()
{
    // The control classes have to be registered before the base class builds the window. If one
    // fails, the caller gets the same result as from Cancel and no dialog appears.
    if (!AddCtlDynamic(kJustification, MAC_RUNTIME_CLASS(XDropListCtl))
        || !AddCtlDynamic(kDefaultTab, MAC_RUNTIME_CLASS(CTNPopupCtl))
        || !AddCtlDynamic(kWidthKind, MAC_RUNTIME_CLASS(XDropListCtl))
        || !AddCtlDynamic(kTabList, MAC_RUNTIME_CLASS(CMacListCtrl))
        || !AddCtlDynamic(kTabName, MAC_RUNTIME_CLASS(TabNameCalculationEditCtl)))
        return kCancel;
    return CTNDialog::DoModal();
}

bool CTabSetupDlog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    if (XDropListCtl* list = DropList(*this, kJustification)) {
        list->ResetContent();
        for (int i = 0; i < kJustifications; ++i)
            list->AddItem(XGetResString(kStrings, int16_t(kFirstJustification + i), kXCleanupDisplay));
        // Justification counts from 1 and the drop list from 0, so 3 selects item 2. Zero selects
        // the first item, and values above 4 are held to the last.
        list->SetSelection(m_justification > 0 ? std::min<int>(m_justification, kJustifications) - 1 : 0);
    }
    SetCtlCheck(kShareStyle, m_sharedStyle ? 1 : 0);

    m_list = std::make_unique<TNTabControlListData>(*this);
    // Has to be settled before the list is set up and before OnTabWidthChange runs, since both
    // depend on it.
    m_readOnly = m_tab && m_tab->HasFlag(LO::kLocked);
    if (CMacListCtrl* list = TabList()) {
        if (CMacImageList* images = TNSortFieldListPicker::ReorderImages())
            list->SetImageList(images);
        list->InsertColumn(0, {}, kListAlignLeft, 200, 0, 0);
        list->SetFillerColumn(0);
        list->EnableReorder(m_readOnly ? 0 : 1, 0, CMacListCtrl::kReorderByInsert, 0);
        m_list->AddListCtrl(list);
    }

    // The name is a calculation with a text result, so the rows, m_name and the operations all
    // carry formula text.
    DLOG_InstallCalculationEdit(kTabName, &m_window.GetFileUser(), nullptr, Vireo::DBDataType::kText, kSpecify,
        kNameLimit, false, false);

    if (XDropListCtl* kinds = DropList(*this, kWidthKind)) {
        kinds->ResetContent();
        for (int i = 0; i < kWidthKinds; ++i)
            kinds->AddItem(XGetResString(kStrings, int16_t(kFirstWidthKind + i), kXCleanupDisplay));
        kinds->SetSelection(std::min<int>(m_widthKind, kWidthKinds - 1));
    }
    // Called directly so that the width field and unit popup match the kind just selected.
    OnTabWidthChange();
    if (!m_unitMenu)
        m_unitMenu = XMenu::Create(kUnitsMenu);
    // Menu items count from 1 and units from 0, so points, unit 2, is item 3.
    DLOG_InstallPopUp(kUnitPopup, kUnitsMenu, short(m_shownUnit + 1), m_unitMenu, 0, 0, 1, 0);

    // The dialog starts with nothing to confirm and Cancel as the default. A new control stays
    // like this until OnCreateTab adds a row and enables OK, while an existing one gets OK back
    // below.
    SetCtlEnable(kRename, 0);
    SetCtlEnable(kDelete, 0);
    SetCtlEnable(kOK, 0);
    SetDefCtl(kCancel);
    if (m_readOnly) {
        GetTabLabels();
        for (short id : kReadOnlyControls)
            SetCtlEnable(id, 0);
        if (CMacListCtrl* list = TabList())
            list->EnableListItems(false);
    } else {
        // A new control's placeholder panel is not listed.
        if (!m_isNew) {
            GetTabLabels();
            SetCtlEnable(kOK, 1);
            SetDefCtl(kOK);
        }
        // OnTabWidthChange may have put the focus in the width field; this brings it to the name.
        SetCtlFocus(kTabName);
    }
    // The popup is built from the rows of m_list, so it has to come after GetTabLabels, and the
    // stored index can only be selected once the items exist.
    UpdateDefaultFrontLabels();
    SetDefaultVisiblePanelIndex(short(m_defaultIndex + 1));
    return result;
}

void CTabSetupDlog::GetTabLabels()
{
    // Without a tab object or a store the list is simply left empty.
    const Vireo::LayoutObjectStore* store = m_tab ? m_tab->GetStore() : nullptr;
    if (!store)
        return;
    for (LO::Key key : LAY_GetPanels(*store, m_tab->GetKey()))
        if (const auto* panel = dynamic_cast<const Vireo::PanelLayoutObject*>(store->GetObject(key)))
            m_list->InsertItem(m_list->GetItemCount(), panel->GetPanelCalcText());
}

short CTabSetupDlog::DefaultTabSelection() const
{
    // The result counts from 1; 0 stands for no popup.
    const CTNPopupCtl* popup = Popup(*this, kDefaultTab);
    return popup ? popup->GetMenuSelection() : 0;
}

void CTabSetupDlog::UpdateDefaultFrontLabels()
{
    CTNPopupCtl* popup = Popup(*this, kDefaultTab);
    if (!popup)
        return;
    // Read before ResetContent, which empties the popup. The same item number is then chosen again
    // within the new row count: 4 with three rows becomes 3, and 0 with rows present becomes 1.
    const short selection = popup->GetMenuSelection();
    popup->ResetContent();
    const int rows = m_list ? m_list->GetItemCount() : 0;
    for (int row = 0; row < rows; ++row)
        popup->AddString(m_list->GetItemText(row, 0));
    short chosen = short(std::min<int>(selection, rows));
    if (chosen < 1 && rows > 0)
        chosen = 1;
    popup->SetMenuSelection(chosen);
    SetCtlEnable(kDefaultTab, rows > 0 && !m_readOnly);
}

void CTabSetupDlog::SetDefaultVisiblePanelIndex(short index)
{
    CTNPopupCtl* popup = Popup(*this, kDefaultTab);
    // The index counts from 1 and is held to the number of rows, so 5 with three tabs selects the
    // third. Below 1 the popup keeps what it had.
    const short item = short(std::min<int>(index, m_list ? m_list->GetItemCount() : 0));
    if (popup && item >= 1)
        popup->SetMenuSelection(item);
}

void CTabSetupDlog::OnTabListSelChange()
{
    if (m_readOnly)
        return;
    // Rename stays off after a change of selection until the name is edited into something
    // different from the row's text.
    SetCtlEnable(kRename, 0);
    const CMacListCtrl* list = TabList();
    const long selected = list ? list->GetSelectedCount() : 0;
    if (selected == 0) {
        SetCtlText(kTabName, {});
        SetCtlEnable(kDelete, 0);
        SetDefCtl(kCreate);
        SetCtlFocus(kTabName);
        return;
    }
    SetCtlEnable(kDelete, 1);
    // Setting the name field counts as an edit of it: the default button follows.
    if (selected > 1) {
        // No single name fits several rows, so the field is cleared. Delete stays enabled because
        // it works on the whole selection.
        SetCtlText(kTabName, {});
        SetDefCtl(kOK);
        return;
    }
    m_currentRow = int32_t(list->GetNextSelection(-1));
    SetCtlText(kTabName, m_list->GetItemText(m_currentRow, 0));
    SelectDialogItemText(kTabName, 0, -1);
    // Has to follow SetCtlText: OnTabNameEdited answers that change by making Create the default.
    SetDefCtl(kOK);
    SetCtlFocus(kTabList);
}

void CTabSetupDlog::OnTabListKeyDown(MacNMHDR* header, int64_t*)
{
    if (!header || !header->data1)
        return;
    // The notification carries the key event itself in data1, which is why a zero there is turned
    // away first.
    CMacCocoaKeyDownEvent key(reinterpret_cast<NSEvent*>(header->data1));
    const unsigned type = XGetKeyDownType(key);
    // Tests a range, so it depends on the order in which the key types are numbered.
    if (type >= kXKeyForwardDelete && type <= kXKeyClear)
        OnDeleteTab();
}

void CTabSetupDlog::OnTabNameEdited()
{
    if (m_readOnly) {
        SetDefCtl(kCancel);
        return;
    }
    Vireo::unistring text;
    GetCtlText(kTabName, text);
    const CMacListCtrl* list = TabList();
    const bool one = list && list->GetSelectedCount() == 1;
    // The test for a single row comes first, so the row lookup is not reached without a selection.
    // Text equal to the row's leaves nothing to rename.
    SetCtlEnable(kRename, one && text != m_list->GetItemText(int(list->GetNextSelection(-1)), 0));
    // While a name is being typed, Return adds a tab instead of closing the dialog.
    SetDefCtl(kCreate);
}

bool CTabSetupDlog::NameIsValid()
{
    // Leaves the checked text in m_name, which OnCreateTab and OnChangeTab then use. An empty name
    // must be refused here because the field's own Validate accepts it.
    GetCtlText(kTabName, m_name);
    if (m_name.empty())
        return false;
    auto* edit = MAC_DYNAMIC_DOWNCAST(CTNCalculationEditCtl, GetDlgItem(kTabName));
    if (edit && !edit->Validate())
        return false;
    // The check writes the formula back in its normal form.
    GetCtlText(kTabName, m_name);
    return true;
}

void CTabSetupDlog::OnCreateTab()
{
    if (m_readOnly || !NameIsValid())
        return;
    const int row = m_list->InsertItem(m_list->GetItemCount(), m_name);
    if (CMacListCtrl* list = TabList()) {
        list->SelectNone();
        list->SelectItem(row, 1, 0, 1);
    }
    m_currentRow = row;
    SetCtlEnable(kRename, 0);
    // Marks a row with no panel behind it in the layout. OnDeleteTab removes such a row without
    // asking, and MovedRow carries the mark along.
    m_rowMap[row] = -1;
    m_ops.push_back(std::make_unique<TabPanelInsert>(row, m_name));
    UpdateDefaultFrontLabels();
    // There is now at least one tab, so the dialog may be confirmed.
    SetCtlEnable(kOK, 1);
    SetCtlFocus(kTabName);
    SetDefCtl(kOK);
}

void CTabSetupDlog::OnChangeTab()
{
    const CMacListCtrl* list = TabList();
    if (m_readOnly || !list || list->GetSelectedCount() != 1 || !NameIsValid())
        return;
    m_currentRow = int32_t(list->GetNextSelection(-1));
    m_list->SetItemText(m_currentRow, 0, m_name);
    SetCtlEnable(kRename, 0);
    // Holds the row's position at this moment; later moves and deletes are recorded after it. The
    // row still stands for the same panel, so m_rowMap does not change.
    m_ops.push_back(std::make_unique<TabPanelRename>(m_currentRow, m_name));
    SetDefCtl(kOK);
    SetCtlFocus(kTabName);
    // The default tab popup shows the same names and would otherwise keep the old one.
    UpdateDefaultFrontLabels();
}

void CTabSetupDlog::OnSpecifyBtn()
{
    if (m_readOnly)
        return;
    Vireo::unistring formula;
    GetCtlText(kTabName, formula);
    SpecifyCalcModel model(m_window.GetFileUser(), formula, int(Vireo::DBDataType::kText), 0, m_window.GetLayout().get(),
        true);
    // Raised just for the time the calculation dialog is open, and lowered again before the result
    // is looked at, so cancelling resets it too.
    CTNCalculationEditCtl::mShowAlert = 1;
    const bool confirmed = LaunchCalcDialog(formula, model);
    CTNCalculationEditCtl::mShowAlert = 0;
    if (!confirmed)
        return;
    // The confirmed formula only reaches the name field. The list changes when the user then
    // presses Create or Rename.
    SetCtlText(kTabName, formula);
    SetDefCtl(kCreate);
    const CMacListCtrl* list = TabList();
    if (list && list->GetSelectedCount() == 1)
        SetCtlEnable(kRename, formula != m_list->GetItemText(int(list->GetNextSelection(-1)), 0));
    SetCtlFocus(kTabName);
}

void CTabSetupDlog::OnDeleteTab()
{
    CMacListCtrl* list = TabList();
    const Vireo::LayoutObjectStore* store = m_tab ? m_tab->GetStore() : nullptr;
    if (m_readOnly || !list)
        return;
    // The rows are copied before anything is deleted, because each deletion changes both the
    // selection and the numbering that GetNextSelection works on.
    std::vector<int32_t> selected;
    for (long row = list->GetNextSelection(-1); row >= 0; row = list->GetNextSelection(row))
        selected.push_back(int32_t(row));
    if (selected.empty())
        return;
    // The layout is not changed while the dialog is open, so this order still matches the panel
    // indexes held in m_rowMap.
    const std::vector<LO::Key> panels = store ? LAY_GetPanels(*store, m_tab->GetKey()) : std::vector<LO::Key> {};
    // Each question is asked at most once a press; its answer holds for the rest.
    short plainAnswer = 0, lockedAnswer = 0;
    int32_t removed = 0, lastDeleted = -1;
    bool lastWasDeleted = false;
    for (const int32_t original : selected) {
        // Rows come in ascending order, so each one has slid up by the number already removed.
        // With rows 1 and 3 selected, deleting 1 makes the second one row 2; if the first is kept,
        // it is still row 3.
        const int32_t row = original - removed;
        const int32_t panel = m_rowMap.count(row) ? m_rowMap[row] : -1;
        bool remove = true;
        // Tabs created in this dialog go without a question, and holding Option skips the
        // questions for the others.
        if (panel >= 0 && !XKeyState(kOptionKey)) {
            bool locked = false, any = false;
            if (store && size_t(panel) < panels.size())
                ScanPanel(*store, panels[size_t(panel)], locked, any);
            if (locked) {
                // A lock takes precedence: a panel with locked and unlocked objects gets this
                // question alone. An empty panel gets neither and is removed at once.
                if (!lockedAnswer) {
                    m_list->RedrawAllItems();
                    lockedAnswer = TNError::ConfirmAlert(TNError(kDeleteLockedPanel));
                }
                // Any answer but 1 keeps this tab, and the loop goes on to the next.
                remove = lockedAnswer == 1;
            } else if (any) {
                if (!plainAnswer)
                    plainAnswer = TNError::ConfirmAlert(TNError(kDeletePanel));
                remove = plainAnswer == 1;
            }
        }
        lastWasDeleted = remove;
        if (!remove)
            continue;
        m_list->DeleteItem(row, 1);
        // Rows below the deleted one move up by one and keep their panels: deleting row 1 from
        // 0:0, 1:1, 2:2 leaves 0:0, 1:2.
        std::map<int32_t, int32_t> shifted;
        for (const auto& [r, index] : m_rowMap)
            if (r != row)
                shifted[r > row ? r - 1 : r] = index;
        m_rowMap = std::move(shifted);
        // The default front tab follows its tab; the deleted one's goes to the first.
        short front = DefaultTabSelection();
        // The popup counts from 1 and rows from 0. When row 1 is deleted, front item 3 becomes 2,
        // item 2 becomes 1 and item 1 stays.
        if (front - 1 > row)
            --front;
        else if (front - 1 == row)
            front = 1;
        // Set before the rebuild, because UpdateDefaultFrontLabels reads the current selection and
        // carries it over to the new items.
        if (CTNPopupCtl* popup = Popup(*this, kDefaultTab))
            popup->SetMenuSelection(front);
        UpdateDefaultFrontLabels();
        // Records the shifted row, not the original one, since the deletes before it will already
        // have been carried out on replay.
        m_ops.push_back(std::make_unique<TabPanelDelete>(row));
        lastDeleted = row;
        ++removed;
    }
    // If the last selected tab was kept, at least that row remains, so OK may stay enabled and the
    // selection is not reset.
    if (!lastWasDeleted)
        return;
    const int rows = m_list->GetItemCount();
    if (rows > 0) {
        // Selects the tab that slid into the gap, or the last one if there is none: deleting row 4
        // of five rows selects row 3.
        m_currentRow = std::min(lastDeleted, rows - 1);
        list->SelectNone();
        list->SelectItem(m_currentRow, 1, 0, 1);
        SetDefCtl(kOK);
        return;
    }
    // With no tabs left the dialog returns to the state of a new control, and OK stays off until a
    // tab is created.
    SetCtlText(kTabName, {});
    SetCtlEnable(kRename, 0);
    SetCtlEnable(kDelete, 0);
    SetCtlEnable(kOK, 0);
    SetDefCtl(kCancel);
    SetCtlFocus(kTabName);
}

void CTabSetupDlog::MovedRow(int from, int to)
{
    std::vector<int32_t> map;
    // The bound takes in both ends of the move, so the erase and insert below stay within the
    // vector. Rows missing from the map count as new.
    for (int row = 0; row <= std::max<int>(m_list->GetItemCount() - 1, std::max(from, to)); ++row)
        map.push_back(m_rowMap.count(row) ? m_rowMap[row] : -1);
    const int32_t moved = map[size_t(from)];
    // The target is the row's final position, counted after it was taken out. Moving 0 to 2 turns
    // 0,1,2,3 into 1,2,0,3.
    map.erase(map.begin() + from);
    map.insert(map.begin() + to, moved);
    m_rowMap.clear();
    for (size_t row = 0; row < map.size(); ++row)
        m_rowMap[int32_t(row)] = map[row];
    // The default follows its tab, and tabs passed over shift by one. For a move from 0 to 2,
    // default 0 becomes 2, 1 becomes 0 and 3 stays.
    int d = DefaultTabSelection() - 1;
    if (d == from)
        d = to;
    else if (to < from && d >= to && d < from)
        ++d;
    else if (to > from && d > from && d <= to)
        --d;
    m_ops.push_back(std::make_unique<TabPanelMove>(from, to));
    if (CTNPopupCtl* popup = Popup(*this, kDefaultTab)) {
        // The rebuild keeps the old item number, which may now be another tab, so the adjusted one
        // is set afterwards.
        UpdateDefaultFrontLabels();
        popup->SetMenuSelection(short(d + 1));
    }
}

void CTabSetupDlog::OnTabWidthChange()
{
    const XDropListCtl* kinds = DropList(*this, kWidthKind);
    // No selection comes back negative and is taken as the first kind.
    m_widthKind = uint16_t(std::max(0, kinds ? kinds->GetSelection() : 0));
    const bool value = TakesWidthValue(m_widthKind) && !m_readOnly;
    for (short id : { short(kWidthValue), short(kUnitPopup) }) {
        // Visibility depends on the kind alone, so a locked tab control still shows its width but
        // does not let it be edited.
        ShowCtl(id, TakesWidthValue(m_widthKind) ? 1 : 0, value ? 1 : 0);
        SetCtlEnable(id, value ? 1 : 0);
    }
    if (value) {
        SetCtlFocus(kWidthValue);
        SelectDialogItemText(kWidthValue, 0, -1);
    }
}

void CTabSetupDlog::InstallWidth(double points, uint16_t unit)
{
    unit = ValidUnit(unit);
    // The width comes in as points whatever the unit. Points are shown as whole numbers, the other
    // units with three decimals.
    double value = unit == kPoints ? std::round(points) : PixelsToUnits(m_window, points, int16_t(unit), false);
    value = std::clamp(value, 0.0, kMaxWidth[unit]);
    DLOG_InstallRealEdit(kWidthValue, value, 0, kMaxWidth[unit], short(unit == kPoints ? 0 : 3),
        PropNumberFormatter::WindowLocale(m_window), true);
    // Records the unit the number in the field is written in. OnUnitChange and DoDataExchange need
    // it to convert that number back.
    m_shownUnit = unit;
}

void CTabSetupDlog::OnUnitChange()
{
    const CTNPopupCtl* popup = Popup(*this, kUnitPopup);
    // Items 1 to 3 give units 0 to 2. A missing popup counts as item 3, points, while an empty
    // selection counts as unit 0.
    const uint16_t unit = ValidUnit(uint16_t(std::max(0, (popup ? popup->GetMenuSelection() : 3) - 1)));
    double value = 0;
    if (const auto* edit = MAC_DYNAMIC_DOWNCAST(CTNRealEditCtl, GetDlgItem(kWidthValue)))
        edit->GetValue(value);
    // The argument is worked out first, while m_shownUnit is still the old unit; InstallWidth then
    // shows the result in the new one and updates it.
    InstallWidth(UnitsToPixels(m_window, value, int16_t(m_shownUnit), false), unit);
}

void CTabSetupDlog::DoDataExchange(CMacDataExchange* exchange)
{
    CTNDialog::DoDataExchange(exchange);
    if (!exchange)
        return;
    if (!exchange->m_bSaveAndValidate) {
        // Only the width is loaded here; OnInitDialog fills the other controls.
        InstallWidth(m_width, m_shownUnit);
        return;
    }
    // Undoes the shift made in OnInitDialog: item 2 is stored as 3, and no selection as 1.
    if (const XDropListCtl* list = DropList(*this, kJustification))
        m_justification = Vireo::ParagraphStyle::Justification(std::max(0, list->GetSelection()) + 1);
    m_defaultIndex = std::max(0, DefaultTabSelection() - 1);
    if (const XDropListCtl* kinds = DropList(*this, kWidthKind))
        m_widthKind = uint16_t(std::max(0, kinds->GetSelection()));
    const CTNPopupCtl* popup = Popup(*this, kUnitPopup);
    m_unit = ValidUnit(uint16_t(std::max(0, (popup ? popup->GetMenuSelection() : 3) - 1)));
    double value = 0;
    if (const auto* edit = MAC_DYNAMIC_DOWNCAST(CTNRealEditCtl, GetDlgItem(kWidthValue)))
        edit->GetValue(value);
    // The width is stored in whole pixels whatever the unit, so 100.6 becomes 101. The clamp comes
    // before the cast because 32767 is the most an int16_t holds.
    m_width = int16_t(std::lround(std::clamp(UnitsToPixels(m_window, value, int16_t(m_shownUnit), false), 0.0, 32767.0)));
    m_sharedStyle = GetCtlCheck(kShareStyle) != 0;
}
