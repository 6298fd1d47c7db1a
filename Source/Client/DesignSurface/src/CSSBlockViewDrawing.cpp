// Drawing of CSSBlockView.
#include "DesignSurface/CSSBlockView.h"

#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/RenderStyle.h"
#include "Lattice/IGraphics.h"

#include <cairo.h>

using T = Vireo::TNStyle;

void CSSBlockView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    cairo_set_antialias(graphics.GetCairoContext(), CAIRO_ANTIALIAS_DEFAULT);
    if (GetStyle())
        DoRender(graphics);
}

void CSSBlockView::DoRender(IGraphics& graphics)
{
    Vireo::CoordRect b = GetBounds();
    const RenderStyle* style = GetStyle();
    if (b.width <= 0 || b.height <= 0 || !style)
        return;
    // The button-group flag needs the owning layout object view,
    // which does not exist yet: off.
    CSSBoxRenderer r(graphics, *style, m_host->IsCoreTableView(), false, m_host->IsInHeaderOrFooterOrNav(), false);
    InitBoxRenderer(r);
    if (m_component == T::kSelf && (m_drawingSilhouette || graphics.DrawsBlack()) && m_host->DrawBordersAndBackground(m_component))
        r.SetBackgroundColorOverride(igColor::kBlack);
    r.RenderBox();
}

void CSSBlockView::InitBoxRenderer(CSSBoxRenderer& r) const
{
    State state = m_host->GetState();
    r.SetFlag(CSSBoxRenderer::kDrawActiveOutline, m_component == T::kSelf && m_host->DrawActiveBorders());
    igColor c { 0, 0, 0, 1 };
    if (m_host->HasBackgroundColorOverride(m_component, state, &c))
        r.SetBackgroundColorOverride(c);
    if (m_host->HasBorderColorOverride(m_component, state))
        r.SetBorderColorOverride(m_host->GetBorderColor(m_component, state));
    igColor icon { 0, 0, 0, 1 };
    if (m_host->HasIconColorOverride(m_component, state, &icon))
        r.SetIconColorOverride(icon);
    bool bordersAndBackground = m_host->DrawBordersAndBackground(m_component);
    r.SetFlag(CSSBoxRenderer::kDrawBorder, bordersAndBackground);
    r.SetFlag(CSSBoxRenderer::kDrawBackground, bordersAndBackground);
    r.SetFlag(CSSBoxRenderer::kAllowRounded, m_host->DrawRoundedCorners());
    r.SetFlag(CSSBoxRenderer::kSuppressTop, m_suppressed[0]);
    r.SetFlag(CSSBoxRenderer::kSuppressRight, m_suppressed[1]);
    r.SetFlag(CSSBoxRenderer::kSuppressBottom, m_suppressed[2]);
    r.SetFlag(CSSBoxRenderer::kSuppressLeft, m_suppressed[3]);
    r.SetFlag(CSSBoxRenderer::kRightUsesRepeatBorder, m_rightRepeated);
    r.SetFlag(CSSBoxRenderer::kBottomUsesRepeatBorder, m_bottomRepeated);
    r.SetFlag(CSSBoxRenderer::kCornersToTopAndBottom, !m_bottomRepeated);
    r.SetFlag(CSSBoxRenderer::kBordersAsPaths, m_host->ForceBorderToRenderWithPath());
}

Vireo::CoordRect CSSBlockView::GetHomogeneousRect() const
{
    const RenderStyle* style = GetStyle();
    if (!style || !m_host)
        return {};
    // A renderer that never draws: the geometry query needs no surface.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(s);
    Vireo::CoordRect result;
    {
        IGraphics g(cr, 1, 1);
        CSSBoxRenderer r(g, *style, false, false, false, false);
        InitBoxRenderer(r);
        result = r.HomogeneousRect(false);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return result;
}

Vireo::CoordSize CSSBlockView::ShadowScaleForRect(const ShadowData& shadow) const
{
    double w = m_viewRect.width, h = m_viewRect.height;
    if (w <= 0 || h <= 0)
        return { 1, 1 };
    double s = 2 * shadow.spread;
    return shadow.inset ? Vireo::CoordSize { 1 - s / w, 1 - s / h } : Vireo::CoordSize { 1 + s / w, 1 + s / h };
}

bool CSSBlockView::ShadowNeedsOuterClip(const RenderStyle& style)
{
    if (style.Shadow().inset)
        return false;
    bool opaque = style.GraphicFillType() == 1 && style.Background().color.alpha == 1.0f;
    return !opaque;
}
