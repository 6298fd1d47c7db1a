/*
 * Draws a fixed-size resource image at the view's origin, once Init has loaded it.
 */
#include "DesignSurface/SearchGlassView.h"

#include "DesignSurface/DSResources.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"

SearchGlassView::SearchGlassView() = default;
SearchGlassView::~SearchGlassView() = default;

void SearchGlassView::Init(LayoutObjectView* owner)
{
    m_owner = owner;
    m_image = DSCreateResourceImageFromName(kImageName);
    SetVisible(true);
    const Vireo::CoordRect frame = GetFrame();
    // Only the position given earlier survives; width and height are forced to kSize.
    SetFrame({ frame.left, frame.top, kSize, kSize });
}

void SearchGlassView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    // Without an image, nothing is drawn.
    if (m_image)
        graphics.DrawImage(*m_image, { 0, 0, kSize, kSize });
}
