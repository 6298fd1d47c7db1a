#pragma once

#include "dialogs/EAROpenUI.h"

#include "cocoa/ModalDialogUIWrapperMac.h"

class EAROpenUIWrapperMac : public ModalDialogUIWrapperMac, public EAROpenUI {
public:
    explicit EAROpenUIWrapperMac(EAROpenModel& model);
};
