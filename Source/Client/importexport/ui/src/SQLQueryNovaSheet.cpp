/*
 * Joins the select, where and order-by pages around one query. The working text lives in the
 * select page's field; the other pages send their changes there through SetCtlQuery. m_query keeps
 * the text given to the constructor until ConfirmOK has settled any pending comparison and takes
 * over the working text.
 */
#include "importexport/SQLQueryNovaSheet.h"

#include "importexport/SQLEditCtl.h"
#include "importexport/XSaveChangesDialog.h"

#include "framework/XResString.h"

MAC_IMPLEMENT_DYNAMIC(SQLQueryNovaSheet, CTNPropertySheet)

namespace {

constexpr int16_t kStrings = 329, kTitle = 1234, kExecuteTitle = 1236;

}

SQLQueryNovaSheet::SQLQueryNovaSheet(const Vireo::unistring& dataSourceName, const Vireo::unistring& query,
    Vireo::TNSimpleODBC& connection, bool executeOnOK)
    : CTNPropertySheet(XGetResString(kStrings, kTitle), nullptr, nullptr, 0, kTemplate),
      m_selectPage(dataSourceName, connection, executeOnOK, *this), m_wherePage(connection, *this),
      m_orderByPage(connection, *this), m_dataSourceName(dataSourceName), m_initialQuery(query), m_query(query),
      m_executeOnOK(executeOnOK)
{
    // The order fixes the page numbers used elsewhere: SetActivePage(0) means the select page and
    // SetActivePage(1) the where page.
    AddPage(&m_selectPage);
    AddPage(&m_wherePage);
    AddPage(&m_orderByPage);
}

// Every result other than 1 is reported as 2.
long SQLQueryNovaSheet::DoModal() { return CTNPropertySheet::DoModal() == 1 ? 1 : 2; }

bool SQLQueryNovaSheet::OnInitDialog()
{
    const bool result = CTNPropertySheet::OnInitDialog();
    SetDialogCaption(XGetResString(kStrings, kTitle) + std::u16string_view(u" \"") + m_dataSourceName.str()
        + std::u16string_view(u"\""));
    if (m_executeOnOK)
        SetCtlText(1, XGetResString(kStrings, kExecuteTitle));
    AbleItem();
    return result;
}

void SQLQueryNovaSheet::AbleItem()
{
    // Control 1 confirms the sheet and is disabled while the query is empty.
    SetCtlEnable(1, !m_selectPage.GetCtlText(SQLSelectPage::kQuery).empty());
}

void SQLQueryNovaSheet::SetCtlQuery(const Vireo::unistring& text)
{
    if (SQLEditCtl* edit = m_selectPage.GetSqlEditCtl()) {
        edit->SetSqlText(text);
        // The field is rewritten only if it differs, so it is left alone when the select page
        // passes in its own text.
        if (m_selectPage.GetCtlText(SQLSelectPage::kQuery) != text)
            edit->SyncField();
    }
}

bool SQLQueryNovaSheet::SaveChanges()
{
    if (m_wherePage.IsPending()) {
        // The where page is brought up first, so the user sees the comparison in question and any
        // field InsertComparison moves the focus to.
        if (GetActivePage() != &m_wherePage)
            SetActivePage(1);
        XSaveChangesDialog question;
        const long answer = question.DoModal();
        // 2 stops the confirmation, 1 inserts the comparison, and another answer goes on without
        // inserting it.
        if (answer == 2)
            return false;
        if (answer == 1)
            m_wherePage.InsertComparison();
    }
    return m_wherePage.IsInsertAccepted();
}

bool SQLQueryNovaSheet::ConfirmOK()
{
    if (!SaveChanges())
        return false;
    m_query = m_selectPage.GetCtlText(SQLSelectPage::kQuery);
    // In execute mode a statement that is refused or fails makes the confirmation fail too.
    return m_executeOnOK ? m_selectPage.ExecuteSqlQuery() : true;
}
