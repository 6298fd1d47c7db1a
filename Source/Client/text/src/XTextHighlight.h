/*
 * Holds a coloured rectangle whose size and colour are fixed at construction and which Render
 * fills relative to the origin it is given.
 */
#pragma once

#include "Lattice/igColor.h"
#include "text/XTextDecoration.h"

// A box behind the text, as tall as the line.
class XTextHighlight : public XTextDecoration {
public:
    XTextHighlight(float x, float width, float height, const igColor& c) : m_x(x), m_width(width), m_color(c), m_height(height) {}
    void Render(IGraphics* g, const Vireo::CoordPoint& origin, const Vireo::CoordPoint&, bool) override;
    float X() const { return m_x; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }

private:
    // m_x is an offset added to Render's origin.
    float m_x, m_width;
    igColor m_color;
    float m_height;
};
