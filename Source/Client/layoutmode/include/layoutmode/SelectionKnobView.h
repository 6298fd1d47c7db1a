#pragma once

#include "Lattice/IView.h"
#include "Lattice/igColor.h"

#include <cstdint>

class SelectionViewManager;

// One of the eight knobs around the selection; dragging it resizes the
// selection through the manager. Hit codes: 0 top left, 1 top, 2 top
// right, 3 left, 4 right, 5 bottom left, 6 bottom, 7 bottom right.
class SelectionKnobView : public IView {
public:
    SelectionKnobView(SelectionViewManager& manager, int32_t hitCode);

    static const igColor kSelectionKnobColorDefaultStroke;
    static const igColor kSelectionKnobColorSelectedStroke;

    int32_t GetHitCode() const { return m_hitCode; }
    // Centres the knob of the side on the point (the layout view's coordinates).
    void Place(const Vireo::CoordPoint& centre, double side);
    void SetLocked(bool locked) { m_locked = locked; }
    bool IsLocked() const { return m_locked; }
    // The knob being dragged is outlined in cyan.
    void SetHighlighted(bool on);
    bool IsHighlighted() const { return m_highlighted; }

    // The resize cursor of its side or corner; none while locked.
    CursorType GetDefaultCursor() const override;
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseDrag(const IMouseDragEvent* event) override;
    void OnMouseDragEnd(const IMouseDragEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    std::string DebugStr() const override { return "SelectionKnobView"; }

private:
    Vireo::CoordPoint InLayoutView(const Vireo::CoordPoint& p) const;

    SelectionViewManager& m_manager;
    int32_t m_hitCode;
    bool m_locked = false;
    bool m_tracking = false;
    bool m_highlighted = false;
};
