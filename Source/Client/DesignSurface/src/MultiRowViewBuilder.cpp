/*
 * Shows a list or table by having a stack manager build part views for the rows around the
 * viewport, with a provider that tells it which band comes where. A rebuild creates both, hangs
 * the manager's document view into the layout view and sets the document size; the row views
 * themselves follow in UpdateViewport. Refresh drops the provider's cached state and leaves a mark
 * that makes the next UpdateViewport rebuild instead of just adding what is missing.
 */
#include "DesignSurface/MultiRowViewBuilder.h"

#include "DesignSurface/LayoutMsgView.h"
#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewController.h"
#include "DesignSurface/MultiRowViewStackedViewProvider.h"
#include "DesignSurface/ScrollableViewStackManager.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>

MultiRowViewBuilder::MultiRowViewBuilder(Vireo::TNWindowModel& window, LayoutView& layoutView,
    LayoutObjectViewFactory* factory, LayoutObjectRenderProxyManager& manager)
    : LayoutViewBuilder(window, layoutView, factory, manager)
{
}

// The layout view outlives the builder, so the document view has to be taken out of it here.
MultiRowViewBuilder::~MultiRowViewBuilder()
{
    Clear();
}

void MultiRowViewBuilder::Clear()
{
    if (m_manager)
        m_manager->GetDocumentView()->RemoveFromParent();
    // The manager's views go before the provider that made them.
    m_manager.reset();
    m_provider.reset();
}

void MultiRowViewBuilder::RebuildView()
{
    DoPreRebuildView();
    InstallBackgroundView();
    const auto& layout = m_window.GetLayout();
    if (layout && layout->GetLayoutAccess() != 1) {
        m_provider = std::make_unique<MultiRowViewStackedViewProvider>(m_window, *this);
        m_manager = std::make_unique<ScrollableViewStackManager>(true);
        // The new manager has no views yet, so a rebuild requested by an earlier Refresh is no
        // longer needed.
        m_rebuildMinimally = false;
        m_manager->SetViewProvider(m_provider.get());
        m_layoutView.AddChild(m_manager->GetDocumentView());
        UpdateDocumentBoundsIfNeeded();
        if (LayoutViewController* controller = GetController())
            controller->NeedsToUpdateMultiRowView(false);
    } else if (layout) {
        LayoutMsgView::CreateLayoutNoAccessView(&m_layoutView, m_window);
    }
    m_layoutView.LayoutComponentsIfNeeded(true);
    DoPostRebuildView();
    m_layoutView.NeedsDisplay();
}

// Does nothing while the document's size is unchanged, so it is cheap to call on each refresh or
// change of width.
void MultiRowViewBuilder::UpdateDocumentBoundsIfNeeded()
{
    if (!m_provider || !m_manager)
        return;
    const Vireo::CoordRect doc = m_provider->GetDocumentBounds();
    if (doc == m_manager->GetDocumentRect())
        return;
    // Must come before SpannedHeight is called below, which reads this rectangle back from the
    // manager.
    m_manager->SetDocumentRect(doc);
    m_manager->GetDocumentView()->SetFrame(doc);
    LayoutViewController* controller = GetController();
    const Vireo::CoordRect viewport =
        controller ? controller->GetScrollableViewportBoundsInTermsOfLayoutView() : Vireo::CoordRect {};
    m_layoutView.SetBackgroundRect({ 0, 0, doc.width, viewport.height });
    // The layout view spans the rows, so that those scrolled to draw and
    // take clicks.
    const Vireo::CoordRect frame = m_layoutView.GetFrame();
    m_layoutView.SetFrame({ frame.left, frame.top, std::max(frame.width, doc.width), SpannedHeight(viewport.height) });
    if (controller)
        controller->SetDocumentBoundsInTermsOfLayoutView(doc);
}

// Rows totalling 3000 in a viewport of 600 give 3000; rows totalling 200 give 600, so a short list
// still fills the viewport.
double MultiRowViewBuilder::SpannedHeight(double viewportHeight) const
{
    const double rows = m_manager ? m_manager->GetDocumentRect().Bottom() : 0;
    return std::max(rows, viewportHeight);
}

// The provider is reset first; otherwise the bounds would be compared using its cached height.
void MultiRowViewBuilder::Refresh()
{
    m_rebuildMinimally = true;
    if (m_provider)
        m_provider->Reset();
    UpdateDocumentBoundsIfNeeded();
}

void MultiRowViewBuilder::UpdateViewport()
{
    if (!m_manager)
        return;
    LayoutViewController* controller = GetController();
    // Read before SetViewport overwrites it, as the scroll direction is worked out from it further
    // down.
    const double oldTop = m_manager->GetViewport().top;
    const Vireo::CoordRect viewport =
        controller ? controller->GetScrollableViewportBoundsInTermsOfLayoutView() : Vireo::CoordRect {};
    // Existing row views were made for the old width, so adding missing ones would not be enough.
    if (viewport.width != m_manager->GetViewport().width) {
        UpdateDocumentBoundsIfNeeded();
        m_rebuildMinimally = true;
    }
    m_manager->SetViewport(viewport);
    if (m_rebuildMinimally) {
        m_manager->RebuildMinimally();
        m_rebuildMinimally = false;
    } else {
        m_manager->BuildAsNeeded();
    }
    // The sign carries the direction: scrolling up makes the count negative.
    int16_t prefetch = GetViewPrefetchRowCount(m_window, viewport.height);
    if (oldTop > viewport.top)
        prefetch = int16_t(-prefetch);
    GetRenderProxyManager().SetCursorPrefetch(prefetch);
    if (controller)
        controller->OnMultiRowViewportUpdated();
}

// Builds the current record's row and its neighbours even when they lie outside the viewport. An
// empty rectangle means there is no current row to build.
void MultiRowViewBuilder::EnsureCurrentRecordPartsViewsAreBuilt()
{
    if (!m_provider || !m_manager)
        return;
    const Vireo::CoordRect r = m_provider->CalcCurrentRecordBounds();
    if (r.width > 0 && r.height > 0)
        m_manager->BuildWithinRect(r);
}

Vireo::CoordRect MultiRowViewBuilder::GetCurrentRecordBodyPartBounds()
{
    return m_provider ? m_provider->GetCurrentRecordBodyPartBounds() : Vireo::CoordRect {};
}

void MultiRowViewBuilder::PurgeOrphanedViews()
{
    if (m_manager)
        m_manager->ClearPool();
}

// The rows that fit, rounded down, plus two: a viewport of 500 with a body of 120 gives 4 + 2 = 6.
// Without a positive body height the answer is 50, which also avoids a division by zero.
int16_t MultiRowViewBuilder::GetViewPrefetchRowCount(const Vireo::TNWindowModel& window, double viewportHeight)
{
    const auto& layout = window.GetLayout();
    const int body = layout ? window.GetShownPartHeight(size_t(layout->GetPartList().FindPart(Vireo::LayoutPart::kBody))) : 0;
    if (body <= 0)
        return 50;
    return int16_t(int16_t(viewportHeight / body) + 2);
}
