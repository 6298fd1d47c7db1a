#pragma once

#include "Plinth/unistring.h"

class ICalculationModel;

// Runs the calculation dialog over the model (a CalcModel); true after OK.
bool LaunchCalcDialog(ICalculationModel& model);
// The same; after OK the formula receives the model's formula, else it is
// left as it was.
bool LaunchCalcDialog(Vireo::unistring& formula, ICalculationModel& model);
// Lets the Cocoa controllers open the calculation dialog on a formula text
// (TNCalcDialogBridge).
void CALC_InstallDialogBridge();
