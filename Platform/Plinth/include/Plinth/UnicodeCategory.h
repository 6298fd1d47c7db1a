#pragma once

#include <cstdint>

namespace Vireo::Unicode {

// The support library's character categories, as the text engine uses them.
enum Category : uint8_t {
    kOther = 0,
    kUppercaseLetter = 1,
    kTitlecaseLetter = 2,
    kOtherLetter = 3,
    kMark = 4,
    kNumber = 5,
    kPunctuation = 6,
    kSpaceSeparator = 7,
    kLineSeparator = 8,      // LF, U+2028
    kParagraphSeparator = 9, // CR, U+2029
    kControl = 10,
    kSymbol = 11,
    kLowercaseLetter = 16,
};

Category GetCategory(char16_t c);

// Opening brackets, opening quotes and dashes: a quote typed after one opens.
bool IsOpeningPunctuation(char16_t c);

// Paragraph breaks of the text engine: the line and paragraph separators.
inline bool IsParagraphBreak(char16_t c)
{
    return c == 0x0D || c == 0x0A || c == 0x2028 || c == 0x2029;
}

}
