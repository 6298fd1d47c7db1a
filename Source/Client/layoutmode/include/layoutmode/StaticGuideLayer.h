#pragma once

#include "Lattice/BaseBackedView.h"

// A layer over the layout that only holds guide views; clicks pass through.
class StaticGuideLayer : public BaseBackedView {
public:
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "StaticGuideLayer"; }

protected:
    ~StaticGuideLayer() override = default;
};
