#pragma once

#include "Plinth/Error.h"
#include "Trellis/TNScript.h"

#include <vector>

// Script steps on the general pasteboard, as XML text.
class ScriptStepClipboard {
public:
    static constexpr const char* kPasteboardType = "TablinumScriptSteps";

    static void Copy(const std::vector<Vireo::TNScriptStep>& steps);
    static bool CanPaste();
    // Error 1630 when the pasteboard holds no readable steps.
    static Vireo::Error Read(std::vector<Vireo::TNScriptStep>& out);
};
