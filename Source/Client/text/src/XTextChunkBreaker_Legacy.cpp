/*
 * Turns the text into the paragraphs, lines and units held by XTextModel, reusing paragraphs an
 * edit did not touch where it can. RebuildModel walks from break to break; LayOutNextParagraph
 * fills a paragraph line by line, and LayOutNextLine searches for a long piece that fits, building
 * trial lines with LayOutLine. Lines are split into units by style, and further by word, case or
 * tab where needed. Then the destination may be resized to the text, paragraphs are placed
 * vertically, and new lines are justified and decorated. Each of these steps uses positions or
 * sizes from the ones before, so their order must be kept.
 */
#include "Lattice/IGraphics.h"
#include "Plinth/UnicodeCategory.h"
#include "text/XGraphicsTextLayout.h"
#include "text/XCoreTextStyle.h"
#include "text/XTabUnit.h"
#include "text/XText.h"
#include "text/XTextChunkBreaker.h"
#include "text/XTextChunkBreaker_Legacy.h"
#include "XTextHighlight.h"
#include "text/XTextUnderline.h"
#include "text/XTextUnit.h"
#include "XWordBreakUnit.h"

#include <algorithm>
#include <cmath>

namespace {

// Line width used under bit 0x1 of the expand option; lines then wrap only if they are wider than
// this.
constexpr float kWideOpen = 32000;

void ApplyMarginsToRect(Vireo::CoordRect& r, const Vireo::CoordRect& m)
{
    double right = r.Right() + m.left + m.width, bottom = r.Bottom() + m.top + m.height;
    r.left -= m.left;
    r.top -= m.top;
    r.width = right - r.left;
    r.height = bottom - r.top;
}

}

// Returns 0 when layout reached its end, or the offset where it stopped below the viewport. A
// model that was not invalidated is left untouched.
uint32_t XTextChunkBreaker_Legacy::RebuildModel()
{
    XTextModel& m = m_model;
    XText& text = m.GetText();
    if (!m.WasInvalidated())
        return 0;
    uint32_t n = text.GetLength();
    uint16_t F = text.GetExpandOption() | (text.IsInteractive() ? 0x2 : 0);
    float W = static_cast<float>(text.GetDestinationRectangle().width);
    IGraphics* g = text.GetIGraphics();

    bool incremental = false;
    uint32_t start, end;
    float top;
    size_t insertAt;
    float oldHeight = 0;
    int32_t shift = m.GetCumulativeBufferShift();
    size_t t = 0, v = 0;
    if (m.IsOptimizationViable()) {
        t = m.GetFirstPatchedParagraph();
        v = m.GetLastPatchedParagraph(t);
        // Only paragraphs t to v are redone, provided a paragraph with text follows them. That
        // follower marks the end of the range; its offsets date from before the edit, hence the
        // shift: if it started at 40 and 3 characters were inserted, end is 43.
        if (v + 1 < m.m_paragraphs.size() && m.m_paragraphs[v + 1]->GetSize() != 0) {
            incremental = true;
            start = m.m_paragraphs[t]->GetStart();
            end = static_cast<uint32_t>(int64_t(m.m_paragraphs[v + 1]->GetStart()) + shift);
            top = m.m_paragraphs[t]->GetTopWithoutVerticalJustification();
            // Measured before RipParagraphRange takes these paragraphs out; the Reposition step
            // below needs it.
            oldHeight = (m.m_paragraphs[v]->GetTop() + m.m_paragraphs[v]->GetParagraphAdvance()) - m.m_paragraphs[t]->GetTop();
            m.RipParagraphRange(t, v);
            insertAt = t;
        }
    }
    if (!incremental) {
        // Otherwise the paragraphs left by Prune are kept and layout continues after them to the
        // end of the text.
        m.Prune();
        start = m.GetCurrentPosition();
        end = n;
        top = static_cast<float>(m.GetTextAdvance());
        insertAt = m.m_paragraphs.size();
    }

    uint32_t stoppedAt = 0;
    float newAdvance = 0;
    bool firstLoop = true;
    while (start < end || (firstLoop && start == 0 && end == 0 && false)) {
        firstLoop = false;
        uint32_t e = FindNextBreakPosition(start);
        auto para = LayOutNextParagraph(g, { start, e - start, -1 }, W, top);
        float adv = para->GetParagraphAdvance();
        float paraTop = para->GetTop();
        m.InsertParagraph(insertAt++, std::move(para));
        newAdvance += adv;
        start = e;
        // With bits 0x1 and 0x2 clear, layout may stop after the first paragraph that starts below
        // the viewport. Interactive text has 0x2 set above and so is not cut short here.
        if (!(F & 0x3) && paraTop >= m.m_vpTop + m.m_vpHeight && start < end) {
            stoppedAt = start;
            break;
        }
        // A break at the very end opens one more paragraph, an empty one, so that the position
        // after the break has a line too.
        if (start == n && n > 0 && Vireo::Unicode::IsParagraphBreak(text.GetBuffer().At(n - 1)) && !text.IsMaskTextEnabled())
            CreateEmptyParagraph(n, W);
        top += adv;
    }
    // An empty text still gets one paragraph, so the model is not left without a line.
    if (m.m_paragraphs.empty())
        CreateEmptyParagraph(0, W);
    // Paragraphs after the edit are moved, not laid out again: if the patch was 30 high and is now
    // 45, they go down by 15, and their offsets change by shift.
    if (incremental) {
        for (size_t i = insertAt; i < m.m_paragraphs.size(); ++i)
            m.m_paragraphs[i]->Reposition(shift, newAdvance - oldHeight);
    }
    // Sizing precedes vertical placement because SetVerticalDelta measures free space in the
    // destination, whose height may change here.
    HeightRequest();
    if (F & 0x5)
        AdjustHorizontalSize();
    if (!m.m_paragraphs.empty() && (text.GetBaselineOffset() != 0 || text.GetVerticalJustification() != 0)) {
        SetVerticalDelta();
        for (auto& p : m.m_paragraphs)
            p->OffsetVerticalDelta(text.GetBaselineOffset());
    }
    for (auto& p : m.m_paragraphs)
        for (size_t i = 0; i < p->LineCount(); ++i) {
            XTextLine* line = p->GetLine(i);
            // Lines kept from an earlier run are final already; treating them again would add
            // their underlines a second time.
            if (line->IsFinal())
                continue;
            // Decorations take over a unit's left edge and width, so justification has to settle
            // these first.
            line->Justify();
            ProcessLineSynthesizedStyles(*line);
            ProcessLineIMEStyles(*line);
            line->Finalize();
        }
    m.ComputeVisibleLines();
    for (LineLocator l = m.GetFirstVisibleLineLocator(); l.IsValid() && l <= m.GetLastVisibleLineLocator(); l = m.GetNextLineLocator(l))
        m.GetLine(l)->RefreshTextPointer();
    m.SetTextSizeWhenGenerated(n);
    return stoppedAt;
}

// The break belongs to the paragraph it ends, hence b + 1. Masked text is one paragraph whatever
// characters it holds.
uint32_t XTextChunkBreaker_Legacy::FindNextBreakPosition(uint32_t offset) const
{
    XText& text = m_model.GetText();
    if (text.IsMaskTextEnabled())
        return text.GetLength();
    uint32_t b = text.GetBuffer().FindLinebreak(offset);
    return b == Vireo::TextBuffer::kNone ? text.GetLength() : b + 1;
}

void XTextChunkBreaker_Legacy::CreateEmptyParagraph(uint32_t offset, float width)
{
    XText& text = m_model.GetText();
    Vireo::ParagraphStyle style = text.GetParagraphStyle(offset);
    auto para = std::make_unique<XTextParagraph>(text, offset, 0, style, static_cast<float>(m_model.GetTextAdvance()));
    auto line = std::make_unique<XTextLine>(text, style, offset, 0);
    line->AlignBaselines();
    // The minimum width is 1, or 1 plus both insets when there are margins: insets of 10 and 5
    // give 16.
    float minW = 1;
    if (style.HasMargins()) {
        float w = width, l = 0, r = 0;
        text.GetLineMetrics(style, true, w, l, r);
        minW = l + 1 + r;
    }
    line->SetMinRequiredWidth(minW);
    para->AddLine(std::move(line));
    m_model.AddParagraph(std::move(para));
}

std::unique_ptr<XTextParagraph> XTextChunkBreaker_Legacy::LayOutNextParagraph(IGraphics* g, const XTextFragment& f, float width, float top)
{
    XText& text = m_model.GetText();
    Vireo::ParagraphStyle style = text.GetParagraphStyle(f.start);
    auto para = std::make_unique<XTextParagraph>(text, f.start, f.length, style, top);
    uint16_t F = text.GetExpandOption() | (text.IsInteractive() ? 0x2 : 0);
    for (uint32_t d = f.start; d < f.End();) {
        float avail = width, l = 0, r = 0;
        // Only the paragraph's first line takes the first indent, so the available width is worked
        // out anew for each line.
        if (style.HasMargins())
            text.GetLineMetrics(style, text.IsStartOfParagraph(d), avail, l, r);
        XGraphicsTextStyle gs = m_model.GetStyle(d);
        float a = g ? g->GetAverageGraphemeWidth(gs) : gs.GetPlatformTextStyle().GetAverageGraphemeWidth();
        // The average steers the search in LayOutNextLine and has to be positive; failing that,
        // the next character is measured instead.
        if (a <= 0)
            a = XTextUnit(g, text, d, 1, false).GetWidth();
        auto line = LayOutNextLine(g, { d, f.End() - d, -1 }, style, false, (F & 1) ? kWideOpen : avail, a);
        // Layouts gathered during the search are handed to the line before the cache is cleared,
        // since the line's units may refer to them.
        auto& cache = text.GetTextWidthCache();
        for (size_t i = 0; i < cache.CountTextLayouts(); ++i)
            line->AddTextLayout(cache.TakeTextLayout(i));
        cache.ClearTextLayouts();
        cache.FlushToPosition(line->GetEnd());
        line->AlignBaselines();
        uint32_t size = line->GetSize();
        // Stays usable after the move below, which passes on ownership without relocating the
        // line.
        XTextLine* raw = line.get();
        para->AddLine(std::move(line));
        raw->SetMinRequiredWidth(raw->GetTextExtent() + 1 + raw->GetRightGap());
        const auto& dest = text.GetDestinationRectangle();
        // With bits 0x1 and 0x2 clear, lines from the destination's bottom on are not laid out, so
        // the paragraph may hold fewer lines than its text needs. A destination with an edge at
        // the 16-bit limit skips this test.
        if (!(F & 0x3) && int16_t(dest.top) != -32768 && int16_t(dest.Bottom()) != 32767 && raw->GetAbsoluteTop() >= dest.height)
            break;
        // At least 1, so a line of size 0 cannot hold the loop in place.
        d += std::max<uint32_t>(size, 1);
    }
    return para;
}

bool XTextChunkBreaker_Legacy::BreakAllowedAfter(uint32_t offset) const
{
    XText& text = m_model.GetText();
    XTLineBreaker b(text.GetLineBreakFlags(), text.GetGeumchikLineBreak());
    return b.DetermineBreakStatus(std::u16string_view(text.GetString()), offset) != 0;
}

// Guesses how many characters fill W, between L, a length known to fit, and U, one too wide or not
// yet measured (width below 0). With L at 10 characters and 60 wide, an average of 6 and W of 100,
// it gives 10 + trunc(40 / 6) = 16. The guess is kept strictly between the bounds; if they are
// adjacent, an unmeasured U is tried, otherwise L is returned.
uint32_t XTextChunkBreaker_Legacy::Guesstimate(const XTextLimit& L, const XTextLimit& U, float W) const
{
    if (U.count - L.count == 1)
        return U.width < 0 ? U.count : L.count;
    float base = L.width >= 0 ? L.width : L.count * L.average;
    int64_t g = int64_t(L.count) + int64_t(std::trunc((W - base) / (U.average > 0 ? U.average : 1)));
    if (g >= int64_t(U.count)) g = U.count - 1;
    if (g <= int64_t(L.count)) g = L.count + 1;
    return static_cast<uint32_t>(g);
}

// L and U close in on the longest piece that fits and ends at an allowed break, while best holds
// the line belonging to L. If no break is in reach and nothing fits yet, the method calls itself
// with characterMode set, which accepts any position and so cannot recurse again.
std::unique_ptr<XTextLine> XTextChunkBreaker_Legacy::LayOutNextLine(IGraphics* g, const XTextFragment& f, const Vireo::ParagraphStyle& style,
    bool characterMode, float W, float a)
{
    uint32_t n = f.length;
    XTextLimit L { 0, 0, -1 }, U { n, -1, a };
    std::unique_ptr<XTextLine> best;
    uint32_t P = 0;
    // Here k is a length, so the break is tested after the fragment's character k - 1.
    auto allowed = [&](uint32_t k) { return characterMode || BreakAllowedAfter(f.start + k - 1); };
    // If the average predicts that everything fits, the whole fragment is tried first. Should it
    // prove too wide, its measured width makes U a real bound.
    if (W > n * a) {
        auto line = LayOutLine(g, f, style);
        float w = line->GetTextWidth();
        if (w <= W)
            return line;
        U = { n, w, w / n };
        P = n;
    }
    for (int guard = 0; guard < 10000; ++guard) {
        // The search ends when the bounds meet, or when they are adjacent and both have been
        // measured.
        if (U.count == L.count && (U.width >= 0 || L.width >= 0)) break;
        if (U.count - L.count == 1 && U.width >= 0 && L.width >= 0) break;
        uint32_t gs = Guesstimate(L, U, W);
        uint32_t c = 0;
        bool noBreak = false;
        // While U is unmeasured, the next allowed break after the guess is taken, looking fewer
        // than 32 places ahead. P makes sure the same guess does not come this way twice.
        if (gs > P && U.width < 0) {
            if (characterMode) {
                c = gs + 1;
            } else {
                c = gs + 1;
                while (c < gs + 32 && f.start + c < m_model.GetText().GetLength() && !allowed(c))
                    ++c;
                if (c == gs + 32) noBreak = true;
            }
            P = gs;
        } else if (characterMode || allowed(gs)) {
            c = gs;
        } else {
            // Otherwise the break nearest to the guess is sought, one step up and one step down in
            // turn, strictly inside the bounds.
            uint32_t up = gs + 1, down = gs - 1;
            bool upOpen = up < U.count, downOpen = down > L.count;
            c = 0;
            while (upOpen || downOpen) {
                if (upOpen) {
                    if (allowed(up)) { c = up; break; }
                    if (++up >= U.count) upOpen = false;
                }
                if (downOpen) {
                    if (allowed(down)) { c = down; break; }
                    if (--down <= L.count) downOpen = false;
                }
            }
            // No break lies between the bounds. The best line so far is then the answer; if
            // nothing has fitted, the word itself must be cut.
            if (c == 0) {
                if (best) return best;
                return LayOutNextLine(g, f, style, true, W, a);
            }
        }
        c = std::min(c, n);
        auto line = LayOutLine(g, { f.start, c, -1 }, style);
        float w = line->GetTextWidth();
        // No break was found near the guess and this much fits, so the piece grows by 32 at a time
        // until it is too wide or the fragment ends.
        while (w <= W && noBreak && c < n) {
            c = std::min(n, c + 32);
            line = LayOutLine(g, { f.start, c, -1 }, style);
            w = line->GetTextWidth();
        }
        if (w > W) {
            U = { c, w, w / c };
        } else {
            L = { c, w, c ? w / c : -1 };
            best = std::move(line);
            // Until U is measured, its average is corrected from real text: 20 characters 90 wide
            // set it to 4.5 for the next guess.
            if (U.width < 0) U.average = c ? w / c : U.average;
        }
    }
    if (best)
        return best;
    // Nothing fits, so one character is taken anyway to keep the paragraph moving on. A carriage
    // return right behind it is taken along instead of getting a line of its own.
    uint32_t one = (n >= 2 && m_model.GetText().GetBuffer().At(f.start + 1) == 0x0D) ? 2 : 1;
    return LayOutLine(g, { f.start, std::min(one, n), -1 }, style);
}

uint32_t XTextChunkBreaker_Legacy::CountTrailingSpaces(const char16_t* chars, uint32_t length) const
{
    uint32_t flags = m_model.GetText().GetLineBreakFlags();
    uint32_t t = 0;
    // Counts from the end. A carriage return counts only as the last character, whitespace only
    // under flags 0 and 2. Two trimmable spaces and a return give 3, or 1 under other flags.
    for (uint32_t i = length; i-- > 0;) {
        char16_t c = chars[i];
        if (i == length - 1 && c == 0x0D) { ++t; continue; }
        if ((flags == 0 || flags == 2) && XText::IsTrimmableWhitespace(c)) { ++t; continue; }
        break;
    }
    return t;
}

std::unique_ptr<XTextLine> XTextChunkBreaker_Legacy::LayOutLine(IGraphics* g, const XTextFragment& f, const Vireo::ParagraphStyle& style)
{
    XText& text = m_model.GetText();
    // Trailing spaces are split off so that they need not count when LayOutNextLine compares the
    // width with W. The line still covers them, so the next one starts behind them.
    uint32_t t = CountTrailingSpaces(text.GetBuffer().DataAt(f.start), f.length);
    auto line = std::make_unique<XTextLine>(text, style, f.start, f.length);
    XTextFragment visible { f.start, f.length - t, -1 };
    if (visible.length) {
        std::vector<uint32_t> tabs;
        if (!text.IsMaskTextEnabled())
            for (uint32_t i = visible.start; i < visible.End(); ++i)
                if (text.GetBuffer().At(i) == 0x09) tabs.push_back(i);
        if (!tabs.empty()) {
            LayOutTabbedLine(g, *line, visible, tabs);
        } else {
            int J = style.justification;
            // The last line of a fully justified paragraph is not to be stretched, so it is laid
            // out without splitting it into words.
            if (J == 4 && line->IsEndOfParagraph()) J = 1;
            auto group = LayOutTextUnitGroup(g, visible, J);
            line->AddTextUnitGroup(*group);
        }
    }
    if (t > 0) {
        auto u = std::make_unique<XTextUnit>(g, text, f.End() - t, t, true);
        // Under bit 0x1 trailing spaces keep their width; otherwise they take up none.
        if (text.GetExpandOption() & 1) line->AddTextUnit(std::move(u));
        else line->AddZeroWidthTextUnit(std::move(u));
    }
    return line;
}

bool XTextChunkBreaker_Legacy::IsFiller(const XTextFragment& f) const
{
    if (f.length != 1)
        return false;
    char16_t c = m_model.GetText().GetBuffer().At(f.start);
    return c == 0x09 || XText::IsTrimmableWhitespace(c);
}

std::unique_ptr<XTextUnitGroup> XTextChunkBreaker_Legacy::LayOutTextUnitGroup(IGraphics* g, const XTextFragment& f, int J)
{
    XText& text = m_model.GetText();
    auto group = std::make_unique<XTextUnitGroup>();
    // J matters only for this test: justification 4 needs words and spaces in separate units.
    for (auto& piece : SplitIntoStyleFragments(f, J == 4)) {
        if (!text.IsMaskTextEnabled() && IsFiller(piece))
            group->AddTextUnit(std::make_unique<XWordBreakUnit>(g, text, piece.start, piece.length));
        else
            group->AddTextUnit(std::make_unique<XTextUnit>(g, text, piece.start, piece.length, false));
    }
    return group;
}

std::vector<XTextFragment> XTextChunkBreaker_Legacy::SplitIntoStyleFragments(const XTextFragment& f, bool splitWords) const
{
    XText& text = m_model.GetText();
    std::vector<XTextFragment> out;
    const auto& runs = text.CharacterStyles();
    uint32_t p = f.start;
    while (p < f.End()) {
        // Cuts at each style run inside f: with a run starting at 5, a fragment from 3 to 9 gives
        // 3 to 5 and 5 to 9. A negative value means no further run.
        int64_t next = runs.NextRunStart(p);
        uint32_t e = next < 0 ? f.End() : std::min<uint32_t>(f.End(), uint32_t(next));
        XTextFragment piece { p, e - p, -1 };
        Vireo::CharacterStyle s = text.GetStyle(p);
        bool smallCaps = s.face & Vireo::BaseCharacterStyle::kSmallCaps;
        // Word underline needs words apart from spaces even when the line is not justified. Small
        // caps are cut by case as well, since only lowercase letters change their look.
        if (!splitWords && !(s.face & Vireo::BaseCharacterStyle::kWordUnderline)) {
            if (smallCaps) for (auto& c : SplitIntoCaseFragments(piece)) out.push_back(c);
            else out.push_back(piece);
        } else {
            for (auto& w : SplitIntoWordFragments(piece)) {
                if (smallCaps) for (auto& c : SplitIntoCaseFragments(w)) out.push_back(c);
                else out.push_back(w);
            }
        }
        p = e;
    }
    return out;
}

std::vector<XTextFragment> XTextChunkBreaker_Legacy::SplitIntoWordFragments(const XTextFragment& f) const
{
    const auto& b = m_model.GetText().GetBuffer();
    std::vector<XTextFragment> out;
    uint32_t s = f.start;
    for (uint32_t i = f.start; i < f.End(); ++i) {
        char16_t c = b.At(i);
        // Each space, plain or ideographic, becomes a fragment of its own, even in a row: a, two
        // spaces and b give four fragments.
        if (c == 0x20 || c == 0x3000) {
            if (i > s) out.push_back({ s, i - s, -1 });
            out.push_back({ i, 1, -1 });
            s = i + 1;
        }
    }
    if (f.End() > s) out.push_back({ s, f.End() - s, -1 });
    return out;
}

std::vector<XTextFragment> XTextChunkBreaker_Legacy::SplitIntoCaseFragments(const XTextFragment& f) const
{
    XText& text = m_model.GetText();
    if (text.IsMaskTextEnabled())
        return { f };
    std::vector<XTextFragment> out;
    uint32_t s = f.start;
    auto lower = [&](uint32_t i) { return Vireo::Unicode::GetCategory(text.GetBuffer().At(i)) == Vireo::Unicode::kLowercaseLetter; };
    // Cuts where lowercase letters begin or end: ABcd1 gives AB, cd and 1. The fragment must hold
    // at least one character, as the last piece is added without a test.
    for (uint32_t i = f.start + 1; i < f.End(); ++i)
        if (lower(i) != lower(i - 1)) { out.push_back({ s, i - s, -1 }); s = i; }
    out.push_back({ s, f.End() - s, -1 });
    return out;
}

Vireo::ParagraphStyle::TabInfo XTextChunkBreaker_Legacy::FindMatchingTab(const std::vector<Vireo::ParagraphStyle::TabInfo>& stops, double from, double to)
{
    // Takes the first stop in list order with both limits excluded, so it is the nearest one only
    // if the list is in ascending order.
    for (auto& s : stops)
        if (s.position > from && s.position < to)
            return s;
    Vireo::ParagraphStyle::TabInfo t;
    // Without a matching stop the next multiple of 36 is used: 50 gives 72, and 72 gives 108, so
    // the tab still moves forward. This position is not limited by to.
    t.position = from + 36 - (int64_t(from) % 36);
    t.alignment = 1;
    return t;
}

void XTextChunkBreaker_Legacy::LayOutTabbedLine(IGraphics* g, XTextLine& line, const XTextFragment& f, const std::vector<uint32_t>& tabs)
{
    XText& text = m_model.GetText();
    XTextFragment first { f.start, tabs[0] - f.start, -1 };
    if (first.length) {
        auto grp = LayOutTextUnitGroup(g, first, 1);
        line.AddTextUnitGroup(*grp);
    }
    bool fullNotLast = line.GetParagraphStyle().justification == 4 && !line.IsEndOfParagraph();
    for (size_t i = 0; i < tabs.size(); ++i) {
        uint32_t segStart = tabs[i] + 1;
        uint32_t segEnd = i + 1 < tabs.size() ? tabs[i + 1] : f.End();
        XTextFragment seg { segStart, segEnd - segStart, -1 };
        // On a fully justified line only the text after the last tab is split into words for
        // stretching; what comes before stays aligned with its stops.
        if (i + 1 == tabs.size() && fullNotLast) {
            double x = line.GetLeftGap() + line.GetTextWidth();
            auto stop = FindMatchingTab(line.GetParagraphStyle().tabs, x, line.GetLeftGap() + text.GetDestinationRectangle().width);
            float w = stop.alignment == 1 ? float(stop.position - line.GetTextWidth() - line.GetLeftGap()) : 0;
            line.AddTextUnit(std::make_unique<XTabUnit>(g, text, tabs[i], std::max(0.f, w), stop.fill));
            if (seg.length) {
                auto grp = LayOutTextUnitGroup(g, seg, 4);
                line.AddTextUnitGroup(*grp);
            }
            continue;
        }
        AddTabbedUnitGroup(g, line, seg, tabs[i]);
    }
}

void XTextChunkBreaker_Legacy::AddTabbedUnitGroup(IGraphics* g, XTextLine& line, const XTextFragment& seg, uint32_t tabOffset)
{
    XText& text = m_model.GetText();
    double x = line.GetLeftGap() + line.GetTextWidth();
    auto stop = FindMatchingTab(text.GetParagraphStyle(seg.start).tabs, x, line.GetLeftGap() + text.GetDestinationRectangle().width);
    // D is the distance from the line's current end to the stop. With D of 100 and a 40-wide
    // group, the tab gets 100 for alignment 1, 80 for 2 (centred) and 60 for 3 (right). For 4 only
    // the text before alignChar is subtracted: 15 wide gives 85. A group too wide for its place
    // leaves the tab a width of 0.
    float D = float(stop.position - x);
    if (seg.length == 0) {
        line.AddTextUnit(std::make_unique<XTabUnit>(g, text, tabOffset, std::max(0.f, D), stop.fill));
        return;
    }
    auto G = LayOutTextUnitGroup(g, seg, 1);
    float gw = G->GetWidth(), w = D;
    switch (stop.alignment) {
    case 2: w = std::max(0.f, D - gw / 2); break;
    case 3: w = std::max(0.f, D - gw); break;
    case 4: {
        uint32_t at = Vireo::TextBuffer::kNone;
        for (uint32_t i = seg.start; i < seg.End(); ++i)
            if (text.GetBuffer().At(i) == stop.alignChar) { at = i; break; }
        if (at != Vireo::TextBuffer::kNone) {
            float h = at > seg.start ? LayOutLine(g, { seg.start, at - seg.start, -1 }, line.GetParagraphStyle())->GetTextWidth() : 0;
            w = std::max(0.f, D - h);
        } else {
            // Without the alignment character the segment is placed as for alignment 3.
            w = std::max(0.f, D - gw);
        }
        break;
    }
    default: break;
    }
    line.AddTextUnit(std::make_unique<XTabUnit>(g, text, tabOffset, std::max(0.f, w), stop.fill));
    line.AddTextUnitGroup(*G);
}

void XTextChunkBreaker_Legacy::HeightRequest()
{
    XText& text = m_model.GetText();
    uint16_t F = text.GetExpandOption() | (text.IsInteractive() ? 0x2 : 0);
    double H = m_model.GetMaxHeight(!text.WantsVerticalScrollbar()) + (text.ReservesExtraSpaceForDescenders() ? 1 : 0);
    double dh = text.GetDestinationRectangle().height;
    if (text.Internal_IsVerticalScrollBarEnabled())
        return;
    // Bit 0x2 asks for more height when the text is taller than the destination, bit 0x8 for less
    // when it is shorter.
    if (((F & 0x2) && H > dh) || ((F & 0x8) && dh > H) || text.WantsVerticalScrollbar()) {
        text.MakeHeightRequest(H, true);
        // Read after the request, so that a destination changed by the notifier is picked up.
        // Without a notifier the height is set here.
        Vireo::CoordRect d = text.GetDestinationRectangle();
        if (!text.GetTextNotification()) {
            d.height = H;
            text.SetDestinationRectangleInternal(d);
        }
        Vireo::CoordRect frame = d;
        ApplyMarginsToRect(frame, text.GetBorderMargins());
        text.SetFrameRectangle(frame);
        text.SetSavedDestination(d);
    }
}

void XTextChunkBreaker_Legacy::AdjustHorizontalSize()
{
    XText& text = m_model.GetText();
    uint16_t F = text.GetExpandOption();
    float M = 0;
    for (auto& p : m_model.m_paragraphs)
        for (size_t i = 0; i < p->LineCount(); ++i)
            M = std::max(M, p->GetLine(i)->GetMinRequiredWidth());
    // Read through a lambda because ResizeHorizontally below may change the width between uses.
    auto W = [&] { return text.GetDestinationRectangle().width; };
    if ((F & 1) && M > W())
        ResizeHorizontally(M - W());
    double N = M;
    bool left = false, centre = false, right = false;
    for (auto& p : m_model.m_paragraphs) {
        if (p->GetStyle().HasMargins()) { N = W(); break; }
        for (size_t i = 0; i < p->LineCount(); ++i) {
            int j = p->GetStyle().justification;
            if (j == 1 || j == 2 || j == 3 || j == 0) {
                N = std::max<double>(N, p->GetLine(i)->GetTextWidth() + 1);
                (j == 2 ? centre : j == 3 ? right : left) = true;
            } else if (j == 4) {
                N = W();
            }
        }
    }
    // Shrinking needs all lines aligned alike. Mixed alignment, like margins and full
    // justification above, depends on the present width, so N becomes W and the shrink below does
    // not apply.
    if ((left && right) || (centre && (left || right)))
        N = W();
    double floor = 0;
    // With this bit the viewport width is the least the destination may shrink to.
    if (F & 0x10) {
        N = std::max(N, text.GetViewport().width);
        floor = text.GetViewport().width;
    }
    if ((F & 0x4) && N < W() && floor < W())
        ResizeHorizontally(N - W());
}

void XTextChunkBreaker_Legacy::ResizeHorizontally(double delta)
{
    XText& text = m_model.GetText();
    // The paragraph at the selection start decides for the whole text which edge stays in place.
    auto j = text.GetParagraphStyle(text.GetSelectionStart()).justification;
    Vireo::CoordRect d = text.GetDestinationRectangle();
    text.MakeWidthRequest(d.width + delta, j, false);
    if (!text.GetTextNotification()) {
        if (j == Vireo::ParagraphStyle::kCenter) {
            // Both sides move by the same whole amount, rounded up: a delta of 5 gives h = 3 and a
            // width 6 larger, while -5 gives h = -2 and a width only 4 smaller.
            double h = std::ceil(delta / 2);
            int16_t cx = int16_t(d.left + d.width / 2), cy = int16_t(d.top + d.height / 2);
            d.width += 2 * h;
            d.left = cx - d.width / 2;
            d.top = cy - d.height / 2;
        } else if (j == Vireo::ParagraphStyle::kRight) {
            d.left -= delta;
            d.width += delta;
        } else {
            d.width += delta;
        }
        if (d.left < 0) d.left = 0;
        text.SetDestinationRectangleInternal(d);
    }
    // Read again, because with a notifier the destination is whatever came of the request, not d.
    Vireo::CoordRect frame = text.GetDestinationRectangle();
    ApplyMarginsToRect(frame, text.GetBorderMargins());
    text.SetFrameRectangle(frame);
    text.SetSavedDestination(text.GetDestinationRectangle());
}

void XTextChunkBreaker_Legacy::SetVerticalDelta()
{
    XText& text = m_model.GetText();
    double dh = text.GetDestinationRectangle().height, T = 0, C = 0;
    // C ends as the text height, with the last paragraph counted by its maximum height and earlier
    // ones by their advance. Two paragraphs of advance 30 and height 28 in a destination of 100
    // give C = 58, leaving 42: an offset of 21 for centre and 42 for bottom. Text taller than the
    // destination would give a negative offset, which is raised to 0.
    for (auto& p : m_model.m_paragraphs) {
        C = T + p->GetMaxHeight();
        if (C > dh) break;
        T += p->GetParagraphAdvance();
    }
    double d = dh - C;
    if (text.ReservesExtraSpaceForDescenders() && text.GetVerticalJustification() == XText::kBottom) d -= 1;
    double delta = text.GetVerticalJustification() == XText::kCenter ? d / 2 : text.GetVerticalJustification() == XText::kBottom ? d : 0;
    delta = std::max(0.0, delta);
    for (auto& p : m_model.m_paragraphs)
        p->SetVerticalDelta(static_cast<float>(delta));
}

void XTextChunkBreaker_Legacy::ProcessLineSynthesizedStyles(XTextLine& line)
{
    XText& text = m_model.GetText();
    using S = Vireo::BaseCharacterStyle;
    for (size_t i = 0; i < line.GetTextUnitCount(); ++i) {
        XITextUnit* u = line.GetTextUnit(i);
        // Units without width, such as collapsed trailing spaces, get no decoration.
        if (u->GetWidth() <= 0)
            continue;
        const auto& st = u->GetCharStyle();
        float uo = line.CalcUnderlineVertOffset(st);
        if ((st.face & S::kHighlight) && u->SupportsFace(S::kHighlight))
            u->AddDecorationBefore(std::make_unique<XTextHighlight>(u->GetLeft(), u->GetWidth(), line.GetHeight(), text.GetHighlightColor()));
        // Takes an explicit left and width so that a unit cut by the input area can get its lines
        // in parts.
        auto faceLines = [&](float left, float width) {
            XGraphicsColor c(st.color);
            float base = u->GetBaseline();
            if ((st.face & S::kUnderline) && u->SupportsFace(S::kUnderline))
                u->AddUnderline(std::make_unique<XTextUnderline>(left, width, base + uo, 1, c));
            if ((st.face & S::kWordUnderline) && u->SupportsFace(S::kWordUnderline))
                u->AddUnderline(std::make_unique<XTextUnderline>(left, width, base + uo, 1, c));
            if ((st.face & S::kDoubleUnderline) && u->SupportsFace(S::kDoubleUnderline)) {
                u->AddUnderline(std::make_unique<XTextUnderline>(left, width, base + uo, 1, c));
                u->AddUnderline(std::make_unique<XTextUnderline>(left, width, base + uo + 2, 1, c));
            }
            if ((st.face & S::kStrikethrough) && u->SupportsFace(S::kStrikethrough)) {
                int p = int(text.MakeGraphicsStyle(st, false).GetPointSize());
                // The thickness is 1 up to size 11, then a twelfth of the size in whole units:
                // size 30 gives 2.
                float t = (p >= -11 && p <= 11) ? 1 : float(p / 12);
                // The line sits half the ascent above the baseline, a quarter for superscript and
                // subscript, and is not raised in vertical writing.
                float r = (text.IsVerticalWriting() && !text.IsMaskTextEnabled()) ? 0
                    : u->GetAscent() * ((st.face & (S::kSuperscript | S::kSubscript)) ? 0.25f : 0.5f);
                u->AddUnderline(std::make_unique<XTextUnderline>(left, width, base + u->GetVertOffset() + t - r, t, c));
            }
        };
        int32_t S0 = text.GetInputAreaStart();
        uint32_t L = text.GetInputAreaLength();
        uint32_t us = u->GetPosition(), ue = us + u->GetSize();
        // Style lines leave out the input area: with an area from 5 to 8, a unit from 2 to 10 gets
        // them on 2 to 5 and 8 to 10. A negative start or a length of 0 means there is no area.
        if (S0 < 0 || L == 0 || ue <= uint32_t(S0) || us >= uint32_t(S0) + L) {
            faceLines(u->GetLeft(), u->GetWidth());
        } else {
            if (us < uint32_t(S0)) {
                float x = float(line.CharOffsetToPosition(S0).x);
                faceLines(u->GetLeft(), x - u->GetLeft());
            }
            if (ue > uint32_t(S0) + L) {
                float x = float(line.CharOffsetToPosition(S0 + L).x);
                faceLines(x, u->GetRight() - x);
            }
        }
    }
}

void XTextChunkBreaker_Legacy::ProcessLineIMEStyles(XTextLine& line)
{
    // RebuildModel calls this after Justify, when positions are settled, and before Finalize, so
    // each line gets it once.
    XText& text = m_model.GetText();
    text.ProcessIMEUnderlines(line);
}
