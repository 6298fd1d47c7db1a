#pragma once

#include "Lattice/IView.h"

// A child that holds a place in its parent but never takes the mouse:
// every hit, enter and drop test misses it, so the parent gets the events.
class EmptyContainerView : public IView {
public:
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    bool IsEnterLeaveEventReceived(const Vireo::CoordPoint&) const override { return false; }
    CursorType GetDefaultCursor() const override { return kCursorNoChange; }
    std::string DebugStr() const override { return "EmptyContainerView"; }

protected:
    ~EmptyContainerView() override = default;
};
