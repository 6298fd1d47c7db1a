/*
 * Draws field icons (arrows, a calendar, check and radio marks) by rendering SVG text into a
 * computed rectangle. InitIcon must run first, since DrawView reads the object, theme and state
 * through the owner it stores. DrawView resolves the icon style, draws the styled box or the
 * classic button edges, picks an optional override colour and then dispatches on the icon type.
 * DrawOptionMark is a second route for single checkbox and radio items, driven by an item state
 * mask instead of the host's state. Both routes end in DrawSVGIcon.
 */
#include "DesignSurface/IconBlockView.h"

#include "DesignSurface/FieldTextView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/OptionItemController.h"
#include "DesignSurface/RenderStyle.h"
#include "DesignSurface/SVGGradient.h"
#include "DesignSurface/SVGImage.h"
#include "DesignSurface/SVGParser.h"
#include "DesignSurface/SVGRenderStyle.h"
#include "Lattice/IGraphics.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

using S = Vireo::TNStyle;
using FLO = Vireo::FieldLayoutObject;

// Keyed by the whole SVG text, so a drawing is parsed once however many icons show it. Entries are
// not erased, and the images sit behind unique_ptr, so the raw pointers GetSVGImage hands out stay
// valid as the map grows.
std::map<std::string, std::unique_ptr<SVGImage>>& SVGImageCache()
{
    static std::map<std::string, std::unique_ptr<SVGImage>> sSVGImageCache;
    return sSVGImageCache;
}

const Vireo::TNLayout* LayoutOf(const LayoutObjectView& owner)
{
    const LayoutObjectBehavior* behavior = owner.GetBehavior();
    return behavior ? behavior->GetWindow().GetLayout().get() : nullptr;
}

const FLO* FieldOf(const LayoutObjectView& owner)
{
    return dynamic_cast<const FLO*>(owner.GetLayoutObject());
}

// Without an object or a layout this returns default values, so callers need no null check of
// their own. An owner that is not a field uses control style type 0.
StyleValues ValuesOf(const LayoutObjectView& owner, S::Component component, S::State state)
{
    const Vireo::LayoutObject* object = owner.GetLayoutObject();
    const Vireo::TNLayout* layout = LayoutOf(owner);
    if (!object || !layout)
        return {};
    const FLO* field = FieldOf(owner);
    return StyleValues::FromStyle(object->GetStyle(), layout->GetTheme(), object->GetKind(), component, state,
        field ? field->GetControlStyleType() : 0);
}

bool Transparent(const igColor& c) { return c.alpha <= 0; }

// The dash of a border style code, as the box renderer draws it.
void SetDash(IGraphics& g, int32_t style)
{
    if (style == 3) {
        const double d[] = { 1, 1 };
        g.SetLineDash(0, d, 2);
    } else if (style == 4) {
        const double d[] = { 3, 3 };
        g.SetLineDash(0, d, 2);
    } else {
        // All other codes set an empty pattern, so that a dash from a previously drawn side does
        // not carry over.
        g.SetLineDash(0, nullptr, 0);
    }
}

void StrokeLine(IGraphics& g, Vireo::CoordPoint from, Vireo::CoordPoint to)
{
    g.BeginPath();
    g.MoveTo(from);
    g.AddLineTo(to);
    g.StrokePath();
}

bool DrawsSide(const StyleValues::Side& side) { return side.width != 0 && side.style != 1; }

Vireo::Coord LineHeightOf(const LayoutObjectView& owner)
{
    if (const auto* field = dynamic_cast<const FieldTextView*>(&owner))
        if (const Vireo::Coord h = field->GetTextLineHeight(); h > 0)
            return h;
    return FieldTextView::TextLineHeight(owner.GetLayoutView());
}

// Starts a new path on each call, so a caller that fills and then strokes calls it again before
// the stroke.
void AddBox(IGraphics& g, const Vireo::CoordRect& r, double radius)
{
    g.BeginPath();
    if (radius <= 0) {
        g.AddRect(r);
        return;
    }
    const Vireo::CoordSize corner { radius, radius };
    g.EmitRoundedRectPath(r, corner, corner, corner, corner);
}

}

// With a null owner the host itself is tried as the layout object view. If that cast fails too,
// m_owner is null and DrawView draws nothing. The pointer is borrowed, so the owner must outlive
// this view.
void IconBlockView::InitIcon(IBlockHostView* host, Component component, const Vireo::CoordRect& rect,
    IBlockViewDelegate* delegate, LayoutObjectView* owner)
{
    m_owner = owner ? owner : dynamic_cast<LayoutObjectView*>(host);
    Init(host, component, rect, delegate, true);
}

IconBlockView::IconStyle IconBlockView::ResolveIconStyle(const LayoutObjectView& owner, State state)
{
    IconStyle icon;
    const Vireo::LayoutObject* object = owner.GetLayoutObject();
    const Vireo::TNLayout* layout = LayoutOf(owner);
    if (!object || !layout)
        return icon;
    const FLO* field = FieldOf(owner);
    const uint8_t control = field ? field->GetControlStyleType() : 0;
    const Vireo::BaseStyleConverter c(object->GetStyle(), layout->GetTheme(), object->GetKind(), S::kIcon, state,
        control);
    const std::string type = c.GetText(S::kIconType);
    // Only a single digit from 0 to 7 is accepted: "4" gives type 4, while "8" and "12" give
    // kNoIcon.
    icon.type = type.size() == 1 && type[0] >= '0' && type[0] <= '7' ? type[0] - '0' : kNoIcon;
    // Any text other than exactly "false" selects the default appearance.
    icon.defaultAppearance = c.GetText(S::kUseDefaultAppearance) != "false";
    if (const S::Length w = c.GetLength(S::kWidth); w.unit == S::Length::kPoints && w.value > 0)
        icon.width = w.value;
    icon.values = ValuesOf(owner, S::kIcon, state);
    return icon;
}

// A null parse result is cached like any other, so text that yields no image is parsed once and
// returns null on later calls too. The cache keeps ownership of the image.
const SVGImage* IconBlockView::GetSVGImage(const std::string& svg)
{
    auto& cache = SVGImageCache();
    auto it = cache.find(svg);
    if (it == cache.end())
        it = cache.emplace(svg, SVGParser(svg).Parse()).first;
    return it->second.get();
}

void IconBlockView::DrawSVGIcon(IGraphics& graphics, const std::string& svg, const Vireo::CoordRect& rect,
    const IconStyle* style, const igColor* color)
{
    const SVGImage* image = GetSVGImage(svg);
    if (!image)
        return;
    SVGRenderStyle fill = style
        ? SVGRenderStyle(style->values.iconColor, TNStyleGradient_To_SVGGradient(style->values.iconGradient))
        : SVGRenderStyle();
    if (color)
        fill.SetColor(*color);
    graphics.SaveState();
    image->Render(graphics, rect, &fill);
    graphics.RestoreState();
}

// The arrow is centred horizontally, and vertically on the first text line, or on the shorter side
// when square is set. For a rect 20 wide and 30 high with a line height of 16, the plain arrow is
// 8.23 by 8.23, placed 5.885 from the left and 3.885 from the top.
Vireo::CoordRect IconBlockView::ArrowRect(const Vireo::CoordRect& rect, Vireo::Coord lineHeight, bool square)
{
    const double width = 0.4115 * rect.width;
    const double height = 0.4115 * (square ? rect.height : rect.width);
    const double reference = square ? std::min(rect.width, rect.height) : lineHeight;
    return { rect.left + (rect.width - width) / 2, rect.top + (reference - height) / 2, width, height };
}

void IconBlockView::DrawArrow(IGraphics& graphics, const IconStyle& style, const Vireo::CoordRect& rect,
    Vireo::Coord lineHeight, bool dropDown, bool square, const igColor* color)
{
    const Vireo::CoordRect arrow = ArrowRect(rect, lineHeight, square);
    if (arrow.width > 0 && arrow.height > 0)
        DrawSVGIcon(graphics, dropDown ? FLO::kDropDownArrowSVG : FLO::kUpArrowSVG, arrow, &style, color);
}

// Works in a span that reaches one point beyond the rect at top and bottom, hence height + 2 and
// top - 1. A rect without height gives an empty result. The default look has a fixed size, while
// the other scales with the rect's width: 16 wide gives an icon of 11 by 10.
Vireo::CoordRect IconBlockView::CalendarRect(const Vireo::CoordRect& rect, Vireo::Coord lineHeight,
    bool defaultAppearance)
{
    const double available = rect.height + 2, top = rect.top - 1;
    if (available <= 2)
        return {};
    Vireo::CoordRect icon;
    if (defaultAppearance) {
        icon.width = 11;
        icon.height = 10;
        icon.left = rect.left + 3;
        // The full icon needs more than 14 of available height. For a rect 20 high, available is
        // 22, and a line height of 18 puts the icon at top + 4, which is rect.top + 3.
        if (available - 4 > 10) {
            icon.top = lineHeight < 15 ? top + 3 : top + (std::min(lineHeight, available) - 10) / 2;
        } else {
            // The icon is squeezed to leave 2 free above and below: a rect 10 high gives a height
            // of 8 at rect.top + 1. A rect of height 2 or less gives zero or a negative height,
            // which DrawCalendar tests for before it draws.
            icon.height = available - 4;
            icon.top = top + (available - icon.height) / 2;
        }
    } else {
        icon.width = 0.6875 * rect.width;
        icon.height = 0.625 * rect.width;
        icon.left = rect.left + (rect.width - icon.width) / 2;
        icon.top = rect.top + (lineHeight - icon.height) / 2;
    }
    icon.left = std::floor(icon.left);
    icon.top = std::floor(icon.top);
    return icon;
}

void IconBlockView::DrawCalendar(IGraphics& graphics, const IconStyle& style, const Vireo::CoordRect& rect,
    Vireo::Coord lineHeight, const igColor* color)
{
    const Vireo::CoordRect icon = CalendarRect(rect, lineHeight, style.defaultAppearance);
    if (icon.width > 0 && icon.height > 0)
        DrawSVGIcon(graphics, FLO::kCalendarSVG, icon, &style, color);
}

void IconBlockView::DrawModernCheckbox(IGraphics& graphics, bool checked, const Vireo::CoordRect& rect,
    const IconStyle& style, const igColor* color)
{
    if (!checked)
        return;
    // The shorter side makes a square at the top left, so the check is not distorted in an oblong
    // rect.
    const double side = std::min(rect.width, rect.height);
    DrawSVGIcon(graphics, FLO::kModernCheckSVG, { rect.left, rect.top, side, side }, &style, color);
}

void IconBlockView::DrawCheckmark(IGraphics& graphics, bool checked, const Vireo::CoordRect& rect,
    const IconStyle& style, const igColor* color)
{
    if (checked)
        DrawSVGIcon(graphics, FLO::kModernXSVG, rect, &style, color);
}

void IconBlockView::DrawCheckboxRadio(IGraphics& graphics, bool checked, bool checkBoxes,
    const Vireo::CoordRect& rect, const IconStyle& style, const igColor& color)
{
    if (checked)
        DrawSVGIcon(graphics, checkBoxes ? FLO::kClassicXSVG : FLO::kRadioSVG, rect, &style, &color);
}

// Returns true when color is to replace the icon style's own colour. The host's override wins over
// the other rules. The default branch leaves color as it was passed in, so callers must set it
// first; DrawView and DrawOptionMark both start with black.
bool IconBlockView::GetOverrideColor(const LayoutObjectView& owner, const IBlockHostView& host, Component component,
    const IconStyle& icon, const StyleValues& field, const StyleValues& border, igColor& color)
{
    if (host.HasIconColorOverride(component, S::kNormal, &color))
        return true;
    const FLO* object = FieldOf(owner);
    const uint8_t display = object ? object->GetDisplayType() : uint8_t(FLO::kEditBox);
    // RenderClassicBordersIfNeeded fills a pressed classic button with the border colour, so the
    // arrow or calendar on it switches to the field's background colour to stand out.
    const bool pressedClassic = icon.defaultAppearance && owner.GetState() == S::kPressed
        && (display == FLO::kDropDownList || display == FLO::kPopupMenu);
    switch (icon.type) {
    case kClassicMark:
    case kClassicMarkToo:
        if (!icon.defaultAppearance) {
            color = icon.values.iconColor;
        } else {
            const StyleValues::Side& top = border.sides[0];
            // A classic mark follows the top border's colour, and falls back to black where that
            // side has no width or is transparent, so that a checked mark still shows.
            color = top.width != 0 ? top.color : igColor::kBlack;
            if (Transparent(color))
                color = igColor::kBlack;
        }
        return true;
    case kDropDownArrow:
    case kCalendarIcon:
        if (!pressedClassic)
            return false;
        color = Transparent(field.backgroundColor) ? igColor::kWhite : field.backgroundColor;
        return true;
    default:
        return pressedClassic;
    }
}

// Returns whether the icon is to be drawn next; false leaves the icon area of a classic list or
// menu blank. Other display types and styled icons need no edges from here and return true at
// once. m_owner must be set, which DrawView checks beforehand.
bool IconBlockView::RenderClassicBordersIfNeeded(IGraphics& g, const Vireo::CoordRect& rect, const FLO& field,
    const IconStyle& icon, const StyleValues& fieldStyle, const StyleValues& border) const
{
    if (!icon.defaultAppearance)
        return true;
    const uint8_t display = field.GetDisplayType();
    if (display != FLO::kDropDownList && display != FLO::kPopupMenu)
        return true;
    const StyleValues::Side& top = border.sides[0];
    g.SaveState();
    g.SetStrokeColor(top.color);
    g.SetFillColor(top.color);
    g.SetLineWidth(1);
    SetDash(g, top.style);
    const Vireo::CoordPoint from { rect.left + 0.5, rect.top }, to { rect.left + 0.5, rect.top + rect.height };
    bool draw = true;
    if (border.sides[1].style != 1) {
        StrokeLine(g, from, to);
        const LayoutView* lv = m_owner->GetLayoutView();
        const Vireo::TNWindowModel* window = lv ? lv->GetWindow() : nullptr;
        const bool table = window && window->ShowsTableRows();
        if (!table) {
            // Sides 0, 1 and 2 are top, right and bottom. A side that the field's own border draws
            // is skipped, so the button is closed only where the field leaves it open.
            auto edge = [&](const StyleValues::Side& side, Vireo::CoordPoint a, Vireo::CoordPoint b) {
                if (DrawsSide(side))
                    return;
                SetDash(g, side.style);
                StrokeLine(g, a, b);
            };
            const double l = rect.left, t = rect.top + 0.5, r = rect.Right() - 0.5, b = rect.Bottom() - 0.5;
            edge(fieldStyle.sides[0], { l, t }, { rect.Right(), t });
            edge(fieldStyle.sides[2], { l, b }, { rect.Right(), b });
            edge(fieldStyle.sides[1], { r, rect.top }, { r, rect.Bottom() });
        }
    } else if (m_owner->GetState() == S::kFocus && DrawsSide(fieldStyle.sides[1])) {
        StrokeLine(g, from, to);
    } else if (GetHostView() && GetHostView()->DrawActiveBorders()) {
        g.SetStrokeColor(igColor::kWhite);
        StrokeLine(g, from, to);
        // Dash 3 lays one point of black and one of gap over the solid white line, so the
        // separator alternates and shows on light and dark backgrounds alike.
        g.SetStrokeColor(igColor::kBlack);
        SetDash(g, 3);
        StrokeLine(g, from, to);
    } else {
        draw = false;
    }
    // The fill comes last and covers the edges drawn above. Black stands in for a transparent
    // border colour, so a press is visible without a border too.
    if (draw && m_owner->GetState() == S::kPressed) {
        g.SetFillColor(Transparent(top.color) ? igColor::kBlack : top.color);
        g.BeginPath();
        g.AddRect(rect);
        g.FillPath();
    }
    g.RestoreState();
    return draw;
}

void IconBlockView::DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty)
{
    const IBlockHostView* host = GetHostView();
    if (!host || !m_owner || !host->DrawBordersAndBackground(GetComponent()) || !host->DrawIconOrScrollbar())
        return;
    const IconStyle icon = ResolveIconStyle(*m_owner, host->GetState());
    if (!icon.defaultAppearance)
        CSSBlockView::DrawView(graphics, dirty);
    const FLO* field = FieldOf(*m_owner);
    if (!field)
        return;
    Vireo::CoordRect rect = GetBounds();
    const StyleValues fieldStyle = ValuesOf(*m_owner, S::kSelf, S::kNormal);
    // The edges are drawn before the type is tested, so a list or menu with no icon still gets
    // them; with the two conditions swapped they would be lost.
    if (!RenderClassicBordersIfNeeded(graphics, rect, *field, icon, fieldStyle, fieldStyle) || icon.type == kNoIcon)
        return;
    const Vireo::Coord lineHeight = LineHeightOf(*m_owner);
    // Arrows and calendars stand on the first line of the text, below its padding.
    if (icon.type != kClassicMark && icon.type != kClassicMarkToo && icon.type != kModernCheck)
        if (const auto* text = dynamic_cast<const FieldTextView*>(m_owner))
            rect.top += std::max(0.0, text->GetTextBox().top - Frame().top);
    igColor color = igColor::kBlack;
    const bool overridden = GetOverrideColor(*m_owner, *host, GetComponent(), icon, fieldStyle, fieldStyle, color);
    const igColor* given = overridden ? &color : nullptr;
    const bool checked = host->GetState() == S::kChecked;
    switch (icon.type) {
    case kUpArrow:
        DrawArrow(graphics, icon, rect, lineHeight, false, false, nullptr);
        break;
    case kDropDownArrow:
        DrawArrow(graphics, icon, rect, lineHeight, true, false, given);
        break;
    case kCalendarIcon:
        DrawCalendar(graphics, icon, rect, lineHeight, given);
        break;
    case kClassicMark:
    case kClassicMarkToo:
        // Both classic marks make GetOverrideColor return true, so color holds a chosen value here
        // and is passed directly.
        DrawCheckboxRadio(graphics, checked, field->GetDisplayType() == FLO::kCheckBoxSet, rect, icon, color);
        break;
    case kModernCheck:
        DrawModernCheckbox(graphics, checked, rect, icon, given);
        break;
    case kModernX:
        DrawCheckmark(graphics, checked, { rect.left, rect.top - 2, rect.width, rect.height }, icon, given);
        break;
    }
}

// Draws the item in two passes, first the box and then, if it is checked, the mark. An item both
// pressed and checked gets the box of kPressed and still shows its mark.
void IconBlockView::DrawOptionMark(IGraphics& g, const LayoutObjectView& owner, const Vireo::CoordRect& rect,
    uint8_t itemState)
{
    using Item = OptionItemController;
    const bool checked = itemState & Item::kChecked;
    // The box shows the liveliest state; the mark is the checked state's.
    const S::State state = (itemState & Item::kPressed) ? S::kPressed
        : (itemState & Item::kHover)                    ? S::kHover
        : checked                                       ? S::kChecked
                                                        : S::kNormal;
    IconStyle box = ResolveIconStyle(owner, state);
    const IconStyle mark = ResolveIconStyle(owner, S::kChecked);
    // GetOverrideColor is given box, so box has to carry the checked state's type for the switch
    // there to choose the rule that fits the mark.
    box.type = mark.type;
    const FLO* field = FieldOf(owner);
    const bool checkBoxes = field && field->GetDisplayType() == FLO::kCheckBoxSet;
    const StyleValues border = ValuesOf(owner, S::kSelf, S::kNormal);
    g.SaveState();
    if (!box.defaultAppearance) {
        const StyleValues& v = box.values;
        const double width = v.sides[0].style != 1 ? v.sides[0].width : 0;
        Vireo::CoordRect r = rect;
        // A stroke is centred on its path, so insetting by half its width keeps it inside rect. A
        // rect 12 wide with a border of 2 gives a path 10 wide, where a radius of 8 is cut to 5.
        r.Inset(width / 2, width / 2);
        const double radius = std::min(v.radii[0], std::min(r.width, r.height) / 2);
        AddBox(g, r, radius);
        if (!Transparent(v.backgroundColor)) {
            g.SetFillColor(v.backgroundColor);
            g.FillPath();
        }
        if (width > 0) {
            g.SetStrokeColor(v.sides[0].color);
            g.SetLineWidth(width);
            AddBox(g, r, radius);
            g.StrokePath();
        }
    } else {
        // The classic outline inside the mark's box, one point wider while focused.
        Vireo::CoordRect r = rect;
        const bool focus = itemState & Item::kFocus;
        const StyleValues::Side& top = border.sides[0];
        double width = std::max(1.0, DrawsSide(top) ? top.width : 1.0);
        // Focus thickens the outline outwards only. With a width of 1 the stroke covers 0 to 1
        // inside the rect's edge; with focus it covers -1 to 1, so the room for the mark is
        // unchanged.
        if (focus) {
            r.Inset(-1, -1);
            width += 1;
        }
        g.ClipToRect(r);
        g.SetStrokeColor(DrawsSide(top) && !Transparent(top.color) ? top.color : igColor::kBlack);
        g.SetLineWidth(width);
        r.Inset(width / 2, width / 2);
        g.BeginPath();
        if (checkBoxes)
            g.AddRect(r);
        else
            g.AddEllipseInRect(r);
        g.StrokePath();
    }
    // Lifts the clip and the stroke settings before the mark is drawn.
    g.RestoreState();
    if (!checked || mark.type == kNoIcon)
        return;
    igColor color = igColor::kBlack;
    const IBlockHostView& host = owner;
    const bool overridden = GetOverrideColor(owner, host, S::kIcon, box, border, border, color);
    const igColor* given = overridden ? &color : nullptr;
    // The mark keeps clear of the outline.
    Vireo::CoordRect inner = rect;
    // A rect of 12 by 12 gives 1.5, rounded to 2, which leaves 8 by 8 for the mark.
    const double inset = std::round(std::min(rect.width, rect.height) / 8);
    inner.Inset(inset, inset);
    switch (mark.type) {
    case kClassicMark:
    case kClassicMarkToo:
        DrawCheckboxRadio(g, true, checkBoxes, inner, box, color);
        break;
    case kModernCheck:
        DrawModernCheckbox(g, true, inner, box, given);
        break;
    case kModernX:
        DrawCheckmark(g, true, inner, box, given);
        break;
    default:
        break;
    }
}
