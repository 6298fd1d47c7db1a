#pragma once

#include "Plinth/CharacterStyle.h"
#include "Plinth/ParagraphStyle.h"
#include "text/XFontMetric.h"

#include <cstdint>
#include <memory>
#include <vector>

// An entry of the font width cache: a style, its metric and its widths.
// Copies share the width array; the cache frees it.
struct XTextMetrics {
    Vireo::CharacterStyle style;
    XFontMetric metric;
    float* widths = nullptr;
    uint32_t count = 0;
};

class XTextMetricCache {
public:
    XTextMetricCache(uint32_t count, uint32_t limit) : m_count(count), m_limit(limit) { m_entries.reserve(limit); }
    ~XTextMetricCache()
    {
        for (auto& e : m_entries)
            delete[] e.widths;
    }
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

// The engine's static utilities.
class XTextMisc {
public:
    static void InitFontWidthCache();
    static void DeleteFontWidthCache();
    static XTextMetricCache* GetFontWidthCache();
    static double ConvertToPixels(double value, Vireo::ParagraphStyle::SpaceUnits units, double lineHeight, double resolution);
    static double GetLineHeightInPixels(double lineHeight, const Vireo::ParagraphStyle& style);
};
