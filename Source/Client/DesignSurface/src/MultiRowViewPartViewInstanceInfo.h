#pragma once

#include "DesignSurface/IStackedScrollableViewInstanceInfo.h"

#include <cstdint>

// One part instance of a list or table: its band index, row offset (from 1;
// 0 outside the body), the record it shows and its part. Instances are the
// same when record and part are.
class MultiRowViewPartViewInstanceInfo : public IStackedScrollableViewInstanceInfo {
public:
    // The record key of the table's empty row, after every real record.
    static constexpr uint64_t kEndRowKey = UINT64_MAX;

    MultiRowViewPartViewInstanceInfo(int64_t absolute, int64_t rowOffset, uint64_t rowKey, int16_t partIndex)
        : m_absolute(absolute), m_rowOffset(rowOffset), m_rowKey(rowKey), m_partIndex(partIndex) {}

    int64_t GetAbsolute() const { return m_absolute; }
    int64_t GetRowOffset() const { return m_rowOffset; }
    uint64_t GetRowKey() const { return m_rowKey; }
    int16_t GetPartIndex() const { return m_partIndex; }

    bool operator<(const IStackedScrollableViewInstanceInfo& other) const override;
    std::unique_ptr<IStackedScrollableViewInstanceInfo> Clone() const override;

private:
    int64_t m_absolute;
    int64_t m_rowOffset;
    uint64_t m_rowKey;
    int16_t m_partIndex;
};
