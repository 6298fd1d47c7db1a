// The text files of a folder import: the whole file and its beginning cut
// at each of the last few sizes, in the detected set and the sets a user may
// choose. A cut text whose set its bytes do not fix is never longer than
// the whole one.
#include "FuzzSupport.h"
#include "Trellis/TNTextCharset.h"

using namespace Vireo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = tn::fuzz::Text(data, size);
    const bool fixed = TNTextCharset::IsFixedByBytes(bytes);
    for (int16_t set : { int16_t(-1), int16_t(TNTextCharset::kUTF8), int16_t(TNTextCharset::kUTF16BE),
             int16_t(TNTextCharset::kWindows) }) {
        std::string whole = bytes;
        unistring all;
        const bool read = TNTextCharset::DecodeFileText(whole, set, false, all);
        for (size_t cut = bytes.size() > 4 ? bytes.size() - 4 : 0; cut < bytes.size(); ++cut) {
            std::string part = bytes.substr(0, cut);
            unistring text;
            if (TNTextCharset::DecodeFileText(part, set, true, text) && read && set >= 0 && !fixed)
                TN_FUZZ_CHECK(text.size() <= all.size());
        }
    }
    return 0;
}
