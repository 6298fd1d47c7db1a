#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstdint>
#include <vector>

// A polygon of points, open or closed.
class XGraphicsPolygon {
public:
    uint64_t GetVertexCount() const { return m_vertices.size(); }
    // Keeps the first vertices, zeroes new ones.
    void SetVertexCount(uint64_t n) { m_vertices.resize(size_t(n)); }
    Vireo::CoordPoint& operator[](size_t i) { return m_vertices[i]; }
    const Vireo::CoordPoint& operator[](size_t i) const { return m_vertices[i]; }
    bool IsClosed() const { return m_closed; }
    void SetClosed(bool closed) { m_closed = closed; }
    // The smallest rectangle holding every vertex; the zero rectangle for none.
    void GetBounds(Vireo::CoordRect& rect) const;
    void Offset(Vireo::Coord dx, Vireo::Coord dy);
    // Even-odd crossing test; the last vertex joins the first.
    bool Contains(const Vireo::CoordPoint& p) const;

private:
    std::vector<Vireo::CoordPoint> m_vertices;
    bool m_closed = false;
};
