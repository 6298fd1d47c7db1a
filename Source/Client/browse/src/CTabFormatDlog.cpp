/*
 * Edits the tab stops of the caller's paragraph style in place and mirrors them in a list control.
 * Loading through DoDataExchange fills the controls, after which New, Modify and Clear change the
 * style's tabs, refresh the list and reselect a row. Users type positions in ruler units; the
 * style stores pixels, so values are converted on the way in and out. On OK the stop still in the
 * fields is validated and added, while Cancel reapplies the saved style to the selection if Apply
 * was used.
 */
#include "CTabFormatDlog.h"

#include "browse/CParagraphFormatDlog.h"
#include "dialogs/CTNRealEditCtl.h"
#include "dialogs/TNError.h"
#include "docwindow/RULER.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XResString.h"
#include "layoutmode/RulerUnits.h"
#include "layoutmode/SelectionPropMgr.h"

#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"

#include <cstdio>

namespace {

using PS = Vireo::ParagraphStyle;

// Smallest accepted position, in ruler units. It is both the lower bound of the edit control and
// the threshold at which AbleItems enables New, Modify and Fill.
constexpr double kLeastPosition = 0.01;
constexpr short kDigits = 3;
constexpr int16_t kDuplicatePosition = 3603;
constexpr int16_t kTooManyTabStops = 3604;

}

// The range entry covers ids 101 to 104, the four kind buttons, and hands the clicked id to
// OnTabTypeClicked. Renumbering kLeftKind or kApply must keep the four ids consecutive and clear
// of 105.
MAC_BEGIN_MESSAGE_MAP(CTabFormatDlog, CTNDialog)
    MAC_ON_COMMAND_RANGE(CTabFormatDlog::kLeftKind, CTabFormatDlog::kLeftKind + 3, OnTabTypeClicked)
    MAC_ON_COMMAND(CTabFormatDlog::kApply, OnApplyClicked)
    MAC_ON_COMMAND(CTabFormatDlog::kClear, OnClearClicked)
    MAC_ON_COMMAND(CTabFormatDlog::kNew, OnNewTabClicked)
    MAC_ON_COMMAND(CTabFormatDlog::kModify, OnModifyClicked)
    MAC_ON_CONTROL(0x300, CTabFormatDlog::kPosition, OnPositionChanged)
    MAC_ON_LIST_SELCHANGE(CTabFormatDlog::kList, OnTabListSelect)
MAC_END_MESSAGE_MAP()

Vireo::unistring CTabFormatDlog::TabListData::GetItemText(int row, int) const
{
    // An out-of-range row yields an empty string, so a list count that is briefly larger than the
    // vector cannot index past its end.
    if (row < 0 || size_t(row) >= m_style.tabs.size())
        return {};
    // Converts the stored pixel position to the window's current units on each request, so nothing
    // formatted is cached. A converted value of 1.5 is shown as "1.500", matching the digits set
    // by kDigits.
    const double value = PixelsToUnits(m_window, m_style.tabs[size_t(row)].position, m_window.GetRulerUnits(), false);
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return Vireo::unistring::FromUTF8(text);
}

// m_original is copied here, before any control can edit the style, while m_style and m_data both
// refer to the caller's object. Edits to m_style.tabs are therefore what the list shows after the
// next refresh.
CTabFormatDlog::CTabFormatDlog(TNDocWindow& window, int16_t tab, bool showApply, Vireo::ParagraphStyle& style)
    : CTNDialog(kTemplate)
    , m_window(window)
    , m_tab(tab)
    , m_showApply(showApply)
    , m_style(style)
    , m_original(style)
    , m_data(window, style)
{
}

CTabFormatDlog::~CTabFormatDlog() = default;

long CTabFormatDlog::DoModal()
{
    // The list is added before the base runs the dialog. If that fails, 2 is returned and the
    // dialog is not run.
    if (!AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl)))
        return 2;
    return CTNDialog::DoModal();
}

bool CTabFormatDlog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    SetCtlFocus(kPosition);
    return result;
}

void CTabFormatDlog::OnCancel()
{
    // The document needs restoring only when Apply was pressed. Until then the edits have touched
    // just the style object.
    if (m_applied)
        m_window.GetSelectionPropMgr().ApplyStyle(m_original);
    CTNDialog::OnCancel();
}

void CTabFormatDlog::DoDataExchange(CMacDataExchange* exchange)
{
    CTNDialog::DoDataExchange(exchange);
    if (!exchange)
        return;
    // The validating pass ends here whatever SaveItems says, so the controls are not reloaded over
    // what was typed. A refused stop is reported through Fail.
    if (exchange->m_bSaveAndValidate) {
        if (!SaveItems())
            exchange->Fail();
        return;
    }
    // Controls are filled first because AbleItems reads the selected row, the radio group and the
    // position back from them.
    SetItems();
    AbleItems();
}

// Gives the row only when exactly one is selected. A missing list, no selection or several
// selected rows all give -1, which callers treat as nothing to modify or clear.
int CTabFormatDlog::SelectedRow() const
{
    const auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList));
    return list && list->GetSelectedCount() == 1 ? int(list->GetNextSelection(-1)) : -1;
}

// Returns the number in ruler units and reports through typed whether the control supplied one. If
// the control is missing, typed is false and the value is 0.
double CTabFormatDlog::PositionValue(bool& typed) const
{
    double value = 0;
    const auto* edit = MAC_DYNAMIC_DOWNCAST(CTNRealEditCtl, GetDlgItem(kPosition));
    typed = edit && edit->GetValue(value);
    return value;
}

// Must follow each change to the tabs vector and come before SelectTab, so that the list's item
// count already includes the row to be selected.
void CTabFormatDlog::RefreshList()
{
    m_data.SetItemCount(int(m_style.tabs.size()));
    m_data.RedrawAllItems();
}

// Runs on the loading pass and is not repeatable without effect: each call inserts a column and
// adds the list to m_data again.
void CTabFormatDlog::SetItems()
{
    const int16_t ruler = m_window.GetRulerUnits();
    const double maximum = ParagraphIndentMaximum(ruler);
    ShowCtl(kApply, m_showApply, false);
    SetCtlEnable(kApply, m_showApply);
    if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList))) {
        list->InsertColumn(0, {}, kListAlignLeft, 120, 0, 0);
        list->SetFillerColumn(0);
        m_data.AddListCtrl(list);
    }
    RefreshList();
    SetEditTextLimit(kAlignOn, 1);
    SetEditTextLimit(kFill, 1);
    DLOG_InstallRealEdit(kPosition, 0, kLeastPosition, maximum, kDigits, Vireo::DBLocale {}, true);
    SetCtlRadioGroup(kLeftKind, 0);
    // A negative m_tab means no particular stop was requested, so the first one is shown, or the
    // defaults if the style has none. Otherwise m_tab is an index into the tabs, and SelectTab
    // ignores it when out of range.
    if (m_tab < 0) {
        if (m_style.tabs.empty())
            PutDefaultTabInfo();
        else
            SelectTab(0);
    } else {
        SelectTab(m_tab);
    }
    // The label string is picked by ruler unit: unit 0 reads string 1256 and unit 2 reads 1258, so
    // these strings must stay in the order of the ruler units.
    SetCtlText(kUnitLabel, XGetResString(129, int16_t(1256 + ruler)));
}

// Makes one row the sole selection and copies its stop into the fields. An index outside the tabs
// leaves everything as it was.
void CTabFormatDlog::SelectTab(int index)
{
    if (index < 0 || size_t(index) >= m_style.tabs.size())
        return;
    const PS::TabInfo& tab = m_style.tabs[size_t(index)];
    if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList))) {
        list->SelectNone();
        list->SelectItem(index, 1, 0, 1);
        list->EnsureVisible(index, false);
    }
    // Alignments 1 to 4 map to radio buttons 0 to 3, so 4 checks the last button; other values
    // fall back to the first. MapFromTabButton does the reverse.
    SetCtlRadioGroup(kLeftKind, tab.alignment >= 1 && tab.alignment <= 4 ? tab.alignment - 1 : 0);
    // A zero character means none is set and is shown as an empty field, not as a one-character
    // string holding a null.
    SetCtlText(kAlignOn, tab.alignChar ? Vireo::unistring(std::u16string(1, tab.alignChar)) : Vireo::unistring());
    SetCtlText(kFill, tab.fill ? Vireo::unistring(std::u16string(1, tab.fill)) : Vireo::unistring());
    // Reinstalls the real-number edit so that the value arrives with its range and digits, using
    // limits from the ruler units in force now.
    DLOG_InstallRealEdit(kPosition, PixelsToUnits(m_window, tab.position, m_window.GetRulerUnits(), false),
        kLeastPosition, ParagraphIndentMaximum(m_window.GetRulerUnits()), kDigits, Vireo::DBLocale {}, true);
    SelectDialogItemText(kPosition, 0, -1);
}

// Prepares the fields for a new stop: the align-on character becomes the locale's decimal
// separator, position and fill are emptied and the list loses its selection. The kind button keeps
// its state.
void CTabFormatDlog::PutDefaultTabInfo()
{
    const Vireo::DBLocale locale;
    SetCtlText(kAlignOn, Vireo::unistring(std::u16string(1, locale.DecimalSeparator())));
    SetCtlText(kPosition, {});
    SelectDialogItemText(kPosition, 0, -1);
    SetCtlText(kFill, {});
    if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList)))
        list->SelectNone();
}

int32_t CTabFormatDlog::MapFromTabButton() const
{
    const int checked = GetCtlRadioGroup(kLeftKind);
    return checked >= 0 && checked <= 3 ? checked + 1 : 1;
}

// Builds a stop from the fields without touching the style. The position is converted to pixels,
// the form in which GetTabPos compares it and the style keeps it.
bool CTabFormatDlog::ReadItems(Vireo::ParagraphStyle::TabInfo& tab)
{
    bool typed = false;
    const double value = PositionValue(typed);
    tab.alignment = MapFromTabButton();
    tab.fill = DLOG_GetIUChar(kFill);
    tab.alignChar = DLOG_GetIUChar(kAlignOn);
    tab.position = UnitsToPixels(m_window, value, m_window.GetRulerUnits(), false);
    return typed;
}

// Finds a stop at exactly this pixel position, or returns -1. On a match it also selects the
// position text, ready for the user to type another value.
int CTabFormatDlog::GetTabPos(double position)
{
    for (size_t i = 0; i < m_style.tabs.size(); ++i)
        if (m_style.tabs[i].position == position) {
            SelectDialogItemText(kPosition, 0, -1);
            return int(i);
        }
    return -1;
}

void CTabFormatDlog::AbleItems()
{
    const int n = int(m_style.tabs.size()), s = SelectedRow();
    bool typed = false;
    const double p = PositionValue(typed);
    const bool positioned = p >= kLeastPosition;
    SetCtlEnable(kClear, s >= 0 && s < n);
    // New stays available up to 19 stops, so the twentieth can be added and the twenty-first
    // cannot.
    SetCtlEnable(kNew, positioned && n < kMaximumTabStops);
    SetCtlEnable(kAlignOn, GetCtlRadioGroup(kLeftKind) == 3);
    SetCtlEnable(kModify, s >= 0 && s < n && positioned);
    SetCtlEnable(kFill, positioned);
}

void CTabFormatDlog::OnTabTypeClicked(uint32_t id)
{
    // Enabling comes first because kAlignOn is enabled only for the fourth kind, and it is about
    // to receive the focus.
    AbleItems();
    if (id == uint32_t(kLeftKind + 3)) {
        SelectDialogItemText(kAlignOn, 0, -1);
        SetCtlFocus(kAlignOn);
    } else {
        SetCtlFocus(kPosition);
    }
}

void CTabFormatDlog::OnNewTabClicked()
{
    // A focused edit field is validated before its value is read; if it fails, the style is left
    // unchanged.
    if (auto* focused = MAC_DYNAMIC_DOWNCAST(CTNEditCtl, GetFocus()); focused && !focused->Validate())
        return;
    PS::TabInfo tab;
    ReadItems(tab);
    if (GetTabPos(tab.position) != -1) {
        TNError::HandleError(TNError(Vireo::Error(kDuplicatePosition)));
        return;
    }
    // The returned index is where the new stop landed, which need not be the end of the list, so
    // that index is the one selected.
    const int at = m_style.InsertTabIndexed(tab);
    RefreshList();
    SelectTab(at);
    AbleItems();
    SetCtlFocus(kNew);
}

void CTabFormatDlog::OnModifyClicked()
{
    if (auto* focused = MAC_DYNAMIC_DOWNCAST(CTNEditCtl, GetFocus()); focused && !focused->Validate())
        return;
    const int s = SelectedRow();
    if (s < 0 || size_t(s) >= m_style.tabs.size())
        return;
    PS::TabInfo tab;
    ReadItems(tab);
    const int same = GetTabPos(tab.position);
    // A match on the selected row itself is allowed, so the kind or fill can change while the
    // position stays. Only a match on another row is a duplicate.
    if (same != -1 && same != s) {
        TNError::HandleError(TNError(Vireo::Error(kDuplicatePosition)));
        return;
    }
    // The old stop is removed and the new one inserted, not overwritten, because a changed
    // position may belong at another index. The duplicate check has to come before this, or a
    // refusal would lose the old stop.
    m_style.tabs.erase(m_style.tabs.begin() + s);
    const int at = m_style.InsertTabIndexed(tab);
    RefreshList();
    SelectTab(at);
}

void CTabFormatDlog::OnClearClicked()
{
    const int s = SelectedRow();
    if (s < 0 || size_t(s) >= m_style.tabs.size())
        return;
    m_style.tabs.erase(m_style.tabs.begin() + s);
    RefreshList();
    const int n = int(m_style.tabs.size());
    if (n > 0) {
        // The last remaining stop becomes the selection: clearing row 0 of three leaves two and
        // selects row 1.
        SelectTab(n - 1);
        SetCtlFocus(kClear);
    } else {
        PutDefaultTabInfo();
        SetCtlFocus(2);
    }
    AbleItems();
}

void CTabFormatDlog::OnTabListSelect()
{
    const int s = SelectedRow();
    // Clicking a row loads its stop into the fields. With no single row selected, the fields go
    // back to the defaults for a new stop.
    if (s >= 0)
        SelectTab(s);
    else
        PutDefaultTabInfo();
    AbleItems();
}

void CTabFormatDlog::OnApplyClicked()
{
    if (!WindowEditsText(m_window))
        return;
    // Set before the attempt, so whether Cancel restores the original does not depend on the
    // result of the apply.
    m_applied = true;
    if (!ApplyToEditedText(m_window, m_style))
        EndDialog(2);
}

bool CTabFormatDlog::SaveItems()
{
    bool typed = false;
    // With no usable position there is no pending stop to add, so OK goes through with the list as
    // it stands.
    if (PositionValue(typed) <= 0 || !typed)
        return true;
    PS::TabInfo tab;
    ReadItems(tab);
    // The stop shown as it is listed adds nothing; another at its position,
    // or one past the limit, is refused and the dialog stays.
    const int same = GetTabPos(tab.position);
    if (same != -1 && m_style.tabs[size_t(same)] == tab)
        return true;
    // A differing stop at a taken position reports 3603, even when the list is full. A new
    // position with 20 stops already listed reports 3604.
    if (same != -1 || int(m_style.tabs.size()) >= kMaximumTabStops) {
        TNError::HandleError(TNError(Vireo::Error(same != -1 ? kDuplicatePosition : kTooManyTabStops)));
        SelectDialogItemText(kPosition, 0, -1);
        SetCtlFocus(kPosition);
        return false;
    }
    m_style.InsertTab(tab);
    return true;
}
