#pragma once

#include "Plinth/unistring.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Vireo {

// What a workbook offers to read: its worksheets and its name table.
class TNWorkbookContents {
public:
    // An entry of the name table. A named range names a block of cells of
    // one worksheet (sheet, from 0); its worksheet is the one it belongs
    // to, or the one its cells are on for a name of the whole workbook.
    struct Name {
        unistring name;
        int16_t worksheet = -1;
        bool range = false;
        int16_t sheet = -1;
        int64_t firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    };

    virtual ~TNWorkbookContents() = default;
    virtual std::vector<unistring> GetWorksheetNames() const = 0;
    virtual const std::vector<Name>& GetDefinedNames() const = 0;
    // The workbook's name, shown when asking for a sheet.
    virtual unistring GetWorkbookName() const = 0;
    size_t GetNamedRangeCount() const
    {
        const std::vector<Name>& names = GetDefinedNames();
        return size_t(std::count_if(names.begin(), names.end(), [](const Name& n) { return n.range; }));
    }
};

}
