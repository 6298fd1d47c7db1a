#pragma once

#include <cstdint>

namespace Vireo {

// The support library's monotonic clock.
class MicroTick {
public:
    // Microseconds since an arbitrary start; never goes back.
    static uint64_t CurrentMicroSec();
};

}
