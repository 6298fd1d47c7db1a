#pragma once

#include "cocoa/ModalDialogUIWrapperMac.h"

class TriggerDialogModel;

// The trigger setup window over its model, which stays the caller's.
class ScriptTriggerSetupUIWrapperMac : public ModalDialogUIWrapperMac {
public:
    explicit ScriptTriggerSetupUIWrapperMac(TriggerDialogModel& model);
    ~ScriptTriggerSetupUIWrapperMac() override;
};
