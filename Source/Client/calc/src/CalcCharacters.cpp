/*
 * Sorts single UTF-16 units into number, space and operator classes by their Unicode category.
 */
#include "calc/CalcCharacters.h"

#include <unicode/uchar.h>

#include <string_view>

// The codes only need to agree with the tests below. Half of a surrogate pair falls to 0.
int CALC_CharacterClass(char16_t c)
{
    switch (u_charType(c)) {
    case U_DECIMAL_DIGIT_NUMBER:
        return 4;
    case U_LETTER_NUMBER:
        return 5;
    case U_OTHER_NUMBER:
        return 6;
    case U_SPACE_SEPARATOR:
        return 7;
    case U_LINE_SEPARATOR:
        return 8;
    case U_PARAGRAPH_SEPARATOR:
        return 9;
    case U_CONTROL_CHAR:
        return 10;
    default:
        return 0;
    }
}

bool CALC_IsWhiteSpace(char16_t c)
{
    const int cls = CALC_CharacterClass(c);
    // Of the control characters only tab to carriage return count.
    return cls == 7 || cls == 8 || cls == 9 || (cls == 10 && c >= 0x09 && c <= 0x0D);
}

bool CALC_IsSeparatorSpace(char16_t c)
{
    static constexpr std::u16string_view kOperators = u"&*+-/;<=>\uFF06\uFF0A\uFF0B\uFF0D\uFF0F\uFF1B\uFF1C\uFF1D\uFF1E"
                                                      u"\u2260\u2264\u2265\u2266\u2267";
    return CALC_IsWhiteSpace(c) || kOperators.find(c) != std::u16string_view::npos;
}

bool CALC_IsNumberClass(char16_t c)
{
    const int cls = CALC_CharacterClass(c);
    // Digits, letter numbers such as U+2167 and others such as U+00BD.
    return cls >= 4 && cls <= 6;
}
