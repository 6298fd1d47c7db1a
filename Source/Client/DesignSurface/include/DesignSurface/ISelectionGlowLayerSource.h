#pragma once

#include "Lattice/IView.h"

#include <vector>

// Lists the object views that layout mode has selected.
class ISelectionGlowLayerSource {
public:
    virtual ~ISelectionGlowLayerSource() = default;
    virtual std::vector<IView::ViewID> GetSelectedViewIDs() const = 0;
};
