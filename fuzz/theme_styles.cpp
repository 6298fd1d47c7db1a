// The named styles a theme stores in its file. Whatever reads writes back
// to text that reads again without damage and writes the same.
#include "FuzzSupport.h"
#include "Trellis/ThemeDef.h"

using namespace Vireo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ThemeDef def;
    ThemeDef::Decode(tn::fuzz::Text(data, size), def);
    const std::string written = def.Encode();
    ThemeDef again;
    TN_FUZZ_CHECK(ThemeDef::Decode(written, again) == 0);
    TN_FUZZ_CHECK(again.Encode() == written);
    return 0;
}
