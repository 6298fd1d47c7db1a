#pragma once

#include "Trellis/TNRowSet.h"

#include <algorithm>
#include <vector>
#include "Stratum/DBError.h"

namespace Vireo {

// A row set held in memory: the records of a file user that has no engine
// table for the layout (and of tests of the window model).
class TNMemoryRowSet : public TNRowSet {
public:
    explicit TNMemoryRowSet(std::vector<uint64_t> rids = {}) : m_rids(std::move(rids))
    {
        for (auto r : m_rids)
            m_next = std::max(m_next, r + 1);
    }

    int64_t GetRowCount() const override { return int64_t(m_rids.size()); }
    uint64_t GetRowAt(int64_t i) const override { return i >= 0 && i < GetRowCount() ? m_rids[size_t(i)] : 0; }
    int64_t IndexOf(uint64_t rid) const override
    {
        for (size_t i = 0; i < m_rids.size(); ++i)
            if (m_rids[i] == rid)
                return int64_t(i);
        return -1;
    }
    Error CreateRow(uint64_t& rid) override
    {
        rid = m_next++;
        m_rids.push_back(rid);
        return {};
    }
    Error DeleteRow(uint64_t rid) override
    {
        int64_t i = IndexOf(rid);
        if (i < 0)
            return Error(DBErr::kRecordMissing);
        m_rids.erase(m_rids.begin() + i);
        return {};
    }

private:
    std::vector<uint64_t> m_rids;
    uint64_t m_next = 1;
};

}
