#include "schema/EditValueListDlog.h"

#include "dialogs/CTNEditCtl.h"
#include "dialogs/NamingHelpers.h"
#include "dialogs/TNError.h"
#include "framework/CMacEdit.h"

#include "Stratum/DBValueList.h"

EditValueListDlog::EditValueListDlog(Vireo::DBValueList& list, Vireo::DBTableAliasCatalog* aliases)
    : CTNDialog(kTemplate)
    , m_list(list)
    , m_aliases(aliases)
{
    AddCtlDynamic(kValuesEdit, MAC_RUNTIME_CLASS(CTNEditCtl));
}

EditValueListDlog::~EditValueListDlog()
{
    if (m_listOpen)
        m_list.Abort();
}

bool EditValueListDlog::OnInitDialog()
{
    if (!m_list.GetCatalog().IsOpen())
        if (Vireo::DBError e = m_list.GetCatalog().Open()) {
            TNError::HandleError(TNError(e));
            EndDialog(2);
            return false;
        }
    if (Vireo::DBError e = m_list.Open()) {
        TNError::HandleError(TNError(e));
        EndDialog(2);
        return false;
    }
    m_listOpen = true;
    CTNDialog::OnInitDialog();
    SetEditTextLimit(kNameEdit, kMaxName);
    SetEditTextLimit(kValuesEdit, kMaxValues);
    AbleItems();
    ReadTextItems();
    SetCtlFocus(kNameEdit);
    return false;
}

// Values from fields and from other files' lists need a source this file
// cannot name yet: only custom values are offered.
void EditValueListDlog::AbleItems()
{
    SetCtlRadioGroup(kFieldRadio, kCustomRadio - kFieldRadio);
    for (int id : { kFieldRadio, kExternalRadio, kSpecifyFields, kFieldsText, kFileReference, kExternalList,
             kExternalLabel })
        SetCtlEnable(id, 0);
    SetCtlEnable(kValuesEdit, 1);
}

void EditValueListDlog::ReadTextItems()
{
    SetCtlText(kNameEdit, m_list.GetName());
    if (auto* name = MAC_DYNAMIC_DOWNCAST(XEditCtl, GetDlgItem(kNameEdit)))
        name->SetSel(0, -1);
    if (!m_list.HasCustomListData())
        return;
    Vireo::unistring text;
    if (Vireo::DBError e = m_list.GetCustomListData(text)) {
        TNError::HandleError(TNError(e));
        return;
    }
    SetCtlText(kValuesEdit, text);
    if (auto* values = MAC_DYNAMIC_DOWNCAST(XEditCtl, GetDlgItem(kValuesEdit)))
        values->SetSel(int(text.size()), int(text.size()));
}

Vireo::DBError EditValueListDlog::SaveTextItems()
{
    Vireo::unistring name;
    GetCtlText(kNameEdit, name);
    CleanName(name);
    SetCtlText(kNameEdit, name);
    if (name != m_list.GetName())
        if (TNError e = TNError(m_list.SetName(name))) {
            // The engine's refusals of a name carry no alert of their own.
            TNError::HandleFieldDefinitionError(e, name, {}, true);
            return Vireo::DBError(1);
        }
    Vireo::unistring typed, stored;
    GetCtlText(kValuesEdit, typed);
    m_list.GetCustomListData(stored);
    if (typed != stored)
        return m_list.SetCustomListData(typed);
    return {};
}

void EditValueListDlog::OnOK()
{
    Vireo::DBError e = SaveTextItems();
    if (!e)
        e = m_list.CycleCheck();
    if (!e)
        e = m_list.Commit(false);
    if (e) {
        TNError::HandleError(TNError(e));
        SetCtlFocus(kNameEdit);
        if (auto* name = MAC_DYNAMIC_DOWNCAST(XEditCtl, GetDlgItem(kNameEdit)))
            name->SetSel(0, -1);
        return;
    }
    m_listOpen = false;
    CTNDialog::OnOK();
}

void EditValueListDlog::OnCancel()
{
    m_list.Abort();
    m_listOpen = false;
    CTNDialog::OnCancel();
}
