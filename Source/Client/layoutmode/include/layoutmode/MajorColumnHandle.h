/*
 * Passes mouse drags on an undrawn view to its delegate, the role PartManager takes here to track
 * the first column's width as the pointer moves.
 */
#pragma once

#include "Lattice/BaseBackedView.h"
#include "Lattice/IEvent.h"

#include <cstdint>

class IMajorColumnHandleDelegate;

// The invisible grip at the right edge of the first print column;
// dragging it sets the column width.
class MajorColumnHandle : public BaseBackedView {
public:
    static constexpr double kAutoScrollSeconds = 0.1;

    void Init(IMajorColumnHandleDelegate* delegate);
    bool ShouldIgnoreEvent(const IEvent& event);

    // Empty on purpose: the handle shows itself only through its cursor.
    void DrawView(IGraphics&, const Vireo::CoordRect&) override {}
    void OnTimer(uint64_t timerID) override;
    void OnMouseMove(const IMouseMoveEvent* event) override;
    void OnMouseDrag(const IMouseDragEvent* event) override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    CursorType GetDefaultCursor() const override { return kCursorVerticalRuler; }
    std::string DebugStr() const override { return "MajorColumnHandle"; }

protected:
    ~MajorColumnHandle() override;

private:
    void StopTimer();

    // Null until Init; a plain pointer that does not keep the delegate alive, so the delegate must
    // outlast its use here.
    IMajorColumnHandleDelegate* m_delegate = nullptr;
    Vireo::CoordPoint m_current;
    Vireo::CoordPoint m_lastScreen;
    uint64_t m_timer = 0;
};
