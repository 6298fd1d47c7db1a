#pragma once

#include "DesignSurface/LayoutViewBuilder.h"

#include <memory>

namespace Vireo {
class TNWindowModel;
}
class MultiRowViewStackedViewProvider;
class ScrollableViewStackManager;

// The builder of list and table layouts. It creates no views for the found
// set: a stack manager over a provider of the layout's part instances keeps
// one parts view per part instance in the viewport, recycling row views as
// the viewport moves.
class MultiRowViewBuilder : public LayoutViewBuilder {
public:
    MultiRowViewBuilder(Vireo::TNWindowModel& window, LayoutView& layoutView, LayoutObjectViewFactory* factory,
        LayoutObjectRenderProxyManager& manager);
    ~MultiRowViewBuilder() override;

    void RebuildView() override;
    // Rows are not registered in the layout view.
    void AddLayoutObjectViewToLayoutView(const Vireo::LayoutObject&, int16_t, IView*) override {}

    // Sizes the document to the provider's part instances.
    void UpdateDocumentBoundsIfNeeded();
    // Forgets the document height; the next viewport update rebuilds minimally.
    void Refresh();
    // Follows the window's scrollable viewport: builds the rows it shows.
    void UpdateViewport();
    // Deletes the stack manager and its document view, and the provider.
    void Clear();
    void EnsureCurrentRecordPartsViewsAreBuilt();
    Vireo::CoordRect GetCurrentRecordBodyPartBounds();
    void PurgeOrphanedViews();

    // The height a layout view needs to hold the rows and fill the viewport.
    double SpannedHeight(double viewportHeight) const;

    MultiRowViewStackedViewProvider* GetProvider() const { return m_provider.get(); }
    ScrollableViewStackManager* GetStackManager() const { return m_manager.get(); }

    // Rows to fetch ahead: a viewport's worth plus two, 50 without a body.
    static int16_t GetViewPrefetchRowCount(const Vireo::TNWindowModel& window, double viewportHeight);

private:
    std::unique_ptr<MultiRowViewStackedViewProvider> m_provider;
    std::unique_ptr<ScrollableViewStackManager> m_manager;
    bool m_rebuildMinimally = false;
};
