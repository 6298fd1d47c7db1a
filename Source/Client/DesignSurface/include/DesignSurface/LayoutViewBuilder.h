#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/RefCountedObj.h"
#include "Trellis/LayoutObject.h"

#include <cstdint>
#include <vector>

namespace Vireo {
class LayoutObject;
class TNWindowModel;
}
class ButtonLayoutObjectView;
class IView;
class PopoverLayoutObjectView;
class LayoutObjectRenderProxyManager;
class LayoutObjectViewFactory;
class LayoutView;
class LayoutViewController;
class PartsView;

// Turns the window's layout into the view tree of a layout view. This
// builder builds forms (and printed parts): one parts view over every part
// but the navigation parts, with one view per object and repetition. The
// step operations are public so that other builders and the print side can
// compose their own trees from them.
class LayoutViewBuilder {
public:
    LayoutViewBuilder(Vireo::TNWindowModel& window, LayoutView& layoutView, LayoutObjectViewFactory* factory,
        LayoutObjectRenderProxyManager& manager);
    LayoutViewBuilder(const LayoutViewBuilder&) = delete;
    LayoutViewBuilder& operator=(const LayoutViewBuilder&) = delete;
    virtual ~LayoutViewBuilder() = default;

    virtual void RebuildView();
    virtual bool ShouldCreateRepetitionViews() const { return true; }
    virtual void InstallFrontLayers(IView&) {}
    virtual void InstallBackLayers(IView&) {}
    virtual void AddLayoutObjectViewToLayoutView(const Vireo::LayoutObject& object, int16_t repetition, IView* view);

    void DoPreRebuildView();
    // Puts the layout view's background view back, at the back of the
    // controller's background parent.
    void InstallBackgroundView();
    void DoPostRebuildView();
    // A parts view over every part but the navigation parts, remembered by the layout view.
    PartsView* CreatePartsView();
    // The views of every top-level object lying in the parts of partsView.
    void CreateViewsForObjectList(PartsView& partsView, bool emptyRow);
    // One view per displayed repetition under parent; answers the last.
    IView* CreateViewsForObject(IView& parent, const Vireo::LayoutObject& object, bool emptyRow);
    // The views of a container's children in the parts of partsView (any
    // part without one). Without force a view that does not want its
    // children yet gets none (false); true when done or nothing to do.
    bool CreateViewsForObjectChildren(IView& view, bool force, PartsView* partsView);
    // The view of a popover and its objects, in the layout view above the
    // parts, opening beside the button target.
    Vireo::RefCountedObjPtr<PopoverLayoutObjectView> CreateViewsForPopover(const Vireo::LayoutObject& popover,
        ButtonLayoutObjectView& target);

    // Objects never built (those marked deleted), and the table view's new-field column.
    static constexpr uint32_t kNotBuiltFlag = Vireo::LayoutObject::kDeleted;
    static constexpr uint32_t kNewFieldColumnFlag = Vireo::LayoutObject::kNewFieldColumn;
    // Sizes the layout background to the parts view.
    void RecalculateAutoresizingInfo(PartsView* partsView);

    Vireo::TNWindowModel& GetWindow() const { return m_window; }
    LayoutView& GetLayoutView() const { return m_layoutView; }
    LayoutObjectRenderProxyManager& GetRenderProxyManager() const { return m_manager; }
    LayoutObjectViewFactory* GetFactory() const { return m_factory; }
    bool IsLayoutMode() const { return m_layoutMode; }
    bool GetForceChildren() const { return m_forceChildren; }
    void SetForceChildren(bool on) { m_forceChildren = on; }
    PartsView* GetCurrentPartsView() const { return m_currentPartsView; }

protected:
    LayoutViewController* GetController() const;

    Vireo::TNWindowModel& m_window;
    LayoutView& m_layoutView;
    LayoutObjectViewFactory* m_factory;
    LayoutObjectRenderProxyManager& m_manager;
    bool m_layoutMode;
    bool m_forceChildren = false;
    PartsView* m_currentPartsView = nullptr;

private:
    IView* CreateObjectView(IView& parent, const Vireo::LayoutObject& object, int16_t repetition, bool emptyRow);
    bool m_useGlobalBounds = false;
};
