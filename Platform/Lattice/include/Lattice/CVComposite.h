#pragma once

#include "Lattice/BaseBackedView.h"

// The base of the program's views that are made of child views acting as
// one area: the content views of the window's chrome and their strips.
class CVComposite : public BaseBackedView {
public:
    CVComposite() = default;
    std::string DebugStr() const override { return "CVComposite"; }

protected:
    ~CVComposite() override = default;
};
