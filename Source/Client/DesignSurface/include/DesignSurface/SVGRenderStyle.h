#pragma once

#include "Lattice/igColor.h"

#include <memory>

class SVGGradient;

// The fill override of recolourable icons, taken from an object's style.
class SVGRenderStyle {
public:
    enum Kind : int32_t { kColorFill = 2, kGradientFill = 3 };

    SVGRenderStyle();
    SVGRenderStyle(igColor color, std::unique_ptr<SVGGradient> gradient);
    ~SVGRenderStyle();

    // Forces a plain colour fill.
    void SetColor(const igColor& c)
    {
        kind = kColorFill;
        color = c;
    }

    int32_t kind = kColorFill;
    igColor color = igColor::kBlack;
    std::unique_ptr<SVGGradient> gradient;
};
