#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

namespace Vireo {

// Which part of a workbook an import reads: a worksheet by its index, or a
// named range by its index in the workbook's name table with kNamedRange
// set, and the sheet's or range's name. Unset (-1), the user is asked.
class TNExcelProfile {
public:
    static constexpr int16_t kNamedRange = 0x1000;
    static constexpr int16_t kUnset = -1;
    // The error of an import whose choice was cancelled.
    static constexpr int16_t kCancelled = 1;

    int16_t GetWorksheetIndex() const { return m_index; }
    void SetWorksheetIndex(int16_t index) { m_index = index < 0 ? kUnset : index; }
    const unistring& GetWorksheetName() const { return m_name; }
    void SetWorksheetName(const unistring& name) { m_name = name; }
    bool HasWorksheet() const { return m_index >= 0; }
    bool IsNamedRange() const { return m_index >= 0 && (m_index & kNamedRange); }

private:
    int16_t m_index = kUnset;
    unistring m_name;
};

}
