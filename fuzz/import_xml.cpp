// The XML reader of the records grammar: a document that opens reads to
// its end, one record per record element, each line after the one before
// or on it; the column types are as many as the names.
#include "FuzzSupport.h"
#include "Trellis/TNImportXMLTranslator.h"

using namespace Vireo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TNImportXMLTranslator t;
    if (t.OpenBytes(tn::fuzz::Text(data, size), "fuzz.xml"))
        return 0;
    TN_FUZZ_CHECK(t.GetColumnTypes().size() == t.GetColumnCount());
    TN_FUZZ_CHECK(t.GetColumnNames().size() == t.GetColumnCount());
    std::vector<unistring> values;
    bool end = false;
    int64_t line = 0, records = 0;
    while (!t.NextRecord(values, end) && !end) {
        TN_FUZZ_CHECK(t.GetLine() >= line);
        line = t.GetLine();
        ++records;
    }
    TN_FUZZ_CHECK(records == t.GetProgressEnd());
    return 0;
}
