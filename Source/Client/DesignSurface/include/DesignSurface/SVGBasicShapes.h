/*
 * Line, rectangle and ellipse elements, each adding its own geometry to the style and transform
 * that SVGShape holds. Attributes arrive one at a time through ParseAttribute, which passes all
 * but the id to ParseAttributeImpl; drawing enters at SVGShape::Render and reaches RenderImpl.
 */
#pragma once

#include "DesignSurface/SVGShape.h"
#include "Plinth/Coord3x3Matrix.h"

// The three basic shapes, small enough to share a header.
class SVGLine : public SVGShape {
public:
    SVGLine() : SVGShape(kLine) {}
    Vireo::Coord x1 = 0, y1 = 0, x2 = 0, y2 = 0;

protected:
    bool ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
        SVGReferenceList& refs) override;
    void RenderImpl(IGraphics& g, SVGImageRendererState& state, const SVGRenderStyle* rs) const override;
};

class SVGRect : public SVGShape {
public:
    SVGRect() : SVGShape(kRect) {}
    void ValidateAttributes() override;

    Vireo::CoordRect rect;
    Vireo::CoordSize radii;
    // The radii start at zero, so they can't tell a missing attribute from an explicit 0; these
    // flags can. In SVG a lone rx also serves as ry: rx 4 without ry means corners of 4 by 4.
    bool rxSet = false, rySet = false;

protected:
    bool ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
        SVGReferenceList& refs) override;
    void RenderImpl(IGraphics& g, SVGImageRendererState& state, const SVGRenderStyle* rs) const override;
};

class SVGEllipse : public SVGShape {
public:
    SVGEllipse() : SVGShape(kEllipse) {}
    Vireo::Coord cx = 0, cy = 0;
    Vireo::CoordSize radii;

protected:
    bool ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
        SVGReferenceList& refs) override;
    void RenderImpl(IGraphics& g, SVGImageRendererState& state, const SVGRenderStyle* rs) const override;
};

// Fills and strokes a rounded rect with the state's paint.
void SVG_RenderRect(IGraphics& g, const Vireo::CoordRect& r, const Vireo::CoordSize& radii, int32_t paintType,
    bool strokeOn, const class SVGGradient* gradient);
