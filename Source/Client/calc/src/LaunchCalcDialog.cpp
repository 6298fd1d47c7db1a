#include "calc/LaunchCalcDialog.h"

#include "calc/CalcModel.h"
#include "calc/CalcUI.h"

namespace {

long RunCalcDialog(ICalculationModel& model)
{
    // The dialog reads members only CalcModel has.
    if (!dynamic_cast<CalcModel*>(&model))
        return -1;
    std::unique_ptr<ModalDialogUI> ui = CalcUI::Create(model, model.GetDialogType());
    return ui->DoModal();
}

}

bool LaunchCalcDialog(ICalculationModel& model)
{
    return RunCalcDialog(model) == 1;
}

bool LaunchCalcDialog(Vireo::unistring& formula, ICalculationModel& model)
{
    if (RunCalcDialog(model) != 1)
        return false;
    formula = model.GetCalcFormula();
    return true;
}
