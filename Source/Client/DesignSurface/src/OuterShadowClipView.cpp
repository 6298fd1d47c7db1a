/*
 * Limits drawing to the area around a block where its outer shadow may appear, so the shadow does
 * not show through the box itself. The block's own renderer supplies both outlines when it has a
 * special shape, and a plain CSS renderer does otherwise.
 */
#include "DesignSurface/OuterShadowClipView.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/NonStandardShapeBoxView.h"
#include "DesignSurface/RenderStyle.h"
#include "Lattice/IGraphics.h"

void OuterShadowClipView::Init(CSSBlockView* block)
{
    m_block = block;
}

void OuterShadowClipView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    CSSBlockView* block = m_block.get();
    const RenderStyle* style = block ? block->GetStyle() : nullptr;
    if (!style)
        return;
    // The children (the shadow) draw only in the ring between the largest
    // rect the shadow covers and the box's padding edge.
    std::unique_ptr<CSSBoxRenderer> renderer;
    if (auto* shaped = dynamic_cast<NonStandardShapeBoxView*>(block))
        renderer = shaped->CreateBoxRenderer(&graphics);
    if (!renderer)
        renderer = std::make_unique<CSSBoxRenderer>(graphics, *style, false, false, false, false);
    // The path is built in this view's coordinates, so the block's bounds are converted first.
    const Vireo::CoordRect box = ConvertRectFromView(block->GetBounds(), block);
    graphics.BeginPath();
    graphics.AddRect(renderer->GetMaxShadowRect(style->Shadow(), &box, false));
    renderer->EmitPaddingEdgePath(box, false);
    // The clip is not undone here, because the children drawn afterwards depend on it.
    graphics.ClipToPath(true);
}
