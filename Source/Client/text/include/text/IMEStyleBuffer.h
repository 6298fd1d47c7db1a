#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One attribute run of marked text; end is inclusive.
struct IMEStyleRecord {
    enum Attribute : int32_t { kRaw = 1, kConverted = 2, kClause = 3, kSelectedClause = 4 };
    int32_t start = 0;
    int32_t end = 0;
    Attribute attribute = kRaw;
};

// The clause runs of an input method's marked text, in the order added.
class IMEStyleBuffer {
public:
    void Add(int32_t start, int32_t end, IMEStyleRecord::Attribute a) { m_runs.push_back({ start, end, a }); }
    int32_t Get(int32_t offset) const;
    int32_t GetNextRunStart(int32_t offset) const;
    void Set(const IMEStyleBuffer& o) { if (&o != this) m_runs = o.m_runs; }
    size_t RunCount() const { return m_runs.size(); }
    const IMEStyleRecord& Run(size_t i) const { return m_runs[i]; }

private:
    std::vector<IMEStyleRecord> m_runs;
};
