#include "dialogs/ProgressUIWrapperMac.h"

namespace {
NSRef<TNProgressControllerMac> MakeController(ProgressModel* model)
{
    auto controller = NSMake<TNProgressControllerMac>();
    controller->initWithModel(model);
    return controller;
}
}

ProgressUIWrapperMac::ProgressUIWrapperMac(ProgressModel* model)
    : ProgressUIWrapperMac(model, MakeController(model))
{
}

ProgressUIWrapperMac::ProgressUIWrapperMac(ProgressModel* model, NSRef<TNProgressControllerMac> controller)
    : PaletteUIWrapperMac(controller)
    , m_model(model)
    , m_progressController(std::move(controller))
{
}

ProgressUIWrapperMac::~ProgressUIWrapperMac() { m_progressController->close(); }

void ProgressUIWrapperMac::BeginModalSession() { m_progressController->beginModalSession(); }
void ProgressUIWrapperMac::EndModalSession() { m_progressController->endModalSession(); }
void ProgressUIWrapperMac::RunModalSession() { m_progressController->runModalSession(); }
bool ProgressUIWrapperMac::HasModalSession() const { return m_progressController->modalSession() != nullptr; }
