#pragma once

#include "CalcUI.h"

#include "cocoa/ModalDialogUIWrapperMac.h"

// Puts CalcDialogControllerMac behind CalcUI and registers itself as the
// model's observer while it lives.
class CalcUIWrapperMac : public ModalDialogUIWrapperMac, public CalcUI {
public:
    explicit CalcUIWrapperMac(ICalculationModel* model);
    ~CalcUIWrapperMac() override;

    void HandleUpdate() override;

private:
    ICalculationModel* m_model = nullptr;
};
