/*
 * Ties the Mac dialog's controller to the automatic-import model for the life of the wrapper,
 * handing over the model on construction and disconnecting it on destruction.
 */
#include "importexport/AutoImportUIWrapperMac.h"

#include "importexport/TNAutoImportControllerMac.h"

std::unique_ptr<AutoImportUI> AutoImportUI::Create(AutoImportModel& model)
{
    return std::make_unique<AutoImportUIWrapperMac>(model);
}

AutoImportUIWrapperMac::AutoImportUIWrapperMac(AutoImportModel& model)
    : ModalDialogUIWrapperMac("TNAutoImportControllerMac", "AutoImport", true)
{
    if (GetController())
        GetController()->setModel(&model);
}

AutoImportUIWrapperMac::~AutoImportUIWrapperMac()
{
    // The controller was given a bare pointer to the model.
    if (auto* controller = NSDynamicCast<TNAutoImportControllerMac>(GetController()))
        controller->disconnectFromModel();
}
