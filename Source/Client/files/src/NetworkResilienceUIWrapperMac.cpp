/*
 * Creates the Mac dialog and hands the model to its controller, which keeps the bare pointer, so
 * the model must outlive the dialog.
 */
#include "NetworkResilienceUIWrapperMac.h"

#include "files/NetworkResilienceControllerMac.h"

std::unique_ptr<NetworkResilienceUI> NetworkResilienceUI::Create(NetworkResilienceModel& model)
{
    return std::make_unique<NetworkResilienceUIWrapperMac>(model);
}

NetworkResilienceUIWrapperMac::NetworkResilienceUIWrapperMac(NetworkResilienceModel& model)
    : ModalDialogUIWrapperMac(NetworkResilienceControllerMac::Class().name().c_str(), "NetworkResilience", true)
{
    if (GetController())
        GetController()->setModel(&model);
}
