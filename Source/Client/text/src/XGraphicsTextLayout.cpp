/*
 * Binds a run of UTF-16 text to a style and measures it through a platform layout built on first
 * use. The text is borrowed from the caller unless the object was made by copying.
 */
#include "text/XGraphicsTextLayout.h"

#include "XCoreTextLayout.h"

XGraphicsTextLayout::XGraphicsTextLayout(const char16_t* chars, uint32_t length, const XGraphicsTextStyle& style, bool vertical)
    : m_chars(chars), m_length(length), m_style(style), m_vertical(vertical)
{
}

XGraphicsTextLayout::XGraphicsTextLayout(const XGraphicsTextLayout& o)
    : IGraphicsTextLayout(), m_chars(nullptr), m_length(o.m_length), m_style(o.m_style), m_vertical(o.m_vertical),
      m_owned(o.m_chars, o.m_length), m_ownsText(true)
{
    // A copy points at its own characters, so it does not depend on the buffer the source
    // borrowed.
    m_chars = m_owned.data();
}

XGraphicsTextLayout::~XGraphicsTextLayout() = default;

void XGraphicsTextLayout::SetTextPointer(const char16_t* chars)
{
    if (chars == m_chars)
        return;
    if (m_ownsText) {
        m_owned.clear();
        m_ownsText = false;
    }
    // m_length stays as it was, so the new buffer must hold at least that many characters.
    m_chars = chars;
    if (m_platform)
        m_platform->SetTextPointer(chars, m_length);
}

XCoreTextLayout& XGraphicsTextLayout::GetPlatformTextLayout()
{
    if (!m_platform)
        m_platform = std::make_unique<XCoreTextLayout>(m_chars, m_length, m_style, m_vertical);
    return *m_platform;
}

float XGraphicsTextLayout::MeasureText(uint32_t count) { return GetPlatformTextLayout().MeasureText(count); }
