/*
 * Creates the Mac form of the Send Mail dialog and gives the model to its window controller, if
 * there is one.
 */
#include "SendMailModalUIWrapperMac.h"

#include "scripts/TNSendMailControllerMac.h"

std::unique_ptr<SendMailModalUI> SendMailModalUI::Create(SendMailModelEx* model)
{
    return std::make_unique<SendMailModalUIWrapperMac>(model);
}

SendMailModalUIWrapperMac::SendMailModalUIWrapperMac(SendMailModelEx* model)
    : ModalDialogUIWrapperMac(TNSendMailControllerMac::Class().name().c_str(), "SendMailModal", false)
{
    if (GetController())
        GetController()->setModel(model);
}
