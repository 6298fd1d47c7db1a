/*
 * Implements the text drawing interface on top of the platform styles and layouts. Measuring and
 * hit-testing are passed straight on and need no graphics object, while rendering does nothing
 * without one. The snapping methods work in device pixels: they scale coordinates up, round them
 * there and scale back, so that lines and rectangles fall on pixel boundaries or centres.
 */
#include "Lattice/IGraphics.h"
#include "text/ReferenceGraphicsContextForXText.h"
#include "XCoreTextLayout.h"
#include "text/XGraphicsTextEmulation.h"
#include "text/XGraphicsTextLayout.h"
#include "text/XGraphicsTextStyle.h"
#include <cairo.h>
#include <cmath>

namespace {

// The casts are unchecked, so callers must pass objects of this library's own layout and style
// classes.
XGraphicsTextLayout& AsLayout(IGraphicsTextLayout& l) { return static_cast<XGraphicsTextLayout&>(l); }
const XGraphicsTextStyle& AsStyle(const IGraphicsTextStyle& s) { return static_cast<const XGraphicsTextStyle&>(s); }

double DeviceScale(IGraphics* g)
{
    if (!g)
        return 1.0;
    double sx, sy;
    g->GetCurrentScale(sx, sy);
    // The vertical scale stands for both directions. A scale of zero or less counts as 1, which
    // keeps the divisions by it below valid.
    return sy > 0 ? sy : 1.0;
}

}

Vireo::CoordPoint XGraphicsTextEmulation::XGraphicsLegacy_SnapToPixelSweetSpot_ig(const Vireo::CoordPoint& p, double lineWidth)
{
    double s = DeviceScale(m_graphics);
    long w = std::lround(s * lineWidth);
    double x = p.x * s, y = p.y * s;
    // Lines an even number of pixels wide are centred on a pixel boundary. At scale 2 a line of
    // width 1 covers 2 pixels, so x = 10.3 becomes 20.6, then 21, and returns as 10.5. The lower
    // limit sends a width that rounds to 0 to the other branch, although 0 is even.
    if (lineWidth == IGraphics::kForceSingleDeviceUnitLine || (w >= 2 && w % 2 == 0)) {
        x = std::round(x);
        y = std::round(y);
    } else {
        // Odd widths are centred inside a pixel so that both edges meet boundaries. At scale 1 and
        // width 1, the point (10.3, 10.3) becomes (10.5, 9.5).
        x = std::trunc(x) + 0.5;
        y = std::trunc(y) - 0.5;
    }
    return { x / s, y / s };
}

Vireo::CoordRect XGraphicsTextEmulation::XGraphicsLegacy_SnapToPixelSweetSpot_ig(const Vireo::CoordRect& r, double lineWidth)
{
    // Both corners are snapped on their own and the size follows from them, so it can differ
    // slightly from the size passed in.
    auto a = XGraphicsLegacy_SnapToPixelSweetSpot_ig(Vireo::CoordPoint { r.left, r.top }, lineWidth);
    auto b = XGraphicsLegacy_SnapToPixelSweetSpot_ig(Vireo::CoordPoint { r.Right(), r.Bottom() }, lineWidth);
    return { a.x, a.y, b.x - a.x, b.y - a.y };
}

Vireo::CoordRect XGraphicsTextEmulation::XGraphicsLegacy_SnapToPixelSweetSpot_ig(const Vireo::CoordRect& r)
{
    double s = DeviceScale(m_graphics);
    // The edges are rounded, not the size, so rectangles that touch still touch afterwards. At
    // scale 1, a left of 0.4 with a width of 1.2 ends at 1.6 and becomes 0 to 2, whereas rounding
    // the width alone would give 1.
    double l = std::round(r.left * s), t = std::round(r.top * s), rr = std::round(r.Right() * s), b = std::round(r.Bottom() * s);
    return { l / s, t / s, (rr - l) / s, (b - t) / s };
}

Vireo::CoordPoint XGraphicsTextEmulation::XGraphicsLegacy_CharOffsetToScreenPos_ig(IGraphicsTextLayout& layout, uint32_t offset)
{
    return AsLayout(layout).GetPlatformTextLayout().CharOffsetToScreenPos(offset);
}

uint32_t XGraphicsTextEmulation::XGraphicsLegacy_ScreenPosToCharOffset_ig(IGraphicsTextLayout& layout, const Vireo::CoordPoint& p)
{
    return AsLayout(layout).GetPlatformTextLayout().ScreenPosToCharOffset(p);
}

float XGraphicsTextEmulation::XGraphicsLegacy_MeasureText_ig(IGraphicsTextLayout& layout)
{
    auto& l = AsLayout(layout);
    // The full length selects the measurement of the finished line, as opposed to a prefix.
    return l.GetPlatformTextLayout().MeasureText(l.GetLength());
}

float XGraphicsTextEmulation::XGraphicsLegacy_MeasureText_ig(IGraphicsTextLayout& layout, uint32_t count)
{
    return AsLayout(layout).GetPlatformTextLayout().MeasureText(count);
}

float XGraphicsTextEmulation::XGraphicsLegacy_GetAverageGraphemeWidth_ig(const IGraphicsTextStyle& style)
{
    return AsStyle(style).GetPlatformTextStyle().GetAverageGraphemeWidth();
}

void XGraphicsTextEmulation::RenderText_ig(const IGraphicsTextStyle& style, const Vireo::CoordPoint& p, const char16_t* chars, uint32_t start, uint32_t count)
{
    if (!m_graphics)
        return;
    AsStyle(style).GetPlatformTextStyle().RenderText(m_graphics->GetCairoContext(), chars, start, count, CoreText_Start(p));
}

void XGraphicsTextEmulation::RenderText_ig(IGraphicsTextLayout& layout, const Vireo::CoordPoint& p)
{
    if (!m_graphics)
        return;
    AsLayout(layout).GetPlatformTextLayout().RenderText(m_graphics->GetCairoContext(), CoreText_Start(p));
}

void XGraphicsTextEmulation::RenderText_ig(IGraphicsTextLayout& layout, const Vireo::CoordPoint& p, uint32_t count)
{
    if (!m_graphics)
        return;
    AsLayout(layout).GetPlatformTextLayout().RenderText(m_graphics->GetCairoContext(), count, CoreText_Start(p));
}

float XGraphicsTextEmulation::GraphemeWidth_ig(const IGraphicsTextStyle& style, const char16_t* chars, uint32_t start, uint32_t count)
{
    return GraphemeWidth(AsStyle(style), chars, start, count);
}

void XGraphicsTextEmulation::GetFontMetrics_ig(const IGraphicsTextStyle& style, float& ascent, float& descent, float& leading)
{
    XFontMetrics m;
    GetFontMetrics(AsStyle(style), m);
    ascent = m.ascent;
    descent = m.descent;
    leading = m.leading;
}

void XGraphicsTextEmulation::GetFontMetrics(const XGraphicsTextStyle& style, XFontMetrics& m)
{
    // Asks the same platform style as the default XBasicFontMetric, so XFontMetric gets equal
    // values from either source here.
    style.GetPlatformTextStyle().GetFontMetrics(m);
}

float XGraphicsTextEmulation::GraphemeWidth(const XGraphicsTextStyle& style, const char16_t* chars, uint32_t start, uint32_t count)
{
    // This also adds to the style's running average, so it affects later results of
    // GetAverageGraphemeWidth.
    return style.GetPlatformTextStyle().MeasureText(chars, start, count);
}
