#pragma once

#include "Lattice/BaseBackedView.h"

#include <cstdint>

// The base of views that the user drags in: it keeps the press and the
// modifiers of a drag and hands every step to HandleDrag with the point where
// the drag began. The view system here has no scroll views, so a drag never
// scrolls (CalcAutoScrollDeltaAtPoint answers no step).
class DragHandlerView : public BaseBackedView {
public:
    DragHandlerView() = default;

    virtual bool AllowDrag() const { return true; }
    // Answers whether the drag was taken.
    virtual bool HandleDrag(const Vireo::CoordPoint& start, const Vireo::CoordPoint& current, uint64_t modifiers) = 0;
    virtual Vireo::CoordPoint CalcAutoScrollDeltaAtPoint(const Vireo::CoordPoint& point) const;

    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseDragBegin(const IMouseDragEvent* event) override;
    void OnMouseDrag(const IMouseDragEvent* event) override;
    void OnMouseDragEnd(const IMouseDragEvent* event) override;
    bool OnKeyModifiersChanged(const IKeyModifiersChangedEvent* event) override;
    void OnEndMouseTracking() override;
    void OnTimer(uint64_t timerID) override;

    bool IsMouseDown() const { return m_mouseDown; }
    uint64_t GetDragModifiers() const { return m_modifiers; }
    const Vireo::CoordPoint& GetDragStart() const { return m_dragStart; }

protected:
    ~DragHandlerView() override;
    // Whether the drag events are this view's to handle.
    bool TakesDrag(const IMouseDragEvent* event) const;
    Vireo::CoordPoint AutoScroll(const Vireo::CoordPoint& point);
    void ReleaseTimers();

private:
    Vireo::CoordPoint m_dragStart;
    Vireo::CoordPoint m_lastPoint;
    uint64_t m_modifiers = 0;
    uint64_t m_repeatTimer = 0;
    uint64_t m_delayTimer = 0;
    bool m_armed = false;
    bool m_mouseDown = false;
};
