#include "DesignSurface/TextLayoutObjectView.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/DSDocSlideMgr.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/ObjectTextStyle.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/RenderStyle.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IGraphicsTextImplementation.h"
#include "Lattice/IGraphicsTextStyle.h"
#include "Trellis/LayoutObject.h"
#include "text/IPageBreakFunctor.h"
#include "text/XGraphicsTextEmulation.h"
#include "text/XText.h"
#include "text/XTLineBreaker.h"
#include "text/XTextChunkBreaker_Legacy.h"
#include "Trellis/StyleObjectType.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTheme.h"
#include "Trellis/TextLayoutObject.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Text measured outside drawing (page breaks, baselines).
IGraphicsTextImplementation& Measure()
{
    static XGraphicsTextEmulation measure;
    return measure;
}

constexpr int32_t kTextChangedMessage = 10003, kStyleChangedMessage = 10018;

std::vector<Vireo::unistring> Lines(const Vireo::unistring& text)
{
    std::vector<Vireo::unistring> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n' || c == u'\u2028') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

using Width = std::function<double(const Vireo::unistring&, size_t, size_t)>;

// A run of a line between tabs, at its left edge in the view.
struct Run {
    Vireo::unistring text;
    double x;
};

// Places the text from..to of a paragraph from x = start, a run between
// tabs at a time, each tab at the stop it reaches; answers where it ends.
double PlaceRuns(const Vireo::unistring& words, size_t from, size_t to, double start, double width, const Width& measure,
    const Vireo::ParagraphStyle& para, std::vector<Run>* runs)
{
    double x = start;
    for (size_t at = from; at <= to;) {
        const size_t tab = std::min(words.find(u'\t', at), to);
        const double w = measure(words, at, tab - at);
        double placed = x;
        if (at > 0 && words[at - 1] == u'\t') {
            const Vireo::ParagraphStyle::TabInfo stop = XTextChunkBreaker_Legacy::FindMatchingTab(para.tabs, x, start + width);
            double lead = 0; // the part of the run left of the stop
            if (stop.alignment == 2)
                lead = w / 2;
            else if (stop.alignment == 3)
                lead = w;
            else if (stop.alignment == 4) {
                const size_t mark = words.find(stop.alignChar, at);
                lead = mark < tab ? measure(words, at, mark - at) : w;
            }
            placed = x + std::max(0.0, stop.position - x - lead);
        }
        if (runs && tab > at)
            runs->push_back({ words.substr(at, tab - at), placed });
        x = placed + w;
        if (tab >= to)
            break;
        at = tab + 1;
    }
    return x;
}

// Where a line starting at from ends: after the last break opportunity
// whose text (without its trailing spaces) fits before the limit, or after
// the first one when not even that fits.
size_t LineEnd(const Vireo::unistring& words, size_t from, double start, double width, double limit,
    const XTLineBreaker& breaker, const Width& measure, const Vireo::ParagraphStyle& para)
{
    const std::u16string_view view(words);
    size_t best = words.size();
    bool found = false;
    for (size_t end = from + 1; end <= words.size(); ++end) {
        if (end < words.size() && (words[end] == u' ' || breaker.DetermineBreakStatus(view, end - 1) == 0))
            continue;
        size_t shown = end;
        while (shown > from && words[shown - 1] == u' ')
            --shown;
        const bool fits = PlaceRuns(words, from, shown, start, width, measure, para, nullptr) <= limit + 0.01;
        if (found && !fits)
            break;
        best = end;
        found = true;
        if (!fits)
            break;
    }
    return best;
}

// Full justification: the spare room of the line goes to its spaces after
// its last tab, each run split at them.
void Spread(std::vector<Run>& runs, double spare, const Width& measure)
{
    if (runs.empty() || spare <= 0)
        return;
    Run last = runs.back();
    const size_t gaps = size_t(std::count(last.text.begin(), last.text.end(), u' '));
    if (gaps == 0)
        return;
    runs.pop_back();
    const double each = spare / double(gaps);
    double extra = 0;
    size_t at = 0;
    // Each word keeps its place in the unjustified run, moved by the room before it.
    for (size_t space = last.text.find(u' '); at <= last.text.size(); space = last.text.find(u' ', at)) {
        const size_t stop = std::min(space, last.text.size());
        if (stop > at)
            runs.push_back({ last.text.substr(at, stop - at), last.x + measure(last.text, 0, at) + extra });
        if (space == Vireo::unistring::npos)
            break;
        extra += each;
        at = space + 1;
    }
}

// Draws the text object's paragraphs from the top of its text block in the
// layout view's plain text style, placed as its paragraph style says:
// indents, alignment, tab stops, line spacing and the space between
// paragraphs; a paragraph wider than the block wraps where a line may break.
// On a printed page a line the page cuts waits for the next one. A line
// the style raises above the block shows whole: the view reaches up over
// the object's box by the raise, its coordinates still counted from the
// block's top.
class TextObjectContentView : public IView {
public:
    explicit TextObjectContentView(TextLayoutObjectView& owner) : m_owner(owner) { SetClippedByParent(false); }

    // The text block in the object's coordinates, and how far the style
    // raises the text above it.
    void Place(const Vireo::CoordRect& block, double raise)
    {
        m_raise = raise;
        SetFrame({ block.left, block.top - raise, block.width, block.height + raise });
        SetExplicitBounds({ 0, -raise, block.width, block.height + raise });
    }

    // The text block in the view's coordinates.
    Vireo::CoordRect Block() const
    {
        const Vireo::CoordRect all = GetBounds();
        return { all.left, all.top + m_raise, all.width, std::max(0.0, all.height - m_raise) };
    }

    struct Line {
        std::vector<Run> runs;
        double baseline, top, bottom;
    };

    void DrawView(IGraphics& g, const Vireo::CoordRect&) override
    {
        const LayoutView* lv = m_owner.GetLayoutView();
        const std::unique_ptr<IGraphicsTextStyle> style = Drawn();
        IGraphicsTextImplementation* text = g.GetTextImplementation();
        if (!style || !text)
            return;
        const IPageBreakFunctor* pageBreak = lv->IsPrinting() ? lv->GetPageBreakFunctor() : nullptr;
        g.SaveState();
        g.ClipToRect(GetBounds());
        for (const Line& line : LayOut(*text, *style)) {
            if (pageBreak && pageBreak->IsPrinting() && !lv->CheckTextLine(*pageBreak, *this, line.top, line.bottom))
                continue;
            for (const Run& run : line.runs)
                text->RenderText_ig(*style, { run.x, line.baseline }, run.text.c_str(), 0, uint32_t(run.text.size()));
        }
        g.RestoreState();
    }

    // Gives the functor every line the object shows, as drawing would.
    void CheckLines(const IPageBreakFunctor& functor, IGraphicsTextImplementation& text) const
    {
        const LayoutView* lv = m_owner.GetLayoutView();
        const std::unique_ptr<IGraphicsTextStyle> style = Drawn();
        if (!style)
            return;
        for (const Line& line : LayOut(text, *style))
            lv->CheckTextLine(functor, *this, line.top, line.bottom);
    }

    // The first line's baseline, where drawing puts it.
    bool FirstBaseline(IGraphicsTextImplementation& text, double& y) const
    {
        const std::unique_ptr<IGraphicsTextStyle> style = Drawn();
        if (!style)
            return false;
        const std::vector<Line> lines = LayOut(text, *style, true);
        if (lines.empty())
            return false;
        y = lines.front().baseline;
        return true;
    }

    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "TextObjectContentView"; }

    // The layout view's text style in the object's own type and the colour
    // its formats gave the fetched text; null without a layout view.
    std::unique_ptr<IGraphicsTextStyle> Drawn() const
    {
        const LayoutView* lv = m_owner.GetLayoutView();
        const IGraphicsTextStyle* plain = lv ? lv->GetPlainTextStyle() : nullptr;
        if (!plain)
            return nullptr;
        m_owner.GetTextData(true);
        const LayoutObjectRenderProxy* proxy = m_owner.GetProxy();
        return proxy ? ObjectTextStyle::Apply(*plain, proxy->GetTextDefaultStyle()) : plain->Clone();
    }

    // The lines that start inside the block, in the view's coordinates;
    // empty ones only when asked.
    std::vector<Line> LayOut(IGraphicsTextImplementation& text, const IGraphicsTextStyle& style, bool withEmpty = false) const
    {
        std::vector<Line> lines;
        const Vireo::unistring value = m_owner.GetTextData(true);
        if (value.empty())
            return lines;
        using P = Vireo::ParagraphStyle;
        const P para = m_owner.GetParagraphStyle();
        float ascent = 0, descent = 0, leading = 0;
        text.GetFontMetrics_ig(style, ascent, descent, leading);
        const double height = std::max(1.0, double(ascent + descent + leading));
        const double advance = XText::GetLineHeightInPixels(height, para);
        const double before = XText::ConvertToPixels(para.spaceBefore, para.spaceBeforeUnits, height, 72);
        const double after = XText::ConvertToPixels(para.spaceAfter, para.spaceAfterUnits, height, 72);
        const Vireo::CoordRect content = Block();
        // The style's baseline shift lowers (or raises) every line.
        const LayoutObjectRenderProxy* proxy = m_owner.GetProxy();
        const double lowered = proxy ? proxy->GetTextBaselineShift() : 0;
        // Indents that leave the text no room are not applied.
        double left = para.leftMargin, right = para.rightMargin, first = para.firstIndent;
        XText::AdjustMargins(content.width, left, right, first);
        const Width width = [&](const Vireo::unistring& s, size_t from, size_t count) {
            return count ? double(text.GraphemeWidth_ig(style, s.c_str(), uint32_t(from), uint32_t(count))) : 0.0;
        };
        const double limit = content.width - right;
        const XTLineBreaker breaker;
        const std::vector<Vireo::unistring> paragraphs = Lines(value);
        double top = content.top;
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                top += before;
            const Vireo::unistring& words = paragraphs[i];
            for (size_t from = 0, count = 0; from < words.size() || count == 0; ++count) {
                if (top > content.Bottom())
                    return lines;
                // Tab stops count from the block's left edge.
                const double start = count == 0 ? left + first : left;
                const size_t end = LineEnd(words, from, start, content.width, limit, breaker, width, para);
                size_t shown = end;
                while (shown > from && words[shown - 1] == u' ')
                    --shown;
                Line line { {}, top + lowered + ascent, top + lowered,
                    std::min(top + lowered + ascent + descent, content.Bottom()) };
                const double x = PlaceRuns(words, from, shown, start, content.width, width, para, &line.runs);
                const bool last = end >= words.size();
                const double spare = limit - x;
                if (para.justification == P::kFull && !last)
                    Spread(line.runs, spare, width);
                const double shift = para.justification == P::kCenter ? spare / 2 : para.justification == P::kRight ? spare : 0;
                for (Run& run : line.runs)
                    run.x += content.left + shift;
                if (!line.runs.empty() || withEmpty)
                    lines.push_back(std::move(line));
                top += advance + (last && i + 1 < paragraphs.size() ? after : 0);
                from = end;
            }
        }
        return lines;
    }

private:
    TextLayoutObjectView& m_owner;
    double m_raise = 0;
};

}

TextLayoutObjectView::TextLayoutObjectView() = default;

TextLayoutObjectView::~TextLayoutObjectView() = default;

CSSBlockView* TextLayoutObjectView::InstallComponentViews()
{
    CSSBlockView* inner = LayoutObjectView::InstallComponentViews();
    LayoutObjectBehavior* behavior = GetBehavior();
    m_textHost = Vireo::MakeRefCounted<CSSBlockView>();
    m_textHost->Init(this, Vireo::TNStyle::kText, GetHostBounds(),
        behavior ? behavior->GetEventDelegate(Vireo::TNStyle::kText) : nullptr, true);
    if (CSSBlockView* self = GetSelfComponent())
        self->AddChild(m_textHost.get());
    auto view = Vireo::MakeRefCounted<TextObjectContentView>(*this);
    m_textView = view;
    AddChild(view.get());
    AdjustContentViewsBasedOnSelfComponent();
    return inner;
}

void TextLayoutObjectView::SetTextView(IView* view)
{
    if (m_textView && m_textView.get() != view && m_textView->GetParent() == this)
        m_textView->RemoveFromParent();
    m_textView = view;
    if (view)
        AdjustContentViewsBasedOnSelfComponent();
}

Vireo::RefCountedObjPtr<LayoutObjectView> TextLayoutObjectView::Clone() const
{
    auto clone = Vireo::MakeRefCounted<TextLayoutObjectView>();
    InitClone(*clone);
    return clone;
}

Vireo::CoordRect TextLayoutObjectView::ContentRect() const
{
    Vireo::CoordRect r;
    if (const CSSBlockView* self = GetSelfComponent(); self && self->GetStyle())
        r = self->GetStyle()->GetContentRect();
    return r.IsEmpty() ? GetHostBounds() : r;
}

void TextLayoutObjectView::AdjustContentViewsBasedOnSelfComponent()
{
    if (auto* own = dynamic_cast<TextObjectContentView*>(m_textView.get()))
        own->Place(ContentRect(), Raise());
    else if (m_textView)
        m_textView->SetFrame(ContentRect());
}

double TextLayoutObjectView::Raise() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    const LayoutObjectBehavior* behavior = GetBehavior();
    const auto& layout = behavior ? behavior->GetWindow().GetLayout() : nullptr;
    if (!object || !layout)
        return 0;
    return std::max(0, -int(ObjectTextStyle::BaselineShiftOf(*object, layout->GetTheme())));
}

void TextLayoutObjectView::SetFrame(const Vireo::CoordRect& frame)
{
    // What a raised line drew above the old place is drawn over too.
    IView* parent = GetParent();
    if (parent && m_textView && m_textView->GetParent() == this && !(frame == GetFrame()))
        parent->NeedsDisplayInRect(m_textView->ConvertRectToView(m_textView->GetBounds(), parent), true);
    LayoutObjectView::SetFrame(frame);
}

Vireo::ParagraphStyle TextLayoutObjectView::GetParagraphStyle() const
{
    Vireo::ParagraphStyle style;
    const auto* text = dynamic_cast<const Vireo::TextLayoutObject*>(GetLayoutObject());
    if (!text)
        return style;
    style.Merge(text->GetParagraphStyle());
    const LayoutObjectBehavior* behavior = GetBehavior();
    const auto& layout = behavior ? behavior->GetWindow().GetLayout() : nullptr;
    if (!layout)
        return style;
    using S = Vireo::TNStyle;
    const auto align = Vireo::StyleObjectType::GetEffective<std::string>(text->GetStyle(), layout->GetTheme(),
        text->GetKind(), S::kSelf, S::kNormal, S::kTextAlign);
    const std::string name = align ? *align : "";
    style.justification = name == "center" ? Vireo::ParagraphStyle::kCenter
        : name == "right"                  ? Vireo::ParagraphStyle::kRight
        : name == "justify"                ? Vireo::ParagraphStyle::kFull
                                           : Vireo::ParagraphStyle::kLeft;
    // Spacing the object's style sets comes before the stored paragraph's.
    style.Merge(ObjectTextStyle::SpacingOf(*text, layout->GetTheme(), S::kNormal));
    return style;
}

Vireo::unistring TextLayoutObjectView::GetTextData(bool force)
{
    LayoutObjectRenderProxy* proxy = GetProxy();
    return proxy ? proxy->GetText(force) : Vireo::unistring();
}

void TextLayoutObjectView::HandleMessage(int32_t message)
{
    LayoutObjectView::HandleMessage(message);
    if (message != kTextChangedMessage && message != kStyleChangedMessage)
        return;
    if (message == kStyleChangedMessage)
        AdjustContentViewsBasedOnSelfComponent();
    if (m_textView)
        m_textView->NeedsDisplay();
    NeedsDisplay();
}

void TextLayoutObjectView::CheckTextPageBreak(const IPageBreakFunctor& functor)
{
    if (auto* own = dynamic_cast<TextObjectContentView*>(m_textView.get()))
        own->CheckLines(functor, Measure());
}

bool TextLayoutObjectView::GetFirstBaselinePosition(Vireo::Coord& y) const
{
    const auto* own = dynamic_cast<const TextObjectContentView*>(m_textView.get());
    double baseline = 0;
    if (!own || !own->FirstBaseline(Measure(), baseline))
        return false;
    y = own->ConvertPointToView({ 0, baseline }, this).y;
    return true;
}

bool TextLayoutObjectView::ShouldTextPageBreak() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object)
        return true;
    return !object->HasFlag(Vireo::LayoutObject::kNonPrinting) && object->GetRotation() == 0;
}

void TextLayoutObjectView::InformSlideMgrOfShrinkability(DSDocSlideMgr& manager)
{
    // Text objects keep their room; sliding neighbours see no shrinkage.
    RememberShrinkageCommon(manager, true);
}

void TextLayoutObjectView::ApplySlideMgrAdjustments(DSDocSlideMgr& manager)
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object || !(object->GetFlags() & (Vireo::LayoutObject::kSlideUp | Vireo::LayoutObject::kSlideLeft)))
        return;
    ApplySlidingCommon(manager);
    LayoutComponentsIfNeeded(true);
}

double TextLayoutObjectView::GetObjectToTextWidthDiff() const
{
    return std::max(0.0, GetHostBounds().width - ContentRect().width);
}

double TextLayoutObjectView::GetObjectToTextHeightDiff() const
{
    return std::max(0.0, GetHostBounds().height - ContentRect().height);
}

double TextLayoutObjectView::RequestNewWidth(double textWidth, int justification)
{
    const Vireo::CoordRect frame = GetFrame();
    const Vireo::TNWindowModel* window = GetBehavior() ? &GetBehavior()->GetWindow() : nullptr;
    if ((window && window->GetUserMode() == Vireo::DataEntryView::kLayoutMode) || !CanAcceptMessage())
        return frame.width;
    const double width = std::ceil(textWidth + GetObjectToTextWidthDiff());
    if (width == frame.width)
        return width;
    double dx = 0;
    if (justification == kJustifyCentre)
        dx = (frame.width - width) / 2;
    else if (justification == kJustifyRight)
        dx = frame.width - width;
    SetFrame({ frame.left + dx, frame.top, width, frame.height });
    LayoutComponentsIfNeeded(true);
    return width;
}

double TextLayoutObjectView::RequestNewHeight(double textHeight)
{
    const Vireo::CoordRect frame = GetFrame();
    const Vireo::TNWindowModel* window = GetBehavior() ? &GetBehavior()->GetWindow() : nullptr;
    if ((window && window->GetUserMode() == Vireo::DataEntryView::kLayoutMode) || !CanAcceptMessage())
        return frame.height;
    double height = std::ceil(textHeight + GetObjectToTextHeightDiff());
    // Never past the bottom of the parts view it lies in.
    if (const PartsView* parts = GetPartsView())
        height = std::min(height, parts->GetBounds().height - frame.top);
    SetFrame({ frame.left, frame.top, frame.width, height });
    LayoutComponentsIfNeeded(true);
    return height;
}

bool TextLayoutObjectView::Automation_IsIgnored() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    return object && object->GetOwningGroup();
}

Vireo::unistring TextLayoutObjectView::Automation_GetValue() const { return Automation_GetDisplayingText(); }

std::string TextLayoutObjectView::Automation_GetMeaningfulTitleForUserAsUTF8String() const
{
    const std::string shown = Automation_GetValue().ToUTF8();
    return shown.empty() ? LayoutObjectView::Automation_GetMeaningfulTitleForUserAsUTF8String() : shown;
}

std::string TextLayoutObjectView::DebugStr() const { return "TextLayoutObjectView " + LayoutObjectView::DebugStr(); }
