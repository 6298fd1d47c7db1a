/*
 * Creates the calculation dialog for a model and passes the model's updates on to the window's
 * controller.
 */
#include "CalcUIWrapperMac.h"

#include "calc/CalcDialogControllerMac.h"
#include "calc/ICalculationModel.h"

std::unique_ptr<ModalDialogUI> CalcUI::Create(ICalculationModel& model, CalcDialogType)
{
    return std::make_unique<CalcUIWrapperMac>(&model);
}

CalcUIWrapperMac::CalcUIWrapperMac(ICalculationModel* model)
    : ModalDialogUIWrapperMac(CalcDialogControllerMac::Class().name().c_str(), "CalcDialog", false)
{
    // Without a controller or a model m_model stays null, so the destructor has no observer to
    // take back.
    if (!GetController() || !model)
        return;
    GetController()->setModel(model);
    m_model = model;
    // Comes last, once the controller has its model, so that an update finds it ready.
    m_model->SetUIObserver(this);
}

CalcUIWrapperMac::~CalcUIWrapperMac()
{
    // The model outlives the dialog: it must not notify a window that is gone.
    if (m_model)
        m_model->SetUIObserver(nullptr);
}

void CalcUIWrapperMac::HandleUpdate()
{
    if (auto* controller = NSDynamicCast<CalcDialogControllerMac>(GetController()))
        controller->HandleUpdate();
}
