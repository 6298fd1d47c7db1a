#pragma once

#include "Lattice/igColor.h"
#include "Plinth/CoordGeometry.h"
#include "text/XColor.h"

class IGraphics;

class XTextDecoration {
public:
    virtual void Render(IGraphics* g, const Vireo::CoordPoint& origin, const Vireo::CoordPoint& adjust, bool downscaled) = 0;
    virtual ~XTextDecoration() = default;
};

// A box behind the text, as tall as the line.
class XTextHighlight : public XTextDecoration {
public:
    XTextHighlight(float x, float width, float height, const igColor& c) : m_x(x), m_width(width), m_color(c), m_height(height) {}
    void Render(IGraphics* g, const Vireo::CoordPoint& origin, const Vireo::CoordPoint&, bool) override;
    float X() const { return m_x; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }

private:
    float m_x, m_width;
    igColor m_color;
    float m_height;
};

// An underline, double-underline part or strike-through line.
class XTextUnderline {
public:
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

// The misspelling squiggle: a red dashed line.
class XTextSquiggleLine {
public:
    XTextSquiggleLine(float x, float width, float y, float height, bool backed) : m_x(x), m_width(width), m_y(y), m_height(height), m_backed(backed) {}
    virtual ~XTextSquiggleLine() = default;
    void Render(IGraphics* g, const Vireo::CoordPoint& origin, double scale);

private:
    float m_x, m_width, m_y, m_height;
    bool m_backed;
};
