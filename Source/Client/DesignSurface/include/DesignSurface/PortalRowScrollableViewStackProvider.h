#pragma once

#include "DesignSurface/IScrollableViewStackProvider.h"

#include <cstdint>

class PortalLayoutObjectView;

// Tells a portal's row stack which rows exist and binds its row views to them.
class PortalRowScrollableViewStackProvider : public IScrollableViewStackProvider {
public:
    explicit PortalRowScrollableViewStackProvider(PortalLayoutObjectView& portal) : m_portal(portal) {}

    bool GetViewAfter(StackedScrollableViewInfo& out, const IStackedScrollableViewInstanceInfo& current) override;
    bool GetViewBefore(StackedScrollableViewInfo& out, const IStackedScrollableViewInstanceInfo& current) override;
    bool GetViewAt(StackedScrollableViewInfo& out, const double& y) override;
    IViewReference CreateView(const IStackedScrollableViewTypeKey& key) override;
    void SetupView(IView* view, const IStackedScrollableViewTypeKey& key,
        const IStackedScrollableViewInstanceInfo& instance, bool sizeChanged) override;
    void RefreshView(IView* view, const IStackedScrollableViewTypeKey& key,
        const IStackedScrollableViewInstanceInfo& instance) override;
    bool ShouldRetireView(const IStackedScrollableViewInstanceInfo& instance) override;

    // The designed rows, or more when there are more related records.
    int64_t GetRowLimit() const;
    void SetViewInfo(StackedScrollableViewInfo& info, int64_t index) const;

private:
    PortalLayoutObjectView& m_portal;
};
