#pragma once

#include "DesignSurface/IStackedScrollableViewInstanceInfo.h"

#include <cstdint>
#include <memory>

// One row of a portal in its row stack: the row index from the portal's
// first shown row, from 0.
class PortalRowViewInstanceInfo : public IStackedScrollableViewInstanceInfo {
public:
    explicit PortalRowViewInstanceInfo(int64_t index) : m_index(index) {}
    int64_t GetRowIndex() const { return m_index; }

    bool operator<(const IStackedScrollableViewInstanceInfo& other) const override
    {
        const auto* row = dynamic_cast<const PortalRowViewInstanceInfo*>(&other);
        return row && m_index < row->m_index;
    }
    std::unique_ptr<IStackedScrollableViewInstanceInfo> Clone() const override
    {
        return std::make_unique<PortalRowViewInstanceInfo>(m_index);
    }

private:
    int64_t m_index;
};
