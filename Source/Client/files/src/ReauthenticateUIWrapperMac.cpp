/*
 * Creates the Mac reauthentication dialog and connects its controller to the model.
 */
#include "ReauthenticateUIWrapperMac.h"

#include "files/ReauthenticateControllerMac.h"

std::unique_ptr<ReauthenticateUI> ReauthenticateUI::Create(ReauthenticateModel& model)
{
    return std::make_unique<ReauthenticateUIWrapperMac>(model);
}

ReauthenticateUIWrapperMac::ReauthenticateUIWrapperMac(ReauthenticateModel& model)
    : ModalDialogUIWrapperMac(ReauthenticateControllerMac::Class().name().c_str(), "Reauthenticate", true)
{
    // The controller keeps a plain pointer, so the model must outlive the dialog.
    if (GetController())
        GetController()->setModel(&model);
}
