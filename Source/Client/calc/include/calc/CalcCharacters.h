#pragma once

#include <cstdint>

// Character classes completion works with: 4 to 6 numbers (decimal digits,
// letter numbers, other numbers), 7 space separators, 8 line and 9
// paragraph separators, 10 controls; 0 anything else.
int CALC_CharacterClass(char16_t c);
// Ends a word being completed: white space, the operators & * + - / ; < = >
// (also fullwidth) and the comparison signs.
bool CALC_IsSeparatorSpace(char16_t c);
bool CALC_IsWhiteSpace(char16_t c);
bool CALC_IsNumberClass(char16_t c);
