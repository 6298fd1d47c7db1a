/*
 * Adds input 0 to the dialog. Its controls must exist before the base runs the dialog, its
 * contents follow the buttons, and its limit and focus come after the base setup.
 */
#include "scripts/CShowCustomDialogRuntimeOne.h"

CShowCustomDialogRuntimeOne::CShowCustomDialogRuntimeOne(uint32_t templateID, ScriptRuntime& runtime)
    : CShowCustomDialogRuntimeBase(templateID, runtime)
{
}

long CShowCustomDialogRuntimeOne::DoModal()
{
    if (!AddInputControls(0))
        return 2;
    return CShowCustomDialogRuntimeBase::DoModal();
}

bool CShowCustomDialogRuntimeOne::OnInitDialog()
{
    const bool result = CShowCustomDialogRuntimeBase::OnInitDialog();
    InitInput(0);
    return result;
}

void CShowCustomDialogRuntimeOne::SetItems()
{
    CShowCustomDialogRuntimeBase::SetItems();
    SetupInput(0);
}
