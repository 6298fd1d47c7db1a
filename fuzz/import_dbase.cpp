// The dBASE reader: a table whose header opens reads to its end, each
// record as wide as the header's field list.
#include "FuzzSupport.h"
#include "Trellis/TNImportDBaseTranslator.h"

using namespace Vireo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TNImportDBaseTranslator t;
    if (t.OpenBytes(tn::fuzz::Text(data, size), "fuzz.dbf"))
        return 0;
    std::vector<unistring> values;
    bool end = false;
    while (!t.NextRecord(values, end) && !end)
        TN_FUZZ_CHECK(values.size() == t.GetColumnCount());
    return 0;
}
