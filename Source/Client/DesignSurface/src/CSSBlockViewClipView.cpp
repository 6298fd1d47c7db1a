/*
 * Clips drawing to the padding edge of a block's box, following its rounded corners. DrawView
 * first asks WantsNativeClipPath and, if a clip is wanted, starts a path, lets DrawNativeClipPath
 * fill it and makes it the clip. Block and content can be null when read, so both are checked
 * before use.
 */
#include "DesignSurface/CSSBlockViewClipView.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/RenderStyle.h"
#include "Lattice/IGraphics.h"

void CSSBlockViewClipView::Init(CSSBlockView* block, IView* content)
{
    m_block = block;
    m_content = content;
}

bool CSSBlockViewClipView::WantsNativeClipPath() const
{
    CSSBlockView* block = m_block.get();
    if (m_alwaysClip)
        return block != nullptr;
    const RenderStyle* style = block ? block->GetStyle() : nullptr;
    if (!style)
        return false;
    const auto& radii = style->Borders().radii;
    bool rounded = false;
    for (const auto& r : radii)
        rounded = rounded || r.width > 0 || r.height > 0;
    if (!rounded)
        return false;
    IView* content = m_content.get();
    if (!content)
        return true;
    auto* host = dynamic_cast<IView*>(block->GetHostView());
    if (!host)
        return false;
    // Content whose four corners all hit the host lies inside the rounded box.
    const Vireo::CoordRect b = host->ConvertRectFromView(content->GetBounds(), content);
    // Right and Bottom lie just outside the rectangle, so the points tested are one less: a width
    // of 100 from 0 tests 99.
    const Vireo::CoordPoint corners[] = { { b.left, b.top }, { b.Right() - 1, b.top }, { b.left, b.Bottom() - 1 },
        { b.Right() - 1, b.Bottom() - 1 } };
    for (const auto& p : corners)
        if (!host->HitTest(p))
            return true;
    return false;
}

void CSSBlockViewClipView::DrawNativeClipPath(IGraphics& graphics) const
{
    CSSBlockView* block = m_block.get();
    const RenderStyle* style = block ? block->GetStyle() : nullptr;
    if (!style)
        return;
    CSSBoxRenderer r(graphics, *style, false, false, false, false);
    // The same renderer setup as for drawing makes the path match the box the block paints.
    block->InitBoxRenderer(r);
    r.EmitPaddingEdgePath(ConvertRectFromView(block->GetBounds(), block), false);
}

void CSSBlockViewClipView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    if (!WantsNativeClipPath())
        return;
    graphics.BeginPath();
    DrawNativeClipPath(graphics);
    graphics.ClipToPath();
}
