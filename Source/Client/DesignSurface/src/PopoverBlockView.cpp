#include "DesignSurface/PopoverBlockView.h"

#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/PopoverBoxRenderer.h"
#include "DesignSurface/RenderStyle.h"

// A host that tells where the arrow goes gets the arrowed box; any other
// host a plain one.
std::unique_ptr<CSSBoxRenderer> PopoverBlockView::CreateBoxRenderer(IGraphics* graphics) const
{
    const RenderStyle* style = GetStyle();
    if (!graphics || !style)
        return nullptr;
    const RenderStyle* inner = GetInnerStyle();
    if (const auto* popover = dynamic_cast<const IPopoverGeometry*>(GetHostView()); popover && inner)
        return std::make_unique<PopoverBoxRenderer>(*graphics, *style, *inner, *popover);
    return std::make_unique<CSSBoxRenderer>(*graphics, *style, false, false, false, false);
}

void PopoverBlockView::UpdateViewFrame()
{
    SetViewRect(Frame());
    UpdateShadowTransform();
    SetAffineTransform(Vireo::Coord3x3Matrix::Translation(ViewRect().left, ViewRect().top));
    if (IBlockHostView* host = GetHostView())
        SetExplicitBounds(host->GetContainingViewBounds());
}
