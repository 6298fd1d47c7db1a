#pragma once

#include "SMTPOptionsModalUI.h"

#include "cocoa/ModalDialogUIWrapperMac.h"

// The SMTP options window controller behind the dialog interface.
class SMTPOptionsModalUIWrapperMac : public ModalDialogUIWrapperMac, public SMTPOptionsModalUI {
public:
    explicit SMTPOptionsModalUIWrapperMac(SMTPOptionsModel* model);
};
