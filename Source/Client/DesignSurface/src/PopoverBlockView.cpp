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

// The box lies at the block's frame; its bounds reach over the containing
// view, whose origin may lie before the frame's (a popover's arrow above
// or left of its box), so the translation makes up for that origin.
void PopoverBlockView::UpdateViewFrame()
{
    SetViewRect(Frame());
    UpdateShadowTransform();
    IBlockHostView* host = GetHostView();
    const Vireo::CoordRect containing = host ? host->GetContainingViewBounds() : Vireo::CoordRect {};
    SetAffineTransform(Vireo::Coord3x3Matrix::Translation(ViewRect().left + containing.left, ViewRect().top + containing.top));
    if (host)
        SetExplicitBounds(containing);
}
