/*
 * Lets the user name one object, with titles, labels, length limit and enabling all supplied by an
 * expert. The fields are loaded from the object on opening, and typing or the advanced options
 * update a working name. That name reaches the object only on the validating data exchange,
 * together with a flag saying whether the user chose it.
 */
#include "CUDAddObjectDialog.h"

#include "browse/ClientUserDataObject.h"
#include "browse/CUDGenDialogExpertBase.h"
#include "dialogs/CTNEditCtl.h"
#include "dialogs/NamingHelpers.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacMessageMap.h"

MAC_BEGIN_MESSAGE_MAP(CUDAddObjectDialog, CTNDialog)
MAC_ON_COMMAND(CUDAddObjectDialog::kAdvanced, OnAdvancedModifyPushed)
MAC_ON_CONTROL(0x300, CUDAddObjectDialog::kNameEdit, OnObjectNameEdit)
MAC_END_MESSAGE_MAP()

CUDAddObjectDialog::CUDAddObjectDialog(Vireo::TNWindowModel& window, CUDGenDialogExpertBase& expert,
    ClientUserDataObject& object)
    : CTNDialog(kTemplate)
    , m_window(window)
    , m_expert(expert)
    , m_object(object)
    , m_nameCustomized(expert.IsObjectNameCustomized(object))
{
}

long CUDAddObjectDialog::DoModal()
{
    if (!AddCtlDynamic(kNameEdit, MAC_RUNTIME_CLASS(CTNEditCtl)))
        return 2;
    return CTNDialog::DoModal();
}

bool CUDAddObjectDialog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    DLOG_SetWindowTitle(m_expert.GetAddDialogTitle());
    SetCtlText(kPreamble, m_expert.GetAddDialogPreamble());
    SetCtlText(kNameLabel, m_expert.GetObjectNameLabel());
    SetEditTextLimit(kNameEdit, m_expert.GetObjectNameLenMax());
    LoadProperties();
    AbleItems();
    return result;
}

// Resets the working name and the customized flag from the object. The flag is read last, so it
// holds the expert's answer even if filling the field set it through OnObjectNameEdit.
void CUDAddObjectDialog::LoadProperties()
{
    m_name = m_object.GetDisplayName();
    SetCtlText(kNameEdit, m_name);
    SelectDialogItemText(kNameEdit, 0, -1);
    m_nameCustomized = m_expert.IsObjectNameCustomized(m_object);
}

void CUDAddObjectDialog::AbleItems()
{
    SetCtlEnable(kNameEdit, m_expert.EnableNameEdit(m_object, m_name));
    SetCtlEnable(kAdvanced, m_expert.EnableAdvancedButton(m_object));
}

void CUDAddObjectDialog::OnObjectNameEdit()
{
    m_nameCustomized = true;
    GetCtlText(kNameEdit, m_name);
    // Only the working copy is cleaned; the text in the field stays as typed. SaveProperties reads
    // and cleans the field again.
    CleanName(m_name);
}

void CUDAddObjectDialog::OnAdvancedModifyPushed()
{
    if (!m_expert.DoModifyAdvancedOptionsDialog(m_window, m_object, m_name))
        return;
    // A name the user typed is kept. Only an uncustomized one is remade to follow the new options,
    // and its text is selected only if it really changed.
    if (!m_nameCustomized) {
        const Vireo::unistring before = m_name;
        m_expert.UpdateName(m_window, m_object, m_name);
        SetCtlText(kNameEdit, m_name);
        // Showing the made name is no typing of the user's.
        m_nameCustomized = false;
        if (m_name != before)
            SelectDialogItemText(kNameEdit, 0, -1);
    }
    AbleItems();
}

void CUDAddObjectDialog::SaveProperties()
{
    GetCtlText(kNameEdit, m_name);
    CleanName(m_name);
    // An unchanged name writes nothing, neither name nor flag: typing a letter and deleting it
    // again leaves the object alone.
    if (m_name == m_object.GetDisplayName())
        return;
    m_object.SetDisplayName(m_name);
    m_expert.MarkObjectNameCustomized(m_object, m_nameCustomized);
}

void CUDAddObjectDialog::DoDataExchange(CMacDataExchange* exchange)
{
    CTNDialog::DoDataExchange(exchange);
    if (exchange && exchange->m_bSaveAndValidate)
        SaveProperties();
}
