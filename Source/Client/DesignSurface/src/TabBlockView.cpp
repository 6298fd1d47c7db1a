/*
 * Renders the block's box through a CSSBoxRenderer set up by InitBoxRenderer, and draws nothing
 * for an empty rectangle or a missing style.
 */
#include "DesignSurface/TabBlockView.h"

#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/RenderStyle.h"

void TabBlockView::DoRender(IGraphics& graphics)
{
    const Vireo::CoordRect b = GetBounds();
    const RenderStyle* style = GetStyle();
    if (b.width <= 0 || b.height <= 0 || !style)
        return;
    CSSBoxRenderer r(graphics, *style, false, false, false, false);
    InitBoxRenderer(r);
    r.RenderBox();
}
