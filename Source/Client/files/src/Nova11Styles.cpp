/*
 * Converts line, fill and draw styles to and from their stored bytes. Line and fill styles take
 * six bytes each through ReadSix and WriteSix; a draw style is a line style followed by a fill
 * style, twelve bytes in all. Callers must provide that much, as no length is checked.
 */
#include "files/Nova11Styles.h"

#include <algorithm>

namespace Nova11 {

namespace {

// Line and fill styles share one layout: pattern, a signed byte, colour.
void ReadSix(const uint8_t* b, uint8_t& pattern, int8_t& value, std::array<uint8_t, 4>& color)
{
    pattern = b[0];
    value = int8_t(b[1]);
    std::copy(b + 2, b + 6, color.begin());
}

void WriteSix(uint8_t* b, uint8_t pattern, int8_t value, const std::array<uint8_t, 4>& color)
{
    b[0] = pattern;
    b[1] = uint8_t(value);
    std::copy(color.begin(), color.end(), b + 2);
}

}

void LineStyle::ReadFrom(const uint8_t* b) { ReadSix(b, pattern, width, color); }
void LineStyle::WriteTo(uint8_t* b) const { WriteSix(b, pattern, width, color); }
void FillStyle::ReadFrom(const uint8_t* b) { ReadSix(b, pattern, effect, color); }
void FillStyle::WriteTo(uint8_t* b) const { WriteSix(b, pattern, effect, color); }

void DrawStyle::ReadFrom(const uint8_t* b)
{
    line.ReadFrom(b);
    fill.ReadFrom(b + 6);
}

void DrawStyle::WriteTo(uint8_t* b) const
{
    line.WriteTo(b);
    fill.WriteTo(b + 6);
}

}
