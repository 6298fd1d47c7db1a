/*
 * Moves columns between a list of available ones and a list of chosen ones, where each chosen row
 * also has a sort order. Setup prepares both controls and must come before the moves are used.
 * Each move changes the two data lists first, then the selection, and lastly calls the base
 * class's handler. The radio group supplies the order for rows being added and shows that of a
 * clicked chosen row.
 */
#include "importexport/OrderByListPicker.h"

#include "importexport/ODBCOrderbySelListData.h"

#include "dialogs/TNError.h"
#include "framework/CMacImage.h"
#include "framework/CMacListCtrl.h"
#include "framework/XWndView.h"

#include <memory>

namespace {

constexpr int16_t kTooManyRows = 3402;

CMacImageList* OrderImages()
{
    // Built once and shared by all pickers. The list is released from its owner and kept for the
    // life of the program, so controls can go on pointing to it; a failed load is remembered as
    // null and not tried again.
    static CMacImageList* images = [] {
        auto list = std::make_unique<CMacImageList>();
        if (list->Add(1560) < 0)
            return static_cast<CMacImageList*>(nullptr);
        return list.release();
    }();
    return images;
}

std::vector<int> SelectedRows(CMacListCtrl* list)
{
    // Rows come in list order, which the moves rely on when they walk them backwards. A null list
    // gives none.
    std::vector<int> rows;
    for (long row = list ? list->GetNextSelection(-1) : -1; row >= 0; row = list->GetNextSelection(row))
        rows.push_back(int(row));
    return rows;
}

}

OrderByListPicker::OrderByListPicker(XListData& available, ODBCOrderbySelListData& chosen)
    : XStdListPicker(kAvailable, kChosen, kMoveClear, kMoveAll, kClearAll), m_available(available), m_chosen(chosen)
{
}

void OrderByListPicker::Setup()
{
    if (CMacListCtrl* source = GetSrcList())
        source->SingleColumn({}, kListAlignLeft, -1, 0, false);
    if (CMacListCtrl* chosen = GetDstList()) {
        if (CMacImageList* images = OrderImages()) {
            chosen->SetImageList(images);
            chosen->InsertColumn(0, {}, kListAlignLeft, 200, 0, false);
            // The narrow second column holds the order image, which ODBCOrderbySelListData gives
            // for column 1 alone.
            chosen->InsertColumn(1, {}, kListAlignLeft, 20, 1, false);
            chosen->SetFillerColumn(0);
        }
    }
    m_available.AddListCtrl(GetSrcList());
    OnInitDialog(nullptr, &m_chosen);
}

int16_t OrderByListPicker::ChosenOrder() const
{
    // Button 1 of the group means descending; without an owner window the order is ascending.
    return GetOwnerWnd() && GetOwnerWnd()->GetCtlRadioGroup(kAscending) == 1 ? ODBCOrderbySelListData::kDescending
                                                                             : ODBCOrderbySelListData::kAscending;
}

bool OrderByListPicker::Full(const XListData& list) const
{
    if (list.GetItemCount() <= kMaxRows)
        return false;
    // More than a test: it also shows the error, and the parameter text must be set before the
    // error is handled.
    TNError::ErrorParamText(u"32767");
    TNError::HandleError(TNError(kTooManyRows));
    return true;
}

void OrderByListPicker::NotifyListClicked(int id, signed char doubleClick)
{
    if (id == kChosen && GetOwnerWnd()) {
        const std::vector<int> rows = SelectedRows(GetDstList());
        // The stored order is used directly as the button's index, so the order values must match
        // what ChosenOrder reads back.
        if (!rows.empty())
            GetOwnerWnd()->SetCtlRadioGroup(kAscending, m_chosen.GetOrder(rows.front()));
    }
    XStdListPicker::NotifyListClicked(id, doubleClick);
}

void OrderByListPicker::EnableButtons()
{
    XStdListPicker::EnableButtons();
    if (GetOwnerWnd())
        GetOwnerWnd()->SetCtlEnable(kWrite, m_chosen.GetItemCount() > 0);
}

void OrderByListPicker::OnMove()
{
    const std::vector<int> rows = SelectedRows(GetSrcList());
    const int first = m_chosen.GetItemCount();
    int added = 0;
    // Walking backwards keeps the lower row numbers valid while rows are deleted. Inserting each
    // at the same index restores their order: with B and D selected and 2 rows chosen, D goes in
    // at 2, then B at 2 pushes D to 3.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const Vireo::unistring text = m_available.GetItemText(*it, 0);
        if (!Full(m_chosen)) {
            m_chosen.InsertItem(first, text, ChosenOrder());
            ++added;
        }
        m_available.DeleteItem(*it, 1);
    }
    if (CMacListCtrl* source = GetSrcList())
        source->SelectNone();
    if (CMacListCtrl* chosen = GetDstList(); chosen && added > 0)
        chosen->SelectItem(first, true, false, added);
    XStdListPicker::OnMove();
}

void OrderByListPicker::OnMoveAll()
{
    // Rows are appended going forwards and deleted only afterwards, so no index shifts during the
    // loop.
    const int count = m_available.GetItemCount();
    for (int row = 0; row < count; ++row)
        if (!Full(m_chosen))
            m_chosen.InsertItem(m_chosen.GetItemCount(), m_available.GetItemText(row, 0), ChosenOrder());
    m_available.DeleteAllItems();
    XStdListPicker::OnMoveAll();
}

void OrderByListPicker::OnClear()
{
    const std::vector<int> rows = SelectedRows(GetDstList());
    // Returned rows go to the end of the available list, not to their former places, and lose
    // their sort order; moving them again takes the order then set.
    const int first = m_available.GetItemCount();
    int added = 0;
    // Backwards for the same reasons as in OnMove.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (!Full(m_available)) {
            m_available.InsertItem(first, m_chosen.GetItemText(*it, 0), -2, {}, false);
            ++added;
        }
        m_chosen.DeleteItem(*it, 1);
    }
    if (CMacListCtrl* chosen = GetDstList())
        chosen->SelectNone();
    if (CMacListCtrl* source = GetSrcList(); source && added > 0)
        source->SelectItem(first, true, false, added);
    XStdListPicker::OnClear();
}

void OrderByListPicker::OnClearAll()
{
    // The count is taken once, as the chosen list stays whole until the loop is done.
    const int count = m_chosen.GetItemCount();
    for (int row = 0; row < count; ++row)
        if (!Full(m_available))
            m_available.InsertItem(m_available.GetItemCount(), m_chosen.GetItemText(row, 0), -2, {}, false);
    m_chosen.DeleteAllItems();
    XStdListPicker::OnClearAll();
}

void OrderByListPicker::SelectDefault()
{
    CMacListCtrl* source = GetSrcList();
    CMacListCtrl* chosen = GetDstList();
    // The first available row is selected only when neither list has a selection, so a choice
    // already made is kept.
    if (source && source->GetSelectedCount() == 0 && (!chosen || chosen->GetSelectedCount() == 0)
        && m_available.GetItemCount() > 0)
        source->SelectItem(0, true, false, 1);
    // Called even if nothing was selected, so the buttons match the lists in either case.
    EnableButtons();
}
