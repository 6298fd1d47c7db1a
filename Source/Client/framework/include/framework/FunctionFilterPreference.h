#pragma once

#include "Plinth/unistring.h"

// The function list the calculation dialog opens with (0 by name, 1 by
// category), kept in the script workspace's preferences: the older section
// is read first, writes go to the current one.
class FunctionFilterPreference {
public:
    static int Read();
    // Kept as 0 or 1; the older section's copy, which a read would take
    // first, goes.
    static void Write(int value);
};

// Section and key texts.
extern const Vireo::unistring kScriptingWorkspaceSection;
extern const Vireo::unistring kScriptWorkspaceSection;
extern const Vireo::unistring kCalcDialogFunctionsFilter;
