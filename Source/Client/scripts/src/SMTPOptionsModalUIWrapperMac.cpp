/*
 * Builds the Mac SMTP options dialog and hands its window controller the model.
 */
#include "SMTPOptionsModalUIWrapperMac.h"

#include "scripts/TNSMTPOptionsControllerMac.h"

std::unique_ptr<SMTPOptionsModalUI> SMTPOptionsModalUI::Create(SMTPOptionsModel* model)
{
    return std::make_unique<SMTPOptionsModalUIWrapperMac>(model);
}

SMTPOptionsModalUIWrapperMac::SMTPOptionsModalUIWrapperMac(SMTPOptionsModel* model)
    : ModalDialogUIWrapperMac(TNSMTPOptionsControllerMac::Class().name().c_str(), "SMTPOptions", false)
{
    // The controller can be null, in which case the model goes nowhere.
    if (GetController())
        GetController()->setModel(model);
}
