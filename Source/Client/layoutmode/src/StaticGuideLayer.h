#pragma once

#include "Lattice/BaseBackedView.h"

// A layer over the layout that holds views of its own (guides, print
// columns); clicks pass through unless a child takes them.
class StaticGuideLayer : public BaseBackedView {
public:
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "StaticGuideLayer"; }

protected:
    ~StaticGuideLayer() override = default;
};
