#pragma once

#include "Trellis/TNImportExcel.h"

// The older workbook import of the user interface: asks for the worksheet
// in the chooser, which offers no named ranges.
class TNImportExcelUI : public Vireo::TNImportExcel {
public:
    // The chooser's result (the chosen sheet plus 1), or -1 when cancelled.
    int16_t SpecifyWorksheet(int16_t storedIndex, bool storedIndexValid) override;
};
