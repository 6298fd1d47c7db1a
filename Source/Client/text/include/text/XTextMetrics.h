#pragma once

#include "Plinth/CharacterStyle.h"
#include "text/XFontMetric.h"

#include <cstdint>

// An entry of the font width cache: a style, its metric and its widths.
// Copies share the width array; the cache frees it.
struct XTextMetrics {
    Vireo::CharacterStyle style;
    XFontMetric metric;
    float* widths = nullptr;
    uint32_t count = 0;
};
