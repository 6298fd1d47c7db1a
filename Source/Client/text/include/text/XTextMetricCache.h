/*
 * Owns a list of metric entries and frees their width arrays when it is destroyed.
 */
#pragma once

#include "text/XTextMetrics.h"

#include <cstdint>
#include <vector>

class XTextMetricCache {
public:
    /* Reserving sets capacity only; growth past the limit would move the entries and break
       references to them. */
    XTextMetricCache(uint32_t count, uint32_t limit) : m_count(count), m_limit(limit) { m_entries.reserve(limit); }
    ~XTextMetricCache()
    {
        for (auto& e : m_entries)
            delete[] e.widths;
    }
    /* A copy would delete the same width arrays a second time. */
    XTextMetricCache(const XTextMetricCache&) = delete;
    XTextMetricCache& operator=(const XTextMetricCache&) = delete;
    uint32_t GetCount() const { return m_count; }
    uint32_t GetLimit() const { return m_limit; }
    std::vector<XTextMetrics>& Entries() { return m_entries; }

private:
    uint32_t m_count;
    uint32_t m_limit;
    std::vector<XTextMetrics> m_entries;
};
