#pragma once

#include "Plinth/unistring.h"
#include "Trellis/TNStyle.h"

#include <cstdint>
#include <vector>

namespace Vireo {

struct BaseExtendedAttrs;

// One conditional-formatting rule as the layout tools read it: a
// comparison of the object's value with one or two values, or a formula.
struct CFCondition {
    enum Flags : uint16_t { kEnabled = 0x01 };
    // The character attributes the rule's formatting sets on the object
    // itself (component kSelf, state kNormal); 0 or an unset colour: not set.
    struct Formatting {
        uint8_t fontWeight = 0;     // 2 bold
        uint8_t fontStyle = 0;      // 2 italic
        bool strikethrough = false;
        uint8_t fontVariant = 0;    // 2 small caps
        uint8_t underline = 0;      // 1 single, 2 double, 3 word
        uint8_t textTransform = 0;  // 2 title case, 3 upper, 4 lower
        bool hasHighlight = false;
        TNStyle::Color highlight;
        uint8_t glyphVariant = 0;   // 2 superscript, 3 subscript
        uint8_t fontStretch = 0;    // 6 expanded, 9 condensed
    };
    static const TNStyle::Color kHighlightYellowColor;

    uint16_t flags = kEnabled;
    Formatting formatting;
    uint16_t op = 0; // 0 formula, 1-20 comparisons
    unistring firstValue, secondValue;
    unistring formula;
};

// The object's stored conditional formats as rules: each is an enabled
// formula rule.
std::vector<CFCondition> GetCFConditions(const BaseExtendedAttrs& attrs);

}
