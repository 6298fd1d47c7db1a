/*
 * Scales a document window by the stored factor and leaves other window models alone.
 */
#include "ScaleToTrigger.h"

#include "docwindow/TNDocWindow.h"

void ScaleToTrigger::PerformAction(Vireo::TNWindowModel& window)
{
    if (auto* w = dynamic_cast<TNDocWindow*>(&window))
        w->GetControlMgr().ScaleTo(m_factor);
}
