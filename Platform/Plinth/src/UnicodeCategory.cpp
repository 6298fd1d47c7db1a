/*
 * Maps ICU's character types to the coarser categories used here, one UTF-16 unit at a time. Half
 * of a surrogate pair therefore gives kOther, whatever character the pair encodes.
 */
#include "Plinth/UnicodeCategory.h"

#include <unicode/uchar.h>

namespace Vireo::Unicode {

Category GetCategory(char16_t c)
{
    // ICU types CR and LF as control characters, so they must be caught before the switch to count
    // as separators.
    if (c == 0x0D || c == 0x2029)
        return kParagraphSeparator;
    if (c == 0x0A || c == 0x2028)
        return kLineSeparator;
    switch (u_charType(c)) {
    case U_UPPERCASE_LETTER: return kUppercaseLetter;
    case U_LOWERCASE_LETTER: return kLowercaseLetter;
    case U_TITLECASE_LETTER: return kTitlecaseLetter;
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER: return kOtherLetter;
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK: return kMark;
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER: return kNumber;
    case U_SPACE_SEPARATOR: return kSpaceSeparator;
    case U_LINE_SEPARATOR: return kLineSeparator;
    case U_PARAGRAPH_SEPARATOR: return kParagraphSeparator;
    case U_CONTROL_CHAR: return kControl;
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_CONNECTOR_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION: return kPunctuation;
    case U_MATH_SYMBOL:
    case U_CURRENCY_SYMBOL:
    case U_MODIFIER_SYMBOL:
    case U_OTHER_SYMBOL: return kSymbol;
    default: return kOther;
    }
}

// Dashes count as opening along with start and initial quote punctuation, although GetCategory
// puts them all under kPunctuation.
bool IsOpeningPunctuation(char16_t c)
{
    switch (u_charType(c)) {
    case U_START_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_DASH_PUNCTUATION: return true;
    default: return false;
    }
}

}
