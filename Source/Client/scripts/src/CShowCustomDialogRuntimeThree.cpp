/*
 * Adds input 2 to the dialog with two inputs. Edit controls are therefore added from the last
 * input to the first, while contents, limits and focus go from first to last.
 */
#include "CShowCustomDialogRuntimeThree.h"

CShowCustomDialogRuntimeThree::CShowCustomDialogRuntimeThree(uint32_t templateID, ScriptRuntime& runtime)
    : CShowCustomDialogRuntimeTwo(templateID, runtime)
{
}

long CShowCustomDialogRuntimeThree::DoModal()
{
    if (!AddInputControls(2))
        return 2;
    return CShowCustomDialogRuntimeTwo::DoModal();
}

bool CShowCustomDialogRuntimeThree::OnInitDialog()
{
    const bool result = CShowCustomDialogRuntimeTwo::OnInitDialog();
    InitInput(2);
    return result;
}

void CShowCustomDialogRuntimeThree::SetItems()
{
    CShowCustomDialogRuntimeTwo::SetItems();
    SetupInput(2);
}
