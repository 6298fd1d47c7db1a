#pragma once

#include "DesignSurface/SVGShapeGroup.h"
#include "Lattice/IImage.h"

#include <memory>
#include <vector>

class IGraphics;
class SVGRenderStyle;

// One parsed SVG document: its root group, the definitions the tree
// refers to, and the element ids.
class SVGImage {
public:
    SVGImage();
    SVGImage(const SVGImage&) = delete;
    SVGImage& operator=(const SVGImage&) = delete;
    ~SVGImage();

    SVGIdMap& GetIdMap() { return m_ids; }
    const std::vector<std::unique_ptr<SVGObject>>& GetDefinitions() const { return m_definitions; }
    void AddDefinition(std::unique_ptr<SVGObject> o) { m_definitions.push_back(std::move(o)); }
    SVGShapeGroup* GetRoot() const { return m_root.get(); }
    void SetRoot(std::unique_ptr<SVGShapeGroup> root) { m_root = std::move(root); }

    // Draws into rect; nothing for an empty rect or an image without root.
    void Render(IGraphics& g, const Vireo::CoordRect& rect, const SVGRenderStyle* rs) const;
    std::unique_ptr<IImage> RenderAsBitmapImage(const Vireo::CoordSize& size, const SVGRenderStyle* rs) const;

private:
    SVGIdMap m_ids;
    std::vector<std::unique_ptr<SVGObject>> m_definitions;
    std::unique_ptr<SVGShapeGroup> m_root;
};
