/*
 * Draws the mask for a block's inner shadow in a view that covers the block and reaches beyond it
 * by an outset. Init stores the block and sizes the view; UpdateBounds must run again after the
 * block's bounds change. DrawView picks a style, lets the block set up a box renderer and renders
 * the mask with it.
 */
#include "DesignSurface/InnerShadowMaskView.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/RenderStyle.h"
#include "Lattice/IGraphics.h"

#include <cairo.h>

void InnerShadowMaskView::Init(CSSBlockView* block, int outset)
{
    m_block = block;
    m_outset = outset;
    UpdateBounds();
}

void InnerShadowMaskView::UpdateBounds()
{
    if (!m_block)
        return;
    Vireo::CoordRect r = m_block->GetBounds();
    // A negative inset enlarges: a block at 0,0 of 100 by 40 with an outset of 5 gives -5,-5 and
    // 110 by 50.
    r.Inset(-m_outset, -m_outset);
    if (r == GetFrame() && r == GetBounds())
        return;
    // Placed so that the mask's coordinates are the block's.
    SetFrame(r);
    SetExplicitBounds(r);
}

const RenderStyle* InnerShadowMaskView::GetStyleForClip() const
{
    if (!m_block)
        return nullptr;
    const RenderStyle* style = m_block->GetStyle();
    // A borderless inner-border block clips to its object's own box.
    if (style && m_block->GetComponent() == Vireo::TNStyle::kInnerBorder && !style->Borders().HasBorder()
        && m_block->GetHostView()) {
        IBlockHostView* host = m_block->GetHostView();
        // The parent's bounds are converted because GetStyle needs them in this view's
        // coordinates, which are also the block's.
        const Vireo::CoordRect rect = m_block->GetParent()
            ? ConvertRectFromView(m_block->GetParent()->GetBounds(), m_block->GetParent()) : m_block->GetBounds();
        if (const RenderStyle* self = host->GetStyle(rect, Vireo::TNStyle::kSelf, host->GetState()))
            return self;
    }
    return style;
}

void InnerShadowMaskView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    cairo_set_antialias(graphics.GetCairoContext(), CAIRO_ANTIALIAS_DEFAULT);
    const RenderStyle* style = GetStyleForClip();
    if (!style || !m_block)
        return;
    CSSBoxRenderer r(graphics, *style, false, false, false, false);
    m_block->InitBoxRenderer(r);
    r.RenderMaskForInnerBorder(true, m_block->GetStyleForInnerShadow());
}
