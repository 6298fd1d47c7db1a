#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstdint>
#include <vector>

namespace Vireo {
class LayoutObject;
class TNWindowModel;
}
class IView;
class LayoutObjectRenderProxyManager;
class LayoutView;
class PartsView;

// Turns the window's layout into the view tree of a layout view: a form as
// one parts view over every part but the navigation parts; a list or table
// as one parts view per fixed part and one per record row that fits in the
// viewport, each with its object views.
class LayoutViewBuilder {
public:
    LayoutViewBuilder(Vireo::TNWindowModel& window, LayoutView& layoutView, LayoutObjectRenderProxyManager& manager);
    virtual ~LayoutViewBuilder() = default;

    virtual void RebuildView();
    virtual bool ShouldCreateRepetitionViews() const { return true; }
    // The height that the rows of a list or table fill; 0 shows no rows.
    void SetViewportHeight(double height) { m_viewportHeight = height; }

protected:
    PartsView* CreatePartsView(const std::vector<int16_t>& parts, bool ownRow, double top);
    void CreateViewsForObjectList(PartsView& partsView);
    void CreateViewsForObject(IView& parent, const Vireo::LayoutObject& object, double originX, double originY);
    virtual void AddLayoutObjectViewToLayoutView(const Vireo::LayoutObject& object, int16_t repetition, IView* view);

    Vireo::TNWindowModel& m_window;
    LayoutView& m_layoutView;
    LayoutObjectRenderProxyManager& m_manager;
    bool m_layoutMode;
    PartsView* m_currentPartsView = nullptr;
    double m_viewportHeight = 600;

private:
    void BuildForm();
    void BuildRows();
};
