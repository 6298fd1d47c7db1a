/*
 * Repeats an interrupted ContinueButton() with its stored flags once the action runs.
 */
#include "ContinueButtonTrigger.h"

#include "docwindow/TNDocWindow.h"

void ContinueButtonTrigger::PerformAction(Vireo::TNWindowModel& window)
{
    if (auto* w = dynamic_cast<TNDocWindow*>(&window))
        w->GetControlMgr().ContinueButton(false, m_constrain, m_extend);
}
