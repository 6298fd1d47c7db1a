/*
 * Shows the value lists of a file in a modal dialog with a view-by menu and a count. The catalog
 * is out of direct mode while the dialog exists, so changes stay pending until OK, and the
 * destructor aborts the remainder and restores the mode. Buttons and list events go through the
 * behavior object, which shares m_listData with the view order and the count.
 */
#include "schema/DefineValueListDlog.h"

#include "framework/CMacComboBox.h"
#include "framework/CMacListCtrl.h"
#include "framework/XResString.h"

#include "Stratum/DBFile.h"
#include "Stratum/DBValueListCatalog.h"

namespace {

constexpr short kStrings = 329, kFirstViewBy = 1418, kOneList = 1422, kLists = 1423;
// The view-by items: creation order, name, source, custom order.
constexpr int32_t kViewByOrderings[] = { 1, 2, 3, 4 };

}

DefineValueListDlog::DefineValueListDlog(Vireo::DBValueListCatalog& lists, Vireo::DBTableAliasCatalog* aliases,
    const Vireo::HBAbstractKey& preselect)
    : CTNDialog(kTemplate)
    , m_lists(lists)
    , m_aliases(aliases)
    , m_selection(preselect)
    , m_wasDirect(lists.IsDirectMode())
    , m_listData(lists, aliases)
    , m_behavior(lists, aliases, this, m_listData)
    , m_viewOrder(&m_listData, this, kViewBy)
    , m_count(this, kCount, m_listData, kStrings, kOneList, kLists)
{
    // Every change waits for OK.
    m_lists.SetDirectMode(false);
    // Ties each menu position to an ordering, 0 to 1 up to 3 to 4. OnInitDialog adds its texts by
    // the same positions, so the array and the strings must stay in step.
    for (int32_t item = 0; item < int32_t(std::size(kViewByOrderings)); ++item)
        m_viewOrder.Map(item, kViewByOrderings[item]);
    AddCtlDynamic(unsigned(kViewBy), MAC_RUNTIME_CLASS(XDropListCtl));
}

DefineValueListDlog::~DefineValueListDlog()
{
    // The control must let go of m_listData before that member is destroyed.
    if (CMacListCtrl* list = m_behavior.GetListCtrl())
        m_listData.RemoveListCtrl(list);
    m_lists.Abort();
    m_lists.SetDirectMode(m_wasDirect);
}

bool DefineValueListDlog::OnInitDialog()
{
    SetParamText({}, {}, Vireo::unistring::FromUTF8(m_lists.GetFile().GetPath().filename().string()));
    CTNDialog::OnInitDialog();
    if (auto* viewBy = MAC_DYNAMIC_DOWNCAST(XDropListCtl, GetDlgItem(unsigned(kViewBy))))
        for (int item = 0; item < int(std::size(kViewByOrderings)); ++item)
            viewBy->AddItem(XGetResString(kStrings, short(kFirstViewBy + item)));
    m_behavior.OnInitDialog();
    // Comes after the menu items were added and the behavior set up its list.
    m_viewOrder.OnInitDialog();
    m_count.UpdateItemCount();
    // A key that isn't in the list gives a negative row, and nothing is preselected.
    if (const int row = m_listData.GetItemIndex(m_selection); row >= 0)
        if (CMacListCtrl* list = m_behavior.GetListCtrl())
            list->SelectItem(row, 1, 0, 1);
    m_behavior.OnListSelChanged();
    SetCtlFocus(kList);
    return false;
}

// Gives a key only for exactly one selected row. No selection, several rows or a missing control
// all give KNull.
Vireo::HBAbstractKey DefineValueListDlog::GetSelection() const
{
    CMacListCtrl* list = m_behavior.GetListCtrl();
    const long first = list ? list->GetNextSelection(-1) : -1;
    Vireo::HBAbstractKey key = Vireo::KNull;
    // A missing list leaves first at -1, so the test stops before list is used. The second search
    // starts after the first row and finds out whether more are selected.
    if (first < 0 || list->GetNextSelection(first) >= 0 || !m_listData.GetItemKey(int(first), key))
        return Vireo::KNull;
    return key;
}

void DefineValueListDlog::OnOK()
{
    // Taken before the dialog closes, while the list can still be asked.
    m_selection = GetSelection();
    if (m_behavior.OnOK())
        CTNDialog::OnOK();
}

void DefineValueListDlog::OnCancel()
{
    m_selection = GetSelection();
    // The dialog closes only if the behavior agrees.
    if (m_behavior.OnCancel(true))
        CTNDialog::OnCancel();
}
