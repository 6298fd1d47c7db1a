#pragma once

#include "calc/ICalcUIObserver.h"

#include "cocoa/ModalDialogUI.h"

#include <memory>

class ICalculationModel;

// The dialog type a model answers with GetDialogType().
using CalcDialogType = int;

// The calculation dialog as its model sees it.
class CalcUI : public virtual ModalDialogUI, public virtual ICalcUIObserver {
public:
    ~CalcUI() override = default;
    // The type is the model's; the dialog asks the model for it itself.
    static std::unique_ptr<ModalDialogUI> Create(ICalculationModel& model, CalcDialogType type);
};
