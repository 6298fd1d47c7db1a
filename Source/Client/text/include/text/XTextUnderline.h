/*
 * Stores a line's position, width, thickness and colour, and draws it against an origin and scale
 * supplied at render time.
 */
#pragma once

#include "Lattice/igColor.h"
#include "Plinth/CoordGeometry.h"
#include "text/XColor.h"

class IGraphics;

// An underline, double-underline part or strike-through line.
class XTextUnderline {
public:
    // The drawing colour is converted once, from the parameter and not from m_source, which is
    // initialized after it.
    XTextUnderline(float x, float width, float y, float thickness, const XGraphicsColor& c)
        : m_color(IgColorFromXGraphicsColor(c)), m_x(x), m_width(width), m_y(y), m_thickness(thickness), m_source(c) {}
    virtual ~XTextUnderline() = default;
    void Render(IGraphics* g, const Vireo::CoordPoint& origin, double scale);
    float X() const { return m_x; }
    float Width() const { return m_width; }
    float Y() const { return m_y; }
    float Thickness() const { return m_thickness; }

    static Vireo::CoordPoint Snap(IGraphics* g, const Vireo::CoordPoint& p, double thickness);

private:
    igColor m_color;
    float m_x, m_width, m_y, m_thickness;
    XGraphicsColor m_source;
};
