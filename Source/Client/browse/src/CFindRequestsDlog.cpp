/*
 * Lists the requests of a find and lets the user add, duplicate, edit and delete them. The
 * buttons, the double-click and the delete keys change the request set directly, and a transaction
 * on that set then commits or aborts each change by way of EditRequest or KeepOrDrop. After each
 * change the handlers refresh in a fixed order: list, selection where it moves, buttons, and last
 * the error alert. The list control draws from m_listData, whose item count has to follow the size
 * of the set.
 */
#include "browse/CFindRequestsDlog.h"

#include "browse/CEditFindRequestsDlog.h"
#include "browse/SavedFindsManager.h"
#include "dialogs/TNError.h"
#include "framework/CMacCocoaKeyDownEvent.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XKeyState.h"
#include "framework/XResString.h"

#include "Stratum/DBRequestCursor.h"

#include <vector>

namespace {

constexpr int kListDoubleClick = -3, kListKeyDown = -155;
constexpr int16_t kConfirmCancel = 3213, kActionTitle = 1398, kCriteriaTitle = 1399;
constexpr long kColumnWidth = 120;

void ShowError(const Vireo::DBError& e)
{
    if (e)
        TNError::HandleError(TNError(Vireo::Error(e)));
}

}

MAC_BEGIN_MESSAGE_MAP(CFindRequestsDlog, CTNDialog)
MAC_ON_COMMAND(CFindRequestsDlog::kNew, OnNewButton)
MAC_ON_COMMAND(CFindRequestsDlog::kDuplicate, OnDuplicate)
MAC_ON_COMMAND(CFindRequestsDlog::kDelete, OnDelete)
MAC_ON_COMMAND(CFindRequestsDlog::kEdit, OnEdit)
MAC_ON_LIST_SELCHANGE(CFindRequestsDlog::kList, OnRequestListSel)
MAC_ON_NOTIFY(kListDoubleClick, CFindRequestsDlog::kList, OnRequestListDblClick)
MAC_ON_NOTIFY(kListKeyDown, CFindRequestsDlog::kList, OnListKeydown)
MAC_END_MESSAGE_MAP()

CFindRequestsDlog::CFindRequestsDlog(Vireo::DBFileUser& user, Vireo::DBRequestCursor& set, uint64_t alias)
    : CTNDialog(kTemplate)
    , m_user(user)
    , m_set(set)
    , m_alias(alias)
    , m_transaction(set)
    , m_listData(user, set, alias)
{
}

// m_listData is a member and is destroyed before the CTNDialog base, so the list has to let go of
// it first.
CFindRequestsDlog::~CFindRequestsDlog()
{
    if (CMacListCtrl* list = List())
        list->SetListData(nullptr);
}

CMacListCtrl* CFindRequestsDlog::List() const { return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList)); }

long CFindRequestsDlog::DoModal()
{
    if (!AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl)))
        return 2;
    return CTNDialog::DoModal();
}

bool CFindRequestsDlog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    if (CMacListCtrl* list = List()) {
        list->EnableReorder(0, 0, CMacListCtrl::kReorderByInsert, 0);
        list->InsertColumn(0, XGetResString(SavedFindsManager::kStrings, kActionTitle), kListAlignLeft, kColumnWidth, 0,
            0);
        list->InsertColumn(1, XGetResString(SavedFindsManager::kStrings, kCriteriaTitle), kListAlignLeft, kColumnWidth,
            1, 0);
        list->SetFillerColumn(1);
    }
    UpdateRequestList();
    return result;
}

void CFindRequestsDlog::DoDataExchange(CMacDataExchange* exchange)
{
    CTNDialog::DoDataExchange(exchange);
    // The controls are filled only when data goes to the dialog, not when it is being saved.
    if (exchange && !exchange->m_bSaveAndValidate)
        SetItems();
}

void CFindRequestsDlog::SetItems()
{
    if (CMacListCtrl* list = List()) {
        m_listData.AddListCtrl(list);
        m_listData.SetItemCount(int(m_set.GetRequestCount()));
    }
    // A new find's one empty request is no request to list.
    const Vireo::DBFindRequest* first = m_set.GetRequest(0);
    // GetRequest may give null, as for a set without requests. This removal does not set
    // m_changed, so it alone never makes Cancel ask for confirmation.
    if (first && first->criteria.empty()) {
        Vireo::DBError e = m_set.DeleteRequest(0);
        if (!e)
            e = m_transaction.Commit();
        ShowError(e);
    }
    // The count was set before the removal: a lone empty request gave 1, and this brings it down
    // to 0.
    UpdateRequestList();
    UpdateButtons();
}

void CFindRequestsDlog::UpdateRequestList()
{
    if (!List())
        return;
    if (m_listData.GetItemCount() != int(m_set.GetRequestCount()))
        m_listData.SetItemCount(int(m_set.GetRequestCount()));
    // The redraw is unconditional because an edit can change a row's text while the count stays
    // the same.
    m_listData.RedrawAllItems();
}

void CFindRequestsDlog::UpdateButtons()
{
    CMacListCtrl* list = List();
    const long selected = list ? list->GetSelectedCount() : 0;
    SetCtlEnable(kEdit, selected == 1);
    SetCtlEnable(kDuplicate, selected == 1);
    SetCtlEnable(kDelete, selected > 0);
    // Nothing selected makes New the default button, one row makes it Edit, and several rows make
    // it button 1.
    DLOG_SetDefaultButtons(selected == 0 ? kNew : selected == 1 ? kEdit : 1, 2);
}

void CFindRequestsDlog::SelectRow(long row)
{
    CMacListCtrl* list = List();
    if (!list)
        return;
    list->SelectNone();
    // A row outside the set, such as -1 for an empty list, just leaves nothing selected.
    if (row >= 0 && row < long(m_set.GetRequestCount()))
        list->SelectItem(row, 1, 0, 1);
}

// Settles whatever is pending on the set, including the request OnNewButton has added but not
// committed: refusing the edit dialog aborts, accepting it commits. A request accepted without
// criteria is deleted, yet ok stays true, since it tells only how the dialog was closed.
Vireo::DBError CFindRequestsDlog::EditRequest(size_t request, bool& ok)
{
    ok = CEditFindRequestsDlog(m_user, m_set, request, m_alias).DoModal() == 1;
    if (!ok)
        return m_transaction.Abort();
    Vireo::DBError e;
    const Vireo::DBFindRequest* edited = m_set.GetRequest(request);
    if (edited && edited->criteria.empty())
        e = m_set.DeleteRequest(request);
    if (!e)
        e = m_transaction.Commit();
    if (!e)
        m_changed = true;
    return e;
}

// On failure the caller gets the first error back, not the result of the abort.
Vireo::DBError CFindRequestsDlog::KeepOrDrop(const Vireo::DBError& error)
{
    if (error) {
        m_transaction.Abort();
        return error;
    }
    m_changed = true;
    return m_transaction.Commit();
}

void CFindRequestsDlog::OnNewButton()
{
    m_set.AddRequest();
    bool ok = false;
    Vireo::DBError e = EditRequest(m_set.GetRequestCount() - 1, ok);
    UpdateRequestList();
    if (ok && m_set.GetRequestCount() > 0)
        SelectRow(long(m_set.GetRequestCount()) - 1);
    UpdateButtons();
    // UpdateButtons has just made Edit the default if the new row is selected; this puts New back,
    // so that several requests can be added in a row.
    DLOG_SetDefaultButtons(kNew, 2);
    ShowError(e);
}

void CFindRequestsDlog::OnDuplicate()
{
    CMacListCtrl* list = List();
    const long row = list ? list->GetNextSelection(-1) : -1;
    if (row < 0)
        return;
    Vireo::DBError e = m_set.CopyRequest(size_t(row));
    e = KeepOrDrop(e);
    UpdateRequestList();
    SelectRow(long(m_set.GetRequestCount()) - 1);
    UpdateButtons();
    ShowError(e);
}

void CFindRequestsDlog::OnDelete()
{
    CMacListCtrl* list = List();
    if (!list)
        return;
    // The rows are collected before anything is deleted, because each deletion shifts the ones
    // after it.
    std::vector<long> rows;
    for (long row = list->GetNextSelection(-1); row >= 0; row = list->GetNextSelection(row))
        rows.push_back(row);
    if (rows.empty())
        return;
    Vireo::DBError e;
    long deleted = 0;
    for (long row : rows) {
        // Rows come in ascending order, so each index drops by the deletions already made: rows 1,
        // 3 and 4 are deleted as 1, 2 and 2.
        if ((e = m_set.DeleteRequest(size_t(row - deleted))))
            break;
        ++deleted;
    }
    // One failed deletion aborts the whole batch, not just the row that failed.
    e = KeepOrDrop(e);
    UpdateRequestList();
    const long count = long(m_set.GetRequestCount());
    // Selects the row that moved into the first gap, or the last row if the end was deleted:
    // removing rows 3 and 4 of 5 leaves 3, so row 2 is selected.
    SelectRow(rows.front() < count ? rows.front() : count - 1);
    UpdateButtons();
    ShowError(e);
}

void CFindRequestsDlog::OnEdit()
{
    CMacListCtrl* list = List();
    const long row = list ? list->GetNextSelection(-1) : -1;
    if (row < 0 || size_t(row) >= m_set.GetRequestCount())
        return;
    bool ok = false;
    const Vireo::DBError e = EditRequest(size_t(row), ok);
    UpdateRequestList();
    UpdateButtons();
    ShowError(e);
}

void CFindRequestsDlog::OnRequestListSel()
{
    UpdateRequestList();
    UpdateButtons();
}

void CFindRequestsDlog::OnRequestListDblClick(MacNMHDR*, int64_t*)
{
    // With several rows selected, OnEdit opens the first of them.
    if (CMacListCtrl* list = List(); list && list->GetSelectedCount() > 0)
        OnEdit();
}

void CFindRequestsDlog::OnListKeydown(MacNMHDR* header, int64_t*)
{
    if (!header || !header->data1)
        return;
    // The notification carries the Cocoa key event as an integer in data1.
    CMacCocoaKeyDownEvent key(reinterpret_cast<NSEvent*>(header->data1));
    const unsigned type = XGetKeyDownType(key);
    // The test relies on the delete keys being neighbours in the key enumeration, from forward
    // delete to clear.
    if (type < kXKeyForwardDelete || type > kXKeyClear)
        return;
    OnDelete();
    // The focus goes back to the list, so the next key press reaches it again.
    SetCtlFocus(kList);
}

void CFindRequestsDlog::OnCancel()
{
    // 2 keeps the dialog open with its changes.
    if (m_changed && TNError::ConfirmAlert(TNError(Vireo::Error(kConfirmCancel))) == 2)
        return;
    CTNDialog::OnCancel();
}
