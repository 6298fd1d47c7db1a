/*
 * Keeps a popup and the sort column of a list in step, in both directions. Map pairs popup items
 * with orderings, OnInitDialog shows the current one and starts observing, and OnNotify then
 * carries changes across either way. The pairs have to be in place before OnInitDialog, which
 * looks one up at once.
 */
#include "dialogs/TNViewOrderMediator.h"

#include "dialogs/TNCatalogListData.h"
#include "framework/CMacComboBox.h"
#include "framework/XWndNotification.h"
#include "framework/XWndView.h"

TNViewOrderMediator::TNViewOrderMediator(TNCatalogListData* list, XWndView* view, short popupId)
    : m_list(list), m_popupId(popupId), m_wndObserver(popupId, popupId, this), m_listObserver(this)
{
    m_view = view;
}

TNViewOrderMediator::~TNViewOrderMediator()
{
    // The observers are members of this object, so they must be unregistered before it goes; list
    // and view must therefore still be alive here.
    if (!m_observing)
        return;
    if (m_list)
        m_list->RemoveObserver(&m_listObserver);
    if (m_view)
        m_view->RemoveObserver(&m_wndObserver);
}

void TNViewOrderMediator::Map(int32_t item, int32_t ordering)
{
    // Stored both ways: after Map(2, 5), choosing item 2 sorts by 5, and a sort by 5 selects item
    // 2.
    m_itemToOrdering[item] = ordering;
    m_orderingToItem[ordering] = item;
}

void TNViewOrderMediator::SelectListSubItem(int32_t ordering)
{
    auto found = m_orderingToItem.find(ordering);
    if (found == m_orderingToItem.end() || !m_view)
        return;
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(XDropListCtl, m_view->GetDlgItem(unsigned(m_popupId))))
        popup->SetSelection(found->second);
}

int32_t TNViewOrderMediator::GetSelectedListSubItem() const
{
    auto* popup = m_view ? MAC_DYNAMIC_DOWNCAST(XDropListCtl, m_view->GetDlgItem(unsigned(m_popupId))) : nullptr;
    if (!popup)
        return 0;
    auto found = m_itemToOrdering.find(popup->GetSelection());
    // 0 stands for no ordering, so OnNotify never sorts by an item mapped to 0.
    return found == m_itemToOrdering.end() ? 0 : found->second;
}

void TNViewOrderMediator::OnInitDialog()
{
    if (!m_list || !m_view || m_observing)
        return;
    SelectListSubItem(m_list->GetSortSubItem());
    m_list->AddObserver(&m_listObserver);
    m_view->AddObserver(&m_wndObserver);
    m_observing = true;
}

void TNViewOrderMediator::OnNotify(XAspect* aspect)
{
    if (!aspect || !m_list)
        return;
    if (aspect->GetSignature() == XWndNotification::kSignature) {
        auto* n = static_cast<XWndNotification*>(aspect);
        if (n->GetKind() != XWndNotification::kSelection || n->GetID() != m_popupId)
            return;
        const int32_t ordering = GetSelectedListSubItem();
        // Skipping an ordering already in force keeps a popup selection set from the list from
        // sorting it again. The direction of the sort is kept.
        if (ordering != 0 && ordering != m_list->GetSortSubItem())
            m_list->Sort(ordering, m_list->SortAscending(), false);
        return;
    }
    if (aspect->GetSignature() == XListDataNotification::kSignature
        && static_cast<XListDataNotification*>(aspect)->GetKind() == kListSortColumnSet)
        SelectListSubItem(m_list->GetSortSubItem());
}
