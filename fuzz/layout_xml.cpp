// The layout XML reader. A layout that reads is written again, and the
// written form must read back to the same text.
#include "FuzzSupport.h"
#include "Trellis/TNLayoutXML.h"

using namespace Vireo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TNLayout layout;
    if (TNLayoutXML::Read(tn::fuzz::Text(data, size), layout))
        return 0;
    std::string written = TNLayoutXML::Write(layout);
    TNLayout again;
    std::string message;
    bool failed = bool(TNLayoutXML::Read(written, again, &message));
    if (failed)
        fprintf(stderr, "written layout does not read back: %s\n%s\n", message.c_str(), written.c_str());
    TN_FUZZ_CHECK(!failed);
    TN_FUZZ_CHECK(TNLayoutXML::Write(again) == written);
    return 0;
}
