/*
 * Edits the text of a custom value list in a modal dialog. Two edits are nested: the catalog,
 * opened here only if it was closed, and the list's own edit inside it. m_catalogOpened and
 * m_listEditOpen record what the dialog has to finish. OnOK commits from the inside out, and
 * ReleaseEdits aborts in the same order on the other ways out.
 */
#include "schema/EditCustomValueListDlog.h"

#include "dialogs/CTNEditCtl.h"
#include "dialogs/TNError.h"
#include "framework/CMacEdit.h"

#include "Stratum/DBCatalog.h"
#include "Stratum/DBValueList.h"

// Lists of another type are turned down without a dialog. True means the dialog ended with 1.
bool EditCustomValueListDlog::Edit(Vireo::DBValueList& list)
{
    if (list.GetType() != Vireo::DBValueList::kCustomValues)
        return false;
    EditCustomValueListDlog dialog(list);
    return dialog.DoModal() == 1;
}

EditCustomValueListDlog::EditCustomValueListDlog(Vireo::DBValueList& list)
    : CTNDialog(kTemplate)
    , m_list(list)
{
    AddCtlDynamic(kValuesEdit, MAC_RUNTIME_CLASS(CTNEditCtl));
}

EditCustomValueListDlog::~EditCustomValueListDlog() { ReleaseEdits(); }

// Can run twice, from OnCancel and then from the destructor. Clearing the flags makes the second
// call do nothing.
void EditCustomValueListDlog::ReleaseEdits()
{
    if (m_listEditOpen)
        m_list.Abort();
    m_listEditOpen = false;
    if (m_catalogOpened)
        m_list.GetCatalog().Abort();
    m_catalogOpened = false;
}

bool EditCustomValueListDlog::OnInitDialog()
{
    // A catalog that is already open belongs to someone else, so it is neither committed nor
    // aborted here.
    if (!m_list.GetCatalog().IsOpen()) {
        if (Vireo::DBError e = m_list.GetCatalog().Open()) {
            TNError::HandleError(TNError(e));
            EndDialog(2);
            return false;
        }
        m_catalogOpened = true;
    }
    // If this fails, a catalog opened above is released by the destructor.
    if (Vireo::DBError e = m_list.OpenCustomListEdit()) {
        TNError::HandleError(TNError(e));
        EndDialog(2);
        return false;
    }
    m_listEditOpen = true;
    SetParamText({}, m_list.GetName());
    CTNDialog::OnInitDialog();
    SetEditTextLimit(kValuesEdit, kMaxLength);
    SetCtlFocus(kValuesEdit);
    if (!m_list.HasCustomListData())
        return false;
    Vireo::unistring text;
    if (Vireo::DBError e = m_list.GetCustomListData(text)) {
        TNError::HandleError(TNError(e));
        return false;
    }
    SetCtlText(kValuesEdit, text);
    if (auto* edit = MAC_DYNAMIC_DOWNCAST(XEditCtl, GetDlgItem(kValuesEdit)))
        edit->SetSel(int(text.size()), int(text.size()));
    return false;
}

void EditCustomValueListDlog::OnOK()
{
    Vireo::unistring stored, typed;
    m_list.GetCustomListData(stored);
    GetCtlText(kValuesEdit, typed);
    // Unchanged text isn't written again, but the open edit is still committed below.
    if (stored != typed)
        if (Vireo::DBError e = m_list.SetCustomListData(typed)) {
            TNError::HandleError(TNError(e));
            // The dialog stays open with the typed text, and the flags still let Cancel abort the
            // edits.
            return;
        }
    if (Vireo::DBError e = m_list.Commit(false)) {
        TNError::HandleError(TNError(e));
        return;
    }
    // From here on the destructor must not abort the list edit, which is already committed.
    m_listEditOpen = false;
    if (m_catalogOpened) {
        // Cleared before the commit, so ReleaseEdits leaves the catalog alone whatever the result.
        // An error is shown, and the dialog closes anyway.
        m_catalogOpened = false;
        if (Vireo::DBError e = m_list.GetCatalog().Commit(true))
            TNError::HandleError(TNError(e));
    }
    CTNDialog::OnOK();
}

void EditCustomValueListDlog::OnCancel()
{
    ReleaseEdits();
    CTNDialog::OnCancel();
}
