/*
 * Creates the renderer for a tab panel's box, or returns null when the graphics, either style or a
 * host view with tab geometry is missing.
 */
#include "DesignSurface/TabPanelBlockView.h"

#include "TabBoxRenderer.h"

std::unique_ptr<CSSBoxRenderer> TabPanelBlockView::CreateBoxRenderer(IGraphics* graphics) const
{
    auto* panel = dynamic_cast<const ITabPanelGeometry*>(GetHostView());
    const RenderStyle* outer = GetStyle();
    const RenderStyle* inner = GetInnerStyle();
    if (!graphics || !panel || !outer || !inner)
        return nullptr;
    return std::make_unique<TabBoxRenderer>(*graphics, *outer, *inner, *panel);
}
