/*
 * Orders lines by paragraph, then by line, so (1, 9) comes before (2, 0); a default-constructed
 * locator sorts before every valid one.
 */
#pragma once

#include <compare>
#include <cstdint>

// (paragraph index, line index) of one line; (-1, -1) is invalid.
class LineLocator {
public:
    LineLocator() = default;
    LineLocator(int32_t p, int32_t l) : paragraph(p), line(l) {}
    virtual ~LineLocator() = default;
    bool IsValid() const { return paragraph >= 0 && line >= 0; }
    friend auto operator<=>(const LineLocator& a, const LineLocator& b)
    {
        if (a.paragraph != b.paragraph) return a.paragraph <=> b.paragraph;
        return a.line <=> b.line;
    }
    // A hand-written <=> does not supply ==, so equality is defined separately.
    friend bool operator==(const LineLocator& a, const LineLocator& b) { return a.paragraph == b.paragraph && a.line == b.line; }
    int32_t paragraph = -1;
    int32_t line = -1;
};
