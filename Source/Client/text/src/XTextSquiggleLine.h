#pragma once

#include "Plinth/CoordGeometry.h"

class IGraphics;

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
