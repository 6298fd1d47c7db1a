#include "DesignSurface/FieldTextView.h"

#include "DesignSurface/BrowseFieldLayoutObjectBehavior.h"
#include "DesignSurface/DSDocSlideMgr.h"
#include "DesignSurface/DSTextShrinkCalculator.h"
#include "FieldImageCacheEntryDelegate.h"
#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/IconBlockView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "DesignSurface/ObjectTextStyle.h"
#include "DesignSurface/RenderStyle.h"
#include "DesignSurface/SearchGlassView.h"
#include "DesignSurface/TNControlViewFactory.h"
#include "DesignSurface/TNScrollBar.h"
#include "Lattice/ViewSystem.h"
#include "text/IPageBreakFunctor.h"
#include "text/ReferenceGraphicsContextForXText.h"
#include "text/TextView.h"
#include "text/XText.h"
#include "text/XTextLine.h"
#include "text/XTextModel.h"
#include "text/XInteractiveText.h"
#include "text/XGraphicsTextEmulation.h"
#include "DesignSurface/ViewImage.h"
#include "DesignSurface/ViewImageCache.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IGraphicsText.h"
#include "Lattice/IGraphicsTextImplementation.h"
#include "Plinth/DSText.h"
#include "Stratum/DBFontManager.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Text measured outside drawing (page breaks, line heights, baselines).
IGraphicsTextImplementation& Measure()
{
    static XGraphicsTextEmulation measure;
    return measure;
}

// The device the text engine lays a field's lines out on.
IGraphics* ReferenceGraphics()
{
    static ReferenceGraphicsContextForXText reference;
    return reference.GetGraphicsContext();
}

// The engine's layout of an inactive field: grown downwards as the edited
// text is, in a box taller than any field.
constexpr uint16_t kGrowsDown = XText::kGrowV;
constexpr double kTallest = 32000;

// The lines of a text split at carriage returns and line feeds.
std::vector<Vireo::unistring> SplitLines(const Vireo::unistring& text)
{
    std::vector<Vireo::unistring> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            lines.emplace_back();
            continue;
        }
        lines.back().push_back(c);
    }
    return lines;
}

// The line spacing and paragraph spacing the field's style gives, over
// single spacing.
Vireo::ParagraphStyle SpacingOf(const LayoutObjectRenderProxy* proxy)
{
    Vireo::ParagraphStyle spacing;
    if (proxy)
        spacing.Merge(proxy->GetTextSpacing());
    return spacing;
}

// Baseline to baseline, for a font of the height.
double LinePitch(double fontHeight, const LayoutObjectRenderProxy* proxy)
{
    return XText::GetLineHeightInPixels(fontHeight, SpacingOf(proxy));
}

// The object's own vertical alignment, -1 when it sets none.
int VerticalAlignOf(const Vireo::FieldLayoutObject* field)
{
    return field ? field->GetStyle().local.GetTextVerticalAlign(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal) : -1;
}

// The baseline of a single line in the box: in the middle unless the
// field puts it at the top or bottom.
double OneLineBaseline(const Vireo::CoordRect& content, int align, double ascent, double descent)
{
    if (align == Vireo::TNStyle::kAlignTop)
        return content.top + ascent;
    if (align == Vireo::TNStyle::kAlignBottom)
        return content.Bottom() - descent;
    return content.top + (content.height + ascent - descent) / 2;
}

// How far a block of several lines shorter than its box by the spare
// height is moved down: to the middle or the bottom when asked.
double BlockShift(double spare, int align)
{
    spare = std::max(0.0, spare);
    return align == Vireo::TNStyle::kAlignMiddle ? std::floor(spare / 2)
        : align == Vireo::TNStyle::kAlignBottom   ? spare
                                                  : 0;
}

// Draws the field's text in the layout view's plain text style, centred on
// one line of the text host.
class FieldTextContentView : public IView {
public:
    explicit FieldTextContentView(FieldTextView& owner) : m_owner(owner) {}

    void DrawView(IGraphics& g, const Vireo::CoordRect& dirty) override
    {
        const LayoutView* lv = m_owner.GetLayoutView();
        IGraphicsTextImplementation* text = g.GetTextImplementation();
        if (!lv || !text || !m_owner.CanAcquireTextObject())
            return;
        const Vireo::unistring value = m_owner.GetTextData(true);
        // The object's own type, coloured by negative numbers and conditional formats.
        const std::unique_ptr<IGraphicsTextStyle> drawn = m_owner.GetDrawnTextStyle();
        if (!drawn)
            return;
        const IGraphicsTextStyle* style = drawn.get();
        if (value.empty()) {
            DrawBaseLines(g, *text, *style, {}, dirty);
            return;
        }
        const Vireo::CoordRect content = GetTextRect();
        const std::vector<Line> lines = LayOut(*text, *style, value);
        g.SaveState();
        // One line keeps its ascenders and descenders within the field's
        // height; several scroll within the text box.
        const Vireo::CoordRect all = GetBounds();
        g.ClipToRect(lines.size() == 1 ? Vireo::CoordRect { content.left, all.top, content.width, all.height } : content);
        const IPageBreakFunctor* pageBreak = lv->IsPrinting() ? lv->GetPageBreakFunctor() : nullptr;
        for (const Line& line : lines) {
            if (line.text.empty() || (lines.size() > 1 && (line.top >= content.Bottom() || line.ink <= content.top)))
                continue;
            // A line the page cuts waits for the next page; one printed there already is left out.
            if (pageBreak && pageBreak->IsPrinting() && !CheckLine(*pageBreak, *lv, line, content))
                continue;
            text->RenderText_ig(*style, { line.x, line.baseline }, line.text.c_str(), 0, uint32_t(line.text.size()));
        }
        g.RestoreState();
        DrawBaseLines(g, *text, *style, lines, dirty);
    }


    // Gives the functor every line the field shows, as drawing would.
    void CheckLines(const IPageBreakFunctor& functor, IGraphicsTextImplementation& text) const
    {
        const LayoutView* lv = m_owner.GetLayoutView();
        if (!lv || !m_owner.CanAcquireTextObject())
            return;
        const Vireo::unistring value = m_owner.GetTextData(true);
        const std::unique_ptr<IGraphicsTextStyle> style = m_owner.GetDrawnTextStyle();
        if (value.empty() || !style)
            return;
        const Vireo::CoordRect content = GetTextRect();
        const std::vector<Line> lines = LayOut(text, *style, value);
        for (const Line& line : lines)
            if (!line.text.empty() && (lines.size() == 1 || (line.top < content.Bottom() && line.ink > content.top)))
                CheckLine(functor, *lv, line, content);
    }

    // The first line's baseline, where drawing puts it.
    bool FirstBaseline(IGraphicsTextImplementation& text, double& y) const
    {
        if (!m_owner.CanAcquireTextObject())
            return false;
        const Vireo::unistring value = m_owner.GetTextData(true);
        const std::unique_ptr<IGraphicsTextStyle> style = m_owner.GetDrawnTextStyle();
        if (value.empty() || !style)
            return false;
        y = LayOut(text, *style, value).front().baseline;
        return true;
    }

    // From the first line's top to the last line's bottom as drawn, spaces
    // between paragraphs included; 0 for a single line, which never scrolls.
    double TextHeight(IGraphicsTextImplementation& text) const
    {
        const Vireo::unistring value = m_owner.GetTextData(true);
        const std::unique_ptr<IGraphicsTextStyle> style = m_owner.GetDrawnTextStyle();
        if (value.empty() || !style)
            return 0;
        const std::vector<Line> lines = LayOut(text, *style, value);
        return lines.size() > 1 ? lines.back().bottom - lines.front().top : 0;
    }

    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "FieldTextContentView"; }

    // Where the text is laid out, in the view's coordinates; the view
    // itself spans the field's height.
    void SetTextRect(const Vireo::CoordRect& r) { m_text = r; }
    Vireo::CoordRect GetTextRect() const { return m_text.IsEmpty() ? GetBounds() : m_text; }

    // Whether the value is drawn as a single line placed in the box.
    bool DrawsOneLine(const IGraphicsTextStyle& style, const Vireo::unistring& value, double lineHeight) const
    {
        const Vireo::CoordRect content = GetTextRect();
        if (SplitLines(value).size() != 1)
            return false;
        return !(lineHeight > 0 && content.height >= 2 * lineHeight && content.width > 0)
            || Wrap(style, value, content.width).size() < 2;
    }

    // How far several lines of the value are moved down in the box by the
    // field's vertical alignment, as they are drawn: 0 once they fill it.
    double BlockShift(const IGraphicsTextStyle& style, const Vireo::unistring& value, double lineHeight) const
    {
        const Vireo::CoordRect content = GetTextRect();
        const int align = VerticalAlignOf(m_owner.GetFieldLayoutObject());
        if (align != Vireo::TNStyle::kAlignMiddle && align != Vireo::TNStyle::kAlignBottom)
            return 0;
        if (lineHeight > 0 && content.height >= 2 * lineHeight && content.width > 0)
            if (const std::vector<BrokenLine> broken = Wrap(style, value, content.width); broken.size() >= 2)
                return ::BlockShift(content.height - (broken.back().top + broken.back().height), align);
        const size_t lines = SplitLines(value).size();
        if (lines < 2)
            return 0;
        return ::BlockShift(content.height - LinePitch(lineHeight, m_owner.GetProxy()) * double(lines), align);
    }

private:
    struct Line {
        Vireo::unistring text;
        double baseline, top, bottom;
        // Where its descenders end.
        double ink;
        // Its left edge, placed by the paragraph's alignment.
        double x = 0;
        // Whether the text engine placed it.
        bool placed = false;
    };

    // The style's text baselines (the bottom border of the baseline
    // component): one under each visible line, then one every line step
    // below the last down to the bottom of what shows.
    void DrawBaseLines(IGraphics& g, IGraphicsTextImplementation& text, const IGraphicsTextStyle& style,
        const std::vector<Line>& lines, const Vireo::CoordRect& dirty) const
    {
        LayoutObjectRenderProxy* proxy = m_owner.GetProxy();
        if (!proxy || !m_owner.DrawBordersAndBackground(Vireo::TNStyle::kBaseline))
            return;
        const Vireo::CoordRect bounds = m_owner.GetBounds();
        const std::shared_ptr<RenderStyle> baseline
            = proxy->GetRenderStyle(&bounds, Vireo::TNStyle::kBaseline, m_owner.GetState());
        if (!baseline)
            return;
        const BorderValue border = baseline->Borders().bottom;
        if (border.style == 1 || !(border.width > 0))
            return;
        const Vireo::CoordRect content = GetTextRect();
        const Vireo::CoordRect visible = content.Intersect(dirty);
        if (visible.IsEmpty())
            return;
        float ascent = 0, descent = 0, leading = 0;
        text.GetFontMetrics_ig(style, ascent, descent, leading);
        const double step = std::trunc(LinePitch(std::ceil(ascent + descent + leading), proxy));
        // The style's baseline shift has lowered the lines' baselines; the
        // rules of an empty field are lowered with them.
        const double shift = proxy->GetTextBaselineShift();
        const double bottom = visible.Bottom();
        // Neighbouring fields' lines abut.
        const Vireo::CoordRect whole = GetBounds();
        const Vireo::CoordRect span
            = g.SnapRectToPhysicalPixels_ToEnsureAbuttment({ whole.left - 1, whole.top, whole.width + 2, whole.height }, true, true);
        g.SaveState();
        g.SetStrokeColor(border.color);
        g.SetLineWidth(border.width);
        CSSBoxRenderer::SetLineDashForLines(g, border.style, border.width, span.width, 0, true);
        auto rule = [&](double y) {
            const double at = y + border.width / 2;
            g.BeginPath();
            g.MoveTo({ span.left, at });
            g.AddLineTo({ span.Right(), at });
            g.StrokePath();
        };
        double last = content.top - m_owner.GetTextScroll() + shift;
        for (const Line& line : lines) {
            if (line.baseline < bottom && line.baseline + border.width >= visible.top)
                rule(line.baseline);
            last = line.baseline;
        }
        if (step >= 1)
            for (double y = last + step; y < bottom; y += step)
                if (y + border.width >= visible.top)
                    rule(y);
        g.RestoreState();
    }

    // The value broken into lines by the text engine, as the edited text
    // breaks it: at the width, where the window's line-break option allows,
    // a paragraph at each return. Spaces the engine leaves out of a line's
    // width are left off its end.
    struct BrokenLine {
        Vireo::unistring text;
        // From the top and left of the text, placed by the paragraph's alignment.
        double top, ascent, height, left;
    };
    std::vector<BrokenLine> Wrap(const IGraphicsTextStyle& style, const Vireo::unistring& value, double width) const
    {
        std::vector<BrokenLine> lines;
        const LayoutObjectRenderProxy* proxy = m_owner.GetProxy();
        if (!proxy)
            return lines;
        Vireo::TNWindowModel& window = proxy->GetWindow();
        Vireo::DBFontMapper mapper(window.GetFileUser().GetFile());
        XText text(mapper, ReferenceGraphics());
        text.SetMappedFont(0, style.GetFontID());
        Vireo::CharacterStyle drawn = text.GetDefaultStyle();
        drawn.font = 0;
        drawn.size = style.GetPointSize();
        drawn.face = style.GetSelectedFace();
        text.SetDefaultStyle(drawn);
        text.SetLineBreakOption(window.GetLineBreakOption());
        text.SetExpandOption(kGrowsDown);
        text.SetDestinationRectangle({ 0, 0, width, kTallest });
        text.SetViewport({ 0, 0, width, kTallest });
        text.Set(value);
        Vireo::ParagraphStyle paragraph = text.GetParagraphStyle(0);
        if (const int32_t alignment = proxy->GetTextAlignment(); alignment > 0)
            paragraph.justification = Vireo::ParagraphStyle::Justification(alignment);
        paragraph.Merge(proxy->GetTextSpacing());
        if (!(paragraph == text.GetParagraphStyle(0)))
            text.SetStyle(0, text.GetLength(), paragraph);
        const XTextModel& model = text.GetModel();
        for (LineLocator at = model.GetFirstLineLocator(); at.IsValid(); at = model.GetNextLineLocator(at)) {
            const XTextLine& line = *model.GetLine(at);
            size_t end = std::min<size_t>(value.size(), line.GetEnd());
            while (end > line.GetPosition() && (value[end - 1] == u'\r' || value[end - 1] == u'\n'))
                --end;
            const uint32_t flags = text.GetLineBreakFlags();
            while ((flags == 0 || flags == 2) && end > line.GetPosition() && XText::IsTrimmableWhitespace(value[end - 1]))
                --end;
            Vireo::unistring shown = value.substr(line.GetPosition(), end - std::min<size_t>(end, line.GetPosition()));
            lines.push_back({ std::move(shown), line.GetAbsoluteTop(), line.GetAscent(), line.GetHeight(),
                line.CharOffsetToPosition(line.GetPosition()).x });
        }
        return lines;
    }

    // The lines with their baselines and boxes, in the view's coordinates.
    std::vector<Line> LayOut(IGraphicsTextImplementation& text, const IGraphicsTextStyle& style,
        const Vireo::unistring& value) const
    {
        const Vireo::CoordRect content = GetTextRect();
        float ascent = 0, descent = 0, leading = 0;
        text.GetFontMetrics_ig(style, ascent, descent, leading);
        std::vector<Vireo::unistring> split = SplitLines(value);
        const int align = VerticalAlignOf(m_owner.GetFieldLayoutObject());
        const double lineHeight = std::ceil(ascent + descent + leading);
        const LayoutObjectRenderProxy* proxy = m_owner.GetProxy();
        // A box of more than one line wraps its paragraphs at its width.
        std::vector<Line> lines;
        if (lineHeight > 0 && content.height >= 2 * lineHeight && content.width > 0)
            lines = Place(Wrap(style, value, content.width), content, align, descent);
        if (lines.empty())
            lines = Stack(text, style, std::move(split), content, align, ascent, descent, LinePitch(lineHeight, proxy));
        // The style's baseline shift lowers the whole text, as it does the edited text.
        if (const int16_t shift = proxy ? proxy->GetTextBaselineShift() : 0)
            for (Line& line : lines) {
                line.baseline += shift;
                line.top += shift;
                line.bottom += shift;
                line.ink += shift;
            }
        const int32_t horizontal = proxy ? proxy->GetTextAlignment() : 0;
        for (Line& line : lines) {
            if (line.placed)
                continue;
            line.x = content.left;
            if (horizontal != 2 && horizontal != 3)
                continue;
            const double width = line.text.empty()
                ? 0.0
                : double(text.GraphemeWidth_ig(style, line.text.c_str(), 0, uint32_t(line.text.size())));
            // Text wider than the box starts at its left edge.
            const double spare = std::max(0.0, content.width - width);
            line.x += horizontal == 2 ? spare / 2 : spare;
        }
        return lines;
    }

    // The engine's lines where it places them, moved up by the scroll offset;
    // a shorter block sits in the middle or at the bottom when asked. None
    // for a single line.
    std::vector<Line> Place(std::vector<BrokenLine> broken, const Vireo::CoordRect& content, int align,
        float descent) const
    {
        std::vector<Line> lines;
        // One line sits in the box as an unwrapped one does.
        if (broken.size() < 2)
            return lines;
        const double shift = ::BlockShift(content.height - (broken.back().top + broken.back().height), align);
        for (BrokenLine& line : broken) {
            const double top = content.top + shift + line.top - m_owner.GetTextScroll();
            const double baseline = top + line.ascent;
            lines.push_back(
                { std::move(line.text), baseline, top, top + line.height, baseline + descent, content.left + line.left, true });
        }
        return lines;
    }

    // The lines one under another at the vertical alignment.
    std::vector<Line> Stack(IGraphicsTextImplementation&, const IGraphicsTextStyle&, std::vector<Vireo::unistring> split,
        const Vireo::CoordRect& content, int align, float ascent, float descent, double lineHeight) const
    {
        std::vector<Line> lines;
        if (split.size() == 1) {
            const double baseline = OneLineBaseline(content, align, ascent, descent);
            lines.push_back({ std::move(split[0]), baseline, baseline - ascent, baseline + descent, baseline + descent });
            return lines;
        }
        // Several lines run from the top, moved up by the scroll offset;
        // a shorter block sits in the middle or at the bottom when asked.
        const double shift = ::BlockShift(content.height - lineHeight * double(split.size()), align);
        double baseline = content.top + shift + ascent - m_owner.GetTextScroll();
        for (Vireo::unistring& line : split) {
            lines.push_back(
                { std::move(line), baseline, baseline - ascent, baseline - ascent + lineHeight, baseline + descent });
            baseline += lineHeight;
        }
        return lines;
    }

    bool CheckLine(const IPageBreakFunctor& functor, const LayoutView& lv, const Line& line,
        const Vireo::CoordRect& content) const
    {
        return lv.CheckTextLine(functor, *this, line.top, std::min(line.bottom, content.Bottom()));
    }

    FieldTextView& m_owner;
    Vireo::CoordRect m_text;
};

// The text box of a field's text view: its own text rectangle, or the
// whole frame of another text view (the edited text).
Vireo::CoordRect TextBoxOf(const IView& view)
{
    Vireo::CoordRect r = view.GetFrame();
    if (const auto* own = dynamic_cast<const FieldTextContentView*>(&view)) {
        const Vireo::CoordRect text = own->GetTextRect();
        r = { r.left + text.left, r.top + text.top, text.width, text.height };
    }
    return r;
}

// The field's text as it is drawn: one line in the layout view's text style.
class MeasuredLine : public DSText {
public:
    MeasuredLine(IGraphicsTextImplementation& text, const IGraphicsTextStyle& style, const Vireo::unistring& value)
    {
        Set(value);
        if (value.empty())
            return;
        m_width = std::ceil(text.GraphemeWidth_ig(style, value.c_str(), 0, uint32_t(value.size())));
        float ascent = 0, descent = 0, leading = 0;
        text.GetFontMetrics_ig(style, ascent, descent, leading);
        m_height = std::ceil(ascent + descent + leading);
    }
    double GetShrinkWidth(bool, bool) override { return m_width; }
    double GetTextHeight() const override { return m_height; }

private:
    double m_width = 0, m_height = 0;
};

}

FieldTextView::FieldTextView() = default;

FieldTextView::~FieldTextView()
{
    // The text view lets go of the copy before the copy goes, and of this.
    if (auto* inactive = static_cast<TextView*>(m_inactiveTextView.get())) {
        inactive->ReleaseTextObjectProviderForInactiveCaret();
        inactive->SetTextObjectProvider(nullptr);
    }
    ReleaseCaches();
    if (m_textHost)
        m_textHost->SetHostView(nullptr);
    if (m_icon)
        m_icon->SetHostView(nullptr);
}

const Vireo::FieldLayoutObject* FieldTextView::GetFieldLayoutObject() const
{
    return dynamic_cast<const Vireo::FieldLayoutObject*>(GetLayoutObject());
}

CSSBlockView* FieldTextView::InstallComponentViews()
{
    CSSBlockView* inner = LayoutObjectView::InstallComponentViews();
    CSSBlockView* self = GetSelfComponent();
    LayoutObjectBehavior* behavior = GetBehavior();
    m_textHost = Vireo::MakeRefCounted<CSSBlockView>();
    const bool padding = !ShouldHidePadding();
    m_textHost->SetPaddingApplies(padding);
    m_textHost->SetMarginsApply(padding);
    m_textHost->Init(this, Vireo::TNStyle::kText, GetHostBounds(),
        behavior ? behavior->GetEventDelegate(Vireo::TNStyle::kText) : nullptr, true);
    if (self)
        self->AddChild(m_textHost.get());
    if (behavior && behavior->IsTableViewEmptyObject())
        return inner;
    if (const Vireo::FieldLayoutObject* field = GetFieldLayoutObject(); field && field->HasIcon()) {
        m_icon = Vireo::MakeRefCounted<IconBlockView>();
        m_icon->InitIcon(this, Vireo::TNStyle::kIcon, {}, behavior ? behavior->GetEventDelegate(Vireo::TNStyle::kIcon) : nullptr);
        AddChild(m_icon.get());
    }
    auto view = Vireo::MakeRefCounted<FieldTextContentView>(*this);
    m_textView = view;
    if (WantsScrollBar() && self) {
        m_scrollTrack = Vireo::MakeRefCounted<CSSBlockView>();
        m_scrollTrack->Init(this, Vireo::TNStyle::kScrollbarTrack, {},
            behavior ? behavior->GetEventDelegate(Vireo::TNStyle::kScrollbarTrack) : nullptr, true);
        self->AddChild(m_scrollTrack.get());
        const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
        const int32_t kind = TNScrollBar::kThemed + ((field->GetFieldFlags() & Vireo::FieldLayoutObject::kOverlayScrollBar) ? 1 : 0);
        const LayoutView* layoutView = GetLayoutView();
        // A field without a right border shows its bar only while it is edited.
        const RenderStyle* selfStyle = self->GetStyle();
        const bool barShown = IsActiveView(false) || (selfStyle && selfStyle->Borders().right.style != 1);
        TNScrollBar* bar = barShown ? TNScrollBar::Create(this, layoutView ? layoutView->GetWindow() : nullptr, kind) : nullptr;
        if (bar) {
            ViewSystem::AutoReleaseView(bar);
            bar->Init();
            const IView::ViewID fieldID = GetViewID();
            bar->AddActionCallback([fieldID](int32_t part) {
                if (auto* owner = dynamic_cast<FieldTextView*>(IView::ViewByIDIfExists(fieldID)))
                    owner->OnScrollBarAction(part);
            });
            m_scrollTrack->AddChild(bar);
            m_scrollBarID = bar->GetViewID();
        }
    }
    AddChild(view.get());
    AdjustContentViewsBasedOnSelfComponent();
    UpdateSearchGlassViewIfNeeded();
    return inner;
}

void FieldTextView::AdjustContentViewsBasedOnSelfComponent()
{
    if (!m_textView)
        return;
    // The text sits in the self box inside its padding.
    Vireo::CoordRect r;
    if (const CSSBlockView* self = GetSelfComponent(); self && self->GetStyle())
        r = self->GetStyle()->GetContentRect();
    if (r.IsEmpty())
        r = GetHostBounds();
    if (m_icon) {
        // The icon takes a square at the right end; the text keeps clear of it.
        const Vireo::CoordRect host = GetHostBounds();
        const double side = std::min(16.0, host.height);
        m_icon->SetFrame({ host.left + host.width - side, host.top, side, host.height });
        r.width = std::max(0.0, std::min(r.width, host.left + host.width - side - r.left));
    }
    if (m_scrollTrack) {
        // The track takes the bar's width at the right end, inside the border.
        const Vireo::CoordRect host = GetHostBounds();
        TNScrollBar* bar = GetScrollBar();
        const double width = std::min(bar ? bar->GetPreferredScrollerSize() : 0.0, host.width);
        const double right = r.IsEmpty() ? host.Right() : r.Right();
        const double top = r.IsEmpty() ? host.top : r.top;
        const double height = r.IsEmpty() ? host.height : r.height;
        m_scrollTrack->SetFrame({ right - width, top, width, height });
        if (bar)
            bar->SetFrame({ 0, 0, width, height });
        r.width = std::max(0.0, r.width - width);
    }
    if (m_searchGlass && m_searchGlass->IsVisible()) {
        m_searchGlass->SetFrame({ r.left, r.top, SearchGlassView::kSize, SearchGlassView::kSize });
        // A placeholder starts after the glass.
        const LayoutObjectRenderProxy* proxy = GetProxy();
        if (proxy && (proxy->GetCacheBits() & LayoutObjectRenderProxy::kPlaceholderShown)) {
            r.left += SearchGlassView::kSize;
            r.width = std::max(0.0, r.width - SearchGlassView::kSize);
        }
    }
    if (auto* own = dynamic_cast<FieldTextContentView*>(m_textView.get())) {
        const Vireo::CoordRect host = GetHostBounds();
        const double top = std::min(r.top, host.top), bottom = std::max(r.Bottom(), host.Bottom());
        own->SetTextRect({ 0, r.top - top, r.width, r.height });
        m_textView->SetFrame({ r.left, top, r.width, bottom - top });
    } else {
        m_textView->SetFrame(r);
    }
    UpdateScrollBar();
}

bool FieldTextView::EditsOneLine(double* top, double* line, const XText* edited) const
{
    // A value drawn as one line placed in the box (the placeholder
    // included) is edited where it is drawn. A box of one line or less
    // places it even at the top: it may stand out of a box shorter than the
    // line. Several lines are placed by EditedBlockShift.
    const LayoutObjectRenderProxy* proxy = GetProxy();
    if (!proxy || !m_textView)
        return false;
    const std::unique_ptr<IGraphicsTextStyle> style = GetDrawnTextStyle();
    if (!style)
        return false;
    float ascent = 0, descent = 0, leading = 0;
    Measure().GetFontMetrics_ig(*style, ascent, descent, leading);
    const double height = std::ceil(ascent + descent + leading);
    const Vireo::CoordRect box = GetTextBox();
    const int align = VerticalAlignOf(GetFieldLayoutObject());
    if (!(height > 0))
        return false;
    // The fetch also brings the proxy's style up to date.
    const Vireo::unistring stored = const_cast<FieldTextView*>(this)->GetTextData(true);
    const Vireo::unistring value = edited ? Vireo::unistring(edited->GetString()) : stored;
    if (box.height >= 2 * height) {
        // A taller box: only where its own view draws the value as one line.
        const auto* own = dynamic_cast<const FieldTextContentView*>(m_textView.get());
        if (align == Vireo::TNStyle::kAlignTop || !own || !own->DrawsOneLine(*style, value, height))
            return false;
    } else if (SplitLines(value).size() != 1) {
        return false;
    }
    if (top)
        *top = OneLineBaseline({ 0, 0, box.width, box.height }, align, ascent, descent) - ascent;
    if (line)
        *line = height;
    return true;
}

Vireo::CoordRect FieldTextView::GetEditedTextFrame(const Vireo::CoordRect& bounds, const XText* edited)
{
    // The edited text's first line goes where the single line is drawn, and
    // the text view holds the whole line, so the text is not scrolled to show
    // the caret. The box is the field's own: one grown while edited keeps the
    // line where it was.
    double at = 0, line = 0;
    if (!EditsOneLine(&at, &line, edited)) {
        // Several lines shorter than the box start where they are drawn, with
        // the rest of the box under them; once they fill it they run from its
        // top and scroll.
        const double shift = EditedBlockShift(edited);
        if (!(shift > 0) || shift >= bounds.height)
            return bounds;
        return { bounds.left, bounds.top + shift, bounds.width, bounds.height - shift };
    }
    // A raised line is placed raised: the edited text is then not raised
    // again (EditedBaselineShift). A lowered one lowers itself in the view.
    const int16_t shift = GetProxy()->GetTextBaselineShift();
    const double top = bounds.top + at + std::min<double>(0, shift);
    const double bottom = std::max(bounds.Bottom(), top + line + std::max<double>(0, shift));
    return { bounds.left, top, bounds.width, bottom - top };
}

double FieldTextView::EditedBlockShift(const XText* edited) const
{
    const auto* own = dynamic_cast<const FieldTextContentView*>(m_textView.get());
    const std::unique_ptr<IGraphicsTextStyle> style = own ? GetDrawnTextStyle() : nullptr;
    if (!style)
        return 0;
    float ascent = 0, descent = 0, leading = 0;
    Measure().GetFontMetrics_ig(*style, ascent, descent, leading);
    const Vireo::unistring value
        = edited ? Vireo::unistring(edited->GetString()) : const_cast<FieldTextView*>(this)->GetTextData(true);
    return own->BlockShift(*style, value, std::ceil(ascent + descent + leading));
}

int16_t FieldTextView::EditedBaselineShift(const XText* edited) const
{
    const LayoutObjectRenderProxy* proxy = GetProxy();
    const int16_t shift = proxy ? proxy->GetTextBaselineShift() : 0;
    return shift < 0 && EditsOneLine(nullptr, nullptr, edited) ? 0 : shift;
}

bool FieldTextView::WantsScrollBar() const
{
    const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
    const LayoutObjectBehavior* behavior = GetBehavior();
    return field && (field->GetFieldFlags() & Vireo::FieldLayoutObject::kVerticalScrollBar)
        && std::abs(int(field->GetRepetitionCount())) == 1 && !(behavior && behavior->IsTableViewEmptyObject());
}

TNScrollBar* FieldTextView::GetScrollBar() const
{
    return dynamic_cast<TNScrollBar*>(IView::ViewByIDIfExists(m_scrollBarID));
}

Vireo::Coord FieldTextView::GetTextLineHeight() const
{
    const std::unique_ptr<IGraphicsTextStyle> style = GetDrawnTextStyle();
    if (!style)
        return 0;
    float ascent = 0, descent = 0, leading = 0;
    Measure().GetFontMetrics_ig(*style, ascent, descent, leading);
    return LinePitch(std::ceil(ascent + descent + leading), GetProxy());
}

std::unique_ptr<IGraphicsTextStyle> FieldTextView::GetDrawnTextStyle() const
{
    const LayoutView* lv = GetLayoutView();
    const IGraphicsTextStyle* plain = lv ? lv->GetPlainTextStyle() : nullptr;
    if (!plain)
        return nullptr;
    const LayoutObjectRenderProxy* proxy = GetProxy();
    return proxy ? ObjectTextStyle::Apply(*plain, proxy->GetTextDefaultStyle()) : plain->Clone();
}

Vireo::Coord FieldTextView::TextLineHeight(const LayoutView* lv)
{
    IGraphicsTextImplementation& measure = Measure();
    const IGraphicsTextStyle* style = lv ? lv->GetPlainTextStyle() : nullptr;
    if (!style)
        return 0;
    float ascent = 0, descent = 0, leading = 0;
    measure.GetFontMetrics_ig(*style, ascent, descent, leading);
    return std::ceil(ascent + descent + leading);
}

Vireo::CoordRect FieldTextView::GetTextBox() const
{
    return m_textView ? TextBoxOf(*m_textView) : Vireo::CoordRect {};
}

Vireo::Coord FieldTextView::GetTextOverflow() const
{
    if (!m_textView)
        return 0;
    const auto* own = dynamic_cast<const FieldTextContentView*>(m_textView.get());
    Vireo::Coord content = 0;
    if (own) {
        content = own->TextHeight(Measure());
    } else if (const size_t lines = SplitLines(const_cast<FieldTextView*>(this)->GetTextData(true)).size(); lines > 1) {
        content = double(lines) * GetTextLineHeight();
    }
    return std::max(0.0, content - GetTextBox().height);
}

void FieldTextView::ScrollTextTo(Vireo::Coord offset)
{
    const Vireo::Coord line = GetTextLineHeight();
    offset = std::clamp(offset, 0.0, GetTextOverflow());
    if (line > 0 && offset < GetTextOverflow())
        offset = std::round(offset / line) * line;
    if (offset == m_textScroll)
        return;
    m_textScroll = offset;
    UpdateScrollBar();
    if (m_textView)
        m_textView->NeedsDisplay();
}

void FieldTextView::OnScrollWheelForScrollBar(const IScrollWheelEvent* event)
{
    if (!event || event->deltaY == 0)
        return;
    if (m_editedScroller)
        m_editedScroller(kWheelPart, -event->deltaY);
    else
        ScrollTextTo(m_textScroll - event->deltaY * GetTextLineHeight());
}

namespace {

// A dragged thumb stays under the pointer; arrows and pages move it at once.
bool IsDraggingThumb(const TNScrollBar& bar)
{
    return bar.IsTracking() && bar.GetPressedPart() == CVScrollBar::kThumb;
}

}

void FieldTextView::ShowEditedTextScroll(Vireo::Coord offset, Vireo::Coord max, Vireo::Coord shown)
{
    TNScrollBar* bar = GetScrollBar();
    if (!bar)
        return;
    bar->SetKnobProportion(max > 0 && shown > 0 ? shown / (shown + max) : 1.0);
    if (!IsDraggingThumb(*bar))
        bar->SetValue(max > 0 ? std::clamp(offset / max, 0.0, 1.0) : 0);
}

void FieldTextView::OnScrollBarAction(int32_t part)
{
    if (m_editedScroller) {
        m_editedScroller(part, 0);
        return;
    }
    const Vireo::Coord line = GetTextLineHeight();
    const Vireo::Coord page = m_textView ? std::max(line, GetTextBox().height - line) : line;
    TNScrollBar* bar = GetScrollBar();
    switch (part) {
    case CVScrollBar::kEndArrow: ScrollTextTo(m_textScroll + line); break;
    case CVScrollBar::kStartArrow: ScrollTextTo(m_textScroll - line); break;
    case CVScrollBar::kPageAfter: ScrollTextTo(m_textScroll + page); break;
    case CVScrollBar::kPageBefore: ScrollTextTo(m_textScroll - page); break;
    case CVScrollBar::kThumb:
        if (bar)
            ScrollTextTo(bar->GetValue() * GetTextOverflow());
        break;
    default: break;
    }
}

void FieldTextView::UpdateScrollBar()
{
    TNScrollBar* bar = GetScrollBar();
    // The edited text sets the bar while the field is edited.
    if (!bar || !m_textView || m_editedScroller)
        return;
    const Vireo::Coord overflow = GetTextOverflow();
    const Vireo::Coord shown = GetTextBox().height;
    bar->SetKnobProportion(overflow > 0 && shown > 0 ? shown / (shown + overflow) : 1.0);
    if (!IsDraggingThumb(*bar))
        bar->SetValue(overflow > 0 ? m_textScroll / overflow : 0);
}

void FieldTextView::SetTextView(IView* view)
{
    if (m_textView && m_textView.get() != view && m_textView->GetParent() == this)
        m_textView->RemoveFromParent();
    m_textView = view;
    if (view)
        AdjustContentViewsBasedOnSelfComponent();
}

TextView* FieldTextView::GetTextViewForInactiveObject()
{
    if (!m_inactiveTextView) {
        const LayoutView* lv = GetLayoutView();
        IPlatformControlViewFactory* factory = GetPlatformControlViewFactory();
        auto* view = lv && factory ? dynamic_cast<TextView*>(factory->CreateTextView(lv->GetWindow(), this)) : nullptr;
        if (!view)
            return nullptr;
        m_inactiveTextView = view;
    }
    auto* view = static_cast<TextView*>(m_inactiveTextView.get());
    // Outside a drag it takes the field's text as it is now.
    if (!m_inactiveText)
        view->SetTextObjectProvider(this);
    return view;
}

void FieldTextView::SetInteractiveTextForInactiveObject(std::unique_ptr<XInteractiveText> text)
{
    auto* view = static_cast<TextView*>(text ? GetTextViewForInactiveObject() : m_inactiveTextView.get());
    if (view)
        view->ReleaseTextObjectProviderForInactiveCaret();
    m_inactiveText = std::move(text);
    if (!view)
        return;
    if (!m_inactiveText) {
        if (view->GetParent() == this)
            view->RemoveFromParent();
        if (m_hiddenTextView)
            m_hiddenTextView->SetVisible(true);
        m_hiddenTextView = nullptr;
        NeedsDisplay();
        return;
    }
    // The copy's first line sits on the drawn text's baseline.
    Vireo::CoordRect box = GetTextBox();
    m_inactiveText->SetDestinationRectangle({ 0, 0, box.width, box.height });
    m_inactiveText->SetViewport({ 0, 0, box.width, box.height });
    m_inactiveText->ForceRecalculate(false);
    const std::vector<int32_t> baselines = m_inactiveText->GetVisibleBaselines();
    if (Vireo::Coord drawn = 0; !baselines.empty() && GetFirstBaselinePosition(drawn)) {
        const double top = drawn - baselines.front();
        box.height = std::max(box.height, box.Bottom() - top);
        box.top = top;
    }
    view->SetFrame(box);
    if (view->GetParent() != this)
        AddChild(view);
    if (m_textView && m_textView.get() != view && !m_hiddenTextView) {
        m_hiddenTextView = m_textView;
        m_hiddenTextView->SetVisible(false);
    }
    NeedsDisplay();
}

Vireo::RefCountedObjPtr<LayoutObjectView> FieldTextView::Clone() const
{
    auto clone = Vireo::MakeRefCounted<FieldTextView>();
    InitClone(*clone);
    return clone;
}

void FieldTextView::InstallShadowView(IView* shadow, CSSBlockView* block)
{
    LayoutObjectView::InstallShadowView(shadow, block);
    if (shadow && GetBehavior() && GetBehavior()->IsTableViewEmptyObject())
        shadow->SetVisible(false);
}

bool FieldTextView::ShouldHidePadding() const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    return (behavior && behavior->IsTableViewEmptyObject()) || LayoutObjectView::ShouldHidePadding();
}

Vireo::unistring FieldTextView::GetTextFromProxy(bool force, bool* placeholderOut, bool* failedOut)
{
    LayoutObjectRenderProxy* proxy = GetProxy();
    const LayoutObjectBehavior* behavior = GetBehavior();
    if (!proxy || !behavior || behavior->IsTableViewEmptyObject())
        return {};
    bool placeholder = false, failed = false;
    Vireo::unistring text = proxy->GetText(force, &placeholder, &failed);
    if (placeholderOut)
        *placeholderOut = placeholder;
    if (failedOut)
        *failedOut = failed;
    const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
    // The placeholder and the text of a failed fetch are not the value: never masked.
    if (!IsLayoutMode() && field && field->GetDisplayType() == kConcealed && !placeholder && !failed)
        text = Vireo::unistring(text.size(), kMaskCharacter);
    return text;
}

bool FieldTextView::CanAcquireTextObject() const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    return !(behavior && behavior->IsTableViewEmptyObject());
}

Vireo::unistring FieldTextView::GetTextData(bool force)
{
    return GetTextFromProxy(force);
}

bool FieldTextView::CanTextBecomeInteractive() const
{
    const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
    if (!field || !dynamic_cast<const BrowseFieldLayoutObjectBehavior*>(GetBehavior()))
        return false;
    using F = Vireo::FieldLayoutObject;
    const uint8_t t = field->GetDisplayType();
    return t == F::kEditBox || t == F::kDropDownList || t == F::kCalendar || t == F::kConcealed;
}

bool FieldTextView::HasEventPriority(const IEvent*, const Vireo::CoordPoint&) const
{
    const auto* behavior = dynamic_cast<const BrowseFieldLayoutObjectBehavior*>(GetBehavior());
    if (!behavior)
        return false;
    if (IsActiveView(false))
        return true;
    const Vireo::LayoutObject* object = GetLayoutObject();
    if ((object && object->GetOwningGroupButton()) || !behavior->AllowFieldEntry())
        return false;
    if (!behavior->HasRecords())
        return behavior->IsGlobalField();
    return true;
}

bool FieldTextView::HasBackgroundColorOverride(Component c, State s, igColor* color) const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    if (behavior && behavior->IsTableViewEmptyObject() && c == Vireo::TNStyle::kSelf) {
        // The empty row sits a shade darker than the table behind it.
        if (color)
            *color = igColor { 0.9f, 0.9f, 0.9f, 1.0f };
        return true;
    }
    return LayoutObjectView::HasBackgroundColorOverride(c, s, color);
}

bool FieldTextView::HasBorderColorOverride(Component c, State) const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    return c == Vireo::TNStyle::kInnerBorder && behavior && behavior->IsTableViewEmptyObject();
}

igColor FieldTextView::GetBorderColor(Component c, State s) const
{
    return HasBorderColorOverride(c, s) ? igColor { 1, 1, 1, 0 } : igColor::kWhite;
}

void FieldTextView::HandleMessage(int32_t message)
{
    LayoutObjectView::HandleMessage(message);
    if (message == kFieldDataChanged || message == kRefresh || (message == kModelChanged && IsLayoutMode())) {
        UpdateSearchGlassViewIfNeeded();
        NeedsDisplay();
        if (m_textView)
            m_textView->NeedsDisplay();
        ScrollTextTo(m_textScroll);
        UpdateScrollBar();
    }
}

void FieldTextView::OnResignActive()
{
    LayoutObjectView::OnResignActive();
    const LayoutObjectBehavior* behavior = GetBehavior();
    if (behavior && behavior->GetMode() == Vireo::DataEntryView::kFindMode)
        UpdateSearchGlassViewIfNeeded();
}

void FieldTextView::UpdateSearchGlassViewIfNeeded()
{
    const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
    const auto* behavior = dynamic_cast<const BrowseFieldLayoutObjectBehavior*>(GetBehavior());
    bool wanted = field && behavior && behavior->GetMode() == Vireo::DataEntryView::kFindMode && !IsActiveView(true)
        && field->GetDisplayType() != Vireo::FieldLayoutObject::kPopupMenu && behavior->AllowFieldEntry();
    if (wanted) {
        // A typed request hides the glass; a placeholder keeps it.
        bool placeholder = false;
        if (!GetTextFromProxy(true, &placeholder).empty())
            wanted = placeholder || GetState() == Vireo::TNStyle::kPlaceholder;
    }
    const bool visible = m_searchGlass && m_searchGlass->IsVisible();
    if (wanted == visible)
        return;
    if (wanted && !m_searchGlass) {
        m_searchGlass = Vireo::MakeRefCounted<SearchGlassView>();
        m_searchGlass->Init(this);
        AddChild(m_searchGlass.get());
    }
    m_searchGlass->SetVisible(wanted);
    AdjustContentViewsBasedOnSelfComponent();
    NeedsDisplay();
}

std::string FieldTextView::DebugStr() const
{
    std::string s = LayoutObjectView::DebugStr();
    const LayoutObjectBehavior* behavior = GetBehavior();
    if (behavior && behavior->IsTableViewEmptyObject())
        s.insert(s.size() - 1, " tableViewEmptyObj");
    return s;
}

void FieldTextView::ReleaseCaches()
{
    if (m_imageCache && m_image)
        m_imageCache->ReleaseViewImage(m_image);
    m_image = nullptr;
    m_imageCache = nullptr;
    m_imageKey = ViewImageCacheKey::kNullCacheKey;
}

bool FieldTextView::DrawContent() const
{
    return !m_drawingFromImage && LayoutObjectView::DrawContent();
}

std::unique_ptr<IImageCacheEntryDelegate> FieldTextView::CreateCacheEntryDelegate()
{
    const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
    return field ? std::make_unique<FieldImageCacheEntryDelegate>(*field, *this) : nullptr;
}

bool FieldTextView::WillNotUseViewImageCache() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    const LayoutObjectBehavior* behavior = GetBehavior();
    if (!object || !behavior || !GetProxyManager() || object->GetRotation() != 0
        || (GetFlags() & kComponentsNeedLayout))
        return true;
    if (const LayoutView* lv = GetLayoutView(); lv && lv->IsPrinting())
        return true;
    if (behavior->IsActiveObject(false) || IsActiveView(false))
        return true;
    return IsTableView() && behavior->IsCurrentRecord();
}

ViewImageCacheKey FieldTextView::GetViewImageCacheKey() const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    const Vireo::CoordRect host = GetHostBounds();
    const double scale = behavior->GetWindow().GetDataEntryScaleFactor() > 0 ? behavior->GetWindow().GetDataEntryScaleFactor() : 1;
    const uint32_t mode = IsTableView() ? ViewImageCacheKey::kModeTable
        : IsLayoutMode()                ? ViewImageCacheKey::kModeLayout
                                        : ViewImageCacheKey::kModeOrdinary;
    igColor background = igColor::kBlack, icon = igColor::kBlack;
    const bool hasBackground = HasBackgroundColorOverride(Vireo::TNStyle::kSelf, GetState(), &background);
    const bool hasIcon = HasIconColorOverride(Vireo::TNStyle::kIcon, GetState(), &icon);
    return ViewImageCacheKey(behavior->GetObjectKey(), { host.width * scale, host.height * scale }, 1, 1, GetState(),
        ViewImageCacheKey::kImageTypeView, mode, uint32_t(behavior->GetRepetition()), DrawActiveBorders(),
        DrawBordersAndBackground(Vireo::TNStyle::kSelf), behavior->IsTableViewEmptyObject(), 2, hasBackground,
        hasBackground ? background : igColor::kBlack, hasIcon, hasIcon ? icon : igColor::kBlack);
}

void FieldTextView::DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty)
{
    m_drawingFromImage = false;
    LayoutObjectView::DrawView(graphics, dirty);
    if (m_updatingImage)
        return;
    if (WillNotUseViewImageCache()) {
        ReleaseCaches();
        return;
    }
    m_updatingImage = true;
    const ViewImageCacheKey key = GetViewImageCacheKey();
    ViewImageCache& cache = GetProxyManager()->GetViewImageCache();
    if (key != m_imageKey || !m_image) {
        ReleaseCaches();
        if ((m_image = cache.AquireViewImage(*this, key))) {
            m_imageCache = &cache;
            m_imageKey = key;
        }
    }
    const bool available = m_image && m_image->MakeAvailableForDrawing(*this);
    m_updatingImage = false;
    if (!available)
        return;
    m_image->Draw(graphics);
    // The blocks below are in the image; only the text draws live.
    m_drawingFromImage = true;
}

bool FieldTextView::ShouldTextPageBreak() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object)
        return true;
    if (object->HasFlag(Vireo::LayoutObject::kNonPrinting) || object->GetRotation() != 0)
        return false;
    return !(!IsObjectVisible(true) && !IsVisible());
}

void FieldTextView::ProcessSubViewPageBreak(double y)
{
    const LayoutView* lv = GetLayoutView();
    if (!lv || y <= 0 || !ShouldTextPageBreak())
        return;
    const double top = ConvertPointToView({ 0, 0 }, lv).y;
    if (top > y)
        return;
    const double textTop = GetTextBox().top;
    if (top + textTop > y)
        SetVisible(false);
}

void FieldTextView::CheckTextPageBreak(const IPageBreakFunctor& functor)
{
    if (auto* own = dynamic_cast<FieldTextContentView*>(m_textView.get()))
        own->CheckLines(functor, Measure());
}

bool FieldTextView::GetFirstBaselinePosition(Vireo::Coord& y) const
{
    const auto* own = dynamic_cast<const FieldTextContentView*>(m_textView.get());
    double baseline = 0;
    if (!own || !own->FirstBaseline(Measure(), baseline))
        return false;
    y = own->ConvertPointToView({ 0, baseline }, this).y;
    return true;
}

void FieldTextView::InformSlideMgrOfShrinkability(DSDocSlideMgr& manager)
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    const LayoutObjectBehavior* behavior = GetBehavior();
    if (!object || !behavior)
        return;
    const int16_t repetition = behavior->GetRepetition();
    const bool up = object->HasFlag(Vireo::LayoutObject::kSlideUp);
    const bool left = object->HasFlag(Vireo::LayoutObject::kSlideLeft);
    if ((!up && !left) || !CanAcquireTextObject()) {
        RememberFieldShrinkage(manager, repetition, 0, 0, false);
        return;
    }
    // The text is drawn from the top of its box; only left-justified text gives up width.
    const bool keepWidth = !left || !DSTextShrinkCalculator::IsLeftJustified(*object);
    const bool keepHeight = !up;
    const Vireo::unistring value = GetTextData(true);
    const Vireo::CoordRect frame = behavior->GetLayoutObjectFrame();
    double first = 0, second = 0;
    if (value.empty()) {
        first = keepWidth ? 0 : frame.width;
        second = keepHeight ? 0 : frame.height;
        RememberFieldShrinkage(manager, repetition, first, second, false);
        return;
    }
    IGraphics* graphics = manager.GetGraphics();
    IGraphicsTextImplementation* text = graphics ? graphics->GetTextImplementation() : nullptr;
    const std::unique_ptr<IGraphicsTextStyle> style = GetDrawnTextStyle();
    if (!text || !style) {
        // Text that cannot be measured keeps its room.
        RememberFieldShrinkage(manager, repetition, 0, 0, false);
        return;
    }
    Vireo::CoordRect content;
    if (const CSSBlockView* self = GetSelfComponent(); self && self->GetStyle())
        content = self->GetStyle()->GetContentRect();
    if (content.IsEmpty())
        content = GetHostBounds();
    MeasuredLine line(*text, *style, value);
    CalcTextShrinkageCommon(line, content, first, second);
    // What frees all but a sliver of the content frees the whole frame.
    first = keepWidth ? 0 : first >= content.width - 1 ? frame.width : first;
    second = keepHeight ? 0 : second >= content.height - 1 ? frame.height : second;
    RememberFieldShrinkage(manager, repetition, first, second, false);
}

void FieldTextView::ApplySlideMgrAdjustments(DSDocSlideMgr& manager)
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object || !(object->GetFlags() & (Vireo::LayoutObject::kSlideUp | Vireo::LayoutObject::kSlideLeft)))
        return;
    ApplyFieldSliding(manager);
    LayoutComponentsIfNeeded(true);
    if (CSSBlockView* self = GetSelfComponent(); self && self->GetShadowView()) {
        const Vireo::CoordRect bounds = GetBounds();
        self->SetShadowViewVisible(bounds.width > 0 && bounds.height > 0);
    }
}

int32_t FieldTextView::Automation_GetViewType() const
{
    const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
    const LayoutObjectBehavior* behavior = GetBehavior();
    if (!field)
        return 1;
    if (behavior && behavior->IsTableViewEmptyObject())
        return 6;
    switch (field->GetDisplayType()) {
    case Vireo::FieldLayoutObject::kEditBox:
    case kConcealed:
        return 6;
    case Vireo::FieldLayoutObject::kDropDownList:
        return 7;
    case Vireo::FieldLayoutObject::kPopupMenu:
        return 8;
    case Vireo::FieldLayoutObject::kCalendar:
        return 14;
    default:
        return 1;
    }
}

std::string FieldTextView::Automation_GetAutomationIdentificationAsUTF8String() const
{
    return "Field: " + Automation_GetFieldName().ToUTF8();
}

std::string FieldTextView::Automation_GetValueAsUTF8String() const
{
    std::string value;
    // While the field is edited its copy's text view (the active text view)
    // holds the text typed so far.
    const LayoutObjectView* interactive = Automation_GetActiveInteractiveView();
    bool edited = false;
    if (interactive && (interactive == this || IsActiveOriginalView())) {
        if (const auto* text = dynamic_cast<const IAccessibleView*>(interactive->GetTextView())) {
            value = text->Automation_GetValueAsUTF8String();
            edited = true;
        } else if (const auto* shown = dynamic_cast<const TextView*>(interactive->GetTextView());
                   shown && shown->IsInteractive()) {
            Vireo::unistring typed;
            shown->GetDisplayingText(typed);
            value = typed.ToUTF8();
            edited = true;
        }
    }
    if (!edited) {
        const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
        const uint8_t type = field ? field->GetDisplayType() : Vireo::FieldLayoutObject::kCheckBoxSet;
        if (type <= Vireo::FieldLayoutObject::kPopupMenu || type == Vireo::FieldLayoutObject::kCalendar
            || type == kConcealed) {
            bool placeholder = false, failed = false;
            const Vireo::unistring shown = const_cast<FieldTextView*>(this)->GetTextFromProxy(true, &placeholder, &failed);
            // The text of a failed fetch (no access) is not the value.
            if (!placeholder && !failed)
                value = shown.ToUTF8();
        }
    }
    if (Automation_IsPassword()) {
        std::string mask;
        for (unsigned char c : value)
            if ((c & 0xC0) != 0x80)
                mask += "\u2022";
        return mask;
    }
    return value;
}

std::vector<std::string> FieldTextView::Automation_GetActionNames() const
{
    const LayoutObjectView* interactive = Automation_GetActiveInteractiveView();
    if (!interactive || (interactive != this && !IsActiveOriginalView()))
        return {};
    return { "AXConfirm" };
}

bool FieldTextView::Automation_PerformAction(const std::string& action)
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    if (action != "AXConfirm" || Automation_GetActionNames().empty() || !behavior)
        return false;
    return !behavior->GetWindow().GetDataEntryModel().ExitObject(true);
}

bool FieldTextView::Automation_IsPassword() const
{
    const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
    return field && field->GetDisplayType() == kConcealed;
}
