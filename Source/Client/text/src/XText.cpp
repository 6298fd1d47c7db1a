/*
 * Ties an editable styled text to a line model and keeps layout, scroll position and redraw
 * requests in step with its edits. Edit hooks come in Begin/End pairs that share m_changeKind:
 * Begin claims it, and End, where needed, invalidates the model from the edited offset, then
 * relays the text through Recalculate and tells the notifier. While drawing is disabled,
 * Recalculate only sets m_relayoutPending, and SetDrawingEnabled makes up for it later. Draw
 * relays a stale model first, then renders the visible lines or, when printing, those of the page.
 * Other methods measure lines, find paragraph bounds and work out scrolling.
 */
#include "text/XText.h"

#include "Lattice/IGraphics.h"
#include "Plinth/UnicodeCategory.h"
#include "text/XColor.h"
#include "text/XGraphicsTextEmulation.h"
#include "text/XGraphicsTextLayout.h"

#include <algorithm>
#include <cmath>

XText::XText(const Vireo::DBFontMapper& mapper, IGraphics* g)
    : m_graphics(g), m_model(*this), m_widthCache(*this), m_styleCache(*this), m_mapper(mapper)
{
}

XText::XText(const Vireo::DBFontMapper& mapper, const Vireo::Text& text, IGraphics* g)
    : DSText(text), m_graphics(g), m_model(*this), m_widthCache(*this), m_styleCache(*this), m_mapper(mapper)
{
    // Draw relays only an invalidated model, and here there is text to lay out from the start.
    m_model.Invalidate(0);
}

// The model and both caches are built anew on this object, since they are tied to the text they
// are given. The notifier is not copied either, so the copy is registered with none until
// SetTextNotification is called.
XText::XText(const XText& o)
    : DSText(o), m_graphics(o.m_graphics), m_background(o.m_background), m_highlight(o.m_highlight),
      m_wantsScrollBar(o.m_wantsScrollBar), m_reserveDescenders(o.m_reserveDescenders), m_relayoutPending(o.m_relayoutPending),
      m_vertical(o.m_vertical), m_mask(o.m_mask), m_scrollToSelectionPending(o.m_scrollToSelectionPending),
      m_drawingEnabled(o.m_drawingEnabled), m_dest(o.m_dest), m_savedDest(o.m_savedDest), m_frame(o.m_frame), m_margins(o.m_margins),
      m_opaque(o.m_opaque), m_vjust(o.m_vjust), m_baselineOffset(o.m_baselineOffset), m_ignoreLeading(o.m_ignoreLeading),
      m_expand(o.m_expand), m_model(*this), m_widthCache(*this), m_styleCache(*this), m_mapper(o.m_mapper),
      m_afterRelayout(o.m_afterRelayout), m_afterRelayoutCtx(o.m_afterRelayoutCtx), m_changeKind(o.m_changeKind),
      m_imeStart(o.m_imeStart), m_imeCaret(o.m_imeCaret), m_imeLength(o.m_imeLength), m_pageBreak(o.m_pageBreak),
      m_errorHandler(o.m_errorHandler), m_errorCtx(o.m_errorCtx), m_pendingError(o.m_pendingError), m_maskChar(o.m_maskChar)
{
    m_model.SetViewport(o.GetViewport());
    m_model.Invalidate(0);
}

XText::~XText()
{
    // Unregisters from the notifier, which would otherwise be left with a destroyed object.
    SetTextNotification(nullptr);
}

void XText::SetTextNotification(ITextNotifications* n)
{
    if (n == m_notify)
        return;
    // The old notifier is left before the new one is joined, so this object is registered with one
    // at most. The early return above keeps a repeated call from registering twice.
    if (m_notify)
        m_notify->UnRegister(this);
    m_notify = n;
    if (m_notify)
        m_notify->Register(this, true, nullptr);
}

void XText::Update(Vireo::NotificationSubject* subject, void*)
{
    // A message from the notifier itself, whatever its argument, ends the link. Other subjects are
    // ignored.
    if (!m_notify || subject != static_cast<Vireo::NotificationSubject*>(m_notify))
        return;
    m_notify->UnRegister(this);
    m_notify = nullptr;
}

bool XText::InternalHandleError(bool)
{
    // Cleared before the handler runs, so an error raised inside the handler is kept for the next
    // call instead of being wiped afterwards.
    InternalError e = m_pendingError;
    m_pendingError = kNoError;
    return m_errorHandler ? m_errorHandler(m_errorCtx, e) : false;
}

// Masked text is measured in whole mask characters: a view 100 wide with 7-wide characters holds
// 14 and gives 98, unless m_maxMask is lower. With first set that is the result; otherwise full
// justification or margins claim the whole view width. A character width of 0 is replaced by 1 to
// avoid dividing by zero.
double XText::GetShrinkWidth(bool first, bool second)
{
    if (!m_mask)
        return GetWidth(first, second);
    float cw = Internal_MaskCharWidth();
    double vw = GetViewport().width;
    double n = std::min<double>(m_maxMask, std::floor(vw / (cw > 0 ? cw : 1)));
    double r = std::ceil(cw * n);
    if (first)
        return r;
    Vireo::ParagraphStyle ps = GetParagraphStyle(0);
    if (ps.justification == Vireo::ParagraphStyle::kFull || ps.HasMargins())
        return std::ceil(vw);
    return r;
}

Vireo::SystemFontID XText::MapFont(uint16_t fileFontId) const
{
    // Each id goes through the mapper once; later calls, including those from MakeGraphicsStyle,
    // take the result from m_fonts.
    auto it = m_fonts.find(fileFontId);
    if (it != m_fonts.end())
        return it->second;
    return m_fonts[fileFontId] = XTextMapFileFont(m_mapper, fileFontId);
}

XGraphicsTextStyle XText::MakeGraphicsStyle(const Vireo::CharacterStyle& s, bool vertical) const
{
    return XGraphicsTextStyle(MapFont(s.font), s.size, s.face, IgColorFromStyleColor(s.color), vertical);
}

// Only one change can be open at a time: while m_changeKind is set, a further Begin is refused.
// The kinds used below are 1 reset, 2 set, 3 add, 4 insert, 5 replace, 6 delete and 8 for both
// sorts of style.
bool XText::BeginChange(int kind)
{
    if (m_changeKind != 0)
        return false;
    m_changeKind = kind;
    return true;
}

bool XText::EndChange(int kind)
{
    // An End whose kind differs from the open change does nothing, so an insert made inside a Set
    // leaves the relayout to Set_End. The kind is cleared last, which means BeginChange still
    // refuses during Recalculate and the notification.
    if (m_changeKind != kind)
        return false;
    Recalculate();
    if (m_notify)
        m_notify->OnDrawNotification(nullptr);
    m_changeKind = 0;
    return true;
}

void XText::Internal_ResetDataMembers()
{
    m_imeStart = m_imeCaret = -1;
    m_imeLength = 0;
    m_scrollToSelectionPending = true;
    m_scroll = m_pendingDelta = 0;
    m_model.Reset();
    m_relayoutPending = false;
    m_reserveDescenders = false;
    m_dest = {};
    m_baselineOffset = 0;
    m_mask = false;
    m_maskChar = 0x25CF;
    // The notifier goes here, so EndChange in Reset_End has nobody to inform unless a new one was
    // set in between.
    SetTextNotification(nullptr);
    m_model.Invalidate(0);
}

void XText::Reset_Begin()
{
    if (BeginChange(1))
        Internal_ResetDataMembers();
}
void XText::Reset_End() { EndChange(1); }
void XText::Set_Begin()
{
    if (BeginChange(2))
        m_model.Reset();
}
void XText::Set_End() { EndChange(2); }
void XText::Add_Begin() { BeginChange(3); }
bool XText::Add_End()
{
    EndChange(3);
    return true;
}
void XText::Insert_Begin(uint32_t) { BeginChange(4); }
void XText::Insert_End(uint32_t pos, uint32_t len)
{
    (void)len;
    // The model is marked stale only if this edit owns the open change, and before EndChange,
    // because that runs the rebuild at once. Replace_End and Delete_End follow the same order.
    if (m_changeKind == 4)
        m_model.Invalidate(pos);
    EndChange(4);
}
void XText::Replace_Begin(uint32_t) { BeginChange(5); }
void XText::Replace_End(uint32_t pos)
{
    if (m_changeKind == 5)
        m_model.Invalidate(pos);
    EndChange(5);
}
void XText::Delete_Begin(uint32_t, uint32_t) { BeginChange(6); }
void XText::Delete_End(uint32_t pos, uint32_t len)
{
    (void)len;
    if (m_changeKind == 6)
        m_model.Invalidate(pos);
    EndChange(6);
}
void XText::SetStyle_Begin(const Vireo::CharacterStyle&, uint32_t, uint32_t) { BeginChange(8); }
void XText::SetStyle_End(const Vireo::CharacterStyle&, uint32_t, uint32_t)
{
    if (m_changeKind == 8)
        m_model.Invalidate(0);
    EndChange(8);
}
void XText::SetStyle_Begin(const Vireo::ParagraphStyle&, uint32_t, uint32_t) { BeginChange(8); }
void XText::SetStyle_End(const Vireo::ParagraphStyle&, uint32_t start, uint32_t)
{
    // Margins and justification act on whole paragraphs, so the layout is stale from the
    // paragraph's first character, not just from start. The character style overload goes back to
    // 0 instead.
    if (m_changeKind == 8)
        m_model.Invalidate(FindStartOfParagraph(start, true));
    EndChange(8);
}

void XText::SetDrawingEnabled(bool on)
{
    m_drawingEnabled = on;
    // One relayout makes up for all those put off while drawing was disabled. Without a pending
    // one nothing is rebuilt.
    if (on && m_relayoutPending) {
        Recalculate();
        CheckPageBreak();
    }
}

void XText::Recalculate()
{
    if (!m_drawingEnabled) {
        m_relayoutPending = true;
        return;
    }
    Internal_Recalculate_Before();
    // Scroll offset and viewport are set before Rebuild, because the layout may stop once
    // paragraphs start below the viewport.
    m_model.Scroll(m_scroll);
    m_model.SetViewport({ 0, double(m_scroll), m_model.GetViewport().width, m_model.GetViewport().height });
    m_model.Rebuild();
    if (m_scroll > 0) {
        auto last = m_model.GetLastLineLocator();
        if (last.IsValid()) {
            // If the text has become too short for the scroll offset, the offset is pulled back: a
            // last line ending at 300, scroll 250 and a view of 100 give -50, so m_scroll becomes
            // 200. The visible lines must then be found again for the moved viewport.
            int32_t d = int32_t(m_model.GetLine(last)->GetAbsoluteBottom()) - m_scroll - int32_t(SeenHeight());
            if (d < 0) {
                m_scroll = std::max(0, m_scroll + d);
                m_model.SetViewport({ 0, double(m_scroll), m_model.GetViewport().width, m_model.GetViewport().height });
                m_model.ComputeVisibleLines();
            }
        }
    }
    if (m_afterRelayout)
        m_afterRelayout(m_afterRelayoutCtx);
    m_relayoutPending = false;
    Internal_Recalculate_After();
}

void XText::EnsureModelIsUpToDate()
{
    if (m_drawingEnabled) {
        if (m_model.WasInvalidated())
            Recalculate();
        return;
    }
    // Enabling drawing for a moment lets SetDrawingEnabled run the pending relayout. If none is
    // pending, nothing is relaid here, even for an invalidated model; ForceRecalculate can set the
    // flag first.
    SetDrawingEnabled(true);
    SetDrawingEnabled(false);
}

void XText::ForceRecalculate(bool pending)
{
    // An invalidation already on record is left as it is; otherwise the whole text is marked
    // stale. The pending argument matters while drawing is disabled, where EnsureModelIsUpToDate
    // depends on the flag.
    if (!m_model.WasInvalidated())
        m_model.Invalidate(0);
    if (pending)
        m_relayoutPending = true;
    EnsureModelIsUpToDate();
}

void XText::Draw()
{
    if (!m_drawingEnabled || GetLength() == 0)
        return;
    if (m_model.WasInvalidated())
        Recalculate();
    LineLocator first = m_model.GetFirstVisibleLineLocator(), last = m_model.GetLastVisibleLineLocator();
    // When printing, only the range found by ScanPageBreak is drawn, and nothing if it finds none.
    if (m_pageBreak && m_pageBreak->IsPrinting()) {
        LineLocator a, b;
        if (ScanPageBreak(a, b))
            Internal_DrawLines(a, b, true);
        return;
    }
    // Without a valid visible range all lines are sent through the page path.
    if (first.IsValid() && last.IsValid())
        Internal_DrawLines(first, last, false);
    else
        Internal_DrawLines(m_model.GetFirstLineLocator(), m_model.GetLastLineLocator(), true);
}

// Gives the first and last visible lines that CheckPageBreak accepts; lines between them belong to
// the range even if refused. Both locators are reset at the start and stay invalid when the result
// is false.
bool XText::ScanPageBreak(LineLocator& first, LineLocator& last) const
{
    first = last = LineLocator();
    if (!m_pageBreak || !m_pageBreak->IsPrinting())
        return false;
    for (LineLocator l = m_model.GetFirstVisibleLineLocator(); l.IsValid() && l <= m_model.GetLastVisibleLineLocator();
         l = m_model.GetNextLineLocator(l)) {
        XTextLine* line = m_model.GetLine(l);
        float top = float(m_pageBreakOffset + m_dest.top + line->GetAbsoluteTop());
        float bottom = float(m_pageBreakOffset + m_dest.top + std::min(line->GetAbsoluteBottom(), m_dest.top + m_dest.height));
        if (m_pageBreak->CheckPageBreak(top, bottom)) {
            if (!first.IsValid())
                first = l;
            last = l;
        }
    }
    return first.IsValid();
}

void XText::CheckPageBreak()
{
    // The range is thrown away; while printing, the scan still passes the extent of each visible
    // line to m_pageBreak.
    LineLocator a, b;
    ScanPageBreak(a, b);
}

void XText::Internal_DrawLines(const LineLocator& first, const LineLocator& last, bool page)
{
    if (!first.IsValid() || !last.IsValid() || m_dest.width <= 0 || m_dest.height <= 0 || !m_graphics)
        return;
    double sx, sy;
    m_graphics->GetCurrentScale(sx, sy);
    m_adjust = { sx, sy };
    m_downscaled = sx < 1.0 || sy < 1.0;
    // Below full scale on either axis both factors are replaced: a scale of 0.5 becomes (1/3) /
    // 0.5, about 0.67.
    if (m_downscaled)
        m_adjust = { (1.0 / 3) / sx, (1.0 / 3) / sy };
    Internal_DrawLines_Before(first, last);
    if (page) m_model.RenderPage(first, last);
    else m_model.Render();
    Internal_DrawLines_After();
}

void XText::Inval(const Vireo::CoordRect& r)
{
    if (m_notify)
        m_notify->OnDrawNotification(&r);
}

void XText::DrawOrNotifyForRefresh(const Vireo::CoordRect* r)
{
    if (m_notify)
        m_notify->OnDrawNotification(r);
}

void XText::SetBorderMargins(const Vireo::CoordRect& m)
{
    double right = m_frame.Right() + m.width, bottom = m_frame.Bottom() + m.height;
    m_frame.left -= m.left;
    m_frame.top -= m.top;
    m_frame.width = right - m_frame.left;
    m_frame.height = bottom - m_frame.top;
    m_margins = m;
}

void XText::SetVerticalJustification(VerticalJustification v)
{
    // SetBaselineOffset and SetIgnoreLeading keep the same order: store, invalidate, relayout,
    // then request a redraw. A redraw requested before the relayout could show the old lines. An
    // unchanged value costs nothing.
    if (v == m_vjust)
        return;
    m_vjust = v;
    Internal_SetVertJustification_Before();
    m_model.Invalidate(0);
    Recalculate();
    DrawOrNotifyForRefresh(nullptr);
    Internal_SetVertJustification_After();
}

void XText::SetBaselineOffset(int16_t o)
{
    if (o == m_baselineOffset)
        return;
    m_baselineOffset = o;
    m_model.Invalidate(0);
    Recalculate();
    DrawOrNotifyForRefresh(nullptr);
}

void XText::SetIgnoreLeading(bool on)
{
    if (on == m_ignoreLeading)
        return;
    m_ignoreLeading = on;
    Internal_SetIgnoreLeading_Before();
    m_model.Invalidate(0);
    Recalculate();
    DrawOrNotifyForRefresh(nullptr);
    Internal_SetIgnoreLeading_After();
}

void XText::SetExpandOption(uint16_t f)
{
    if (f == m_expand)
        return;
    m_expand = f;
    m_model.Invalidate(0);
    m_relayoutPending = true;
    // With drawing disabled the change stays pending, and both hooks and all painting are skipped.
    // Otherwise this method erases and paints the lines itself instead of asking the notifier.
    if (!m_drawingEnabled)
        return;
    Internal_SetExpandOption_Before();
    Recalculate();
    LineLocator first = m_model.GetFirstVisibleLineLocator(), last = m_model.GetLastVisibleLineLocator();
    if (first.IsValid() && last.IsValid()) {
        Vireo::CoordRect vp = GetViewport();
        double top = m_model.GetLine(first)->GetAbsoluteTop(), bottom = m_model.GetLine(last)->GetAbsoluteBottom();
        // A view that reaches below the destination is cleared down to its own bottom, so remains
        // of a taller layout under the last line go too.
        if (vp.Bottom() > m_dest.height)
            bottom = std::max(bottom, vp.Bottom());
        Vireo::CoordRect band { vp.left, top, vp.width, bottom - top };
        Vireo::CoordRect erase = vp.Intersect(band);
        // The rectangle is in text coordinates up to here; painting needs it moved to the drawing
        // origin.
        erase.Offset(GetDrawingOrigin().x, GetDrawingOrigin().y);
        Internal_EraseBackground(erase);
        if (GetLength() > 0)
            Internal_DrawLines(first, last, false);
    }
    Internal_SetExpandOption_After();
}

void XText::Internal_EraseBackground(const Vireo::CoordRect& r)
{
    if (!m_opaque || !m_graphics || r.IsEmpty())
        return;
    m_graphics->SetFillColor(m_background);
    m_graphics->FillRect(r);
}

void XText::SetLineBreakOption(int32_t option)
{
    // Options 0 to 3 become flags 0, 1, 2 and 4, and anything else counts as 0. No relayout starts
    // here, so the flag takes effect when lines are next laid out.
    static const uint32_t flags[] = { 0, 1, 2, 4 };
    m_lineBreakFlags = option >= 0 && option < 4 ? flags[option] : 0;
}

void XText::SetBackgroundTransparent()
{
    if (!m_opaque)
        return;
    m_opaque = 0;
    DrawOrNotifyForRefresh(nullptr);
}

double XText::GetDefaultLineHeight()
{
    Vireo::CharacterStyle s = GetStyle(0);
    XFontMetric m(s, MapFont(s.font), m_vertical);
    return m.GetHeight();
}

double XText::GetWidth(bool justification, bool margins)
{
    if (!m_drawingEnabled || m_model.GetParagraphCount() == 0)
        return 0;
    int w = int(m_dest.width);
    int d = 0;
    bool plusOne = true, mixed = false;
    int prevJ = -1;
    for (LineLocator l = m_model.GetFirstLineLocator(); l.IsValid(); l = m_model.GetNextLineLocator(l)) {
        XTextLine* line = m_model.GetLine(l);
        const auto& ps = line->GetParagraphStyle();
        if (prevJ != -1 && ps.justification != prevJ) mixed = true;
        prevJ = ps.justification;
        int m = int(std::lround(line->GetTextWidth()));
        if (!justification && (ps.justification == 4 || ps.HasMargins()))
            return w + (plusOne ? 1 : 0);
        if (d < w && m < w && IsMultiLine()) {
            // In multi-line text a short centred line, or a right-aligned one once the
            // justification has varied, needs the full destination width to stay in place. That
            // width is taken without the extra pixel.
            if ((mixed && (ps.justification == 2 || ps.justification == 3)) || (!mixed && ps.justification == 2)) {
                d = w;
                plusOne = false;
            }
        }
        int t = m;
        if (margins) {
            if (ps.justification == 4)
                return w + (plusOne ? 1 : 0);
            // The first indent widens only a paragraph's first line.
            t = int16_t(m + ps.leftMargin + ps.rightMargin + (line->IsStartOfParagraph() ? ps.firstIndent : 0));
        }
        d = std::max(d, t);
    }
    return d + (plusOne ? 1 : 0);
}

double XText::GetMaxVisibleLineWidth()
{
    double w = 0;
    for (LineLocator l = m_model.GetFirstVisibleLineLocator(); l.IsValid() && l <= m_model.GetLastVisibleLineLocator(); l = m_model.GetNextLineLocator(l))
        w = std::max<double>(w, m_model.GetLine(l)->GetTextWidth());
    return w;
}

std::vector<int32_t> XText::GetVisibleBaselines()
{
    std::vector<int32_t> out;
    for (LineLocator l = m_model.GetFirstVisibleLineLocator(); l.IsValid() && l <= m_model.GetLastVisibleLineLocator(); l = m_model.GetNextLineLocator(l))
        out.push_back(int32_t(m_model.GetLine(l)->GetAbsoluteTop() + m_model.GetLine(l)->GetAscent()));
    return out;
}

double XText::ClosestFullLineHeight(double height)
{
    double r = 0;
    for (LineLocator l = m_model.GetFirstLineLocator(); l.IsValid(); l = m_model.GetNextLineLocator(l)) {
        double b = m_model.GetLine(l)->GetAbsoluteBottom();
        // Line bottoms come in rising order, so the first one past the limit ends the search:
        // 15-high lines and a limit of 40 give 30. If not even the first line fits, the result is
        // 0.
        if (b > height) break;
        r = b;
    }
    return r;
}

bool XText::HasCustomMargin(uint32_t from, uint32_t to) const
{
    const auto& runs = ParagraphStyles();
    if (runs.IsEmpty())
        return GetDefaultParagraphStyle().HasMargins();
    // An empty range is treated as the single character at from. A negative index from FindRun is
    // raised to the first run.
    for (int i = std::max(0, runs.FindRun(from)); size_t(i) < runs.RunCount() && runs.GetRun(i).start < std::max(to, from + 1); ++i)
        if (runs.GetRun(i).style.HasMargins())
            return true;
    return false;
}

void XText::GetLineMetrics(const Vireo::ParagraphStyle& style, bool firstLine, float& width, float& leftInset, float& rightInset) const
{
    width = float(m_dest.width);
    leftInset = rightInset = 0;
    if (!style.HasMargins())
        return;
    double l = style.leftMargin, r = style.rightMargin, f = style.firstIndent;
    if (!(m_expand & 1) && (l + r >= width || width <= l + r + f))
        l = r = f = 0;
    leftInset = float(l + (firstLine ? f : 0));
    rightInset = float(r);
    if (!(m_expand & 1))
        width -= leftInset + rightInset;
}

void XText::AdjustMargins(double width, double& left, double& right, double& first)
{
    // The same all-or-nothing rule as in GetLineMetrics, for a width supplied by the caller.
    // Margins that fill the width exactly are dropped too.
    if (width <= left + right || width <= left + right + first)
        left = right = first = 0;
}

// Looks only at characters before offset. With a break at index 2, offset 4 gives 3, or 2 when
// afterBreak is false; with no break before it the result is 0 either way.
uint32_t XText::FindStartOfParagraph(uint32_t offset, bool afterBreak) const
{
    for (uint32_t i = std::min(offset, GetLength()); i-- > 0;)
        if (Vireo::Unicode::IsParagraphBreak(GetBuffer().At(i)))
            return afterBreak ? i + 1 : i;
    return 0;
}

uint32_t XText::FindEndOfParagraph(uint32_t offset, bool withBreak) const
{
    uint32_t b = GetBuffer().FindLinebreak(offset);
    // The final paragraph may have no break, and then its end is the text length whatever
    // withBreak says.
    if (b == Vireo::TextBuffer::kNone)
        return GetLength();
    return withBreak ? b + 1 : b;
}

bool XText::IsStartOfParagraph(uint32_t offset) const
{
    return offset == 0 || Vireo::Unicode::IsParagraphBreak(GetBuffer().At(offset - 1));
}

bool XText::IsEndOfParagraph(uint32_t start, uint32_t length) const
{
    // Only the character before e is examined, so an empty span right after a break counts as an
    // end as well.
    uint32_t e = start + length;
    return e >= GetLength() || (e > 0 && Vireo::Unicode::IsParagraphBreak(GetBuffer().At(e - 1)));
}

bool XText::EndsWithCR(uint32_t start, uint32_t length) const
{
    // The length is tested first, as an empty span at offset 0 would otherwise read before the
    // buffer.
    return length > 0 && Vireo::Unicode::IsParagraphBreak(GetBuffer().At(start + length - 1));
}

void XText::SetSelection(uint32_t start, uint32_t end)
{
    m_caretSide = kCaretNone;
    SetSelectionRange(start, end);
}

void XText::SetSelection(uint32_t start, uint32_t end, CaretSide side)
{
    // A caret at a line's end is stored one grapheme further on, with m_caretSide as the marker,
    // and the GetAdjusted getters step back again: asked for 9, it stores 10 and they return 9. A
    // real range never gets the marker.
    if (start == end && side == kCaretAtLineEnd) {
        start = end = GetBuffer().NextGrapheme(start);
        m_caretSide = kCaretAtLineEnd;
    } else {
        m_caretSide = kCaretNone;
    }
    SetSelectionRange(start, end);
}

uint32_t XText::GetAdjustedSelectionStart() const
{
    // Once the selection has become a range, the marker no longer counts.
    if (m_caretSide == kCaretAtLineEnd && GetSelectionStart() == GetSelectionEnd())
        return GetBuffer().PrevGrapheme(GetSelectionStart());
    return GetSelectionStart();
}

uint32_t XText::GetAdjustedSelectionEnd() const
{
    if (m_caretSide == kCaretAtLineEnd && GetSelectionStart() == GetSelectionEnd())
        return GetBuffer().PrevGrapheme(GetSelectionEnd());
    return GetSelectionEnd();
}

// Works out the smallest move that brings the line holding offset into view, and leaves it in
// m_pendingDelta without scrolling. With scroll 100 and a view of 50, a 12-high line at 160 gives
// 22, one at 120 gives 0 and one at 80 gives -20.
void XText::CalculateScrollDelta(uint32_t offset)
{
    m_tallLine = false;
    if (offset == 0 && m_scroll == 0) {
        m_pendingDelta = 0;
        return;
    }
    bool preferEnd = GetSelectionStart() != GetSelectionEnd() && offset == GetSelectionEnd();
    LineLocator l = m_model.GetLineLocatorFromPosition(offset, preferEnd);
    // The offset may lie outside what has been laid out, so the text is relaid and the lookup
    // repeated before settling for the last line.
    if (!l.IsValid() && offset != 0) {
        Recalculate();
        l = m_model.GetLineLocatorFromPosition(offset, preferEnd);
        if (!l.IsValid()) l = m_model.GetLastLineLocator();
    }
    if (!l.IsValid()) {
        m_pendingDelta = 0;
        return;
    }
    XTextLine* line = m_model.GetLine(l);
    int T = int(line->GetAbsoluteTop()), H = int(line->GetHeight()), V = int(SeenHeight());
    // A line taller than the view cannot be shown whole, so its bottom is aligned with the bottom
    // of the view.
    if (V < H) {
        m_pendingDelta = int(line->GetAbsoluteBottom()) - V - m_scroll;
        m_tallLine = true;
    } else if (T - m_scroll < 0) {
        m_pendingDelta = T - m_scroll;
    } else {
        m_pendingDelta = std::max(0, T - m_scroll + H - V);
    }
}

double XText::SeenHeight() const
{
    // The destination follows the text's height requests, granted or not;
    // the text scrolls within its view.
    const double seen = m_model.GetViewport().height;
    return seen > 0 ? seen : m_dest.height;
}

int32_t XText::GetMaxScrollOffset() const
{
    int32_t max = 0, current = 0;
    m_model.GetScrollCoordinates(max, current);
    return max;
}

void XText::Internal_ScrollDelta(int32_t delta)
{
    int32_t max = 0, cur = 0;
    m_model.GetScrollCoordinates(max, cur);
    if (delta == 0 || (delta < 0 && m_scroll == 0) || (delta > 0 && m_scroll >= max))
        return;
    // Only the top is limited here. A move past the end is corrected by Recalculate, which pulls
    // m_scroll back to the last line.
    m_scroll = std::max(0, m_scroll + delta);
    m_model.Scroll(m_scroll);
    Recalculate();
    Internal_Scroll_Before();
    DrawOrNotifyForRefresh(nullptr);
    Internal_Scroll_After();
    m_pendingDelta = 0;
    m_tallLine = false;
}

void XText::MakeWidthRequest(double width, Vireo::ParagraphStyle::Justification j, bool flag)
{
    // This is only a request: without a notifier nothing happens, and the chunk breaker resizes
    // the destination itself.
    if (m_notify)
        m_notify->WidthChangeRequest(width, j, flag);
}

void XText::MakeHeightRequest(double height, bool flag)
{
    if (m_notify)
        m_notify->HeightChangeRequest(height, flag);
}

bool XText::Truncate()
{
    if (GetLength() == 0)
        return false;
    bool wasEnabled = m_drawingEnabled;
    m_drawingEnabled = false;
    // Trailing spaces go first, with drawing disabled so that the deletions do not each cause a
    // relayout.
    while (GetLength() > 0) {
        uint32_t last = GetBuffer().PrevGrapheme(GetLength());
        if (Vireo::Unicode::GetCategory(GetBuffer().At(last)) != Vireo::Unicode::kSpaceSeparator)
            break;
        Delete(last, GetLength() - last);
    }
    SetDrawingEnabled(true);
    m_model.Invalidate(0);
    Recalculate();
    bool added = false;
    uint32_t cur = GetBuffer().PrevGrapheme(GetLength());
    // Shortens the text by one grapheme per turn until it no longer wraps. Deleting from cur also
    // removes the previous ellipsis: abcdef becomes abcde plus ellipsis, then abcd plus ellipsis.
    // Each turn needs a real relayout, because IsWordWrap answers from the model.
    while (GetLength() > 0 && m_model.IsWordWrap()) {
        m_drawingEnabled = false;
        Delete(cur, GetLength() - cur);
        Insert(GetLength(), u"\u2026");
        added = true;
        bool none = cur == 0;
        cur = GetBuffer().PrevGrapheme(cur);
        m_drawingEnabled = true;
        m_model.Invalidate(0);
        Recalculate();
        // With cur at 0 only the ellipsis is left; if even that wraps, the text is emptied. The
        // result is still true.
        if (none && m_model.IsWordWrap()) {
            Delete(0, GetLength());
            break;
        }
    }
    // A lone ellipsis can be on one line and yet be wider than the destination, and is then
    // removed as well.
    if (added && GetLength() == 1 && m_model.GetLineLocatorFromPosition(0, false).IsValid()
        && m_model.GetLine(m_model.GetFirstLineLocator())->GetTextWidth() > m_dest.width)
        Delete(0, GetLength());
    m_drawingEnabled = wasEnabled;
    return added;
}

// Takes half the width of a pair. Masked text is measured as horizontal even in vertical writing.
float XText::Internal_MaskCharWidth()
{
    std::u16string two(2, m_maskChar);
    XGraphicsTextStyle s = MakeGraphicsStyle(GetStyle(0), m_vertical && !m_mask);
    XGraphicsTextLayout l(two.data(), 2, s, false);
    float w = m_graphics ? m_graphics->MeasureText(l, 2) : l.MeasureText(2);
    return w / 2;
}

// Changes the text itself until its length equals the number of mask characters that fit: if 14
// fit, a text of 20 loses 6 and one of 10 gains 4. Empty text stays empty, and true means the text
// was changed.
bool XText::AdjustMaskText()
{
    if (GetLength() == 0)
        return false;
    float cw = Internal_MaskCharWidth();
    uint32_t n = uint32_t(std::min<double>(m_maxMask, std::floor(GetViewport().width / (cw > 0 ? cw : 1))));
    if (n < GetLength()) {
        Delete(n, GetLength() - n);
        return true;
    }
    if (GetLength() < n) {
        Insert(GetLength(), std::u16string(n - GetLength(), m_maskChar));
        return true;
    }
    return false;
}

// Values in any other unit pass through as pixels. At a resolution of 72, 2.54 centimetres give
// 72.
double XText::ConvertToPixels(double value, Vireo::ParagraphStyle::SpaceUnits units, double lineHeight, double resolution)
{
    switch (units) {
    case Vireo::ParagraphStyle::kLines: return value * lineHeight;
    case Vireo::ParagraphStyle::kCentimeters: return value * resolution / 2.54;
    case Vireo::ParagraphStyle::kInches: return value * resolution;
    default: return value;
    }
}

double XText::GetLineHeightInPixels(double lineHeight, const Vireo::ParagraphStyle& style)
{
    // A line is at least one pixel high: 1.5 lines of height 12 give 18, and a spacing of 0 gives
    // 1.
    return std::max(1.0, ConvertToPixels(style.lineSpacing, style.lineSpacingUnits, lineHeight, 72));
}
