/*
 * Runs the SQL query dialog modally and has the model save its settings when DoModal gives 1. The
 * model lives on the stack of OpenSpecifySQLDialog, outside the wrapper's block, so it is still
 * there when the wrapper's destructor disconnects the controller from it.
 */
#include "importexport/SpecifySQLUIWrapperMac.h"

#include "importexport/NovaSpecifySQLModel.h"
#include "importexport/SpecifySQLControllerMac.h"

std::unique_ptr<SpecifySQLUI> SpecifySQLUI::Create(NovaSpecifySQLModel& model)
{
    return std::make_unique<SpecifySQLUIWrapperMac>(model);
}

bool SpecifySQLUI::OpenSpecifySQLDialog(TNDocWindow& window, Vireo::TNScriptStep& step,
    Vireo::TNODBCConnProfile* profile, Vireo::unistring* text)
{
    NovaSpecifySQLModel model(window, step, profile);
    bool result = false;
    {
        std::unique_ptr<SpecifySQLUI> ui = Create(model);
        if (ui->DoModal() == 1)
            result = model.SaveSettings();
    }
    if (text)
        *text = model.GetResultText();
    return result;
}

SpecifySQLUIWrapperMac::SpecifySQLUIWrapperMac(NovaSpecifySQLModel& model)
    : ModalDialogUIWrapperMac(
          "SpecifySQLControllerMac", model.IsRuntimeMode() ? "IDD_SPECIFY_SQL_RUNTIME" : "IDD_SPECIFY_SQL", true)
{
    // setModel takes a void* and casts it to SpecifySQLModel*, so the pointer must be converted to
    // exactly that type first; passed as a NovaSpecifySQLModel*, it could point to the wrong
    // address.
    if (GetController())
        GetController()->setModel(static_cast<SpecifySQLModel*>(&model));
}

SpecifySQLUIWrapperMac::~SpecifySQLUIWrapperMac()
{
    if (auto* controller = NSDynamicCast<SpecifySQLControllerMac>(GetController()))
        controller->disconnectFromModel();
}
