/*
 * Gives a part's boundary its own drawing, cursor and press handling on top of PartElementView,
 * which holds the part index, delegate and drag state.
 */
#pragma once

#include "layoutmode/PartElementView.h"

// The line along a part's bottom boundary; dragging it resizes the part.
class PartLine : public PartElementView {
public:
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    // OnMouseDrag is not overridden, so moves between begin and end run the base's code.
    void OnMouseDragBegin(const IMouseDragEvent* event) override;
    void OnMouseDragEnd(const IMouseDragEvent* event) override;
    CursorType GetDefaultCursor() const override;
    bool ShouldIgnoreEvent(const IEvent& event) override;
    std::string DebugStr() const override { return "PartLine"; }

protected:
    ~PartLine() override = default;
};
