/*
 * Draws a scroll bar from the theme's scroll-bar style, or as plain parts when the style is absent
 * or asks for the default appearance. SetLayoutObject picks a theme and SetTheme copies its style
 * into m_style, which sizing and drawing then read. DrawPart chooses a component and state for a
 * part, and DrawThemedBox turns these into box values, fits them to the owner's corners and
 * border, and renders them. The mouse handlers keep the hovered part in m_hovered and request a
 * redraw.
 */
#include "DesignSurface/TNThemedScrollBar.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/RenderStyle.h"
#include "DesignSurface/StyleValues.h"
#include "Lattice/IGraphics.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTheme.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <vector>

using Vireo::CoordRect;
using S = Vireo::TNStyle;

namespace {

// Falls back to the normal state: a border width set for normal alone is also found when hover is
// asked for. The result points into the style, so it must not outlive it.
const S::Value* Lookup(const S& style, S::Component c, S::State s, S::Property p)
{
    if (const S::Value* v = style.Get(c, s, p))
        return v;
    return s == S::kNormal ? nullptr : style.Get(c, S::kNormal, p);
}

// The match is exact and case-sensitive; a missing value or one that does not hold a string counts
// as false.
bool IsTrue(const S::Value* v)
{
    const auto* text = v ? std::get_if<std::string>(v) : nullptr;
    return text && *text == "true";
}

// An explicit "none" gives a fully transparent colour, whereas a missing value or one of another
// type gives the fallback.
igColor ColorOf(const S::Value* v, const igColor& fallback)
{
    const auto* c = v ? std::get_if<S::Color>(v) : nullptr;
    if (!c)
        return fallback;
    if (c->none)
        return { 0, 0, 0, 0 };
    return { c->red, c->green, c->blue, c->alpha };
}

// The unit is ignored, and a missing length counts as 0.
double LengthOf(const S::Value* v)
{
    const auto* l = v ? std::get_if<S::Length>(v) : nullptr;
    return l ? l->value : 0;
}

// The box values one component and state of the scroll-bar style gives.
StyleValues BoxValues(const S& style, S::Component c, S::State s)
{
    StyleValues v;
    v.backgroundColor = ColorOf(Lookup(style, c, s, S::kBackgroundColor), { 0, 0, 0, 0 });
    // The fill flag follows alpha, so a missing or transparent background paints no fill.
    v.backgroundHasColorFill = v.backgroundColor.alpha > 0;
    const igColor border = ColorOf(Lookup(style, c, s, S::kBorderColor), { 0, 0, 0, 0 });
    const double width = LengthOf(Lookup(style, c, s, S::kBorderWidth));
    // All four sides start out equal. Style 5 needs both a width and a visible colour; with a
    // width of 2 and alpha 0 the side gets style 1.
    for (StyleValues::Side& side : v.sides)
        side = { border, width, width > 0 && border.alpha > 0 ? 5 : 1 };
    const double radius = LengthOf(Lookup(style, c, s, S::kBorderRadius));
    v.radii = { radius, radius, radius, radius };
    v.iconColor = ColorOf(Lookup(style, c, s, S::kTextColor), igColor::kBlack);
    return v;
}

}

TNThemedScrollBar::TNThemedScrollBar(LayoutObjectView* owner, Vireo::TNWindowModel* window)
    : TNScrollBar(owner, window)
{
    if (owner)
        SetLayoutObject(owner->GetLayoutObject());
}

// Starts from the default appearance with an empty style, so a null object leaves nothing behind
// from the previous one.
void TNThemedScrollBar::SetLayoutObject(const Vireo::LayoutObject* object)
{
    m_defaultAppearance = true;
    m_style = S();
    if (!object)
        return;
    SetOwnerIsPortal(object->GetKind() == Vireo::LayoutObject::kPortal);
    // This reference keeps the classic theme alive until SetTheme has copied the style out of it,
    // so it has to be declared outside the branch that fills it.
    Vireo::RefCountedObjPtr<Vireo::TNTheme> classic;
    const Vireo::TNTheme* theme = nullptr;
    Vireo::TNWindowModel* window = GetWindow();
    // The override is read from the object's local style and takes precedence over the layout's
    // theme. Without a window neither branch runs and the theme stays null.
    if (window && IsTrue(object->GetStyle().local.Get(S::kSelf, S::kNormal, S::kOverrideWithClassicTheme))) {
        classic = Vireo::TNTheme::Classic();
        theme = classic.get();
    } else if (window && window->GetLayout()) {
        theme = &window->GetLayout()->GetTheme();
    }
    SetTheme(theme);
}

// A null theme, or one without the named style, leaves the default appearance on.
void TNThemedScrollBar::SetTheme(const Vireo::TNTheme* theme)
{
    m_defaultAppearance = true;
    m_style = S();
    const S* style = theme ? theme->GetNamedStyle(kScrollbarStyleName) : nullptr;
    if (!style)
        return;
    m_style = *style;
    const S::Value* flag = m_style.Get(S::kSelf, S::kNormal, S::kUseDefaultAppearance);
    // A style that does not mention the flag keeps the default appearance; themed drawing needs
    // the flag present with a value other than "true".
    m_defaultAppearance = !flag || IsTrue(flag);
}

// The style's width is used when it is above 0; otherwise the platform's size applies, as with an
// empty style.
Vireo::Coord TNThemedScrollBar::GetPreferredScrollerSize() const
{
    const Vireo::Coord width = LengthOf(m_style.Get(S::kSelf, S::kNormal, S::kWidth));
    return !m_style.IsEmpty() && width > 0 ? width : GetPlatformPreferredScrollerSize();
}

void TNThemedScrollBar::DrawView(IGraphics& graphics, const CoordRect& dirty)
{
    LayoutObjectView* owner = GetOwnerView();
    // An owner has to agree to both the track's background and the scroll bar itself. Without an
    // owner the bar is drawn.
    if (owner && !(owner->DrawBordersAndBackground(S::kScrollbarTrack) && owner->DrawIconOrScrollbar()))
        return;
    TNScrollBar::DrawView(graphics, dirty);
}

// Reports the owner's right-hand border, the one the bar sits against. Black and 1.0 are set
// first, so both outputs hold values on the early returns too.
void TNThemedScrollBar::GetParentBorderInfo(igColor& color, double& width) const
{
    LayoutObjectView* owner = GetOwnerView();
    color = igColor::kBlack;
    width = 1.0;
    if (!owner)
        return;
    const CSSBlockView* border = owner->GetBorderComponent();
    const RenderStyle* style = border ? border->GetStyle() : nullptr;
    if (!style)
        return;
    const BorderValue& right = style->Borders().right;
    width = right.width;
    color = right.color;
    const int32_t fillEffect = owner->GetSelfComponent() && owner->GetSelfComponent()->GetStyle()
        ? owner->GetSelfComponent()->GetStyle()->GraphicFillType()
        : 0;
    // For these two fill types an owner that is not active and has no active borders gets a
    // transparent line colour, provided its right border has no width or has style 1. The width is
    // left unchanged.
    if ((fillEffect == 1 || fillEffect == 2) && !owner->DrawActiveBorders() && !owner->IsActiveView(false)
        && (right.width == 0 || right.style == 1))
        color = { 1, 1, 1, 0 };
}

void TNThemedScrollBar::DrawPart(IGraphics& g, int32_t part, const CoordRect& rect)
{
    if (rect.IsEmpty())
        return;
    igColor line;
    double width = 1;
    GetParentBorderInfo(line, width);
    // The plain path still honours the style's background colour, with white when there is none.
    if (m_defaultAppearance) {
        const igColor fill = ColorOf(m_style.Get(S::kSelf, S::kNormal, S::kBackgroundColor), igColor::kWhite);
        DrawPlainPart(g, part, rect, fill, line, width);
        return;
    }
    const double p = GetProportionalView();
    // The bar counts as active when the view shows part of the content: 0.25 is active, while 0
    // and 1 are not, so the background takes its disabled state and no thumb is drawn.
    const bool active = p > 0 && p < 1;
    // Dragging off the pressed part ends the pressed look while tracking goes on, because the
    // pointer must still be over it.
    const bool pressed = active && IsTracking() && GetPressedPart() == part && IsPointerOverPressedPart();
    const bool hovered = part == m_hovered;
    S::State buttonState = S::kNormal;
    // Disabled comes first, then pressed, then hover, so a part that is both pressed and hovered
    // looks pressed.
    if (!IsEnabled())
        buttonState = S::kNormal;
    else if (pressed)
        buttonState = S::kPressed;
    else if (hovered)
        buttonState = S::kHover;
    switch (part) {
    case kBackground:
        DrawThemedBox(g, rect, S::kSelf, active ? S::kNormal : S::kDisabled, part, width);
        break;
    case kEndArrow:
    case kStartArrow: {
        const S::Component c = part == kEndArrow ? S::kScrollbarBottomButton : S::kScrollbarTopButton;
        DrawThemedBox(g, rect, c, buttonState, part, width);
        // The saved state keeps the glyph's fill colour from leaking into parts drawn later.
        g.SaveState();
        g.SetFillColor(BoxValues(m_style, c, buttonState).iconColor);
        DrawArrowGlyph(g, rect, ArrowAngle(part));
        g.RestoreState();
        break;
    }
    case kThumb:
        if (active && IsEnabled())
            DrawThemedBox(g, rect, S::kScrollbarThumb, S::kNormal, part, width);
        break;
    default:
        break;
    }
}

// Works on its own copy of the box values, so the adjustments for owner and border below never
// reach m_style.
void TNThemedScrollBar::DrawThemedBox(IGraphics& g, const CoordRect& rect, S::Component component, S::State state,
    int32_t part, double borderWidth)
{
    StyleValues values = BoxValues(m_style, component, state);
    // Corners follow the owner's right-hand corners where they differ.
    if (LayoutObjectView* owner = GetOwnerView()) {
        const CSSBlockView* self = owner->GetSelfComponent();
        if (const RenderStyle* ownerStyle = self ? self->GetStyle() : nullptr) {
            const double topRight = ownerStyle->Borders().radii[1].width;
            const double bottomRight = ownerStyle->Borders().radii[3].width;
            // The start arrow lies at the top and the end arrow at the bottom, so each takes one
            // of the owner's right corners, while the background takes both. With an owner radius
            // of 8 and a style radius of 3, the start arrow gets 8 at the top right and keeps 3
            // elsewhere.
            if ((part == kBackground || part == kStartArrow) && topRight != values.radii[1])
                values.radii[1] = topRight;
            if ((part == kBackground || part == kEndArrow) && bottomRight != values.radii[3])
                values.radii[3] = bottomRight;
        }
    }
    // Applies to hairline borders, those thinner than 1. With a width of 0.5 the start arrow's
    // left and bottom sides become 0.5, while its top and right sides keep the style's width.
    if (borderWidth > 0 && borderWidth < 1) {
        // Sides meeting the owner's border and the neighbouring parts: 0 top, 1 right, 2 bottom, 3 left.
        std::vector<int> sides;
        switch (part) {
        case kBackground: sides = { 3 }; break;
        case kStartArrow: sides = { 3, 2 }; break;
        case kEndArrow: sides = { 3, 0 }; break;
        case kThumb: sides = { 3, 0, 2 }; break;
        default: break;
        }
        for (int side : sides)
            values.sides[size_t(side)].width = borderWidth;
    }
    RenderStyleContext context;
    if (Vireo::TNWindowModel* window = GetWindow())
        context.userMode = window->GetUserMode();
    RenderStyle style(rect, values, component, kRenderBoxNormal, context);
    Vireo::CoordSize radii[4] = { style.Borders().radii[0], style.Borders().radii[1], style.Borders().radii[2],
        style.Borders().radii[3] };
    // The radii are scaled against the part's rectangle and then written back. The array holds
    // bottom left at 2 and bottom right at 3, but the call takes bottom right first, hence the
    // swapped arguments.
    RenderStyle::ScaleRadii(radii[0], radii[1], radii[3], radii[2], rect);
    for (int i = 0; i < 4; ++i)
        style.Borders().radii[i] = radii[i];
    CSSBoxRenderer renderer(g, style, false, false, false, false);
    renderer.SetFlag(CSSBoxRenderer::kDrawBorder, true);
    renderer.SetFlag(CSSBoxRenderer::kDrawBackground, true);
    renderer.SetFlag(CSSBoxRenderer::kAllowRounded, true);
    renderer.RenderBox();
}

void TNThemedScrollBar::Hover(const Vireo::CoordPoint& point)
{
    if (!IsEnabled())
        return;
    // A negative result from FindPart becomes 0, the value that also stands for no hovered part
    // after the mouse leaves.
    const int32_t part = std::max<int32_t>(FindPart(point), 0);
    // Mouse moves arrive often, so a redraw is requested just when the part changes.
    if (part == m_hovered)
        return;
    m_hovered = part;
    NeedsDisplay();
}

void TNThemedScrollBar::OnMouseEnter(const IMouseEnterEvent* event) { Hover(event->location); }

void TNThemedScrollBar::OnMouseMove(const IMouseMoveEvent* event) { Hover(event->location); }

void TNThemedScrollBar::OnMouseLeave(const IMouseLeaveEvent*)
{
    if (!IsEnabled())
        return;
    m_hovered = 0;
    NeedsDisplay();
}
