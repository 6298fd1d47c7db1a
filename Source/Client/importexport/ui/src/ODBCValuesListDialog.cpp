/*
 * Shows the distinct values of one table column for the user to pick one. OnInitDialog builds and
 * runs the query on the given connection, FetchValues fills the list under a cancellable task, and
 * OnOK keeps the selected text in m_value. m_rows exists only between a successful setup of the
 * list control and OnDestroy, so its users test it first.
 */
#include "importexport/ODBCValuesListDialog.h"

#include "dialogs/TNError.h"
#include "dialogs/TNTaskHandler.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XListDataSpec.h"

#include "Plinth/Task.h"
#include "Stratum/DBData.h"
#include "Trellis/ODBCXSqlString.h"

#include <chrono>

namespace {

constexpr int kListDoubleClick = -3;
constexpr int32_t kValuesTask = 0;

}

MAC_BEGIN_MESSAGE_MAP(ODBCValuesListDialog, CTNDialog)
    MAC_ON_NOTIFY(kListDoubleClick, ODBCValuesListDialog::kList, OnDoubleClick)
MAC_END_MESSAGE_MAP()

ODBCValuesListDialog::ODBCValuesListDialog(const Vireo::TNSimpleODBC& connection, const Vireo::unistring& tableName,
    const Vireo::unistring& columnName)
    : CTNDialog(kTemplate), m_connection(connection), m_table(tableName), m_column(columnName)
{
}

ODBCValuesListDialog::~ODBCValuesListDialog() = default;

long ODBCValuesListDialog::DoModal()
{
    // The list control must be added before the dialog runs; if that fails, 2 is returned and no
    // dialog appears.
    if (!AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl)))
        return 2;
    return CTNDialog::DoModal();
}

bool ODBCValuesListDialog::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    const char16_t q = m_connection.GetQuoteChar();
    const std::u16string table = Vireo::ODBCXSqlString::QuoteIdentifier(m_table.str(), q);
    // The column is qualified by its table, each part quoted by itself: with a double quote as the
    // quote character, column City of table Orders becomes "Orders"."City". The prompt and the
    // query share this text.
    const std::u16string column = table + u"." + Vireo::ODBCXSqlString::QuoteIdentifier(m_column.str(), q);
    Vireo::ODBCXString prompt(GetCtlText(kPrompt).str());
    prompt.Replace(u"^0", column, 0);
    SetCtlText(kPrompt, Vireo::unistring(prompt.Text()));
    if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList))) {
        list->SingleColumn({}, kListAlignLeft, -1, 0, false);
        m_rows = std::make_unique<XListData>(list);
    }
    std::u16string sql = std::u16string(Vireo::kSqlStrSelect) + u" " + Vireo::kSqlStrDistinct + u" " + column + u" "
        + Vireo::kSqlStrFrom + u" " + table + u" " + Vireo::kSqlStrOrderBy + u" " + column;
    if (Vireo::Error e = m_connection.ExecuteDirect(Vireo::unistring(sql), -1)) {
        TNError::HandleError(TNError(e));
        // The dialog stays open with an empty list after a failed query.
        return true;
    }
    FetchValues();
    SetCtlFocus(kList);
    // False, as in MFC, keeps the focus just given to the list.
    return false;
}

void ODBCValuesListDialog::FetchValues()
{
    if (!m_rows)
        return;
    Vireo::Task task(&TNTaskHandler::GetDefaultHandler(), kValuesTask, true);
    task.Begin();
    const auto start = std::chrono::steady_clock::now();
    while (m_connection.NextRow()) {
        Vireo::DBData data;
        m_connection.GetColumnData(0, data);
        const Vireo::unistring text = data.GetAsText();
        // Empty values are left out and do not count towards kMaxRows.
        if (!text.empty())
            m_rows->InsertItem(m_rows->GetItemCount(), text, -2, {}, false);
        // Stops as soon as the list holds kMaxRows rows.
        if (m_rows->GetItemCount() > kMaxRows - 1)
            break;
        // The clock is read after each row and started after the query ran, so neither the query
        // nor a single slow fetch is cut short.
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(kMaxSeconds))
            break;
        // A cancel only ends the fetching; the rows read so far stay available to pick.
        if (!task.Step(m_rows->GetItemCount()))
            break;
    }
    task.End();
}

void ODBCValuesListDialog::OnDestroy()
{
    // The rows refer to the list control, so they are released before the base class handles the
    // destruction.
    m_rows.reset();
    CTNDialog::OnDestroy();
}

long ODBCValuesListDialog::SelectedRow() const
{
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList));
    return list ? list->GetNextSelection(-1) : -1;
}

void ODBCValuesListDialog::OnDoubleClick(MacNMHDR*, int64_t*)
{
    // Without a selected row, a double click leaves the dialog open.
    if (SelectedRow() >= 0)
        OnOK();
}

void ODBCValuesListDialog::OnOK()
{
    // OK without a selection still closes the dialog, with m_value unchanged.
    if (const long row = SelectedRow(); row >= 0 && m_rows)
        m_value = m_rows->GetItemText(int(row), 0);
    CTNDialog::OnOK();
}
