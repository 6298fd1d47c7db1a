/*
 * Ties the Mac dialog controller to a model for the life of the wrapper: the constructor hands the
 * model over and the destructor takes it away.
 */
#include "browse/InsertFromIndexUIWrapperMac.h"

#include "browse/InsertFromIndexControllerMac.h"

std::unique_ptr<InsertFromIndexUI> InsertFromIndexUI::Create(InsertFromIndexModel& model)
{
    return std::make_unique<InsertFromIndexUIWrapperMac>(model);
}

InsertFromIndexUIWrapperMac::InsertFromIndexUIWrapperMac(InsertFromIndexModel& model, const char* nibName)
    : ModalDialogUIWrapperMac("InsertFromIndexControllerMac", nibName, true)
{
    if (GetController())
        GetController()->setModel(&model);
}

InsertFromIndexUIWrapperMac::~InsertFromIndexUIWrapperMac()
{
    // The controller holds a plain model pointer, which must not outlast the model.
    if (auto* controller = NSDynamicCast<InsertFromIndexControllerMac>(GetController()))
        controller->disconnectFromModel();
}
