/*
 * Looks up attribute runs by offset, with both ends of a run inclusive and the first match
 * winning.
 */
#include "text/IMEStyleBuffer.h"

int32_t IMEStyleBuffer::Get(int32_t offset) const
{
    for (auto& r : m_runs)
        if (r.start <= offset && r.end >= offset)
            return r.attribute;
    return -1;
}

int32_t IMEStyleBuffer::GetNextRunStart(int32_t offset) const
{
    for (size_t i = 0; i < m_runs.size(); ++i)
        if (m_runs[i].start <= offset && m_runs[i].end >= offset)
            return i + 1 < m_runs.size() ? m_runs[i + 1].start : -1;
    // Also returned above when the covering run is the last one.
    return -1;
}
