/*
 * Supplies the built-in colour for a script workspace purpose from a table indexed by purpose
 * number, and the general default colour for a number outside the table.
 */
#include "scripts/ScriptingPreferencesModel.h"

using Vireo::TNStyle;

namespace {

// The row order is the purpose numbering, so rows must not be moved.
constexpr TNStyle::Color kDefaults[kColorPurposeCount] = {
    { 0.1f, 0.51f, 0.875f, 1 }, // script flow
    { 0, 0.6f, 0, 1 },          // comment
    { 0.6f, 0.6f, 0.6f, 1 },    // disabled
    { 0.6f, 0.6f, 0.6f, 1 },    // incompatible
    { 0.6f, 0, 0.6f, 1 },       // table and field
    { 0, 0, 0, 1 },             // regular step
    { 0.9f, 0, 0, 1 },          // problem
};

}

TNStyle::Color ScriptingPreferencesModel::DefaultColor(int purpose)
{
    if (purpose < 0 || purpose >= kColorPurposeCount)
        return TNStyle::kDefaultColor;
    return kDefaults[purpose];
}
