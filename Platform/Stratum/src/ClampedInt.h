#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Vireo {

// A double as an integer without undefined behaviour: the fraction cut
// off, NaN as 0, and values clamped to ±1e18, past any count, day or
// second a value can mean (so the sum of two stays in range).
inline int64_t ClampedInt(double v)
{
    constexpr double kLimit = 1e18;
    if (std::isnan(v))
        return 0;
    return int64_t(std::clamp(v, -kLimit, kLimit));
}

}
