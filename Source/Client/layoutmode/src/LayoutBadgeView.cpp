/*
 * Answers size, hit-test, tooltip and draw requests for a layout's badge from the LayoutBadgeMgr
 * that Init creates; before Init no point hits and nothing is drawn.
 */
#include "layoutmode/LayoutBadgeView.h"

#include "DesignSurface/LayoutView.h"

#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"

void LayoutBadgeView::Init(LayoutView& layoutView)
{
    m_manager = std::make_unique<LayoutBadgeMgr>(layoutView);
    SetVisible(true);
}

// A large icon gives 12 - 1 = 11 units a side, a small one 7 - 1 = 6, which is also the answer
// before Init.
double LayoutBadgeView::Extent() const { return (m_manager && m_manager->UseLargeIcon(false) ? 12 : 7) - 1; }

bool LayoutBadgeView::HitTest(const Vireo::CoordPoint& point) const
{
    const double s = Extent();
    return m_manager && m_manager->Has(LayoutBadgeMgr::kScriptTrigger) && point.x >= 0 && point.x < s
        && point.y >= 0 && point.y < s;
}

Vireo::unistring LayoutBadgeView::GetToolTipUnistring(const Vireo::CoordPoint& point) const
{
    // HitTest is true only when a manager exists, so it also guards this dereference.
    return HitTest(point) ? m_manager->GetLayoutScriptTriggerTooltip() : Vireo::unistring();
}

bool LayoutBadgeView::HasToolTip() const
{
    return m_manager && m_manager->GetCornerCount() + m_manager->GetArrowCount() > 0;
}

void LayoutBadgeView::DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty)
{
    (void)dirty;
    if (!m_manager || !m_manager->Has(LayoutBadgeMgr::kScriptTrigger))
        return;
    const char* name = m_manager->GetIconResName(LayoutBadgeMgr::kScriptTrigger, false);
    if (IImage* image = name ? LayoutBadgeMgr::GetImage(name) : nullptr)
        graphics.DrawImage(*image, { 0, 0, Extent(), Extent() });
}
