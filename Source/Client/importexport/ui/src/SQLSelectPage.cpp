/*
 * Lists the data source's tables and columns and adds the chosen column to a SELECT statement. Its
 * query field holds the working text for the whole sheet, which the other pages read and update.
 * Selecting a table loads its columns, and the insert button and a double click on a column share
 * one handler. The page can't be left with an empty query. When the sheet is set to execute, the
 * statement is run from here.
 */
#include "importexport/SQLSelectPage.h"

#include "importexport/SQLEditCtl.h"
#include "importexport/SQLQueryNovaSheet.h"

#include "dialogs/TNError.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XListDataSpec.h"

#include "Trellis/TNSimpleODBC.h"

#include <algorithm>

namespace {

constexpr int kListDoubleClick = -3;
constexpr int kTextChanged = 0x300;
constexpr int16_t kEmptyStatement = 4500, kEmptyOnRun = 4501, kProhibited = 4503, kNoColumn = 4505;
constexpr int16_t kClearQuestion = 3260;

bool CompareATablePair(const TablePair& a, const TablePair& b)
{
    return Vireo::StringCaseCompare(a.name.str(), b.name.str()) < 0;
}

bool CompareAUnistring(const Vireo::unistring& a, const Vireo::unistring& b)
{
    return Vireo::StringCaseCompare(a.str(), b.str()) < 0;
}

}

MAC_IMPLEMENT_DYNAMIC(SQLSelectPage, CTNPropertyPage)

MAC_BEGIN_MESSAGE_MAP(SQLSelectPage, CTNPropertyPage)
    MAC_ON_LIST_SELCHANGE(SQLSelectPage::kTables, OnTableListSelChanged)
    MAC_ON_COMMAND(SQLSelectPage::kInsert, OnAddColumn)
    MAC_ON_NOTIFY(kListDoubleClick, SQLSelectPage::kColumns, OnColumnDoubleClick)
    MAC_ON_CONTROL(kTextChanged, SQLSelectPage::kQuery, OnQueryChanged)
    MAC_ON_COMMAND(SQLSelectPage::kClear, OnClearQuery)
MAC_END_MESSAGE_MAP()

SQLSelectPage::SQLSelectPage(const Vireo::unistring&, Vireo::TNSimpleODBC& connection, bool, SQLQueryNovaSheet& sheet)
    : CTNPropertyPage(kTemplate), m_sheet(&sheet), m_connection(&connection)
{
    AddCtlDynamic(kTables, MAC_RUNTIME_CLASS(CMacListCtrl));
    AddCtlDynamic(kColumns, MAC_RUNTIME_CLASS(CMacListCtrl));
    AddCtlDynamic(kQuery, MAC_RUNTIME_CLASS(SQLEditCtl));
}

SQLSelectPage::~SQLSelectPage() = default;

SQLEditCtl* SQLSelectPage::GetSqlEditCtl() const { return MAC_DYNAMIC_DOWNCAST(SQLEditCtl, GetDlgItem(kQuery)); }

bool SQLSelectPage::OnInitDialog()
{
    CTNPropertyPage::OnInitDialog();
    // The table list is filled before m_columns exists, so the selection handler has to cope with
    // a null m_columns.
    FillTables();
    if (auto* columns = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kColumns))) {
        columns->SingleColumn({}, kListAlignLeft, -1, 0, false);
        m_columns = std::make_unique<XListData>(columns);
    }
    if (SQLEditCtl* edit = GetSqlEditCtl()) {
        edit->SetQuoteChar(m_connection->GetQuoteChar());
        // Loads the SQL text from the sheet's initial query, and the SyncField call after it makes
        // that text visible.
        edit->SetSqlText(m_sheet->GetInitialQuery());
        edit->SyncField();
    }
    AbleItem();
    return true;
}

void SQLSelectPage::OnDestroy()
{
    // Both objects were built on the page's list controls, so they are released before the base
    // class destroys the page.
    m_tables.reset();
    m_columns.reset();
    CTNPropertyPage::OnDestroy();
}

void SQLSelectPage::FillTables()
{
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kTables));
    if (!list)
        return;
    list->SingleColumn({}, kListAlignLeft, 153, 0, false);
    list->SetFillerColumn(0);
    m_tables = std::make_unique<XListData>(list);
    // Row i of the table list stands for m_pairs[i]. The pairs are therefore sorted before the
    // rows are added, and must not be reordered afterwards without refilling the list.
    m_pairs.clear();
    Vireo::TNODBCTables tables;
    // An error here ends the fill without an alert and leaves the list empty.
    if (tables.Init(*m_connection, u"TABLE,VIEW", {}, {}, {}))
        return;
    while (tables.NextTable())
        m_pairs.push_back({ tables.GetName(), tables.GetSchema() });
    // The sort ignores case and is stable, so tables of the same name from different schemas keep
    // the order in which the data source returned them.
    std::stable_sort(m_pairs.begin(), m_pairs.end(), CompareATablePair);
    for (const TablePair& pair : m_pairs)
        m_tables->InsertItem(m_tables->GetItemCount(), pair.name, -2, {}, false);
}

std::vector<Vireo::unistring> SQLSelectPage::GetTableNames() const
{
    std::vector<Vireo::unistring> names;
    for (const TablePair& pair : m_pairs)
        names.push_back(pair.name);
    return names;
}

long SQLSelectPage::Selected(int id) const
{
    // Gives the first selected row, or -1 both when nothing is selected and when the control
    // doesn't exist.
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(unsigned(id)));
    return list ? list->GetNextSelection(-1) : -1;
}

void SQLSelectPage::OnTableListSelChanged()
{
    if (!m_columns)
        return;
    // Cleared before the checks, so with no valid table, or after a failed column query, the list
    // is empty and doesn't show the previous table's columns.
    m_columns->DeleteAllItems();
    const long row = Selected(kTables);
    if (row < 0 || size_t(row) >= m_pairs.size())
        return;
    Vireo::TNODBCColumns columns;
    // The schema goes along with the name to tell apart tables that share a name.
    if (columns.Init(*m_connection, {}, m_pairs[size_t(row)].schema, m_pairs[size_t(row)].name, {}))
        return;
    std::vector<Vireo::unistring> names;
    // Columns that can't be imported are left out of the list.
    while (columns.NextColumn())
        if (columns.SupportImport())
            names.push_back(columns.GetName());
    std::stable_sort(names.begin(), names.end(), CompareAUnistring);
    for (const Vireo::unistring& name : names)
        m_columns->InsertItem(m_columns->GetItemCount(), name, -2, {}, false);
}

void SQLSelectPage::OnAddColumn()
{
    const long table = Selected(kTables), column = Selected(kColumns);
    // The alert covers a missing table as well as a missing column. The bound check protects the
    // m_pairs lookup below.
    if (table < 0 || column < 0 || !m_columns || size_t(table) >= m_pairs.size()) {
        TNError::DisplayAlert(TNError(kNoColumn));
        return;
    }
    // The column name is read back from the list row, as the sorted names aren't kept. Only the
    // table's name is passed on, without its schema.
    if (SQLEditCtl* edit = GetSqlEditCtl())
        edit->AddColumn(m_pairs[size_t(table)].name, m_columns->GetItemText(int(column), 0));
    AbleItem();
}

void SQLSelectPage::OnColumnDoubleClick(MacNMHDR*, int64_t*) { OnAddColumn(); }

void SQLSelectPage::OnQueryChanged()
{
    // Reacts to typing by updating the buttons only; the typed text reaches the SQL object later,
    // when AddColumn, IsOkayToSwitch or ExecuteSqlQuery hands it over.
    SetCtlEnable(kClear, !GetCtlText(kQuery).empty());
    m_sheet->AbleItem();
}

void SQLSelectPage::OnClearQuery()
{
    // Answer 2 leaves the query as it is.
    if (TNError::ConfirmAlert(TNError(kClearQuestion)) == 2)
        return;
    SetCtlText(kQuery, {});
    SetCtlFocus(kQuery);
    AbleItem();
}

void SQLSelectPage::AbleItem()
{
    SetCtlEnable(kClear, !GetCtlText(kQuery).empty());
    m_sheet->AbleItem();
}

bool SQLSelectPage::OnSetActive()
{
    // Shows the SQL text as the other pages last left it.
    if (SQLEditCtl* edit = GetSqlEditCtl())
        edit->SyncField();
    AbleItem();
    return CTNPropertyPage::OnSetActive();
}

// With an empty query the base class isn't asked and the page stays active.
bool SQLSelectPage::OnKillActive() { return IsOkayToSwitch() && CTNPropertyPage::OnKillActive(); }

bool SQLSelectPage::IsOkayToSwitch()
{
    const Vireo::unistring text = GetCtlText(kQuery);
    // Hands the typed text to the edit control's SQL object before the test, so that object is
    // current even when the switch is refused.
    m_sheet->SetCtlQuery(text);
    if (text.empty()) {
        TNError::DisplayAlert(TNError(kEmptyStatement));
        return false;
    }
    return true;
}

bool SQLSelectPage::ExecuteSqlQuery()
{
    SQLEditCtl* edit = GetSqlEditCtl();
    if (!edit)
        return false;
    // Brings the SQL object in line with the field; the text that is run comes from the field
    // itself.
    edit->SyncString();
    const Vireo::unistring text = edit->GetString();
    if (text.empty()) {
        TNError::DisplayAlert(TNError(kEmptyOnRun));
        return false;
    }
    // A prohibited statement is turned down before the connection sees it.
    if (Vireo::ProhibitedSQL(text)) {
        TNError::DisplayAlert(TNError(kProhibited));
        return false;
    }
    // The error object tests true on failure; the user is told and the sheet isn't confirmed.
    if (Vireo::Error e = m_connection->ExecuteDirect(text, -1)) {
        TNError::HandleError(TNError(e));
        return false;
    }
    return true;
}
