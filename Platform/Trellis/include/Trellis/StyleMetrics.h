#pragma once

#include "Trellis/BaseStyleConverter.h"

namespace Vireo {

// Border widths and content offsets of an object's box: the offsets are
// border plus padding on each side.
struct StyleMetrics {
    float borderTop = 0, borderLeft = 0, borderBottom = 0, borderRight = 0;
    float contentOffsetTop = 0, contentOffsetLeft = 0, contentOffsetBottom = 0, contentOffsetRight = 0;

    static StyleMetrics Compute(const ObjectStyle& style, const TNTheme& theme, uint8_t kind,
        TNStyle::State state = TNStyle::kNormal);
    friend bool operator==(const StyleMetrics&, const StyleMetrics&) = default;
};

}
