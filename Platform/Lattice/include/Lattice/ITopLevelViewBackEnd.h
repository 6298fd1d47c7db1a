#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstdint>
#include <string>
#include <vector>

class IGraphics;
class IView;

// What the view system needs of the window that shows a tree: dirty
// rectangles to present, coordinates of the screen, the cursor and the
// tooltip. The root view of the tree holds its back end.
class ITopLevelViewBackEnd {
public:
    ITopLevelViewBackEnd() = default;
    ITopLevelViewBackEnd(const ITopLevelViewBackEnd&) = delete;
    ITopLevelViewBackEnd& operator=(const ITopLevelViewBackEnd&) = delete;
    virtual ~ITopLevelViewBackEnd() = default;

    // The root view of the tree.
    virtual IView* GetRootIView() = 0;

    // A rectangle of the root view to redraw; the default schedules it as
    // it stands.
    virtual void ScheduleRectForPresentation(const Vireo::CoordRect& rect) { ScheduleDisplayRect(rect); }
    // Adds the rectangle to the pending ones, merging those that overlap or
    // touch; past kMaxDirtyRects the pending ones become their union.
    void ScheduleDisplayRect(const Vireo::CoordRect& rect);
    const std::vector<Vireo::CoordRect>& GetPendingDisplayRects() const { return m_dirty; }
    bool HasPendingDisplay() const { return !m_dirty.empty(); }
    // After the whole tree was drawn by other means.
    void DiscardPendingDisplay() { m_dirty.clear(); }
    // Draws the tree in every pending rectangle and clears them; false when
    // nothing was pending. A back end with a native view may draw through
    // it instead.
    virtual bool DisplayIfNeeded(IGraphics& graphics);
    static constexpr size_t kMaxDirtyRects = 8;
    // Schedules the rectangle and has the view told, once, after the next
    // display of the tree (IView::OnDisplayNotification).
    virtual void RegisterViewForDisplayNotification(IView* view, const Vireo::CoordRect& rect);
    // Tells the registered views that still live and forgets them all.
    void NotifyRegisteredViewsAfterBackBufferDisplay();

    // Called before an event enters the tree and before pending display is
    // drawn.
    virtual void DoPreEventDispatchBehavior() {}
    virtual void DoPreUpdateBehavior() {}
    // Brackets one drawing of the tree; EndRendering follows only a true BeginRendering.
    virtual bool BeginRendering() { return true; }
    virtual void EndRendering() {}
    virtual void OnResizeComplete() {}
    // Gets what is pending display drawn now; views fetch their data first.
    virtual void PrepareViewsForPendingDisplay() {}
    virtual void UpdateViewsForPendingDisplay(bool immediately)
    {
        (void)immediately;
        PrepareViewsForPendingDisplay();
    }

    virtual ITopLevelViewBackEnd* GetTopMostViewBackEnd() { return this; }
    virtual void SetToolTip(const std::string& text) { (void)text; }
    virtual void SetCurrentVisibleCursor(int32_t cursorType) { (void)cursorType; }
    // Screen coordinates have their origin at the top left of the main screen.
    virtual Vireo::CoordPoint GetScreenCoordinatesFromLocal(const Vireo::CoordPoint& p) const { return p; }
    virtual Vireo::CoordPoint GetLocalCoordinatesFromScreenPoint(const Vireo::CoordPoint& p) const { return p; }
    // Window coordinates have their origin at the top left of the window's content.
    virtual Vireo::CoordPoint GetWindowCoordinatesFromLocal(const Vireo::CoordPoint& p) const { return p; }
    virtual double GetPhysicalToLogicalPixelRatio() const { return 1.0; }

private:
    std::vector<Vireo::CoordRect> m_dirty;
    std::vector<uint64_t> m_displayNotified;
};
