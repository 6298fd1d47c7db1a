#include "text/XTextWidthCache.h"

#include "Lattice/IGraphics.h"
#include "text/XBasicFontMetric.h"
#include "text/XGraphicsTextLayout.h"

XTextWidthCache::XTextWidthCache(XText& text) : m_text(text) {}
XTextWidthCache::~XTextWidthCache() { DeleteTextLayouts(); }

float XTextWidthCache::Lookup(uint32_t start, uint32_t length) const
{
    for (auto& e : m_entries)
        if (e.start == start && e.length == length)
            return e.width;
    return -1;
}

float XTextWidthCache::MeasureText(XBasicFontMetric* metric, uint32_t start, uint32_t length, XGraphicsTextLayout& layout)
{
    float w = Lookup(start, length);
    if (w != -1)
        return w;
    w = metric->MeasureText(layout, length);
    m_entries.push_back({ start, length, w });
    return w;
}

float XTextWidthCache::MeasureText(IGraphics* device, uint32_t start, uint32_t length, XGraphicsTextLayout& layout)
{
    float w = Lookup(start, length);
    if (w != -1)
        return w;
    w = device ? device->MeasureText(layout, length) : XBasicFontMetric::GetXDefaultBasicFontMetric().MeasureText(layout, length);
    m_entries.push_back({ start, length, w });
    return w;
}

XGraphicsTextLayout* XTextWidthCache::FindTextLayout(uint32_t start, uint32_t length) const
{
    for (auto& e : m_layouts)
        if (e.start == start && e.length >= length)
            return e.layout.get();
    return nullptr;
}

void XTextWidthCache::SaveTextLayout(uint32_t start, uint32_t length, std::unique_ptr<XGraphicsTextLayout> layout)
{
    m_layouts.push_back({ start, length, std::move(layout) });
}

std::unique_ptr<XGraphicsTextLayout> XTextWidthCache::TakeTextLayout(size_t index) { return std::move(m_layouts[index].layout); }

void XTextWidthCache::FlushToPosition(uint32_t offset)
{
    while (!m_entries.empty() && m_entries.front().start + m_entries.front().length <= offset)
        m_entries.pop_front();
}
