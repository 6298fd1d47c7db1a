/*
 * Measures and draws the one-line text label of a layout object. Measure and DrawView both build
 * their text style with LabelStyle and flatten the object's text with OneLine, so a size taken by
 * Measure fits what DrawView later paints in the same state. Colour, font and alignment come from
 * the object's style and the layout's theme through the window model. Either can be asked for
 * before the layout or its text style exists, and then falls back to defaults or does nothing.
 */
#include "DesignSurface/ObjectLabelView.h"

#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/ObjectTextStyle.h"
#include "DesignSurface/ReferenceGraphics.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IGraphicsTextImplementation.h"
#include "Lattice/IGraphicsTextStyle.h"
#include "Trellis/BaseStyleConverter.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTheme.h"
#include "Trellis/TNWindowModel.h"
#include "text/XGraphicsTextStyle.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Every CR or LF becomes one space, so the length is kept: "Save\r\nAll" gives two spaces between
// the words. Without a proxy the result is empty, which DrawView treats as nothing to draw.
std::u16string OneLine(const LayoutObjectView& owner)
{
    LayoutObjectRenderProxy* proxy = owner.GetProxy();
    std::u16string line;
    if (!proxy)
        return line;
    for (char16_t c : proxy->GetText(true))
        line += (c == u'\r' || c == u'\n') ? u' ' : c;
    return line;
}

}

// Returns null when the owner has no behavior or no layout object, so callers must test the result
// before use. Without a layout the plain style comes back unchanged.
std::unique_ptr<IGraphicsTextStyle> ObjectLabelView::LabelStyle(const LayoutObjectView& owner,
    Vireo::TNStyle::State state)
{
    const LayoutView* lv = owner.GetLayoutView();
    const IGraphicsTextStyle* plain = lv ? lv->GetPlainTextStyle() : nullptr;
    const LayoutObjectBehavior* behavior = owner.GetBehavior();
    const Vireo::LayoutObject* object = owner.GetLayoutObject();
    if (!behavior || !object)
        return nullptr;
    // Before the layout view has its text style, labels are measured in
    // the one it gets.
    std::unique_ptr<IGraphicsTextStyle> style
        = plain ? plain->Clone() : std::make_unique<XGraphicsTextStyle>(0, 12, 0, igColor::kBlack, false);
    if (const auto& layout = behavior->GetWindow().GetLayout()) {
        Vireo::BaseStyleConverter c(object->GetStyle(), layout->GetTheme(), object->GetKind(), Vireo::TNStyle::kText,
            state);
        // A colour marked none leaves the plain style's own colour in place.
        const Vireo::TNStyle::Color color = c.GetColor(Vireo::TNStyle::kTextColor);
        if (!color.none)
            style->SetColor({ color.red, color.green, color.blue, color.alpha });
        // The font, size and weight the object's style, or its named style,
        // gives the state (else the normal state).
        Vireo::BaseCharacterStyle own = ObjectTextStyle::CharacterStyleOf(*object, layout->GetTheme(), state);
        // The colour was already set through the converter above, so its bit is cleared to keep
        // Apply from replacing it.
        own.mask &= uint16_t(~Vireo::BaseCharacterStyle::kMaskColor);
        style = ObjectTextStyle::Apply(*style, own);
    }
    return style;
}

// Gives 1 for left, 2 for centre, 3 for right and 4 for justify. Centre is also the answer for a
// missing layout and for any other text, an empty one included.
int32_t ObjectLabelView::TextAlign(const LayoutObjectView& owner)
{
    const LayoutObjectBehavior* behavior = owner.GetBehavior();
    const Vireo::LayoutObject* object = owner.GetLayoutObject();
    if (!behavior || !object || !behavior->GetWindow().GetLayout())
        return 2;
    Vireo::BaseStyleConverter c(object->GetStyle(), behavior->GetWindow().GetLayout()->GetTheme(), object->GetKind(),
        Vireo::TNStyle::kText, Vireo::TNStyle::kNormal);
    const std::string align = c.GetText(Vireo::TNStyle::kTextAlign);
    return align == "left" ? 1 : align == "right" ? 3 : align == "justify" ? 4 : 2;
}

Vireo::CoordSize ObjectLabelView::Measure(const LayoutObjectView& owner, Vireo::TNStyle::State state)
{
    std::unique_ptr<IGraphicsTextStyle> style = LabelStyle(owner, state);
    // The window's measuring graphics (a print job's while it prints), else one of our own.
    const LayoutObjectBehavior* behavior = owner.GetBehavior();
    IGraphics* g = behavior ? behavior->GetWindow().GetReferenceContext() : nullptr;
    // A graphics without a text implementation can't measure, so it is dropped here and one of our
    // own takes its place.
    if (g && !g->GetTextImplementation())
        g = nullptr;
    ReferenceGraphics* reference = g ? nullptr : ReferenceGraphics::Create();
    Vireo::CoordSize size;
    if (reference)
        g = reference->GetGraphics();
    if (style && g && g->GetTextImplementation()) {
        IGraphicsTextImplementation* text = g->GetTextImplementation();
        const std::u16string label = OneLine(owner);
        float ascent = 0, descent = 0, leading = 0;
        text->GetFontMetrics_ig(*style, ascent, descent, leading);
        // Rounded up so that the box is never narrower than its text: a width of 41.2 gives 42.
        // The height leaves out the leading, as DrawView does when it centres the line.
        size.width = std::ceil(text->GraphemeWidth_ig(*style, label.c_str(), 0, uint32_t(label.size())));
        size.height = std::ceil(double(ascent + descent));
    }
    // Reached on every path once the graphics is created; an early return added above would leak
    // it.
    ReferenceGraphics::Destroy(reference);
    return size;
}

void ObjectLabelView::DrawView(IGraphics& g, const Vireo::CoordRect&)
{
    IGraphicsTextImplementation* text = g.GetTextImplementation();
    const LayoutObjectBehavior* behavior = m_owner.GetBehavior();
    std::unique_ptr<IGraphicsTextStyle> style
        = LabelStyle(m_owner, behavior ? behavior->GetState() : Vireo::TNStyle::kNormal);
    if (!text || !style)
        return;
    const std::u16string label = OneLine(m_owner);
    if (label.empty())
        return;
    float ascent = 0, descent = 0, leading = 0;
    text->GetFontMetrics_ig(*style, ascent, descent, leading);
    const double width = text->GraphemeWidth_ig(*style, label.c_str(), 0, uint32_t(label.size()));
    const Vireo::CoordRect r = GetBounds();
    // Left and justified labels both start at the left edge, since only 2 and 3 move x below.
    double x = r.left;
    const int32_t align = TextAlign(m_owner);
    // The clamp at zero keeps an overlong label starting at the left edge: 120 wide in a box of
    // 100 is cut at its right end, not at both.
    if (align == 2)
        x += std::max(0.0, (r.width - width) / 2);
    else if (align == 3)
        x += std::max(0.0, r.width - width);
    // Centres ascent plus descent in the height and then steps down to the baseline. With top 0,
    // height 30, ascent 10 and descent 3 this is 8.5 + 10 = 18.5, rounded to 19.
    const double baseline = std::round(r.top + (r.height - double(ascent + descent)) / 2 + ascent);
    // The saved state confines the clip to this label.
    g.SaveState();
    g.ClipToRect(r);
    text->RenderText_ig(*style, { std::round(x), baseline }, label.c_str(), 0, uint32_t(label.size()));
    g.RestoreState();
}
