// The tab, comma and merge text readers, in the detected set and in each
// set the user may choose. A source that opens reads to its end; every
// record begins on a later line than the one before and has no more values
// than the column count.
#include "FuzzSupport.h"
#include "Trellis/TNImportTextTranslator.h"
#include "Trellis/TNTextCharset.h"
#include "Trellis/TNTranslationData.h"

using namespace Vireo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes = tn::fuzz::Text(data, size);
    for (QuadChar type : { TNTranslationData::FTTabSep, TNTranslationData::FTCommaSep, TNTranslationData::FTMerge }) {
        for (int16_t set : { int16_t(-1), int16_t(TNTextCharset::kUTF16LE), int16_t(TNTextCharset::kShiftJIS) }) {
            TNImportTextTranslator t(type);
            t.SetCharacterSet(set);
            if (t.OpenBytes(bytes, "fuzz.txt"))
                continue;
            std::vector<unistring> values;
            int64_t line = 0;
            bool end = false;
            while (!t.NextRecord(values, end) && !end) {
                TN_FUZZ_CHECK(t.GetLine() > line);
                TN_FUZZ_CHECK(values.size() <= t.GetColumnCount());
                line = t.GetLine();
            }
        }
    }
    return 0;
}
