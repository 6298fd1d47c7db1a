#pragma once

#include <cstdint>

// The keys of the formatting properties that a selection shows.
class PropBase {
public:
    enum Key : int32_t {
        kLineStyle = 1,
        kLineColor,
        kLineThickness,
        kFillColor,
        kPenColor,
        kPgfAlignment,
        kTextColor,
        kTextFont,
        kTextSize,
        kTextStyleBold,
        kTextStyleHighlight,
        kTextStyleItalic,
        kTextStylePlain,
        kTextStyleUnderline,
        kKeyCount = kTextStyleUnderline
    };
};
