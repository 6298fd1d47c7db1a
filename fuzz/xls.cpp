// The older workbook reader: compound files and their BIFF records, through
// libfreexl. A workbook that opens has a sheet to read, within the sheet
// limit, and gives rows no wider than its column count.
#include "FuzzSupport.h"
#include "Trellis/TNImportExcel.h"

#include <fstream>

using namespace Vireo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader opens files only.
    const std::filesystem::path file = tn::fuzz::ScratchFolder() / "fuzz.xls";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        if (!out)
            return 0;
    }
    TNImportExcel t;
    if (t.Open(file)) {
        TN_FUZZ_CHECK(!t.GetErrorDetail().empty());
        return 0;
    }
    const size_t sheets = t.GetWorksheetNames().size();
    TN_FUZZ_CHECK(sheets >= 1 && sheets <= TNImportExcel::kMaxWorksheets);
    std::vector<unistring> values;
    bool end = false;
    while (!t.NextRecord(values, end) && !end)
        TN_FUZZ_CHECK(values.size() <= t.GetColumnCount());
    return 0;
}
