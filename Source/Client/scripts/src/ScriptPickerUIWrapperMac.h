#pragma once

#include "ScriptPickerUI.h"

#include "cocoa/ModalDialogUIWrapperMac.h"

class ScriptPickerModel;
class ScriptPickerExtendedModel;

// Hands its model to the picker's window controller, which owns it from
// then on and lets it go when the wrapper disconnects it.
class ScriptPickerUIWrapperMac : public ModalDialogUIWrapperMac, public ScriptPickerUI {
public:
    explicit ScriptPickerUIWrapperMac(std::unique_ptr<ScriptPickerModel> model);
    explicit ScriptPickerUIWrapperMac(std::unique_ptr<ScriptPickerExtendedModel> model);
    ~ScriptPickerUIWrapperMac() override;
};
