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
    // A workbook holds the set's records from firstRecord (counted from 0),
    // recordCount of them (-1: to the end).
    int64_t firstRecord = 0;
    int64_t recordCount = -1;
    // How many repetitions each field's cell holds (missing or 1: the
    // first only); more are joined by a group separator (0x1D) as text.
    std::vector<int16_t> repetitions;
    // The workbook writer's limits, names row included.
    int64_t maxRows = 1048576;
    size_t maxColumns = 16384;
};

}
