#pragma once

#include "Lattice/IView.h"

// The base of the program's own views.
class BaseBackedView : public IView {
public:
    BaseBackedView() = default;
    std::string DebugStr() const override { return "BaseBackedView"; }

protected:
    ~BaseBackedView() override = default;
};
