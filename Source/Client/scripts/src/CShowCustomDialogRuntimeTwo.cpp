/*
 * Adds input 1 to the dialog with one input. The base setup runs first, so InitInput can see
 * whether input 0 is shown and already has the focus.
 */
#include "scripts/CShowCustomDialogRuntimeTwo.h"

CShowCustomDialogRuntimeTwo::CShowCustomDialogRuntimeTwo(uint32_t templateID, ScriptRuntime& runtime)
    : CShowCustomDialogRuntimeOne(templateID, runtime)
{
}

long CShowCustomDialogRuntimeTwo::DoModal()
{
    if (!AddInputControls(1))
        return 2;
    return CShowCustomDialogRuntimeOne::DoModal();
}

bool CShowCustomDialogRuntimeTwo::OnInitDialog()
{
    const bool result = CShowCustomDialogRuntimeOne::OnInitDialog();
    InitInput(1);
    return result;
}

void CShowCustomDialogRuntimeTwo::SetItems()
{
    CShowCustomDialogRuntimeOne::SetItems();
    SetupInput(1);
}
