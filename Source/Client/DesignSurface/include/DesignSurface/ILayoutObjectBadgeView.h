#pragma once

#include <cstdint>

// The layout-mode badge view laid over an object view; it follows the
// object view's frame.
class ILayoutObjectBadgeView {
public:
    virtual void Resize() = 0;
    // How many badges sit at the object's badge corner.
    virtual int32_t GetCornerBadgeCount() const = 0;

protected:
    ~ILayoutObjectBadgeView() = default;
};
