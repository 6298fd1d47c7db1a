// Schema items pasted from the clipboard, which another program may have
// filled: the bytes under the script-step type are read as the item list's
// document and pasted into a small script.
#include "importexport/ItemExchange.h"
#include "text/XScrap.h"

#include "Trellis/ScriptStepList.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 256 * 1024)
        return 0;
    XScrap::Clear();
    XScrap::PutScrap(XScrap::kType_XMSS, data, int64_t(size));
    Vireo::ScriptStepListIter steps(new Vireo::ScriptStepList({ Vireo::TNScriptStep(68), Vireo::TNScriptStep(70) }));
    const std::vector<Vireo::TNScriptStep> before = steps->Steps();
    // A refused paste leaves the script as it was; only the scan of the
    // pasted script's blocks fails after the steps went in.
    const Vireo::Error error = PasteScriptSteps(steps, 0);
    if (error && error.Code() != 3702 && error.Code() != 3703 && steps->Steps() != before)
        __builtin_trap();
    CopyScriptSteps(steps, { 0, 1 });
    return 0;
}
