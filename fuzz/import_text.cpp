// The tab, comma and merge text readers, in the detected set and in each
// set the user may choose. A source that opens reads to its end; every
// record begins on a later line than the one before and has no more values
// than the column count. Read in small chunks, it reads as it does whole.
#include "FuzzSupport.h"
#include "Trellis/TNImportTextTranslator.h"
#include "Trellis/TNTextCharset.h"
#include "Trellis/TNTranslationData.h"

using namespace Vireo;

namespace {

// The records with their lines, then the error detail (empty: none).
std::vector<std::string> ReadAll(const std::string& bytes, QuadChar type, int16_t set)
{
    std::vector<std::string> out;
    TNImportTextTranslator t(type);
    t.SetCharacterSet(set);
    if (t.OpenBytes(bytes, "fuzz.txt"))
        return { t.GetErrorDetail().ToUTF8() };
    out.push_back(std::to_string(t.GetColumnCount()));
    std::vector<unistring> values;
    int64_t line = 0;
    bool end = false;
    Error e;
    while (!(e = t.NextRecord(values, end)) && !end) {
        TN_FUZZ_CHECK(t.GetLine() > line);
        TN_FUZZ_CHECK(values.size() <= t.GetColumnCount());
        line = t.GetLine();
        std::string record = std::to_string(line);
        for (const unistring& v : values)
            record += '\t' + v.ToUTF8();
        out.push_back(std::move(record));
    }
    out.push_back(e ? t.GetErrorDetail().ToUTF8() : std::string());
    return out;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes = tn::fuzz::Text(data, size);
    for (QuadChar type : { TNTranslationData::FTTabSep, TNTranslationData::FTCommaSep, TNTranslationData::FTMerge }) {
        for (int16_t set : { int16_t(-1), int16_t(TNTextCharset::kUTF16LE), int16_t(TNTextCharset::kShiftJIS) }) {
            const std::vector<std::string> whole = ReadAll(bytes, type, set);
            TNImportTextTranslator::SetChunkSizeForTesting(1 + size % 7);
            const std::vector<std::string> chunked = ReadAll(bytes, type, set);
            TNImportTextTranslator::SetChunkSizeForTesting(0);
            TN_FUZZ_CHECK(chunked == whole);
        }
    }
    return 0;
}
