#include "layoutmode/XGraphicsPolygon.h"

#include <algorithm>

void XGraphicsPolygon::GetBounds(Vireo::CoordRect& rect) const
{
    rect = {};
    if (m_vertices.empty())
        return;
    double left = m_vertices[0].x, top = m_vertices[0].y, right = left, bottom = top;
    for (const Vireo::CoordPoint& p : m_vertices) {
        left = std::min(left, double(p.x));
        right = std::max(right, double(p.x));
        top = std::min(top, double(p.y));
        bottom = std::max(bottom, double(p.y));
    }
    rect = { left, top, right - left, bottom - top };
}

void XGraphicsPolygon::Offset(Vireo::Coord dx, Vireo::Coord dy)
{
    for (Vireo::CoordPoint& p : m_vertices) {
        p.x += dx;
        p.y += dy;
    }
}

bool XGraphicsPolygon::Contains(const Vireo::CoordPoint& p) const
{
    bool inside = false;
    const size_t n = m_vertices.size();
    for (size_t i = 0; i < n; ++i) {
        const Vireo::CoordPoint& a = m_vertices[i];
        const Vireo::CoordPoint& b = m_vertices[(i + 1) % n];
        if (a.y == b.y || p.y <= std::min(a.y, b.y) || p.y > std::max(a.y, b.y) || p.x > std::max(a.x, b.x))
            continue;
        if (a.x == b.x || p.x <= (p.y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}
