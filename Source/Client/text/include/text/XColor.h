/*
 * Holds a colour as four floats and declares the conversions between the framework's, the drawing
 * layer's and the text styles' colours.
 */
#pragma once

#include "Lattice/igColor.h"
#include "Plinth/CharacterStyle.h"
#include "framework/XRGBColor.h"

#include <cstdint>

// A colour of four float components 0..1.
struct XGraphicsColor {
    float red = 0, green = 0, blue = 0, alpha = 1;
    XGraphicsColor() = default;
    XGraphicsColor(float r, float g, float b, float a) : red(r), green(g), blue(b), alpha(a) {}
    // Red sits in the top byte and alpha in the lowest: 0xFF800000 gives red 1, green about 0.5,
    // blue 0 and alpha 0.
    explicit XGraphicsColor(const Vireo::BaseCharacterStyle::Color& c)
        : red(((c >> 24) & 0xFF) / 255.f), green(((c >> 16) & 0xFF) / 255.f), blue(((c >> 8) & 0xFF) / 255.f), alpha((c & 0xFF) / 255.f)
    {
    }
};

XRGBColor XRGBColorFromigColor(const igColor& c);
igColor IgColorFromXRGBColor(const XRGBColor& c);
igColor IgColorFromXGraphicsColor(const XGraphicsColor& c);
igColor IgColorFromStyleColor(Vireo::BaseCharacterStyle::Color c);
