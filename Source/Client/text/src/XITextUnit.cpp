/*
 * Represents one run of text in a single style, with its font metrics, decorations and layout.
 * Plain text is read straight from the owning text's buffer, while masked text uses a private
 * buffer of repeated mask characters and a layout of its own.
 */
#include "text/XITextUnit.h"

#include "Lattice/IGraphics.h"
#include "text/XGraphicsTextLayout.h"
#include "text/XText.h"

XITextUnit::XITextUnit(XText& text, uint32_t start, uint32_t size) : m_text(text), m_start(start), m_size(size)
{
    const XTextStyleInfo& info = text.GetTextStyleInfoCache().GetStyleInfo(start);
    m_style = info.GetCharacterStyle();
    m_ascent = info.GetFontMetric().GetAscent();
    m_descent = info.GetFontMetric().GetDescent();
    m_leading = text.GetIgnoreLeading() ? 0 : info.GetFontMetric().GetLeading();
    m_fontHeight = m_ascent + m_descent + m_leading;
    // Negative offsets go up: an ascent of 12 moves superscript by -6 and subscript by +3.
    if (m_style.face & Vireo::BaseCharacterStyle::kSuperscript)
        m_vertOffset -= static_cast<int16_t>(m_ascent) >> 1;
    if (m_style.face & Vireo::BaseCharacterStyle::kSubscript)
        m_vertOffset += static_cast<int16_t>(m_ascent) >> 2;
    m_ownsText = text.IsMaskTextEnabled();
    if (m_ownsText)
        InitializeMaskTextBuffer();
}

XITextUnit::~XITextUnit() = default;

const char16_t* XITextUnit::GetTextPointer() const
{
    return m_ownsText ? m_ownText.data() : m_text.GetBuffer().DataAt(m_start);
}

// The cached layout holds a raw pointer into the text buffer, so it must be pointed anew once that
// buffer has moved. Masked units keep their private characters and are skipped.
void XITextUnit::RefreshTextPointer()
{
    if (!m_ownsText && !m_text.IsMaskTextEnabled() && m_cachedLayout)
        m_cachedLayout->SetTextPointer(m_text.GetBuffer().DataAt(m_start));
}

void XITextUnit::InitializeMaskTextBuffer()
{
    if (m_text.IsMaskTextEnabled())
        m_ownText.assign(m_size, m_text.GetMaskCharacter());
}

XGraphicsTextLayout* XITextUnit::Layout() const { return m_ownsText ? m_ownLayout.get() : m_cachedLayout; }

void XITextUnit::SetupOwnLayout()
{
    // The layout points into m_ownText, so fill that buffer first and rebuild the layout if it is
    // reallocated.
    m_ownLayout = std::make_unique<XGraphicsTextLayout>(m_ownText.data(), static_cast<uint32_t>(m_ownText.size()), m_text.MakeUnitStyle(m_style), false);
}

void XITextUnit::RenderDecorationsBefore(IGraphics* g, const Vireo::CoordPoint& origin)
{
    for (auto& d : m_before)
        d->Render(g, origin, m_text.GetRenderAdjustments(), m_text.IsDownscaled());
}

void XITextUnit::RenderDecorationsAfter(IGraphics* g, const Vireo::CoordPoint& origin)
{
    (void)g->GetDrawingScale();
    for (auto& u : m_underlines)
        u->Render(g, origin, 1.0);
}
