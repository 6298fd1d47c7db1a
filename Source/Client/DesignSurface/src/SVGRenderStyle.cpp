#include "DesignSurface/SVGRenderStyle.h"

#include "DesignSurface/SVGGradient.h"

SVGRenderStyle::SVGRenderStyle() = default;

SVGRenderStyle::SVGRenderStyle(igColor c, std::unique_ptr<SVGGradient> g)
    : kind(g ? kGradientFill : kColorFill), color(c), gradient(std::move(g))
{
}

SVGRenderStyle::~SVGRenderStyle() = default;
