#pragma once

#include "Plinth/Error.h"
#include "Trellis/ScriptStepList.h"

#include <vector>

// Checks that the enabled control steps of a step list nest and links them
// for the runtime: every If, Else If and Else to its next branch, Loop and
// End Loop to each other, Exit Loop If to its End Loop; Else If and the
// go-to steps inside a loop carry their End If or End Loop in number 0
// (-1 for a go-to step outside loops). 3702 for a control step out of
// place, 3703 for a block never closed; links made before stay written.
Vireo::Error ScanScript(const Vireo::ScriptStepListIter& steps);
// Scans from position and leaves it past the step where the scan stopped.
Vireo::Error ScanScript(const Vireo::ScriptStepListIter& steps, int& position);
// The recursive scanner over one block: opener is the step that opened it
// (-1 at the top), enclosingLoop the innermost open Loop (-1 when none).
Vireo::Error InternalScanScript(const Vireo::ScriptStepListIter& steps, std::vector<int>& loopStack,
    std::vector<int>& ifStack, int& position, int opener, int enclosingLoop);
