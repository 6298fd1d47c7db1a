/*
 * Lets the user choose sort columns and their direction and writes them into the query as an ORDER
 * BY clause. A picker works on two lists, the available columns and the chosen ones. The available
 * list is rebuilt from the statement's select list whenever the page becomes active, leaving out
 * columns already chosen. Choices stay in m_chosen until OnWrite hands them to the edit control
 * and passes the new text to the sheet.
 */
#include "importexport/SQLOrderByPage.h"

#include "importexport/SQLEditCtl.h"

#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"

#include "Trellis/ODBCXSqlString.h"

MAC_IMPLEMENT_DYNAMIC(SQLOrderByPage, SQLBasePage)

MAC_BEGIN_MESSAGE_MAP(SQLOrderByPage, SQLBasePage)
    MAC_ON_COMMAND(SQLOrderByPage::kAscending, OnOrderRadio)
    MAC_ON_COMMAND(SQLOrderByPage::kDescending, OnOrderRadio)
    MAC_ON_COMMAND(SQLOrderByPage::kWrite, OnWrite)
MAC_END_MESSAGE_MAP()

SQLOrderByPage::SQLOrderByPage(Vireo::TNSimpleODBC& connection, SQLQueryNovaSheet& sheet)
    : SQLBasePage(kTemplate, connection, sheet), m_picker(m_available, m_chosen)
{
    AddCtlDynamic(kAvailable, MAC_RUNTIME_CLASS(CMacListCtrl));
    m_picker.Initialize(this);
}

bool SQLOrderByPage::OnInitDialog()
{
    SQLBasePage::OnInitDialog();
    m_picker.Setup();
    SetCtlRadioGroup(kAscending, 0);
    AbleItem();
    SetCtlFocus(kAvailable);
    // False follows the MFC convention for a dialog that has set the focus itself.
    return false;
}

void SQLOrderByPage::OnDestroy()
{
    // Detaches the list controls from their data while GetDlgItem can still find them, before the
    // base class tears the page down. The cast gives both branches of the conditional a common
    // type.
    for (int id : { kAvailable, kChosen })
        if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(unsigned(id))))
            (id == kAvailable ? static_cast<XListDataSpec&>(m_available) : m_chosen).RemoveListCtrl(list);
    SQLBasePage::OnDestroy();
}

bool SQLOrderByPage::OnSetActive()
{
    // The base class must go first: it loads the current query into the edit control, which
    // LoadAvailableColumns then parses.
    const bool result = SQLBasePage::OnSetActive();
    LoadAvailableColumns();
    return result;
}

void SQLOrderByPage::LoadAvailableColumns()
{
    m_available.DeleteAllItems();
    SQLEditCtl* edit = GetSqlEditCtl();
    if (!edit)
        return;
    Vireo::ODBCXSqlString& sql = edit->GetSql();
    size_t pos = sql.ScanAfter(Vireo::kSqlStrSelect);
    std::u16string token;
    // Reading ends at the first main keyword, such as FROM, or when no token is left; the other
    // keywords are stepped over in the loop.
    while (pos != Vireo::ODBCXSqlString::npos && sql.ParseNextToken(pos, token)
        && !Vireo::ODBCXSqlString::IsSqlKeyword(token, true)) {
        if (Vireo::ODBCXSqlString::IsSqlOtherKeyWord(token))
            continue;
        const Vireo::unistring name(Vireo::ODBCXSqlString::Strip(token, edit->GetQuoteChar()));
        if (!m_chosen.HasItem(name))
            m_available.InsertItem(m_available.GetItemCount(), name, -2, {}, false);
    }
    m_picker.SelectDefault();
    SetCtlFocus(kAvailable);
}

void SQLOrderByPage::OnOrderRadio()
{
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kChosen));
    // A missing list control is treated like an empty selection, and no order is changed.
    const long row = list ? list->GetNextSelection(-1) : -1;
    if (row < 0)
        return;
    m_chosen.SetOrder(int(row), GetCtlRadioGroup(kAscending) == 0 ? ODBCOrderbySelListData::kAscending
                                                                  : ODBCOrderbySelListData::kDescending);
    list->RedrawItems(row, row);
}

void SQLOrderByPage::OnWrite()
{
    if (SQLEditCtl* edit = GetSqlEditCtl())
        edit->AddOrderByColumns(m_chosen);
    // Runs after the edit control has written its field, since it sends that field's text to the
    // sheet.
    SyncSQLField();
    AbleItem();
}
