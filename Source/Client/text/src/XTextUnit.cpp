#include "text/XTextUnit.h"

#include "Lattice/IGraphics.h"
#include "Plinth/UnicodeCategory.h"
#include "text/XGraphicsTextLayout.h"
#include "text/XText.h"

namespace {

XGraphicsTextStyle StyleFor(XText& t, const Vireo::CharacterStyle& s)
{
    return t.MakeGraphicsStyle(s, t.IsVerticalWriting() && !t.IsMaskTextEnabled());
}

}

XITextUnit::XITextUnit(XText& text, uint32_t start, uint32_t size) : m_text(text), m_start(start), m_size(size)
{
    const XTextStyleInfo& info = text.GetTextStyleInfoCache().GetStyleInfo(start);
    m_style = info.GetCharacterStyle();
    m_ascent = info.GetFontMetric().GetAscent();
    m_descent = info.GetFontMetric().GetDescent();
    m_leading = text.GetIgnoreLeading() ? 0 : info.GetFontMetric().GetLeading();
    m_fontHeight = m_ascent + m_descent + m_leading;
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
    m_ownLayout = std::make_unique<XGraphicsTextLayout>(m_ownText.data(), static_cast<uint32_t>(m_ownText.size()), StyleFor(m_text, m_style), false);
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

XTextUnit::XTextUnit(IGraphics* g, XText& text, uint32_t start, uint32_t size, bool whiteSpace)
    : XITextUnit(text, start, size), m_whiteSpace(whiteSpace)
{
    char16_t c = text.GetBuffer().At(start);
    if (whiteSpace && size == 1 && !m_ownsText) {
        if (c == 0x0D)
            return;
        if (c == 0x20) {
            float w = text.GetTextStyleInfoCache().GetSpaceWidth(start);
            if (w != -1) {
                m_width = w;
                return;
            }
        }
    }
    int dir = m_style.GetCaseDirection();
    if (dir != -1)
        FoldCase(dir);
    if (m_style.face & Vireo::BaseCharacterStyle::kSmallCaps) {
        if (Vireo::Unicode::GetCategory(c) == Vireo::Unicode::kLowercaseLetter)
            FoldCase(0);
        else
            m_style.face &= ~Vireo::BaseCharacterStyle::kSmallCaps;
    }
    if (m_ownsText) {
        SetupOwnLayout();
        m_width = g ? g->MeasureText(*m_ownLayout, static_cast<uint32_t>(m_ownText.size())) : m_ownLayout->MeasureText(static_cast<uint32_t>(m_ownText.size()));
    } else {
        auto& cache = text.GetTextWidthCache();
        m_cachedLayout = cache.FindTextLayout(start, size);
        if (!m_cachedLayout || m_cachedLayout->GetStyle() < StyleFor(text, m_style) || StyleFor(text, m_style) < m_cachedLayout->GetStyle()) {
            auto l = std::make_unique<XGraphicsTextLayout>(text.GetBuffer().DataAt(start), size, StyleFor(text, m_style), false);
            m_cachedLayout = l.get();
            cache.SaveTextLayout(start, size, std::move(l));
        }
        m_width = cache.MeasureText(g, start, size, *m_cachedLayout);
    }
    if (whiteSpace && size == 1 && c == 0x20 && !m_ownsText)
        text.GetTextStyleInfoCache().SaveSpaceWidth(start, m_width);
}

void XTextUnit::FoldCase(int direction)
{
    if (m_text.IsMaskTextEnabled())
        return;
    std::u16string_view src(m_text.GetBuffer().DataAt(m_start), m_size);
    m_ownsText = true;
    if (direction == 2 && m_start > 0) {
        uint32_t count = 0;
        const auto& buf = m_text.GetBuffer();
        auto isBoundary = [&](char16_t ch) {
            auto cat = Vireo::Unicode::GetCategory(ch);
            return cat == Vireo::Unicode::kSpaceSeparator || cat == Vireo::Unicode::kLineSeparator
                || cat == Vireo::Unicode::kParagraphSeparator || (ch >= 0x09 && ch <= 0x0D);
        };
        if (!isBoundary(buf.At(m_start - 1))) {
            count = m_size;
            for (uint32_t i = 0; i < m_size; ++i)
                if (isBoundary(src[i])) { count = i; break; }
        }
        m_ownText = Vireo::TextBuffer::FoldCase(src.substr(0, count), 1).str() + Vireo::TextBuffer::FoldCase(src.substr(count), 2).str();
    } else {
        m_ownText = Vireo::TextBuffer::FoldCase(src, direction).str();
    }
}

Vireo::CoordPoint XTextUnit::CharOffsetToPosition(IGraphics* g, uint32_t offset)
{
    if (m_size == 1 || !Layout())
        return {};
    XGraphicsTextLayout* l = Layout();
    Vireo::CoordPoint p = g ? g->CharOffsetToScreenPos(*l, offset - m_start) : Vireo::CoordPoint {};
    return { p.x, 0 };
}

uint32_t XTextUnit::ScreenPosToCharOffset(IGraphics* g, const Vireo::CoordPoint& p)
{
    double dx = p.x - m_left;
    if (m_size == 1 || !Layout() || !g)
        return dx > m_width / 2 ? m_start + 1 : m_start;
    return m_start + std::min(m_size, g->ScreenPosToCharOffset(*Layout(), { dx, 0 }));
}

void XTextUnit::Render(IGraphics* g, const Vireo::CoordPoint& origin)
{
    if (!(m_whiteSpace && !m_text.IsMaskTextEnabled()) && Layout()) {
        XGraphicsTextLayout* l = Layout();
        l->SetTextPointer(GetTextPointer());
        g->DrawText(*l, { origin.x + m_left, origin.y + m_baseline + m_vertOffset });
    }
    RenderDecorationsAfter(g, origin);
}

bool XTextUnit::SupportsFace(uint16_t face) const
{
    if (!m_whiteSpace)
        return true;
    return !(face == 0x0001 || face == 0x0040 || face == 0x0080 || face == 0x0400 || face == 0x1000);
}

XWordBreakUnit::XWordBreakUnit(IGraphics* g, XText& text, uint32_t start, uint32_t size) : XITextUnit(text, start, size)
{
    float w = text.GetTextStyleInfoCache().GetSpaceWidth(start);
    if (w != -1 && size == 1 && text.GetBuffer().At(start) == 0x20) {
        m_width = w;
        return;
    }
    XGraphicsTextLayout l(text.GetBuffer().DataAt(start), size, StyleFor(text, m_style), false);
    m_width = g ? g->MeasureText(l, size) : l.MeasureText(size);
    if (size == 1 && text.GetBuffer().At(start) == 0x20)
        text.GetTextStyleInfoCache().SaveSpaceWidth(start, m_width);
}

uint32_t XWordBreakUnit::ScreenPosToCharOffset(IGraphics*, const Vireo::CoordPoint& p)
{
    return p.x - m_left > m_width / 2 ? m_start + 1 : m_start;
}

XTabUnit::XTabUnit(IGraphics* g, XText& text, uint32_t offset, float width, char16_t fill)
    : XITextUnit(text, offset, 1), m_fill(fill)
{
    if (text.IsMaskTextEnabled()) {
        m_fill = text.GetMaskCharacter();
        SetupOwnLayout();
        m_width = g ? g->MeasureText(*m_ownLayout, 1) : 0;
        return;
    }
    m_width = width;
    if (fill == 0 || fill == 0x20)
        return;
    m_ownsText = true;
    int dir = m_style.GetCaseDirection();
    for (;;) {
        std::u16string one(1, fill);
        if (dir != -1)
            one = Vireo::TextBuffer::FoldCase(one, dir).str();
        m_ownText += one;
        XGraphicsTextLayout l(m_ownText.data(), static_cast<uint32_t>(m_ownText.size()), StyleFor(text, m_style), false);
        float w = g ? g->MeasureText(l, static_cast<uint32_t>(m_ownText.size())) : l.MeasureText(static_cast<uint32_t>(m_ownText.size()));
        if (w >= width || m_ownText.size() > 4096)
            break;
    }
    m_ownText.pop_back();
    SetupOwnLayout();
}

uint32_t XTabUnit::ScreenPosToCharOffset(IGraphics*, const Vireo::CoordPoint& p)
{
    return p.x - m_left > m_width / 2 ? m_start + 1 : m_start;
}

void XTabUnit::Render(IGraphics* g, const Vireo::CoordPoint& origin)
{
    if (m_ownsText && !m_ownText.empty() && m_ownLayout)
        g->DrawText(*m_ownLayout, { origin.x + m_left, origin.y + m_baseline + m_vertOffset });
    RenderDecorationsAfter(g, origin);
}

bool XTabUnit::SupportsFace(uint16_t face) const
{
    bool hasFill = m_fill != 0 && m_fill != 0x20;
    if (hasFill)
        return face != 0x0040;
    return face == 0x1000;
}
