/*
 * Clips the graphics to the block's native clip path, and leaves the clip as it was when there is
 * no block.
 */
#include "DesignSurface/PopoverContentsClipView.h"

#include "DesignSurface/CSSBlockView.h"
#include "Lattice/IGraphics.h"

void PopoverContentsClipView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    if (!GetBlock())
        return;
    graphics.BeginPath();
    DrawNativeClipPath(graphics);
    graphics.ClipToPath();
}
