#pragma once

#include "Trellis/TNImportExcel2007Translator.h"

// The workbook import of the user interface: asks for the worksheet or
// named range in the chooser.
class TNImportExcel2007UI : public Vireo::TNImportExcel2007Translator {
public:
    // The chooser on the profile and the workbook; its result (the choice
    // plus 1), or -1 when it was cancelled.
    int16_t SpecifyWorksheet(int16_t storedIndex, bool storedIndexValid) override;
};
