#pragma once

#include <cstdint>

class XText;

// The character classes that delimit a spelling word, and the search for
// the word before or around a position.
class SpellCheckHelper {
public:
    static bool IsExcludedSpellingChar(char16_t c);
    static bool IsSpellingWordBreak(char16_t c);
    static bool FindPreceedingSpellingWord(const XText& text, uint32_t position, int64_t& start, int64_t& end);
    static bool FindAdjacentSpellingWord(const XText& text, uint32_t position, int64_t& start, int64_t& end);
};
