/*
 * Parses and draws the line, rectangle and ellipse shapes. Each parser takes its own attribute
 * names and passes the rest to SVGShape. Rectangles and ellipses both draw through SVG_RenderRect,
 * which fills first and strokes second, so the stroke lies on top.
 */
#include "DesignSurface/SVGBasicShapes.h"

#include "DesignSurface/SVGGradient.h"
#include "SVGGradientDrawing.h"
#include "SVGImageRendererState.h"
#include "DesignSurface/SVGStyle.h"
#include "Lattice/IGraphics.h"

#include <algorithm>

namespace {

bool ParseInto(const std::string& value, Vireo::Coord& out) { return SVGObject::ParseFloatFromString(value, out); }

}


bool SVGLine::ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
    SVGReferenceList& refs)
{
    Vireo::Coord* t = name == "x1" ? &x1 : name == "y1" ? &y1 : name == "x2" ? &x2 : name == "y2" ? &y2 : nullptr;
    if (t)
        return ParseInto(value, *t);
    return SVGShape::ParseAttributeImpl(name, value, ids, refs);
}

void SVGLine::RenderImpl(IGraphics& g, SVGImageRendererState&, const SVGRenderStyle*) const
{
    g.StrokeLine({ x1, y1 }, { x2, y2 });
}

bool SVGRect::ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
    SVGReferenceList& refs)
{
    if (name == "x")
        return ParseInto(value, rect.left);
    if (name == "y")
        return ParseInto(value, rect.top);
    if (name == "width")
        return ParseInto(value, rect.width);
    if (name == "height")
        return ParseInto(value, rect.height);
    // The flag stays set once a value has parsed, so a later value that fails neither clears it
    // nor makes this return false.
    if (name == "rx")
        return rxSet = ParseInto(value, radii.width) || rxSet;
    if (name == "ry")
        return rySet = ParseInto(value, radii.height) || rySet;
    return SVGShape::ParseAttributeImpl(name, value, ids, refs);
}

// Must run after all attributes are read, since rx may come before width or ry. With only rx=30 on
// a 40x100 rectangle, both radii become 30, then the width radius is cut to 20 and the height
// radius stays 30.
void SVGRect::ValidateAttributes()
{
    if (rxSet && !rySet)
        radii.height = radii.width;
    else if (rySet && !rxSet)
        radii.width = radii.height;
    radii.width = std::min(radii.width, rect.width / 2);
    radii.height = std::min(radii.height, rect.height / 2);
}

void SVGRect::RenderImpl(IGraphics& g, SVGImageRendererState& state, const SVGRenderStyle*) const
{
    SVG_RenderRect(g, rect, radii, state.fillPaintType, state.strokeOn, state.gradient);
}

bool SVGEllipse::ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
    SVGReferenceList& refs)
{
    if (name == "cx")
        return ParseInto(value, cx);
    if (name == "cy")
        return ParseInto(value, cy);
    if (name == "rx")
        return ParseInto(value, radii.width);
    if (name == "ry")
        return ParseInto(value, radii.height);
    // Sets both radii, but only after the value has parsed, so a bad r leaves the height radius
    // alone. Attributes apply in the order they arrive: a later rx or ry replaces its own half.
    if (name == "r") {
        if (!ParseInto(value, radii.width))
            return false;
        radii.height = radii.width;
        return true;
    }
    return SVGShape::ParseAttributeImpl(name, value, ids, refs);
}

void SVGEllipse::RenderImpl(IGraphics& g, SVGImageRendererState& state, const SVGRenderStyle*) const
{
    // An ellipse is a box whose corner radii are half its sides. Centre 50,50 with radii 10 and 20
    // gives a box at 40,30 sized 20x40.
    SVG_RenderRect(g, { cx - radii.width, cy - radii.height, 2 * radii.width, 2 * radii.height }, radii,
        state.fillPaintType, state.strokeOn, state.gradient);
}

// A paint type other than colour or gradient fills nothing but can still be stroked. Plain fills
// use whatever fill colour the device already holds.
void SVG_RenderRect(IGraphics& g, const Vireo::CoordRect& r, const Vireo::CoordSize& radii, int32_t paintType,
    bool strokeOn, const SVGGradient* gradient)
{
    if (paintType == SVGStyle::kColor) {
        g.FillRoundedRect(r, radii.width, radii.height);
    } else if (paintType == SVGStyle::kGradient) {
        if (!gradient) {
            g.FillRoundedRect(r, radii.width, radii.height);
        } else if (gradient->GetStops().size() < 2) {
            // Fewer than two stops give no ramp, so the fill is one flat colour, set between save
            // and restore to keep the device's own fill colour.
            g.SaveState();
            g.SetFillColor(gradient->GetStops().empty() ? igColor { 1, 1, 1, 0 } : gradient->GetStops()[0]->color);
            g.FillRoundedRect(r, radii.width, radii.height);
            g.RestoreState();
        } else {
            // The gradient paints through a clip of the rounded shape. Restoring the state before
            // the stroke matters, because the clip would otherwise cut off the outer half of the
            // outline.
            g.SaveState();
            g.BeginPath();
            g.EmitRoundedRectPath(r, radii, radii, radii, radii);
            g.ClipToPath();
            SVG_SetGradientForBox(g, *gradient, r);
            g.PaintGradient();
            g.RestoreState();
        }
    }
    if (!strokeOn)
        return;
    if (radii.width == 0 && radii.height == 0) {
        g.StrokeRect(r);
        return;
    }
    Vireo::CoordSize rad = radii;
    // A corner needs both radii, so if either one is zero or less the outline gets square corners.
    if (rad.width <= 0 || rad.height <= 0)
        rad = {};
    g.BeginPath();
    g.EmitRoundedRectPath(r, rad, rad, rad, rad);
    g.StrokePath();
}
