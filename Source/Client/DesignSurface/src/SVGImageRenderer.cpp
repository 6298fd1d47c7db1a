/*
 * Draws an image into a new bitmap, choosing the size from the request or else from the root.
 */
#include "SVGImageRenderer.h"

#include "DesignSurface/SVGImage.h"
#include "Lattice/IGraphics.h"

std::unique_ptr<IImage> SVGImageRenderer::RenderAsBitmapImage(const SVGImage& image, const Vireo::CoordSize& size,
    const SVGRenderStyle* rs)
{
    const SVGShapeGroup* root = image.GetRoot();
    Vireo::CoordSize s = size;
    // One zero side discards both: a request for 0x50 uses the root's size, not a height of 50.
    if (s.width == 0 || s.height == 0) {
        if (!root)
            return IImage::CreateWithSize({ 0, 0, 1, 1 }, false, false, 1);
        // Fractional sizes have no absolute extent, so the view box stands in; without one the
        // result is an undrawn 1x1 bitmap.
        if (root->sizeIsFraction) {
            if (!root->hasViewBox)
                return IImage::CreateWithSize({ 0, 0, 1, 1 }, false, false, 1);
            s = { root->viewBoxWidth, root->viewBoxHeight };
        } else {
            s = { root->width, root->height };
        }
    }
    auto bitmap = IImage::CreateWithSize({ 0, 0, s.width, s.height }, false, false, 1);
    if (!bitmap)
        return nullptr;
    if (root) {
        auto g = bitmap->CreateGraphics();
        root->RenderInGraphicsContext(*g, { 0, 0, s.width, s.height }, rs);
    }
    return bitmap;
}
