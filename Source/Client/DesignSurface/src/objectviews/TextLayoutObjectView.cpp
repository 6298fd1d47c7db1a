#include "DesignSurface/TextLayoutObjectView.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/DSDocSlideMgr.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/RenderStyle.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IGraphicsTextImplementation.h"
#include "Lattice/IGraphicsTextStyle.h"
#include "Trellis/LayoutObject.h"
#include "text/IPageBreakFunctor.h"
#include "text/XGraphicsTextEmulation.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cmath>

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

// Draws the text object's lines from the top of its text block in the
// layout view's plain text style. On a printed page a line the page cuts
// waits for the next one.
class TextObjectContentView : public IView {
public:
    explicit TextObjectContentView(TextLayoutObjectView& owner) : m_owner(owner) {}

    void DrawView(IGraphics& g, const Vireo::CoordRect&) override
    {
        const LayoutView* lv = m_owner.GetLayoutView();
        const IGraphicsTextStyle* style = lv ? lv->GetPlainTextStyle() : nullptr;
        IGraphicsTextImplementation* text = g.GetTextImplementation();
        if (!style || !text)
            return;
        const IPageBreakFunctor* pageBreak = lv->IsPrinting() ? lv->GetPageBreakFunctor() : nullptr;
        g.SaveState();
        g.ClipToRect(GetBounds());
        ForEachLine(*text, *style, [&](const Vireo::unistring& line, double baseline, double top, double bottom) {
            if (line.empty() || (pageBreak && pageBreak->IsPrinting() && !lv->CheckTextLine(*pageBreak, *this, top, bottom)))
                return;
            text->RenderText_ig(*style, { GetBounds().left, baseline }, line.c_str(), 0, uint32_t(line.size()));
        });
        g.RestoreState();
    }

    // Gives the functor every line the object shows, as drawing would.
    void CheckLines(const IPageBreakFunctor& functor, IGraphicsTextImplementation& text) const
    {
        const LayoutView* lv = m_owner.GetLayoutView();
        const IGraphicsTextStyle* style = lv ? lv->GetPlainTextStyle() : nullptr;
        if (!style)
            return;
        ForEachLine(text, *style, [&](const Vireo::unistring& line, double, double top, double bottom) {
            if (!line.empty())
                lv->CheckTextLine(functor, *this, top, bottom);
        });
    }

    // The first line's baseline, where drawing puts it.
    bool FirstBaseline(IGraphicsTextImplementation& text, double& y) const
    {
        const LayoutView* lv = m_owner.GetLayoutView();
        const IGraphicsTextStyle* style = lv ? lv->GetPlainTextStyle() : nullptr;
        bool found = false;
        if (style)
            ForEachLine(text, *style, [&](const Vireo::unistring&, double baseline, double, double) {
                if (!found)
                    y = baseline;
                found = true;
            });
        return found;
    }

    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "TextObjectContentView"; }

private:
    // Each line that starts inside the block: its text, baseline, top and bottom.
    template <typename Visit>
    void ForEachLine(IGraphicsTextImplementation& text, const IGraphicsTextStyle& style, Visit visit) const
    {
        const Vireo::unistring value = m_owner.GetTextData(true);
        if (value.empty())
            return;
        float ascent = 0, descent = 0, leading = 0;
        text.GetFontMetrics_ig(style, ascent, descent, leading);
        const double lineHeight = std::max(1.0, double(ascent + descent + leading));
        const Vireo::CoordRect content = GetBounds();
        double baseline = content.top + ascent;
        for (const Vireo::unistring& line : Lines(value)) {
            if (baseline - ascent > content.Bottom())
                break;
            visit(line, baseline, baseline - ascent, std::min(baseline + descent, content.Bottom()));
            baseline += lineHeight;
        }
    }

private:
    TextLayoutObjectView& m_owner;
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
    if (m_textView)
        m_textView->SetFrame(ContentRect());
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

std::string TextLayoutObjectView::DebugStr() const { return "TextLayoutObjectView " + LayoutObjectView::DebugStr(); }
