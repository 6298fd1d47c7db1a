/*
 * Keeps widths and layouts in two separate lists, each entry identified by its start and length.
 * Measuring takes the layout from the caller, and saving one is a separate call that passes
 * ownership in.
 */
#pragma once

#include "text/XFontMetric.h"
#include "text/XGraphicsTextLayout.h"

#include <deque>
#include <memory>
#include <vector>

class IGraphics;
class XText;

// Widths of the ranges measured during one rebuild, and the layouts made
// for them until a line takes them over.
class XTextWidthCache {
public:
    explicit XTextWidthCache(XText& text);
    ~XTextWidthCache();

    float MeasureText(XBasicFontMetric* metric, uint32_t start, uint32_t length, XGraphicsTextLayout& layout);
    float MeasureText(IGraphics* device, uint32_t start, uint32_t length, XGraphicsTextLayout& layout);
    // The pointer is borrowed and ends with the layout, for instance when the layouts are cleared.
    XGraphicsTextLayout* FindTextLayout(uint32_t start, uint32_t length) const;
    void SaveTextLayout(uint32_t start, uint32_t length, std::unique_ptr<XGraphicsTextLayout> layout);
    size_t CountTextLayouts() const { return m_layouts.size(); }
    // Ownership goes to the caller, so pointers to the layout from FindTextLayout now depend on
    // the new owner.
    std::unique_ptr<XGraphicsTextLayout> TakeTextLayout(size_t index);
    void ClearTextLayouts() { m_layouts.clear(); }
    void DeleteTextLayouts() { m_layouts.clear(); }
    void FlushToPosition(uint32_t offset);
    // Drops widths and layouts alike; ClearTextLayouts leaves the widths in place.
    void Clear() { m_entries.clear(); DeleteTextLayouts(); }
    size_t EntryCount() const { return m_entries.size(); }

private:
    struct Entry { uint32_t start, length; float width; };
    struct LayoutEntry { uint32_t start, length; std::unique_ptr<XGraphicsTextLayout> layout; };
    float Lookup(uint32_t start, uint32_t length) const;

    XText& m_text;
    std::deque<Entry> m_entries;
    std::vector<LayoutEntry> m_layouts;
};
