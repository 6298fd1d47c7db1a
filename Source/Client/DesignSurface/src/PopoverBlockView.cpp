#include "DesignSurface/PopoverBlockView.h"

#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/RenderStyle.h"

// The popover's arrow renderer belongs to the popover object view, not
// built yet; until then the box paints as a plain box.
CSSBoxRenderer* PopoverBlockView::CreateBoxRenderer(IGraphics* graphics) const
{
    const RenderStyle* style = GetStyle();
    if (!graphics || !style)
        return nullptr;
    return new CSSBoxRenderer(*graphics, *style, false, false, false, false);
}

void PopoverBlockView::UpdateViewFrame()
{
    SetViewRect(Frame());
    UpdateShadowTransform();
    SetAffineTransform(Vireo::Coord3x3Matrix::Translation(ViewRect().left, ViewRect().top));
    if (IBlockHostView* host = GetHostView())
        SetExplicitBounds(host->GetContainingViewBounds());
}
