/*
 * Lets the user pick an ODBC data source from a two-column list of names and descriptions. The
 * list control is added before the dialog runs, filled when it opens, and the current name is
 * preselected if it is found. Selection drives the rest: it enables the OK button, lets a double
 * click confirm, and supplies the name that OK stores.
 */
#include "importexport/XSelectDsnDialog.h"

#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XListDataSpec.h"
#include "framework/XResString.h"

#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Trellis/TNSimpleODBC.h"

namespace {

constexpr int kListDoubleClick = -3;

}

MAC_BEGIN_MESSAGE_MAP(XSelectDsnDialog, CTNDialog)
    MAC_ON_LIST_SELCHANGE(XSelectDsnDialog::kList, OnSelectionChanged)
    MAC_ON_NOTIFY(kListDoubleClick, XSelectDsnDialog::kList, OnDoubleClick)
MAC_END_MESSAGE_MAP()

XSelectDsnDialog::XSelectDsnDialog(Vireo::TNSimpleODBC&, Vireo::unistring& dataSourceName, bool okTitleKind,
    const Vireo::DBFileUser* fileUser, bool listFlag)
    : CTNDialog(kTemplate), m_dataSourceName(dataSourceName), m_okTitleKind(okTitleKind), m_fileUser(fileUser),
      m_listFlag(listFlag)
{
}

XSelectDsnDialog::~XSelectDsnDialog() = default;

long XSelectDsnDialog::DoModal()
{
    if (!AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl)))
        return 2;
    return CTNDialog::DoModal();
}

bool XSelectDsnDialog::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    // Without a file user the sources count as local.
    const bool local = !m_fileUser || !m_fileUser->GetFile().IsHosted();
    ShowCtl(kLocalText, local, false);
    ShowCtl(kHostedText, !local, false);
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList));
    // If the control is missing, m_rows stays null; SelectedRow then gives -1, so OnOK returns
    // before it would use m_rows.
    if (list) {
        list->InsertColumn(0, XGetResString(329, 1283), kListAlignLeft, 153, 0, 0);
        list->InsertColumn(1, XGetResString(329, 1284), kListAlignLeft, 220, 1, 0);
        list->SetFillerColumn(1);
        m_rows = std::make_unique<XListData>(list);
        const Vireo::TN_ODBC_DSN sources(m_fileUser, m_listFlag);
        int match = -1;
        for (int i = 0; i < sources.GetCount(); ++i) {
            // The row that the insertion returns, not the source's index, is used for the
            // description and the preselection.
            const int row = m_rows->InsertItem(m_rows->GetItemCount(), sources.GetName(i), -2, {}, false);
            m_rows->SetItemText(row, 1, sources.GetDesp(i));
            // Case is ignored, so a stored "SALES" finds "Sales". If several names match, the last
            // one is selected.
            if (!m_dataSourceName.empty()
                && Vireo::StringCaseCompare(sources.GetName(i).str(), m_dataSourceName.str()) == 0)
                match = row;
        }
        if (match >= 0)
            list->SelectItem(match, true, false, 1);
    }
    SetCtlText(1, XGetResString(329, m_okTitleKind ? 1319 : 1320));
    SetCtlFocus(kList);
    // Called directly so that OK starts out disabled when no row was preselected.
    OnSelectionChanged();
    return false;
}

void XSelectDsnDialog::OnDestroy()
{
    // The row data was built on the list control, so it is released before the base class tears
    // the dialog down.
    m_rows.reset();
    CTNDialog::OnDestroy();
}

long XSelectDsnDialog::SelectedRow() const
{
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList));
    // Starting from -1 searches from the first row; a result below 0 means no selection.
    return list ? list->GetNextSelection(-1) : -1;
}

void XSelectDsnDialog::OnSelectionChanged() { SetCtlEnable(1, SelectedRow() >= 0); }

void XSelectDsnDialog::OnDoubleClick(MacNMHDR*, int64_t*)
{
    // A double click with no row selected must not confirm.
    if (SelectedRow() >= 0)
        OnOK();
}

void XSelectDsnDialog::OnOK()
{
    const long row = SelectedRow();
    if (row < 0)
        return;
    // Column 0 holds the source name, column 1 only its description.
    m_dataSourceName = m_rows->GetItemText(int(row), 0);
    CTNDialog::OnOK();
}
