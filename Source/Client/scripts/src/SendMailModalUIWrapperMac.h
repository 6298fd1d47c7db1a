#pragma once

#include "SendMailModalUI.h"

#include "cocoa/ModalDialogUIWrapperMac.h"

// The Send Mail window controller behind the dialog interface.
class SendMailModalUIWrapperMac : public ModalDialogUIWrapperMac, public SendMailModalUI {
public:
    explicit SendMailModalUIWrapperMac(SendMailModelEx* model);
};
