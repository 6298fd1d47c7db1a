/*
 * Turns a style's icon colour and gradient into the paint used for SVG shapes. The constructor
 * from a RenderStyle converts the gradient first and passes the result to the colour constructor,
 * which chooses the gradient kind only when the conversion gave one. Start and end points are
 * divided by 100, so 50 becomes 0.5 of the box.
 */
#include "DesignSurface/SVGRenderStyle.h"

#include "DesignSurface/RenderStyle.h"
#include "DesignSurface/SVGGradient.h"

#include <cmath>

SVGRenderStyle::SVGRenderStyle() = default;

// g is tested for kind and moved into gradient; members initialize in declaration order, so kind
// must be declared ahead of gradient.
SVGRenderStyle::SVGRenderStyle(igColor c, std::unique_ptr<SVGGradient> g)
    : kind(g ? kGradientFill : kColorFill), color(c), gradient(std::move(g))
{
}

SVGRenderStyle::~SVGRenderStyle() = default;

SVGRenderStyle::SVGRenderStyle(const RenderStyle& style)
    : SVGRenderStyle(style.IconColor(), TNStyleGradient_To_SVGGradient(style.IconGradient()))
{
}

std::unique_ptr<SVGGradient> TNStyleGradient_To_SVGGradient(const StyleValues::Gradient& g)
{
    if (g.kind == StyleValues::Gradient::kNone)
        return nullptr;
    if (g.kind == StyleValues::Gradient::kRadial) {
        // Null makes the icon use its plain colour.
        if (g.stops.empty())
            return nullptr;
        // Rings from the start point out to the end point, in the icon's box.
        auto out = std::make_unique<SVGRadialGradient>();
        out->cx = g.start.x / 100;
        out->cy = g.start.y / 100;
        // The radius is the distance between both points: (50, 50) to (50, 100) gives 0.5.
        out->r = std::hypot(g.end.x - g.start.x, g.end.y - g.start.y) / 100;
        for (const auto& s : g.stops) {
            auto stop = std::make_shared<SVGGradientStop>();
            stop->offset = s.position;
            stop->color = s.color;
            out->AppendStop(std::move(stop));
        }
        return out;
    }
    auto out = std::make_unique<SVGLinearGradient>();
    out->x1 = g.start.x / 100;
    out->y1 = g.start.y / 100;
    out->x2 = g.end.x / 100;
    out->y2 = g.end.y / 100;
    for (const auto& s : g.stops) {
        auto stop = std::make_shared<SVGGradientStop>();
        stop->offset = s.position;
        stop->color = s.color;
        out->AppendStop(std::move(stop));
    }
    return out;
}
