#pragma once

// The layout-mode badge view laid over an object view; it follows the
// object view's frame.
class ILayoutObjectBadgeView {
public:
    virtual void Resize() = 0;

protected:
    ~ILayoutObjectBadgeView() = default;
};
