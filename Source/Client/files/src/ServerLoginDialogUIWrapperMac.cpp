/*
 * Opens the server login as a modal dialog and reports whether it was accepted. The model is built
 * first and lives in OpenServerLoginDialogDialog, so it outlasts the dialog that points to it.
 */
#include "ServerLoginDialogUIWrapperMac.h"

#include "ServerLoginDialogControllerMac.h"
#include "files/ServerLoginDialogModel.h"

std::unique_ptr<ServerLoginDialogUI> ServerLoginDialogUI::Create(ServerLoginDialogModel& model)
{
    return std::make_unique<ServerLoginDialogUIWrapperMac>(model);
}

bool ServerLoginDialogUI::OpenServerLoginDialogDialog(Vireo::unistring& accountName, Vireo::unistringSecure& password,
    const Vireo::unistring& host, bool& guest, bool firstAttempt, int connectionType,
    const Vireo::unistring& defaultAccount)
{
    ServerLoginDialogModel model(accountName, password, host, guest, firstAttempt, connectionType, defaultAccount);
    std::unique_ptr<ServerLoginDialogUI> dialog = Create(model);
    // Any result but 1 counts as not accepted.
    return dialog->DoModal() == 1;
}

ServerLoginDialogUIWrapperMac::ServerLoginDialogUIWrapperMac(ServerLoginDialogModel& model)
    : ModalDialogUIWrapperMac(ServerLoginDialogControllerMac::Class().name().c_str(), "ServerLoginDialog", true)
{
    // The controller gets a bare pointer, so the model has to outlive the dialog.
    if (GetController())
        GetController()->setModel(&model);
}
