#pragma once

#include "Trellis/LayoutObject.h"

#include <cstdint>

namespace Vireo {

class ActiveObjectState;
class TNWindowModel;

// Where a click or a move of the focus wants to go, described by model
// keys: the record's offset, the part, the object and its repetition, the
// portal row.
struct ViewTargetDescriptor {
    explicit ViewTargetDescriptor(TNWindowModel& w) : window(&w) {}

    // Whether going to the target changes the focus from the state; key
    // comes in as the target's object and leaves as the object that takes
    // the focus.
    bool ResolveFocusChange(const ActiveObjectState& state, LayoutObject::Key& key) const;

    TNWindowModel* window;
    int64_t rowOffset = 0; // from 1; 0 none
    bool isCurrentRow = false;
    int16_t partType = -1;
    int16_t field16 = -1;
    int16_t repetition = 1;
    LayoutObject::Key objectKey = LayoutObject::kNoObjectKey;
    int64_t portalRow = 0;
    LayoutObject::Key portalKey = LayoutObject::kNoObjectKey;
    bool portalRowChanged = false;
    int32_t kindCode = 0;
};

}
