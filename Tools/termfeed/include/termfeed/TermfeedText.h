#pragma once

#include <cstdint>
#include <string>

// Text primitives of the transfer tool; texts are UTF-8.

// Without leading and trailing white space.
std::string TFT_Trim(const std::string& text);
// The number at the start of the text (sign, digits, fraction); 0 when none.
double TFT_NumericValue(const std::string& text);
// Toward zero, clamped to the 32-bit range.
int32_t TFT_ToInteger(double value);
// The first code point of the text, or the text after it.
std::string TFT_FirstCodePoint(const std::string& text);
std::string TFT_AfterFirstCodePoint(const std::string& text);
// The last n code points (all of the text when it is shorter).
std::string TFT_LastCodePoints(const std::string& text, size_t n);
