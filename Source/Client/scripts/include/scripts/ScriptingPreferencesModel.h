#pragma once

#include "scripts/IScriptingPreferencesModel.h"

// The colour purposes the script editor shows.
enum ScriptColorPurpose : int {
    kColorPurpose_ScriptFlow = 0,
    kColorPurpose_Comment,
    kColorPurpose_Disabled,
    kColorPurpose_Incompatible,
    kColorPurpose_TableField,
    kColorPurpose_RegularStep,
    kColorPurpose_Problem,
    kColorPurposeCount
};

// The base of the script workspace preferences models: every purpose the
// editor shows but the regular steps can be given its own colour.
class ScriptingPreferencesModel : public IScriptingPreferencesModel {
public:
    bool IsCustomizable(int purpose) const override
    {
        return purpose >= 0 && purpose < kColorPurposeCount && purpose != kColorPurpose_RegularStep;
    }

    // The colour a purpose has before the user chooses one; outside 0 to 6
    // the default colour.
    static Vireo::TNStyle::Color DefaultColor(int purpose);
};
