/*
 * Holds the outline of a path, polyline or polygon as one ordered list of segments, so that all
 * three can share their drawing. The text comes either as path data or as a plain list of points.
 */
#pragma once

#include "DesignSurface/SVGPathSeg.h"
#include "DesignSurface/SVGShape.h"

#include <memory>
#include <vector>

// "path", "polyline" and "polygon".
class SVGPath : public SVGShape {
public:
    explicit SVGPath(SVGObjectType type = kPath) : SVGShape(type) {}

    // With abs false, p is an offset from the current point: after a move to (10, 10), a relative
    // (5, 0) means (15, 10).
    void MoveTo(Vireo::CoordPoint p, bool abs);
    void LineTo(Vireo::CoordPoint p, bool abs);
    void ClosePath();
    void CubicCurveTo(Vireo::CoordPoint c1, Vireo::CoordPoint c2, Vireo::CoordPoint end, bool abs);
    void ShortCubicCurveTo(Vireo::CoordPoint c2, Vireo::CoordPoint end, bool abs);
    void QuadraticCurveTo(Vireo::CoordPoint c, Vireo::CoordPoint end, bool abs);
    void ShortQuadraticCurveTo(Vireo::CoordPoint end, bool abs);
    void EllipticArcTo(Vireo::CoordPoint radii, Vireo::Coord rotation, bool largeArc, bool sweep,
        Vireo::CoordPoint end, bool abs);
    void AxleLineTo(Vireo::Coord c, bool horizontal, bool abs);

    const std::vector<std::unique_ptr<SVGPathSeg>>& GetSegments() const { return m_segments; }

protected:
    bool ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
        SVGReferenceList& refs) override;
    void RenderImpl(IGraphics& g, SVGImageRendererState& state, const SVGRenderStyle* rs) const override;

private:
    void ParsePathData(const std::string& d);
    void ParsePoints(const std::string& points);
    void DrawSegments(IGraphics& g, SVGImageRendererState& state) const;

    // Order matters: relative and shorthand segments depend on where the one before them ended.
    std::vector<std::unique_ptr<SVGPathSeg>> m_segments;
};
