/*
 * The segment kinds of SVG path data, one class for each drawing command in its absolute and
 * relative form. A segment keeps its numbers as written; RenderPathSeg works with a renderer state
 * passed from segment to segment, which carries what a later segment needs from earlier ones.
 * Segments must therefore be rendered in path order, and with the same state.
 */
#pragma once

#include "Plinth/Coord3x3Matrix.h"

#include <cstdint>

class IGraphics;
struct SVGImageRendererState;

// One segment of path data; the kinds differ only in their points.
class SVGPathSeg {
public:
    // From 2 on, even values are absolute and the odd value after each is its relative twin.
    // IsRelative relies on this, so a new kind must be added as such a pair.
    enum Type : int32_t {
        kClosePath = 1, kMoveToAbs = 2, kMoveToRel = 3, kLineToAbs = 4, kLineToRel = 5, kHorizontalAbs = 6,
        kHorizontalRel = 7, kVerticalAbs = 8, kVerticalRel = 9, kCubicAbs = 10, kCubicRel = 11,
        kSmoothCubicAbs = 12, kSmoothCubicRel = 13, kQuadraticAbs = 14, kQuadraticRel = 15,
        kSmoothQuadraticAbs = 16, kSmoothQuadraticRel = 17, kArcAbs = 18, kArcRel = 19
    };

    explicit SVGPathSeg(Type t) : m_type(t) {}
    virtual ~SVGPathSeg() = default;
    Type GetType() const { return m_type; }
    // kLineToRel is 5, odd and so relative; kLineToAbs is 4 and is not. kClosePath is 1, also odd,
    // but has no point to offset, hence the separate test.
    bool IsRelative() const { return m_type != kClosePath && (m_type % 2) == 1; }
    virtual void RenderPathSeg(IGraphics& g, SVGImageRendererState& state) const = 0;

protected:
    // Takes the state as const, so converting a point can't move the current point; the segment
    // has to do that itself.
    Vireo::CoordPoint Abs(const SVGImageRendererState& state, Vireo::CoordPoint p) const;

private:
    Type m_type;
};

class SVGPathSegClosePath : public SVGPathSeg {
public:
    SVGPathSegClosePath() : SVGPathSeg(kClosePath) {}
    void RenderPathSeg(IGraphics& g, SVGImageRendererState& state) const override;
};

class SVGPathSegMoveTo : public SVGPathSeg {
public:
    SVGPathSegMoveTo(Vireo::CoordPoint p, bool abs) : SVGPathSeg(abs ? kMoveToAbs : kMoveToRel), point(p) {}
    void RenderPathSeg(IGraphics& g, SVGImageRendererState& state) const override;
    Vireo::CoordPoint point;
};

class SVGPathSegLineTo : public SVGPathSeg {
public:
    SVGPathSegLineTo(Vireo::CoordPoint p, bool abs) : SVGPathSeg(abs ? kLineToAbs : kLineToRel), point(p) {}
    void RenderPathSeg(IGraphics& g, SVGImageRendererState& state) const override;
    Vireo::CoordPoint point;
};

class SVGPathSegAxleLineTo : public SVGPathSeg {
public:
    SVGPathSegAxleLineTo(Vireo::Coord c, bool horizontal, bool abs)
        : SVGPathSeg(horizontal ? (abs ? kHorizontalAbs : kHorizontalRel) : (abs ? kVerticalAbs : kVerticalRel)),
          coordinate(c) {}
    void RenderPathSeg(IGraphics& g, SVGImageRendererState& state) const override;
    // An x for the horizontal types and a y for the vertical ones; the other coordinate stays that
    // of the current point.
    Vireo::Coord coordinate;
};

class SVGPathSegCubicCurveTo : public SVGPathSeg {
public:
    SVGPathSegCubicCurveTo(Vireo::CoordPoint a, Vireo::CoordPoint b, Vireo::CoordPoint e, bool abs)
        : SVGPathSeg(abs ? kCubicAbs : kCubicRel), c1(a), c2(b), end(e) {}
    void RenderPathSeg(IGraphics& g, SVGImageRendererState& state) const override;
    Vireo::CoordPoint c1, c2, end;
};

class SVGPathSegSmoothCubicCurveTo : public SVGPathSeg {
public:
    SVGPathSegSmoothCubicCurveTo(Vireo::CoordPoint b, Vireo::CoordPoint e, bool abs)
        : SVGPathSeg(abs ? kSmoothCubicAbs : kSmoothCubicRel), c2(b), end(e) {}
    void RenderPathSeg(IGraphics& g, SVGImageRendererState& state) const override;
    // The first control point isn't stored, since SVG derives it by mirroring the previous cubic's
    // c2 about the current point: c2 (8, 2) and end (10, 5) give (12, 8).
    Vireo::CoordPoint c2, end;
};

class SVGPathSegQuadraticCurveTo : public SVGPathSeg {
public:
    SVGPathSegQuadraticCurveTo(Vireo::CoordPoint c, Vireo::CoordPoint e, bool abs)
        : SVGPathSeg(abs ? kQuadraticAbs : kQuadraticRel), control(c), end(e) {}
    void RenderPathSeg(IGraphics& g, SVGImageRendererState& state) const override;
    Vireo::CoordPoint control, end;
};

class SVGPathSegSmoothQuadraticCurveTo : public SVGPathSeg {
public:
    SVGPathSegSmoothQuadraticCurveTo(Vireo::CoordPoint e, bool abs)
        : SVGPathSeg(abs ? kSmoothQuadraticAbs : kSmoothQuadraticRel), end(e) {}
    void RenderPathSeg(IGraphics& g, SVGImageRendererState& state) const override;
    // Only the end is stored; the control point is the mirror image of the previous quadratic's,
    // which may itself have been derived.
    Vireo::CoordPoint end;
};

class SVGPathSegEllipticArcTo : public SVGPathSeg {
public:
    SVGPathSegEllipticArcTo(Vireo::CoordPoint r, Vireo::Coord rot, bool large, bool sw, Vireo::CoordPoint e, bool abs)
        : SVGPathSeg(abs ? kArcAbs : kArcRel), radii(r), rotation(rot), largeArc(large), sweep(sw), end(e) {}
    void RenderPathSeg(IGraphics& g, SVGImageRendererState& state) const override;
    // Not a position: x and y hold the two radii of the ellipse.
    Vireo::CoordPoint radii;
    Vireo::Coord rotation;
    // Two end points and two radii generally fit four arcs. largeArc picks those spanning more
    // than 180 degrees, sweep the direction of travel.
    bool largeArc, sweep;
    Vireo::CoordPoint end;
};

// Geometry helpers of the segments, exposed for tests.
Vireo::CoordRect SVG_CubicBezierBoundingBox(Vireo::CoordPoint p0, Vireo::CoordPoint p1, Vireo::CoordPoint p2,
    Vireo::CoordPoint p3);
void SVG_UpdateBoundingBox(SVGImageRendererState& state, Vireo::CoordRect r);
// Number of cubic pieces an arc of that sweep (degrees) is drawn with.
int SVG_ArcPieceCount(double sweepDegrees);
