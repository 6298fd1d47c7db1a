#pragma once

#include "Lattice/IView.h"
#include "Plinth/CoordGeometry.h"
#include "Trellis/LayoutPart.h"

#include <memory>

namespace Vireo {
class TNWindowModel;
}
class CSSBlockView;
class IKeyModifiersChangedEvent;
class IMouseButtonDownEvent;
class IMouseButtonUpEvent;
class IMouseDragEvent;
class LayoutObjectRenderProxyManager;
class LayoutObjectViewFactory;
class LayoutView;
class LayoutViewBuilder;
class MultiRowViewBuilder;
class ILayoutObjectViewDelegate;
class ControlFactory;
class XInternalDragReference;

// Owns the layout view of one window and its builders. A window's own
// controller supplies the window model, the object-view factory and the
// active object view; every event, tracking and selection hook of this
// base does nothing.
class LayoutViewController {
public:
    // What a running auto-scroll drags.
    enum TrackObjectType : int { kTrackNone = 0, kTrackNewField = 1, kTrackNewPart = 2, kTrackSelection = 3 };

    LayoutViewController();
    LayoutViewController(const LayoutViewController&) = delete;
    LayoutViewController& operator=(const LayoutViewController&) = delete;
    virtual ~LayoutViewController();

    // Creates the layout view under parent.
    virtual void Init(IView* parent);
    virtual LayoutView* GetView() const;
    virtual ILayoutObjectViewDelegate* GetObjectViewDelegate() const { return nullptr; }
    virtual IView* GetActiveObjectView() const = 0;
    // The builder for the window's view type, created on first use; null
    // without a window model or a render proxy manager.
    virtual LayoutViewBuilder* GetLayoutViewBuilder();
    virtual MultiRowViewBuilder* GetMultiRowViewBuilder();
    // The multi-row builder if one was made; creates none.
    MultiRowViewBuilder* GetExistingMultiRowViewBuilder() const { return m_multiRowBuilder.get(); }
    virtual Vireo::TNWindowModel* GetWindowModel() const = 0;
    virtual LayoutObjectViewFactory* GetLayoutObjectViewFactory() const = 0;
    // The manager handed to every view the builders create: the window's.
    virtual LayoutObjectRenderProxyManager* GetRenderProxyManager() const = 0;
    virtual IView::CursorType GetCursor() const { return IView::kCursorDefault; }
    virtual bool IsStateSelected(const int&) const { return false; }
    virtual bool IsPartSelected(const Vireo::LayoutPart::PartType&) const { return false; }
    virtual ControlFactory* GetControlFactory() const { return nullptr; }

    virtual bool OnMouseDown(const IMouseButtonDownEvent*) { return false; }
    virtual bool HandleDrag(const Vireo::CoordPoint&, const Vireo::CoordPoint&, uint32_t) { return false; }
    virtual bool OnMouseUp(const IMouseButtonUpEvent*) { return false; }
    virtual bool OnMouseDragBegin(const IMouseDragEvent*) { return false; }
    virtual bool OnMouseDragEnd(const IMouseDragEvent*) { return false; }
    virtual void SetClearSelectionOnClickLayout(bool) {}
    virtual bool OnKeyModifiersChanged(const IKeyModifiersChangedEvent*) { return false; }
    virtual bool OnDragTargetEntered(XInternalDragReference*&) { return false; }
    virtual bool OnDragTargetUpdated(XInternalDragReference*&) { return false; }
    virtual bool OnDragTargetExited(XInternalDragReference*&) { return false; }
    virtual bool OnDragTargetDrop(XInternalDragReference*&) { return false; }
    virtual bool TrackNewField(const Vireo::CoordPoint&) { return false; }
    virtual bool TrackNewPart(const Vireo::CoordPoint&) { return false; }
    virtual void AutoScroll(TrackObjectType) {}
    virtual void SetCurrentMouseLocation(const Vireo::CoordPoint&) {}
    virtual void SetStartMouseLocation(const Vireo::CoordPoint&) {}
    virtual void LayoutBackgroundDidChange(CSSBlockView*) {}
    virtual IView* GetLayoutBackgroundViewParent() const;

    // What the window answers and is told about the rows of a list or table.
    // The part of the layout that the window's scroll view shows, in layout
    // coordinates; the base answers the layout view's visible bounds.
    virtual Vireo::CoordRect GetScrollableViewportBoundsInTermsOfLayoutView() const;
    virtual void SetDocumentBoundsInTermsOfLayoutView(const Vireo::CoordRect&) {}
    virtual void OnMultiRowViewportUpdated() {}
    // Asks the window's next notification pass for a refresh of the rows
    // (refresh) or for a viewport update alone.
    virtual void NeedsToUpdateMultiRowView(bool) {}
    // The height of the window's content frame, -1 when the window has none.
    virtual double GetAvailableContentFrameHeight() const { return -1; }
    // Whether a table view shows the column that makes a new field.
    virtual bool TableViewShouldShowCreateNewFieldColumn() const { return false; }

private:
    Vireo::RefCountedObjPtr<LayoutView> m_layoutView;
    std::unique_ptr<LayoutViewBuilder> m_builder;
    std::unique_ptr<MultiRowViewBuilder> m_multiRowBuilder;
};
