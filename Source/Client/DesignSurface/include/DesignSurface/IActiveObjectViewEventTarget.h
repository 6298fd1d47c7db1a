#pragma once

class IEvent;

// A view that tells the active object view whether it takes a click while
// an object is being edited; one that does not makes the edited object be
// left first.
class IActiveObjectViewEventTarget {
public:
    virtual ~IActiveObjectViewEventTarget() = default;
    virtual bool CanAcceptEvent(const IEvent* event) const = 0;
};
