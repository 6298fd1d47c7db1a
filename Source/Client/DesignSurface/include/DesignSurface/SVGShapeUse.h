/*
 * A group whose content is another element, looked up by id when references are resolved; as a
 * group it can show that element without owning it.
 */
#pragma once

#include "DesignSurface/SVGShapeGroup.h"

// "use": shows the shape its href names.
class SVGShapeUse : public SVGShapeGroup {
public:
    SVGShapeUse() : SVGShapeGroup(kUse, false) {}

    const std::string& GetHref() const { return m_href; }
    void ResolveReferences(SVGIdMap& ids) override;

protected:
    bool ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
        SVGReferenceList& refs) override;
    void RenderImpl(IGraphics& g, SVGImageRendererState& state, const SVGRenderStyle* rs) const override;

private:
    std::string m_href;
    // Mutable so that the const RenderImpl can change it.
    mutable bool m_rendering = false;
    bool m_resolved = false;
};
