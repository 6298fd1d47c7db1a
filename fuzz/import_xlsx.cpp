// The workbook reader: archives and the XML of their parts, the listing of
// its worksheets and named ranges, and the rows of a chosen range. A
// workbook that opens gives rows no wider than its column count, and every
// range it offers lies inside one of its worksheets.
#include "FuzzSupport.h"
#include "Trellis/TNImportExcel2007Translator.h"

using namespace Vireo;

namespace {

void ReadRows(TNImportExcel2007Translator& t)
{
    std::vector<unistring> values;
    bool end = false;
    while (!t.NextRecord(values, end) && !end)
        TN_FUZZ_CHECK(values.size() <= t.GetColumnCount());
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = tn::fuzz::Text(data, size);
    TNImportExcel2007Translator t;
    if (t.OpenBytes(bytes, "fuzz.xlsx"))
        return 0;
    ReadRows(t);

    const size_t sheets = t.GetWorksheetNames().size();
    TN_FUZZ_CHECK(sheets == t.GetWorksheets().size() && sheets > 0);
    int16_t firstRange = -1;
    const std::vector<TNImportExcel2007Translator::DefinedName>& names = t.GetDefinedNames();
    for (size_t i = 0; i < names.size(); ++i) {
        const auto& n = names[i];
        if (!n.range)
            continue;
        TN_FUZZ_CHECK(n.sheet >= 0 && size_t(n.sheet) < sheets);
        TN_FUZZ_CHECK(n.firstRow >= 1 && n.firstRow <= n.lastRow && n.lastRow <= TNImportExcel2007Translator::kMaxRow);
        TN_FUZZ_CHECK(n.firstColumn >= 1 && n.firstColumn <= n.lastColumn
            && n.lastColumn <= TNImportExcel2007Translator::kMaxColumn);
        if (firstRange < 0)
            firstRange = int16_t(i);
    }
    TN_FUZZ_CHECK(size_t(std::count_if(names.begin(), names.end(), [](const auto& n) { return n.range; }))
        == t.GetNamedRangeCount());

    // The first range offered, chosen and read.
    if (firstRange >= 0) {
        TNImportExcel2007Translator chosen;
        chosen.GetProfile().SetWorksheetIndex(int16_t(firstRange | TNExcelProfile::kNamedRange));
        chosen.GetProfile().SetWorksheetName(names[size_t(firstRange)].name);
        if (!chosen.OpenBytes(bytes, "fuzz.xlsx")) {
            TN_FUZZ_CHECK(chosen.GetSheetName() == names[size_t(firstRange)].name);
            ReadRows(chosen);
        }
    }
    return 0;
}
