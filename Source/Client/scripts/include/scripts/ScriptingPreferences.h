/*
 * Plain holder of the workspace colours and two integer settings, with no range checks of its own.
 */
#pragma once

#include "Trellis/TNStyle.h"

#include <cstdint>

// The script workspace preferences.
struct ScriptingPreferences {
    Vireo::TNStyle::Color scriptFlowColor;
    Vireo::TNStyle::Color commentColor;
    Vireo::TNStyle::Color disabledColor;
    Vireo::TNStyle::Color incompatibleColor;
    Vireo::TNStyle::Color tableFieldColor;
    Vireo::TNStyle::Color regularStepColor;
    Vireo::TNStyle::Color problemColor;
    int32_t calcDialogFunctionsFilter = 0;
    // Starts at 1, so the setting is on until overwritten.
    int32_t newlyCreatedScriptsInScriptsMenu = 1;
};
