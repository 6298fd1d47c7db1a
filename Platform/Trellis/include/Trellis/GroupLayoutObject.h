#pragma once

#include "Trellis/LayoutObject.h"

namespace Vireo {

class GroupLayoutObject : public LayoutObject {
public:
    GroupLayoutObject() : LayoutObject(kGroup) {}
    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<GroupLayoutObject>(*this); }
};

}
