/*
 * Runs the calculation dialog for a model and reduces its result to accepted or not, both for
 * direct callers and for the Cocoa bridge, which works in UTF-8 text.
 */
#include "calc/LaunchCalcDialog.h"

#include "calc/CalcModel.h"
#include "CalcUI.h"
#include "calc/SpecifyCalcModel.h"
#include "cocoa/TNCalcDialogBridge.h"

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

// The formula is overwritten after a result of 1; on any other, such as -1 for a model that is not
// a CalcModel, it keeps its old value.
bool LaunchCalcDialog(Vireo::unistring& formula, ICalculationModel& model)
{
    if (RunCalcDialog(model) != 1)
        return false;
    formula = model.GetCalcFormula();
    return true;
}

void CALC_InstallDialogBridge()
{
    TNCalcDialogBridge::setRunner(
        [](const std::string& text, Vireo::DBFileUser& fileUser, int resultType) -> std::optional<std::string> {
            Vireo::unistring formula = Vireo::unistring::FromUTF8(text);
            SpecifyCalcModel model(fileUser, formula, resultType, 0, nullptr, false);
            if (!LaunchCalcDialog(formula, model))
                return std::nullopt;
            // An accepted empty formula comes back as an empty string, distinct from nullopt.
            return formula.ToUTF8();
        });
}
