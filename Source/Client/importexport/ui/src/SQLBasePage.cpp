/*
 * Supplies what the where and order-by pages have in common: a query field that mirrors the one on
 * the select page. Activating the page pulls the text from the select page, and each change is
 * pushed back through the sheet's SetCtlQuery. When the query becomes empty, the sheet returns to
 * page 0, the select page.
 */
#include "importexport/SQLBasePage.h"

#include "importexport/SQLEditCtl.h"
#include "importexport/SQLQueryNovaSheet.h"

#include "dialogs/TNError.h"
#include "framework/CMacMessageMap.h"

#include "Trellis/TNSimpleODBC.h"

namespace {

constexpr int16_t kClearQuestion = 3260;
constexpr int kTextChanged = 0x300;

}

MAC_IMPLEMENT_DYNAMIC(SQLBasePage, CTNPropertyPage)

MAC_BEGIN_MESSAGE_MAP(SQLBasePage, CTNPropertyPage)
    MAC_ON_CONTROL(kTextChanged, SQLBasePage::kQuery, OnQueryChanged)
    MAC_ON_COMMAND(SQLBasePage::kClear, OnClearQuery)
MAC_END_MESSAGE_MAP()

SQLBasePage::SQLBasePage(unsigned templateId, Vireo::TNSimpleODBC& connection, SQLQueryNovaSheet& sheet)
    : CTNPropertyPage(templateId), m_sheet(&sheet), m_connection(&connection)
{
    // Ties the field to the class that GetSqlEditCtl downcasts to.
    AddCtlDynamic(kQuery, MAC_RUNTIME_CLASS(SQLEditCtl));
}

SQLEditCtl* SQLBasePage::GetSqlEditCtl() const { return MAC_DYNAMIC_DOWNCAST(SQLEditCtl, GetDlgItem(kQuery)); }

bool SQLBasePage::OnInitDialog()
{
    CTNPropertyPage::OnInitDialog();
    if (SQLEditCtl* edit = GetSqlEditCtl()) {
        edit->SetQuoteChar(m_connection->GetQuoteChar());
        edit->SetSqlText(m_sheet->GetSelectPage().GetCtlText(kQuery));
    }
    return true;
}

bool SQLBasePage::OnSetActive()
{
    const Vireo::unistring text = m_sheet->GetSelectPage().GetCtlText(kQuery);
    if (SQLEditCtl* edit = GetSqlEditCtl())
        edit->SetSqlText(text);
    // The visible field is set as well as the edit control's SQL text, so both start from the
    // select page's query.
    SetCtlText(kQuery, text);
    AbleItem();
    return CTNPropertyPage::OnSetActive();
}

void SQLBasePage::SyncSQLField() { m_sheet->SetCtlQuery(GetCtlText(kQuery)); }

void SQLBasePage::OnQueryChanged()
{
    // The push comes first because the sheet's AbleItem below reads the select page's text, not
    // this page's.
    SyncSQLField();
    const bool empty = GetCtlText(kQuery).empty();
    SetCtlEnable(kClear, !empty);
    m_sheet->AbleItem();
    if (empty)
        m_sheet->SetActivePage(0);
}

void SQLBasePage::OnClearQuery()
{
    // Answer 2 keeps the query.
    if (TNError::ConfirmAlert(TNError(kClearQuestion)) == 2)
        return;
    SetCtlText(kQuery, {});
    SyncSQLField();
    m_sheet->SetActivePage(0);
}

void SQLBasePage::AbleItem()
{
    SetCtlEnable(kClear, !m_sheet->GetSelectPage().GetCtlText(kQuery).empty());
    m_sheet->AbleItem();
}
