#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstdint>

class IView;
class SelectionKnobView;

// What a resize knob asks and tells about its drag. Points are in the
// knob's event view's coordinates.
class ISelectionKnobViewDelegate {
public:
    virtual ~ISelectionKnobViewDelegate() = default;
    // True: the knob lets the click through to the layout.
    virtual bool ShouldIgnoreMouseClick(const SelectionKnobView& knob) const = 0;
    virtual void WillDragKnob(SelectionKnobView& knob, const Vireo::CoordPoint& point) = 0;
    virtual void DraggingKnob(SelectionKnobView& knob, const Vireo::CoordPoint& start, const Vireo::CoordPoint& current,
        uint64_t modifiers) = 0;
    virtual void DidDragKnob(SelectionKnobView& knob, const Vireo::CoordPoint& start, const Vireo::CoordPoint& end,
        uint64_t modifiers) = 0;
    // The view whose coordinates the knob's points are given in.
    virtual IView* GetEventViewForSelectionKnobView() const = 0;
    // Whole-pixel knobs without anti-aliasing.
    virtual bool ShouldDrawSharpKnob() const = 0;
};
