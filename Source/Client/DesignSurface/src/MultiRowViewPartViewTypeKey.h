#pragma once

#include "DesignSurface/IStackedScrollableViewTypeKey.h"

#include <cstdint>

// Row views of one part are interchangeable when they agree on being the
// table's empty row and on alternate styling.
class MultiRowViewPartViewTypeKey : public IStackedScrollableViewTypeKey {
public:
    MultiRowViewPartViewTypeKey(int16_t partIndex, bool emptyRow, bool altRow)
        : m_partIndex(partIndex), m_emptyRow(emptyRow), m_altRow(altRow) {}

    int16_t GetPartIndex() const { return m_partIndex; }
    bool IsEmptyRow() const { return m_emptyRow; }
    bool IsAltRow() const { return m_altRow; }

    bool operator<(const IStackedScrollableViewTypeKey& other) const override;
    std::unique_ptr<IStackedScrollableViewTypeKey> Clone() const override;
    std::string DebugStr() const override;

private:
    int16_t m_partIndex;
    bool m_emptyRow;
    bool m_altRow;
};
