/*
 * Turns resolved StyleValues into lengths, gradients, shadows and type codes. Percentages are
 * measured against an optional rect, and using it is recorded in m_dependsOnRect, even from const
 * methods. The type getters reduce fills, borders and picture sizing to small integers, with 0
 * where nothing more specific applies.
 */
#include "DesignSurface/StyleConverter.h"

#include <cmath>

namespace {

// StyleValues::FromStyle gives 5 to a side that has a width and a color but no code of its own, so
// such a side comes out as 1.
int32_t BorderStyleType(int32_t style)
{
    switch (style) {
    case 5:
        return 1;
    case 4:
        return 2;
    case 3:
        return 3;
    default:
        return 0;
    }
}

}

// Auto gives 0, and points pass unchanged. A percentage is taken of the width or the height: 25
// percent of a rect 200 wide gives 50.
Vireo::Coord StyleConverter::ConvertLength(const StyleValues::Length& l, bool horizontal) const
{
    if (l.isAuto)
        return 0;
    if (l.unit != StyleValues::Length::kPercent)
        return l.value;
    // Set before the rect is checked, so the dependence is recorded even when there is no rect and
    // the result is 0.
    m_dependsOnRect = true;
    if (!m_rect)
        return 0;
    return l.value / 100 * (horizontal ? m_rect->width : m_rect->height);
}

double StyleConverter::Convert(const Vireo::TNStyle::Length& l, Vireo::TNStyle::Property p) const
{
    using S = Vireo::TNStyle;
    StyleValues::Length length;
    length.value = l.value;
    length.unit = l.unit == S::Length::kPercent ? StyleValues::Length::kPercent : StyleValues::Length::kPoints;
    // Only the top and bottom paddings are measured against the height; any other property uses
    // the width.
    return double(ConvertLength(length, p != S::kPaddingTop && p != S::kPaddingBottom));
}

// Percentages are handed on unresolved here, so this neither needs the rect nor marks the result
// as depending on it.
RenderLength StyleConverter::GetValueRenderLength(const StyleValues::Length& l) const
{
    if (l.isAuto)
        return { 0, RenderLength::kAuto };
    if (l.unit == StyleValues::Length::kPercent)
        return { l.value, RenderLength::kPercent };
    return { ConvertLength(l, true), RenderLength::kFixed };
}

GradientData StyleConverter::Convert(const StyleValues::Gradient& g) const
{
    GradientData d;
    // Without a rect, percentage positions all fall on the origin, while positions in points keep
    // their values.
    Vireo::CoordRect r = m_rect.value_or(Vireo::CoordRect {});
    // Marked for points as well, because they too are offset from the rect's left and top.
    m_dependsOnRect = true;
    auto place = [&r](const StyleValues::Position& p) -> Vireo::CoordPoint {
        if (p.inPoints)
            return { r.left + p.x, r.top + p.y };
        return { r.left + p.x / 100 * r.width, r.top + p.y / 100 * r.height };
    };
    d.start = place(g.start);
    d.end = place(g.end);
    d.radial = g.kind == StyleValues::Gradient::kRadial;
    for (const auto& s : g.stops)
        d.gradient.AddColorStop(s.color, s.position);
    return d;
}

ShadowData StyleConverter::Convert(const StyleValues::BoxShadow& s) const
{
    ShadowData d;
    d.color = s.color;
    d.offsetX = ConvertLength(s.offsetX, true);
    d.offsetY = ConvertLength(s.offsetY, false);
    // Blur and spread have no direction of their own, so a percentage in them is taken of the
    // width.
    d.blur = ConvertLength(s.blur, true);
    d.spread = ConvertLength(s.spread, true);
    d.inset = s.inset;
    return d;
}

GradientData StyleConverter::GetValueGradient(size_t index) const
{
    if (index >= m_values.backgroundImages.size())
        return {};
    return Convert(m_values.backgroundImages[index].gradient);
}

int32_t StyleConverter::GetGraphicFillType() const
{
    // Only the first background image counts. A sliced border image or a stored picture comes
    // before a gradient, and a gradient before a plain color.
    const auto& imgs = m_values.backgroundImages;
    if (m_values.borderImageKind != 0 || (!imgs.empty() && imgs[0].kind == StyleValues::Image::kStored))
        return 3;
    if (!imgs.empty() && imgs[0].kind == StyleValues::Image::kGradient)
        return 2;
    return m_values.backgroundHasColorFill ? 1 : 0;
}

int32_t StyleConverter::GetGradientType() const
{
    // A fill type of 2 means that a first image exists and is a gradient, which the indexing below
    // relies on.
    if (GetGraphicFillType() != 2)
        return 0;
    const auto& g = m_values.backgroundImages[0].gradient;
    if (g.kind != StyleValues::Gradient::kLinear)
        return 3;
    // Angles are classed in [0, 360): -90 runs along the same axis as 270.
    double a = std::fmod(g.angle, 360.0);
    if (a < 0)
        a += 360;
    // For example, 180 leaves 0 and gives 1; -90 has become 270, which leaves 90 here and 0 in the
    // next test, and gives 2; 45 passes both tests and gives 3.
    if (std::fmod(a, 180.0) < 1)
        return 1;
    if (std::fmod(a, 90.0) < 1)
        return 2;
    return 3;
}

int32_t StyleConverter::GetLineStyleType(int side) const
{
    // A fill effect of 1, 2 or 4 overrides the border style on whichever side is asked for; other
    // effects leave the side's own style.
    switch (m_values.fillEffect) {
    case 1:
        return 4;
    case 2:
        return 5;
    case 4:
        return 6;
    }
    return GetTextBaselineStyleType(side);
}

int32_t StyleConverter::GetTextBaselineStyleType(int side) const
{
    // Sides are numbered top, right, bottom, left, in the order in which FromStyle fills them.
    if (side < 0 || side > 3)
        return 0;
    return BorderStyleType(m_values.sides[size_t(side)].style);
}

int32_t StyleConverter::GetImageSizingType() const
{
    // A sliced picture outranks the size kinds. Kinds 3 and 4 are contain and cover as
    // PlacePicture stores them, and repeat only matters when neither is set.
    if (m_values.borderImageKind != 0)
        return 3;
    if (m_values.backgroundSizeKind == 3)
        return 1;
    if (m_values.backgroundSizeKind == 4)
        return 2;
    return m_values.backgroundRepeatX == 1 ? 4 : 0;
}
