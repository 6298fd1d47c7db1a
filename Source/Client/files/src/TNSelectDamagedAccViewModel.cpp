/*
 * Forwards a click to the controller's consistency check, and ignores it while no controller has
 * been set; the sender plays no part.
 */
#include "TNSelectDamagedAccViewModel.h"

#include "files/CSelectDamagedAccViewModel.h"

namespace {

void AddActions(NSClass& cls)
{
    cls.addMethod(SEL("performCheckConsistencyAction:"), &TNSelectDamagedAccViewModel::performCheckConsistencyAction);
}

}

NS_DEFINE_CLASS(TNSelectDamagedAccViewModel, NSObject, AddActions)

void TNSelectDamagedAccViewModel::performCheckConsistencyAction(NSObject*)
{
    if (m_controller)
        m_controller->PerformCheckConsistencyAction();
}
