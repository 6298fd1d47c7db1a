#pragma once

#include "Lattice/BaseBackedView.h"
#include "Plinth/unistring.h"

// A view laid over another that draws small marker icons and offers a
// tooltip for the one under the pointer.
class BadgeView : public BaseBackedView {
public:
    virtual Vireo::unistring GetToolTipUnistring(const Vireo::CoordPoint& point) const = 0;
    virtual bool HasToolTip() const = 0;
    std::string DebugStr() const override { return "BadgeView"; }

protected:
    ~BadgeView() override = default;
};
