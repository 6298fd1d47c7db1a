/*
 * Lets the user pick a worksheet or a named range of a workbook and stores its name and index in
 * the profile. The list shows one of two views, chosen by m_view, and each view keeps its selected
 * row in a member of its own. A worksheet's row is its index, while a range's row leads through
 * m_rangeMap to its place among the defined names. OnInitDialog turns the stored index into a row,
 * and OnOK turns the chosen row back into an index.
 */
#include "importexport/TNExcelChooseWorksheetDlg.h"

#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XListDataSpec.h"
#include "framework/XResString.h"

#include "Trellis/TNExcelProfile.h"
#include "Trellis/TNWorkbookContents.h"

namespace {

constexpr int kListDoubleClick = -3;
// Set in a stored index that counts the defined names; without it the index counts worksheets.
constexpr int16_t kRangeBit = Vireo::TNExcelProfile::kNamedRange;

}

MAC_BEGIN_MESSAGE_MAP(TNExcelChooseWorksheetDlg, CTNDialog)
    MAC_ON_LIST_SELCHANGE(TNExcelChooseWorksheetDlg::kList, OnListSelChanged)
    MAC_ON_NOTIFY(kListDoubleClick, TNExcelChooseWorksheetDlg::kList, OnWorksheetDblClick)
    MAC_ON_COMMAND_RANGE(TNExcelChooseWorksheetDlg::kWorksheets, TNExcelChooseWorksheetDlg::kNamedRanges, OnRadioButton)
MAC_END_MESSAGE_MAP()

TNExcelChooseWorksheetDlg::TNExcelChooseWorksheetDlg(Vireo::TNExcelProfile& profile,
    const Vireo::TNWorkbookContents& book, int16_t storedIndex, bool storedIndexValid, bool okTitle)
    : CTNDialog(kTemplate), m_index(storedIndex), m_indexValid(storedIndexValid), m_book(book), m_profile(profile),
      m_okTitle(okTitle)
{
}

TNExcelChooseWorksheetDlg::~TNExcelChooseWorksheetDlg() = default;

long TNExcelChooseWorksheetDlg::DoModal()
{
    // The list is added before the dialog runs; if that fails, the caller gets 2 and no dialog is
    // shown.
    if (!AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl)))
        return 2;
    return CTNDialog::DoModal();
}

bool TNExcelChooseWorksheetDlg::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    m_messageTemplate = GetCtlText(kMessage);
    SetCtlText(1, XGetResString(329, m_okTitle ? 1319 : 1320));
    const bool range = m_indexValid && m_index >= 0 && (m_index & kRangeBit);
    // With the bit removed the index is a plain place among the sheets or names. An invalid or
    // negative one becomes -1, for no selection.
    m_index = m_indexValid && m_index >= 0 ? int16_t(m_index & ~kRangeBit) : int16_t(-1);
    if (range) {
        m_view = kNamedRanges;
        m_rangeSelection = m_index;
        m_sheetSelection = -1;
    } else {
        m_sheetSelection = m_index;
    }
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList));
    if (list) {
        list->InsertColumn(0, {}, kListAlignLeft, 380, 0, 0);
        list->SetFillerColumn(0);
        m_rows = std::make_unique<XListData>(list);
    }
    // Must follow the choice of view above, as it also converts the stored name index into a row.
    // If the workbook has no ranges, the dialog falls back to the worksheets.
    FillOutRangeMap();
    if (m_view == kNamedRanges && m_rangeMap.empty()) {
        m_view = kWorksheets;
        m_index = -1;
    }
    SetCtlRadioGroup(kWorksheets, m_view == kNamedRanges ? 1 : 0);
    UpdateWorksheetList();
    const int count = m_rows ? m_rows->GetItemCount() : 0;
    // A row past the end of the list is dropped and the first one taken: with three rows, 5
    // becomes -1 and then 0. Only an empty list leaves -1, which disables OK below.
    if (m_index >= count)
        m_index = -1;
    if (m_index < 0 && count > 0)
        m_index = 0;
    if (list) {
        if (m_index >= 0)
            list->SelectItem(m_index, true, false, 1);
        else
            list->SelectNone();
    }
    (m_view == kNamedRanges ? m_rangeSelection : m_sheetSelection) = m_index;
    UpdateStaticParamText();
    SetCtlEnable(kNamedRanges, !m_rangeMap.empty());
    SetCtlEnable(1, m_index >= 0);
    SetCtlFocus(kList);
    return false;
}

void TNExcelChooseWorksheetDlg::OnDestroy()
{
    // m_rows was built on the list control, so it goes before the base class handles the
    // destruction.
    m_rows.reset();
    CTNDialog::OnDestroy();
}

// Collects the places of those defined names that are ranges. If names 0 and 2 are ranges and 1 is
// not, the map is {0, 2}, and a stored index of 2 becomes row 1.
void TNExcelChooseWorksheetDlg::FillOutRangeMap()
{
    m_rangeMap.clear();
    const auto& names = m_book.GetDefinedNames();
    bool converted = false;
    for (size_t i = 0; i < names.size(); ++i) {
        if (!names[i].range)
            continue;
        // The stored name index becomes its row in the range view.
        if (m_view == kNamedRanges && !converted && m_rangeSelection == int16_t(i)) {
            m_rangeSelection = int16_t(m_rangeMap.size());
            m_index = m_rangeSelection;
            converted = true;
        }
        m_rangeMap.push_back(int16_t(i));
    }
    // The stored name is gone or is no longer a range, so nothing is selected yet.
    if (m_view == kNamedRanges && !converted) {
        m_rangeSelection = -1;
        m_index = -1;
    }
}

void TNExcelChooseWorksheetDlg::UpdateWorksheetList()
{
    if (!m_rows)
        return;
    // Emptying the list is no choice of the user's.
    m_filling = true;
    m_rows->DeleteAllItems();
    if (m_view == kWorksheets) {
        for (const Vireo::unistring& name : m_book.GetWorksheetNames())
            m_rows->InsertItem(m_rows->GetItemCount(), name, -2, {}, false);
        // The flag has to be cleared on both ways out, or OnListSelChanged would go on ignoring
        // the user's choices.
        m_filling = false;
        return;
    }
    const auto& names = m_book.GetDefinedNames();
    const std::vector<Vireo::unistring> sheets = m_book.GetWorksheetNames();
    for (size_t i = 0; i < m_rangeMap.size(); ++i) {
        const auto& entry = names[size_t(m_rangeMap[i])];
        bool repeated = false;
        for (size_t j = i + 1; j < m_rangeMap.size() && !repeated; ++j)
            repeated = names[size_t(m_rangeMap[j])].name == entry.name;
        Vireo::unistring shown = entry.name;
        // A name that comes again further down the map is shown with its sheet, as in
        // Sheet1!Total, provided its sheet index is valid.
        if (repeated && entry.worksheet >= 0 && size_t(entry.worksheet) < sheets.size())
            shown = sheets[size_t(entry.worksheet)] + Vireo::unistring(u"!") + entry.name;
        m_rows->InsertItem(m_rows->GetItemCount(), shown, -2, {}, false);
    }
    m_filling = false;
}

void TNExcelChooseWorksheetDlg::UpdateStaticParamText()
{
    // The template goes back first, because the text set for the other view has already been
    // filled in.
    SetCtlText(kMessage, m_messageTemplate);
    std::u16string book = m_book.GetWorkbookName().str();
    // Doubles each underscore, a_b becoming a__b. The search goes on at at + 2, past both of them;
    // from at + 1 it would find the one just inserted and never end.
    for (size_t at = book.find(u'_'); at != std::u16string::npos; at = book.find(u'_', at + 2))
        book.insert(at, 1, u'_');
    SetCtlParamText(kMessage, XGetResString(329, GetCtlRadioGroup(kWorksheets) == 1 ? 1191 : 1192),
        Vireo::unistring(book));
}

void TNExcelChooseWorksheetDlg::OnRadioButton(uint32_t id)
{
    if (id == m_view)
        return;
    m_view = id;
    UpdateStaticParamText();
    // The list must be refilled before ToggleListSelection, which checks the kept row against the
    // new count.
    UpdateWorksheetList();
    ToggleListSelection();
}

void TNExcelChooseWorksheetDlg::ToggleListSelection()
{
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList));
    const int count = m_rows ? m_rows->GetItemCount() : 0;
    // A reference, so that a row corrected to 0 is also remembered for this view.
    int16_t& kept = m_view == kNamedRanges ? m_rangeSelection : m_sheetSelection;
    if (count > 0) {
        if (kept < 0 || kept >= count)
            kept = 0;
        if (list)
            list->SelectItem(kept, true, false, 1);
    } else if (list) {
        list->SelectNone();
    }
    SetCtlEnable(1, count > 0);
}

// Gives -1 when no row is selected or there is no list.
long TNExcelChooseWorksheetDlg::SelectedRow() const
{
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList));
    return list ? list->GetNextSelection(-1) : -1;
}

void TNExcelChooseWorksheetDlg::OnListSelChanged()
{
    if (m_filling)
        return;
    const long row = SelectedRow();
    (m_view == kNamedRanges ? m_rangeSelection : m_sheetSelection) = int16_t(row);
    SetCtlEnable(1, row >= 0);
}

// OnOK does nothing without a selected row, so a double click that selects none leaves the dialog
// open.
void TNExcelChooseWorksheetDlg::OnWorksheetDblClick(MacNMHDR*, int64_t*) { OnOK(); }

void TNExcelChooseWorksheetDlg::OnOK()
{
    const long row = SelectedRow();
    if (row < 0)
        return;
    int16_t result;
    Vireo::unistring name;
    if (m_view == kNamedRanges) {
        // Both views check the row before anything is written, so a failed check leaves the
        // profile unchanged and the dialog open.
        if (size_t(row) >= m_rangeMap.size())
            return;
        result = int16_t(m_rangeMap[size_t(row)] | kRangeBit);
        name = m_book.GetDefinedNames()[size_t(m_rangeMap[size_t(row)])].name;
    } else {
        const std::vector<Vireo::unistring> sheets = m_book.GetWorksheetNames();
        if (size_t(row) >= sheets.size())
            return;
        result = int16_t(row);
        name = sheets[size_t(row)];
    }
    m_profile.SetWorksheetName(name);
    m_profile.SetWorksheetIndex(result);
    // Counts from 1: the first worksheet, index 0, gives 1.
    m_result = int16_t(result + 1);
    CTNDialog::OnOK();
}
