#pragma once

#include "Plinth/CoordGeometry.h"

class PartElementView;
class PartLabel;
class TNDocWindow;

// What the part lines and labels ask of the window's part manager while
// they are clicked and dragged. Points are in the view's own coordinates
// unless named screen points.
class IPartElementDelegate {
public:
    virtual ~IPartElementDelegate() = default;
    virtual bool ShouldIgnoreMouseEvents() = 0;
    virtual bool CanModifyLayout() = 0;
    virtual void OptionChanged(PartElementView& view, bool option) = 0;
    virtual void ContextClickedOnPartLabel(PartLabel& label, const Vireo::CoordPoint& screen) = 0;
    virtual void DoubleClickedOnPartLabel(PartLabel& label) = 0;
    // The drag really begins: one undo snapshot.
    virtual void WillDragPartElement(PartElementView& view) = 0;
    // The button went down.
    virtual void WillDragPartElement(PartElementView& view, const Vireo::CoordPoint& point, bool reorder,
        bool option) = 0;
    virtual void DraggingPartElement(PartElementView& view, const Vireo::CoordPoint& point) = 0;
    virtual void DidDraggedPartElement(PartElementView& view, const Vireo::CoordPoint& point) = 0;
    virtual void AutoScroll(PartElementView& view, const Vireo::CoordPoint& screen) = 0;
    virtual void MouseEnterPartElementResizeArea(PartElementView& view) = 0;
    virtual void MouseLeavePartElementResizeArea(PartElementView& view) = 0;
    virtual void SelectPart(PartElementView& view) = 0;
    virtual void TogglePartLabel() = 0;
    // An upright label held down shows flat until released.
    virtual void TransformPartLabel(PartLabel& label, bool transform) = 0;
    virtual TNDocWindow& GetDocWindow() = 0;
};
