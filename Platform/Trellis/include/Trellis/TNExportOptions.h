#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Vireo {

// The options of one export: the fields that go out, in order, the
// character set of a text file, and a workbook's sheet and properties.
struct TNExportOptions {
    std::vector<uint64_t> fields;
    int16_t characterSet = 5; // UTF-8
    bool fieldNamesRow = false;
    unistring sheetName;
    unistring title;
    unistring subject;
    unistring author;
    // Applied to an XML export (empty: none).
    std::filesystem::path styleSheet;
};

}
