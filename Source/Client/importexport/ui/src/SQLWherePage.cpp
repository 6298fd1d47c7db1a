/*
 * Builds one comparison at a time from popups and value fields and adds it to the query's WHERE
 * clause. The table popups fill the column popups, while the operator and the column-or-value
 * choice decide which operand controls are shown. Changes set m_pending, by which the sheet knows
 * that a comparison hasn't been inserted yet. InsertComparison turns the controls into SQL text,
 * updates the edit control and the sheet, and clears that mark.
 */
#include "importexport/SQLWherePage.h"

#include "importexport/ODBCValuesListDialog.h"
#include "importexport/SQLEditCtl.h"
#include "importexport/SQLQueryNovaSheet.h"

#include "dialogs/CTNEditCtl.h"
#include "dialogs/TNError.h"
#include "framework/CMacComboBox.h"
#include "framework/CMacMessageMap.h"
#include "framework/XResString.h"

#include "Trellis/ODBCXSqlString.h"
#include "Trellis/TNSimpleODBC.h"

namespace {

// The operator's popup index k selects both its label, kFirstOperator + k, and its SQL template,
// kFirstTemplate + k. For k = 2 these are strings 1239 and 1251, so the two runs of strings must
// stay in the same order.
constexpr int16_t kStrings = 329, kFirstOperator = 1237, kFirstTemplate = 1249;
constexpr int16_t kNoColumn = 4502, kNoValue = 4504;
constexpr int kEditEnded = 0x200;

using Vireo::ODBCXSqlString;

}

MAC_IMPLEMENT_DYNAMIC(SQLWherePage, SQLBasePage)

MAC_BEGIN_MESSAGE_MAP(SQLWherePage, SQLBasePage)
    MAC_ON_CONTROL(1, SQLWherePage::kTable1, OnTable1)
    MAC_ON_CONTROL(1, SQLWherePage::kTable2, OnTable2)
    MAC_ON_COMMAND(SQLWherePage::kSelectedOnly, OnSelectedOnly)
    MAC_ON_CONTROL(1, SQLWherePage::kOperator, OnOperator)
    MAC_ON_COMMAND(SQLWherePage::kWithColumn, OnModeRadio)
    MAC_ON_COMMAND(SQLWherePage::kWithValue, OnModeRadio)
    MAC_ON_COMMAND(SQLWherePage::kNot, OnNot)
    MAC_ON_CONTROL_RANGE(kEditEnded, SQLWherePage::kQuery, SQLWherePage::kTo, OnEditEnded)
    MAC_ON_COMMAND(SQLWherePage::kValues, OnValues)
    MAC_ON_COMMAND(SQLWherePage::kInsert, InsertComparison)
MAC_END_MESSAGE_MAP()

SQLWherePage::SQLWherePage(Vireo::TNSimpleODBC& connection, SQLQueryNovaSheet& sheet)
    : SQLBasePage(kTemplate, connection, sheet)
{
    // The five popups need this class because Popup downcasts to it.
    for (int id : { kTable1, kColumn1, kOperator, kTable2, kColumn2 })
        AddCtlDynamic(unsigned(id), MAC_RUNTIME_CLASS(XDropListCtl));
    for (int id : { kValue, kFrom, kTo })
        AddCtlDynamic(unsigned(id), MAC_RUNTIME_CLASS(CTNEditCtl));
}

XDropListCtl* SQLWherePage::Popup(int id) const { return MAC_DYNAMIC_DOWNCAST(XDropListCtl, GetDlgItem(unsigned(id))); }

int SQLWherePage::Selection(int id) const
{
    // -1 stands for a missing popup as well as for no selection.
    const XDropListCtl* popup = Popup(id);
    return popup ? popup->GetSelection() : -1;
}

Vireo::unistring SQLWherePage::PopupText(int id) const
{
    const int at = Selection(id);
    // The popup's index is used directly in the vector it was filled from, so the two must be
    // changed together. An id not named here falls through to m_columns2, which makes this
    // unsuitable for the operator popup.
    const std::vector<Vireo::unistring>& items = id == kTable1 || id == kTable2 ? m_tables
        : id == kColumn1                                                     ? m_columns1
                                                                             : m_columns2;
    return at >= 0 && size_t(at) < items.size() ? items[size_t(at)] : Vireo::unistring();
}

void SQLWherePage::SelectText(int id, const Vireo::unistring& text)
{
    XDropListCtl* popup = Popup(id);
    if (!popup)
        return;
    const std::vector<Vireo::unistring>& items = id == kTable1 || id == kTable2 ? m_tables
        : id == kColumn1                                                     ? m_columns1
                                                                             : m_columns2;
    // If no item matches exactly, the first one is selected; an empty list gets -1.
    int at = items.empty() ? -1 : 0;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == text) {
            at = int(i);
            break;
        }
    popup->SetSelection(at);
}

bool SQLWherePage::OnInitDialog()
{
    SQLBasePage::OnInitDialog();
    SetCtlRadioGroup(kWithColumn, 0);
    SetCtlRadioGroup(kAnd, 0);
    m_tables = m_sheet->GetSelectPage().GetTableNames();
    for (int id : { kTable1, kTable2 })
        if (XDropListCtl* popup = Popup(id)) {
            popup->ResetContent();
            for (const Vireo::unistring& name : m_tables)
                popup->AddItem(name);
        }
    // Proposes operands taken from the statement. With Orders and Items after FROM, each side gets
    // its own table and that table's first selected column. With Orders alone, both sides use
    // Orders, and the second side takes its second selected column, or the first again if there is
    // no other.
    Vireo::unistring table1, column1, table2, column2;
    if (SQLEditCtl* edit = GetSqlEditCtl()) {
        if (edit->GetSelectedTable(0, table1))
            edit->GetSelectedColumn(0, table1, column1);
        if (!edit->GetSelectedTable(1, table2) && !table1.empty())
            table2 = table1;
        if (Vireo::StringCaseCompare(table1.str(), table2.str()) != 0)
            edit->GetSelectedColumn(0, table2, column2);
        else if (!edit->GetSelectedColumn(1, table1, column2))
            column2 = column1;
    }
    // The order matters: FillColumns reads the selected table and resets the column popup to its
    // first row, so tables are selected before it runs and columns after it.
    SelectText(kTable1, table1);
    SelectText(kTable2, table2);
    FillColumns(kTable1);
    FillColumns(kTable2);
    SelectText(kColumn1, column1);
    SelectText(kColumn2, column2);
    if (XDropListCtl* ops = Popup(kOperator)) {
        ops->ResetContent();
        for (int k = 0; k < kOperatorCount; ++k)
            ops->AddItem(XGetResString(kStrings, int16_t(kFirstOperator + k)));
        ops->SetSelection(0);
    }
    SyncOpDisplay();
    AbleItem();
    // Cleared after the setup, so the proposed values don't count as a change by the user.
    m_pending = false;
    SetCtlFocus(kTable1);
    return false;
}

void SQLWherePage::FillColumns(int tablePopup)
{
    // Each table popup has its own column popup and vector; clearing the vector first means that a
    // missing table leaves both empty.
    const int columnPopup = tablePopup == kTable1 ? kColumn1 : kColumn2;
    std::vector<Vireo::unistring>& items = tablePopup == kTable1 ? m_columns1 : m_columns2;
    items.clear();
    const Vireo::unistring table = PopupText(tablePopup);
    SQLEditCtl* edit = GetSqlEditCtl();
    if (!table.empty() && edit) {
        // When checked, offers just the columns of this table that the statement selects, with
        // TableMatch supplying the column name. Otherwise the data source is asked for the table's
        // columns, without the import filter of the select page.
        if (GetCtlCheck(kSelectedOnly)) {
            Vireo::ODBCXSqlString& sql = edit->GetSql();
            size_t pos = sql.ScanAfter(Vireo::kSqlStrSelect);
            std::u16string token, column;
            while (pos != ODBCXSqlString::npos && sql.ParseNextToken(pos, token)
                && !ODBCXSqlString::IsSqlKeyword(token, true))
                if (sql.TableMatch(ODBCXSqlString::Strip(token, edit->GetQuoteChar()), table.str(), column))
                    items.emplace_back(column);
        } else {
            Vireo::TNODBCColumns columns;
            // Init returns an error, so the loop runs only when the request succeeded.
            if (!columns.Init(*m_connection, {}, {}, table, {}))
                while (columns.NextColumn())
                    items.push_back(columns.GetName());
        }
    }
    if (XDropListCtl* popup = Popup(columnPopup)) {
        popup->ResetContent();
        for (const Vireo::unistring& name : items)
            popup->AddItem(name);
        popup->SetSelection(items.empty() ? -1 : 0);
    }
}

void SQLWherePage::OnTable1()
{
    // Without a selection the old columns stay, but the comparison is still marked as pending.
    if (Selection(kTable1) >= 0)
        FillColumns(kTable1);
    m_pending = true;
}

void SQLWherePage::OnTable2()
{
    if (Selection(kTable2) >= 0)
        FillColumns(kTable2);
    m_pending = true;
}

void SQLWherePage::OnSelectedOnly()
{
    // The filter parses the SQL object, so text typed into the field has to be copied there first.
    // Refilling sets both column popups back to their first row.
    if (SQLEditCtl* edit = GetSqlEditCtl())
        edit->SyncString();
    FillColumns(kTable1);
    FillColumns(kTable2);
}

void SQLWherePage::OnOperator()
{
    const int k = Selection(kOperator);
    // Relies on the ids from kWithColumn to kValues being consecutive. Operators from kNoOperand
    // on take no operand, so the whole range is disabled for them.
    for (int id = kWithColumn; id <= kValues; ++id)
        SetCtlEnable(id, k < kNoOperand);
    // Operators 6 to kBetween compare with values only: the mode is switched to value and the
    // column choice is disabled.
    if (k >= 6 && k <= kBetween) {
        SetCtlRadioGroup(kWithColumn, 1);
        SetCtlEnable(kWithColumn, false);
    }
    // Must follow the mode change above, because it reads the radio group.
    SyncOpDisplay();
    m_pending = true;
    // Takes the focus back, as SyncOpDisplay may have moved it to a value field.
    SetCtlFocus(kOperator);
}

void SQLWherePage::OnModeRadio()
{
    SyncOpDisplay();
    m_pending = true;
}

void SQLWherePage::SyncOpDisplay()
{
    const int k = Selection(kOperator);
    // Nothing is shown or hidden for an operator without operand; OnOperator has already disabled
    // the controls.
    if (k >= kNoOperand)
        return;
    // Column mode: the value fields are disabled as well as hidden, and the second table and
    // column take their place.
    if (GetCtlRadioGroup(kWithColumn) == 0) {
        for (int id : { kValue, kFrom, kTo })
            SetCtlEnable(id, false);
        for (int id : { kValue, kFrom, kTo, kValues, kAndText })
            ShowCtl(id, false, false);
        ShowCtl(kTable2, true, false);
        ShowCtl(kColumn2, true, false);
        return;
    }
    ShowCtl(kTable2, false, false);
    ShowCtl(kColumn2, false, false);
    if (k == kBetween) {
        // Besides hiding the single field, this tells OnValues, which tests whether kValue is
        // enabled, to fill the range fields.
        SetCtlEnable(kValue, false);
        ShowCtl(kValue, false, false);
        ShowCtl(kFrom, true, false);
        SetCtlEnable(kFrom, true);
        // Carries a typed value over to the range: with 10 in the single field and an empty From,
        // From starts as 10. The single-value branch below does the same in the other direction,
        // and neither overwrites existing text.
        if (GetCtlText(kFrom).empty())
            SetCtlText(kFrom, GetCtlText(kValue));
        SetCtlFocus(kFrom);
        for (int id : { kAndText, kTo, kValues })
            ShowCtl(id, true, false);
        SetCtlEnable(kTo, true);
        return;
    }
    for (int id : { kTable2, kColumn2, kFrom, kAndText, kTo })
        ShowCtl(id, false, false);
    ShowCtl(kValue, true, false);
    SetCtlEnable(kValue, true);
    if (GetCtlText(kValue).empty())
        SetCtlText(kValue, GetCtlText(kFrom));
    SetCtlFocus(kValue);
    ShowCtl(kValues, true, false);
}

void SQLWherePage::OnEditEnded(uint32_t id)
{
    // Remembers the field edited last, from which OnValues chooses between From and To.
    if (id == kQuery || id == kValue || id == kFrom || id == kTo)
        m_lastValueField = int(id);
}

void SQLWherePage::OnValues()
{
    // The values offered belong to the first column, so without one there is nothing to list.
    if (Selection(kTable1) < 0 || Selection(kColumn1) < 0)
        return;
    const Vireo::unistring table = PopupText(kTable1), column = PopupText(kColumn1);
    ODBCValuesListDialog values(*m_connection, table, column);
    if (values.DoModal() != 1)
        return;
    const Vireo::unistring value = values.GetResult();
    if (IsCtlEnabled(kValue)) {
        SetCtlText(kValue, value);
    } else {
        const bool fromEmpty = GetCtlText(kFrom).empty(), toEmpty = GetCtlText(kTo).empty();
        // To is filled if it was edited last, or if neither range field was and From already has
        // text; otherwise From is filled.
        if (m_lastValueField == kTo || (m_lastValueField != kFrom && !fromEmpty))
            SetCtlText(kTo, value);
        else
            SetCtlText(kFrom, value);
        // Forgetting the last field while the range is incomplete lets the next pick go to the
        // other end. Starting with both empty and From edited last, the first pick fills From and
        // the second fills To.
        if (fromEmpty || toEmpty)
            m_lastValueField = 0;
    }
    if (m_lastValueField != 0)
        SetCtlFocus(m_lastValueField);
    // An empty result doesn't make the comparison pending.
    if (!value.empty())
        m_pending = true;
}

void SQLWherePage::InsertComparison()
{
    // Starts true for each attempt. A missing value sets it to false, which SaveChanges passes on
    // so that the sheet isn't confirmed.
    m_insertAccepted = true;
    SQLEditCtl* edit = GetSqlEditCtl();
    if (!edit || Selection(kTable1) < 0 || Selection(kColumn1) < 0) {
        TNError::DisplayAlert(TNError(kNoColumn));
        return;
    }
    const char16_t q = edit->GetQuoteChar();
    const Vireo::unistring table1 = PopupText(kTable1), column1 = PopupText(kColumn1);
    const int k = Selection(kOperator);
    std::u16string templ = XGetResString(kStrings, int16_t(kFirstTemplate + k)).str();
    // The connective and the negation are taken from the captions of their controls, so those
    // captions end up in the SQL text and must be words that SQL accepts.
    const std::u16string connective = GetCtlText(GetCtlCheck(kAnd) ? kAnd : kOr).str();
    std::u16string expression = GetCtlCheck(kNot) ? GetCtlText(kNot).str() + u" " : std::u16string();
    const std::u16string cut1 = ODBCXSqlString::TruncateAt(table1.str(), u'.');
    // Table and column are quoted separately and joined with a dot, so the dot itself stays
    // outside the quotes.
    expression += ODBCXSqlString::QuoteIdentifier(cut1, q) + u"." + ODBCXSqlString::QuoteIdentifier(column1.str(), q);
    // Picks up what the user typed into the query; without this, the SyncField call at the end
    // would overwrite it.
    edit->SyncString();
    Vireo::ODBCXSqlString& sql = edit->GetSql();
    // Column mode applies only to operators that take an operand; the others go to the second
    // branch whatever the radio group says.
    if (k < kNoOperand && GetCtlRadioGroup(kWithColumn) == 0) {
        if (Selection(kTable2) < 0 || Selection(kColumn2) < 0) {
            TNError::DisplayAlert(TNError(kNoColumn));
            return;
        }
        const std::u16string cut2 = ODBCXSqlString::TruncateAt(PopupText(kTable2).str(), u'.');
        const std::u16string operand
            = ODBCXSqlString::QuoteIdentifier(cut2, q) + u"." + ODBCXSqlString::QuoteIdentifier(PopupText(kColumn2).str(), q);
        Vireo::ODBCXString t(templ);
        // Puts the quoted second column where the template has its operand placeholder.
        t.Replace(Vireo::kSqlOperandQuoteStr, operand, 0);
        expression += u" " + t.Text() + u" ";
        // Both tables are handed over, since the expression refers to columns of each.
        sql.AddTable(cut1);
        sql.AddTable(cut2);
        sql.AddWhereExpression(expression, connective);
    } else {
        if (k < kNoOperand) {
            // The first column's type decides how the value is converted and written, including
            // whether it is treated as character data and needs the N prefix.
            const int16_t type = Vireo::GetColumnDataType(*m_connection, table1, column1);
            const bool isChar = Vireo::XSqlIsCharColumn(type);
            const bool needN = Vireo::XSqlNeedPrefixN(*m_connection, type);
            auto converted = [&](int id) {
                const Vireo::unistring typed = GetCtlText(id);
                Vireo::unistring out;
                // If the conversion fails, the text is used as typed.
                return Vireo::XSqlConvertData(*m_connection, type, typed, out) ? out : typed;
            };
            // Reports an empty field, moves the focus there and marks the insert as not accepted;
            // the caller then has to return.
            auto missing = [&](int id) {
                if (!GetCtlText(id).empty())
                    return false;
                TNError::DisplayAlert(TNError(kNoValue));
                SetCtlFocus(id);
                m_insertAccepted = false;
                return true;
            };
            if (k == kBetween) {
                // The second check is skipped once From is missing, so a single alert appears.
                // Returning here leaves the statement unchanged and the comparison pending.
                if (missing(kFrom) || missing(kTo))
                    return;
                templ = ODBCXSqlString::ReplaceOps(templ, converted(kFrom).str(), converted(kTo).str(), isChar, needN);
            } else {
                if (missing(kValue))
                    return;
                templ = ODBCXSqlString::ReplaceOp(templ, converted(kValue).str(), isChar, needN);
            }
        }
        // Operators without operand arrive here with their template as loaded, and it follows the
        // column directly.
        sql.AddTable(cut1);
        expression += u" " + templ + u" ";
        sql.AddWhereExpression(expression, connective);
    }
    SetCtlEnable(kAnd, true);
    SetCtlEnable(kOr, true);
    // The field is written first, since SyncSQLField reads it to update the select page; the other
    // way round, the sheet would get the text without the new comparison.
    edit->SyncField();
    SyncSQLField();
    m_pending = false;
    AbleItem();
}

void SQLWherePage::AbleItem()
{
    SQLBasePage::AbleItem();
    SQLEditCtl* edit = GetSqlEditCtl();
    // A connective makes sense only when there is an expression to join to, so both choices are
    // disabled for an empty WHERE clause or a missing edit control.
    const bool empty = !edit || edit->GetSql().IsWhereClauseEmpty();
    SetCtlEnable(kAnd, !empty);
    SetCtlEnable(kOr, !empty);
}
