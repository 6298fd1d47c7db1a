#include "schema/CDefFieldsOptionsSheet.h"
#include "FieldEditBracket.h"

#include "dialogs/TNError.h"

MAC_IMPLEMENT_DYNAMIC(CDefFieldsOptionsSheet, CTNPropertySheet)

int CDefFieldsOptionsSheet::s_activePanelID = 0;

CDefFieldsOptionsSheet::CDefFieldsOptionsSheet(const Vireo::unistring& title, Vireo::DBField& field,
    RemoteContainerChangeList* changes)
    : CTNPropertySheet(title, nullptr, nullptr, uint32_t(s_activePanelID), kTemplate)
    , m_autoEnter(field)
    , m_validation(field)
    , m_storage(field, false, changes)
    , m_furigana(field)
    , m_field(field)
{
    AddPage(&m_autoEnter);
    AddPage(&m_validation);
    AddPage(&m_storage);
    AddPage(&m_furigana);
}

bool CDefFieldsOptionsSheet::OnInitDialog()
{
    if (!OpenFieldForDialog(m_field, *this))
        return true;
    return CTNPropertySheet::OnInitDialog();
}

void CDefFieldsOptionsSheet::OnOK()
{
    // A refused commit is not passed off as done: it is shown and the
    // edit dropped, and the sheet answers that it failed.
    if (Vireo::Error e = m_field.Commit(false)) {
        m_commitFailed = true;
        m_field.Abort();
        TNError::HandleError(TNError(e));
    }
}

void CDefFieldsOptionsSheet::OnCancel()
{
    EndDialog(2);
    m_field.Abort();
}
