/*
 * Holds a colour as four floats that cannot be changed one by one after construction, and converts
 * explicitly from the two other colour types.
 */
#pragma once

#include "Plinth/CharacterStyle.h"

class XRGBColor;

// A drawing colour: four components in 0 ... 1.
class XGraphicsColor {
public:
    constexpr XGraphicsColor() = default;
    // Stores the components as given, without clamping, so callers must pass values already in
    // range.
    constexpr XGraphicsColor(float r, float g, float b, float a) : m_red(r), m_green(g), m_blue(b), m_alpha(a) {}
    explicit XGraphicsColor(const XRGBColor& color);
    explicit XGraphicsColor(const Vireo::BaseCharacterStyle::Color& color);

    float Red() const { return m_red; }
    float Green() const { return m_green; }
    float Blue() const { return m_blue; }
    float Alpha() const { return m_alpha; }

    // Only const here, since a class is still incomplete inside its own body and cannot have
    // constexpr members of its own type; the values are defined out of line.
    static const XGraphicsColor kBlack;
    static const XGraphicsColor kGray80;
    static const XGraphicsColor kGray50;
    static const XGraphicsColor kGray20;
    static const XGraphicsColor kEmptyTableGray;
    static const XGraphicsColor kWhite;
    static const XGraphicsColor kTransparentBlack50;
    static const XGraphicsColor kTransparentBlack25;
    static const XGraphicsColor kTransparentSkyBlue50;

private:
    float m_red = 0;
    float m_green = 0;
    float m_blue = 0;
    // Starts at 1 while the others start at 0, so a default colour is opaque black.
    float m_alpha = 1;
};
