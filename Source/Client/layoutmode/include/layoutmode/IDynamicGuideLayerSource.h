#pragma once

#include "layoutmode/DynamicGuide.h"

#include <vector>

// Where the dynamic guide layer finds the guides it draws.
class IDynamicGuideLayerSource {
public:
    virtual ~IDynamicGuideLayerSource() = default;
    virtual const std::vector<DynamicGuide>& GetDynamicGuides() const = 0;
    virtual void ClearDynamicGuides(bool hideTooltip, bool flag) = 0;
};
