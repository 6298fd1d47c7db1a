#pragma once

#include "Lattice/igColor.h"

#include <memory>

#include "DesignSurface/StyleValues.h"

class SVGGradient;
class RenderStyle;

// The fill override of recolourable icons, taken from an object's style.
class SVGRenderStyle {
public:
    enum Kind : int32_t { kColorFill = 2, kGradientFill = 3 };

    SVGRenderStyle();
    SVGRenderStyle(igColor color, std::unique_ptr<SVGGradient> gradient);
    // The icon colour and icon gradient of the style.
    explicit SVGRenderStyle(const RenderStyle& style);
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

// A linear SVG gradient in box units from a style gradient; null for none
// and for radial gradients.
std::unique_ptr<SVGGradient> TNStyleGradient_To_SVGGradient(const StyleValues::Gradient& g);
