#pragma once

#include "DesignSurface/SVGStyle.h"
#include "DesignSurface/SVGTransform.h"

#include <memory>

class IGraphics;
class SVGRenderStyle;
struct SVGImageRendererState;

// A drawable element: its style and transform are shared with shallow
// copies made for "use".
class SVGShape : public SVGObject {
public:
    using SVGObject::SVGObject;

    const std::shared_ptr<SVGStyle>& GetStyle() const { return m_style; }
    const std::shared_ptr<SVGTransform>& GetTransform() const { return m_transform; }

    void Render(IGraphics& g, SVGImageRendererState& state, const SVGRenderStyle* rs) const;

protected:
    bool ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
        SVGReferenceList& refs) override;
    virtual void RenderImpl(IGraphics& g, SVGImageRendererState& state, const SVGRenderStyle* rs) const = 0;

    // Whether this element may carry a transform attribute.
    virtual bool TakesTransform() const { return true; }

    std::shared_ptr<SVGStyle> m_style;
    std::shared_ptr<SVGTransform> m_transform;

    friend class SVGShapeGroup;
};
