// The workbook reader: archives and the XML of their parts. A workbook that
// opens gives rows no wider than its column count.
#include "FuzzSupport.h"
#include "Trellis/TNImportExcel2007Translator.h"

using namespace Vireo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TNImportExcel2007Translator t;
    if (t.OpenBytes(tn::fuzz::Text(data, size), "fuzz.xlsx"))
        return 0;
    std::vector<unistring> values;
    bool end = false;
    while (!t.NextRecord(values, end) && !end)
        TN_FUZZ_CHECK(values.size() <= t.GetColumnCount());
    return 0;
}
