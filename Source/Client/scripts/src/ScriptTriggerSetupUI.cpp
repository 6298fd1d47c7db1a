/*
 * Ties the trigger setup dialog's controller to the caller's model for the wrapper's lifetime,
 * handing over the model's address on construction and disconnecting the controller from it on
 * destruction.
 */
#include "scripts/ScriptTriggerSetupUI.h"

#include "scripts/TNScriptTriggerSetupControllerMac.h"

ScriptTriggerSetupUIWrapperMac::ScriptTriggerSetupUIWrapperMac(TriggerDialogModel& model)
    : ModalDialogUIWrapperMac(TNScriptTriggerSetupControllerMac::Class().name().c_str(), "TNScriptTriggerSetup", true)
{
    if (GetController())
        GetController()->setModel(&model);
}

ScriptTriggerSetupUIWrapperMac::~ScriptTriggerSetupUIWrapperMac()
{
    if (auto* controller = NSDynamicCast<TNScriptTriggerSetupControllerMac>(GetController()))
        controller->disconnectFromModel();
}
