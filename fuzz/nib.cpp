// The window-description (nib) reader.
#include "AppKit/NSNib.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NSNibContents contents;
    std::string error;
    bool loaded = NSNib::loadNibData(tn::fuzz::Text(data, size), nullptr, contents, &error);
    // A failed load must leave no top-level objects behind, while one that succeeds may have some
    // or none.
    TN_FUZZ_CHECK(loaded || contents.topLevelObjects.empty());
    return 0;
}
