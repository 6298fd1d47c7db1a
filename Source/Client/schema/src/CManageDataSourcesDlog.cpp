/*
 * Lets the user manage a catalog of file references, with every change held back until OK.
 * m_behavior does the list work, m_listData feeds the list and m_viewOrder sorts it, while this
 * class sets the catalog's mode and remembers the selected key. Construction turns direct mode off
 * and destruction restores it.
 */
#include "schema/CManageDataSourcesDlog.h"

#include "framework/CMacComboBox.h"
#include "framework/CMacListCtrl.h"
#include "framework/XResString.h"

#include "Stratum/DBFileReference.h"

namespace {

constexpr short kStrings = 329, kFirstViewBy = 2954;
// The view-by items: creation order, name, custom order.
constexpr int32_t kViewByOrderings[] = { 1, 2, 4 };

}

CManageDataSourcesDlog::CManageDataSourcesDlog(Vireo::DBFileRefCatalog& references, Vireo::HBAbstractKey selection,
    Vireo::DBFileUser* fileUser)
    : CTNDialog(kTemplate)
    , m_selection(std::move(selection))
    , m_references(references)
    , m_wasDirect(references.IsDirectMode())
    , m_listData(references)
    , m_behavior(references, this, m_listData, fileUser)
    , m_viewOrder(&m_listData, this, kViewBy)
{
    // Every change waits for OK.
    m_references.SetDirectMode(false);
    AddCtlDynamic(unsigned(kViewBy), MAC_RUNTIME_CLASS(XDropListCtl));
    for (int32_t item = 0; item < int32_t(std::size(kViewByOrderings)); ++item)
        m_viewOrder.Map(item, kViewByOrderings[item]);
}

CManageDataSourcesDlog::~CManageDataSourcesDlog()
{
    // The list must let go of m_listData before that member is destroyed.
    if (CMacListCtrl* list = m_behavior.GetListCtrl())
        m_listData.RemoveListCtrl(list);
    // Whatever is still pending is dropped while direct mode is still off; only then does the
    // catalog get back the mode it had at construction.
    m_references.Abort();
    m_references.SetDirectMode(m_wasDirect);
}

bool CManageDataSourcesDlog::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    if (auto* viewBy = MAC_DYNAMIC_DOWNCAST(XDropListCtl, GetDlgItem(unsigned(kViewBy))))
        for (int item = 0; item < int(std::size(kViewByOrderings)); ++item)
            viewBy->AddItem(XGetResString(kStrings, short(kFirstViewBy + item)));
    m_behavior.OnInitDialog();
    m_viewOrder.OnInitDialog();
    m_behavior.SelectMember(m_selection);
    m_behavior.OnListSelChanged();
    SetCtlFocus(kList);
    return false;
}

Vireo::HBAbstractKey CManageDataSourcesDlog::GetSelection() const
{
    const Vireo::HBAbstractKey key = m_behavior.GetSingleSelection();
    return key == Vireo::KNull ? Vireo::KUnknown : key;
}

void CManageDataSourcesDlog::OnOK()
{
    m_selection = GetSelection();
    if (!m_behavior.OnOK())
        return;
    // Passwords are forgotten only after m_behavior has accepted the OK, so a refused OK keeps
    // them and the dialog open.
    m_behavior.ForgetDeletedPasswords();
    CTNDialog::OnOK();
}

void CManageDataSourcesDlog::OnCancel()
{
    m_selection = GetSelection();
    if (m_behavior.OnCancel(true))
        CTNDialog::OnCancel();
}
