#pragma once

#include "Stratum/DBFieldSpec.h"
#include "Trellis/LayoutObject.h"

#include <cstdint>

namespace Vireo {

// The record, field and layout object of a viewer that shows a container field.
struct WebContainerContext {
    uint64_t rowKey = 0;
    DBFieldSpec field;
    LayoutObject::Key objectKey = 0;
};

}
