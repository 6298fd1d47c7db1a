#pragma once

// Marks a view that takes its own presses inside the layout view (the
// window's crude buttons): the layout view's vetting lets a button going
// down or up over it, or over a view inside it, through at once.
class ILayoutViewEventTarget {
public:
    virtual ~ILayoutViewEventTarget() = default;
};
