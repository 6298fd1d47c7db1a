#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

namespace Vireo {

// What Save as Excel writes: which records, whether a first row names the
// fields, the workbook's sheet and properties, and what follows the save.
struct ExcelOptions {
    enum Scope : uint16_t { kFoundSet = 1, kCurrentRecord = 2 };
    uint16_t scope = kFoundSet;
    bool omitFieldNames = false;
    unistring worksheetName;
    unistring title;
    unistring subject;
    unistring author;
    int32_t openAutomatically = 0;
    int32_t createEmail = 0;

    // The limits of the four texts.
    static constexpr long kWorksheetNameLimit = 31;
    static constexpr long kTextLimit = 2048;
};

}
