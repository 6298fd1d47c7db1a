#pragma once

#include "Plinth/unistring.h"

namespace Vireo {
class ScriptTrigger;
class TNFileUser;
}

// The script of a trigger as the trigger dialogs show it: its name, where
// it lies when another file holds it and, in the long form, its parameter.
// Empty for a trigger without a script.
void ScriptNameFromTrigger(Vireo::TNFileUser& file, const Vireo::ScriptTrigger& trigger, Vireo::unistring& out,
    bool longForm);
