#include "EAROpenUIWrapperMac.h"

#include "dialogs/EAROpenControllerMac.h"

std::unique_ptr<EAROpenUI> EAROpenUI::Create(EAROpenModel& model)
{
    return std::make_unique<EAROpenUIWrapperMac>(model);
}

EAROpenUIWrapperMac::EAROpenUIWrapperMac(EAROpenModel& model)
    : ModalDialogUIWrapperMac(EAROpenControllerMac::Class().name().c_str(), "EAROpen", true)
{
    if (GetController())
        GetController()->setModel(&model);
}
