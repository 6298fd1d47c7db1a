// The appointment file reader, as UTF-8 and with the Mac Roman fallback.
// Every field of every record is valid UTF-8.
#include "FuzzSupport.h"
#include "termfeed/TerminCsv.h"

#include <unicode/utf8.h>

namespace {

bool ValidUTF8(const std::string& s)
{
    int32_t i = 0, n = int32_t(s.size());
    while (i < n) {
        UChar32 c;
        U8_NEXT(s.data(), i, n, c);
        if (c < 0)
            return false;
    }
    return true;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes = tn::fuzz::Text(data, size);
    for (TerminCsv::Fallback fallback : { TerminCsv::Fallback::None, TerminCsv::Fallback::MacRoman }) {
        TerminCsv::Result r = TerminCsv::Parse(bytes, fallback);
        if (!r.ok)
            continue;
        int line = 0;
        for (const TerminRecord& rec : r.records) {
            TN_FUZZ_CHECK(rec.line > line);
            line = rec.line;
            for (const std::string& f : rec.fields)
                TN_FUZZ_CHECK(ValidUTF8(f));
        }
    }
    return 0;
}
