#pragma once

#include "LayoutPickerUI.h"

#include "cocoa/ModalDialogUIWrapperMac.h"

// Hands the model to the picker's controller and takes it back before the
// model goes.
class LayoutPickerUIWrapperMac : public ModalDialogUIWrapperMac, public LayoutPickerUI {
public:
    explicit LayoutPickerUIWrapperMac(LayoutPickerModel& model);
    ~LayoutPickerUIWrapperMac() override;
};
