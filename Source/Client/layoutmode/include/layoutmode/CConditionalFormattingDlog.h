#pragma once

#include "Trellis/TNStyle.h"

// What the conditional-formatting dialog leaves to others: its colour
// record made into a style colour.
class CConditionalFormattingDlog {
public:
    // Red, green, blue and alpha, in that order.
    struct ColorStruct {
        float red = 0, green = 0, blue = 0, alpha = 0;
    };
    static Vireo::TNStyle::Color ColorForColorStruct(const ColorStruct& color);
};
