#pragma once

#include "Lattice/BaseBackedView.h"

// A view that hosts a native view of the platform (a web view, a movie)
// drawn by the platform over the view tree rather than into it.
class NativeViewHost : public BaseBackedView {
public:
    NativeViewHost() = default;
    std::string DebugStr() const override { return "NativeViewHost"; }

protected:
    ~NativeViewHost() override = default;
};
