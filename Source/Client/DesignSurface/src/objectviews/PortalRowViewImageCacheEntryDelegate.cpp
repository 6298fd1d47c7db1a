/*
 * Answers the questions an image cache entry builder asks about a portal row, taking bounds,
 * component and state from the row and everything else from its portal. Nothing is stored between
 * calls, so each answer reflects the row at that moment, including a press or hover.
 */
#include "DesignSurface/PortalRowViewImageCacheEntryDelegate.h"

#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/PortalLayoutObjectView.h"
#include "DesignSurface/PortalRowView.h"
#include "DesignSurface/RenderStyle.h"
#include "DesignSurface/StyleValues.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

Vireo::CoordRect PortalRowViewImageCacheEntryDelegate::GetBounds() const { return m_row.GetBounds(); }

Vireo::TNStyle::Component PortalRowViewImageCacheEntryDelegate::GetComponent() const { return m_row.ComputeComponent(); }

Vireo::TNStyle::State PortalRowViewImageCacheEntryDelegate::GetState() const { return m_row.ComputeState(); }

StyleValues PortalRowViewImageCacheEntryDelegate::GetStyle(Vireo::TNStyle::Component component,
    Vireo::TNStyle::State state) const
{
    // The style is that of the portal object, as the row has none of its own. Without a portal or
    // layout an empty StyleValues is returned.
    const Vireo::PortalLayoutObject* portal = m_row.GetPortal().GetPortalObject();
    const Vireo::TNWindowModel* window = GetDocWindow();
    const Vireo::TNLayout* layout = window ? window->GetLayout().get() : nullptr;
    if (!portal || !layout)
        return {};
    return StyleValues::FromStyle(portal->GetStyle(), layout->GetTheme(), portal->GetKind(), component, state);
}

bool PortalRowViewImageCacheEntryDelegate::IsInHeaderOrFooterOrNav() const
{
    return m_row.GetPortal().IsInHeaderOrFooterOrNav();
}

Vireo::TNWindowModel* PortalRowViewImageCacheEntryDelegate::GetDocWindow() const
{
    const LayoutObjectBehavior* behavior = m_row.GetPortal().GetBehavior();
    return behavior ? &behavior->GetWindow() : nullptr;
}

IView* PortalRowViewImageCacheEntryDelegate::GetView() const { return &m_row; }

void PortalRowViewImageCacheEntryDelegate::GetInsets(Vireo::Coord& top, Vireo::Coord& right, Vireo::Coord& bottom,
    Vireo::Coord& left) const
{
    LayoutObjectRenderProxy* proxy = m_row.GetPortal().GetProxy();
    const Vireo::CoordRect bounds = GetBounds();
    // A render style is requested only for a box with a positive size, and for the row's full
    // bounds, whereas the row's DrawView clips to the portal.
    const auto style = proxy && bounds.width > 0 && bounds.height > 0
        ? proxy->GetRenderStyle(&bounds, GetComponent(), GetState())
        : nullptr;
    // The four outputs are left untouched here, so the caller has to set them beforehand.
    if (!style)
        return;
    CSSBoxRenderer renderer(MeasuringGraphics(), *style, IsCoreTableView(), false, IsInHeaderOrFooterOrNav(), false);
    GetInsetsImpl(renderer, top, right, bottom, left);
}
