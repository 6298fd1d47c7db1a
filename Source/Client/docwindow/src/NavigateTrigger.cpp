/*
 * Replays a held move by applying its book value, or drops it if the mode has changed.
 */
#include "NavigateTrigger.h"

#include "docwindow/TNDocWindow.h"

void NavigateTrigger::PerformAction(Vireo::TNWindowModel& window)
{
    auto* w = dynamic_cast<TNDocWindow*>(&window);
    if (!w || w->GetUserMode() != m_mode)
        return;
    long long value = m_value;
    w->GetControlMgr().ApplyBookValue(value, false);
}
