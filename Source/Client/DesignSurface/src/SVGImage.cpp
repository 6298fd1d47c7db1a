/*
 * Owns a parsed tree and its definitions, draws the tree into a rectangle and passes bitmap
 * requests to SVGImageRenderer.
 */
#include "DesignSurface/SVGImage.h"

#include "SVGImageRenderer.h"

SVGImage::SVGImage() = default;

SVGImage::~SVGImage()
{
    // The root's children may show definitions: the tree goes first.
    m_root.reset();
    m_definitions.clear();
}

void SVGImage::Render(IGraphics& g, const Vireo::CoordRect& rect, const SVGRenderStyle* rs) const
{
    // An empty rectangle or a missing root draws nothing and reports no error.
    if (rect.width == 0 || rect.height == 0 || !m_root)
        return;
    m_root->RenderInGraphicsContext(g, rect, rs);
}

std::unique_ptr<IImage> SVGImage::RenderAsBitmapImage(const Vireo::CoordSize& size, const SVGRenderStyle* rs) const
{
    return SVGImageRenderer::RenderAsBitmapImage(*this, size, rs);
}
