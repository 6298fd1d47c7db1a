#pragma once

#include "DesignSurface/SVGShape.h"
#include "Plinth/CoordGeometry.h"

#include <memory>
#include <vector>

// "g", "symbol", "svg" and the groups made for "use". Children the group
// created are owned; those it shows by reference are not.
class SVGShapeGroup : public SVGShape {
public:
    SVGShapeGroup(SVGObjectType type, bool isGroup) : SVGShape(type), m_isGroup(isGroup) {}

    void AppendShape(std::unique_ptr<SVGShape> shape);
    void AppendShapeReference(SVGShape* shape);
    const std::vector<SVGShape*>& GetChildren() const { return m_children; }

    // Takes over the other group's children, style, transform, position,
    // size and view box, owning none of them.
    void ShallowCopy(const SVGShapeGroup& other);

    void RenderInGraphicsContext(IGraphics& g, const Vireo::CoordRect& rect, const SVGRenderStyle* rs) const;

    Vireo::Coord x = 0, y = 0, width = 0, height = 0;
    bool sizeIsFraction = false;
    bool hasPositionOrSize = false;
    Vireo::CoordPoint viewBoxOrigin;
    Vireo::Coord viewBoxWidth = 0, viewBoxHeight = 0;
    bool hasViewBox = false;

protected:
    bool ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
        SVGReferenceList& refs) override;
    void RenderImpl(IGraphics& g, SVGImageRendererState& state, const SVGRenderStyle* rs) const override;
    bool TakesTransform() const override { return GetType() != kSymbol && GetType() != kSVG; }
    bool ParseGeometry(const std::string& name, const std::string& value);

private:
    bool m_isGroup;
    std::vector<SVGShape*> m_children;
    std::vector<std::unique_ptr<SVGShape>> m_owned;
};
