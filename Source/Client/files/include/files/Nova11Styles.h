#pragma once

#include <array>
#include <cstdint>

namespace Nova11 {

// The pen and fill values of older layout records, as stored. Pattern 1
// is none, 2 solid, others a number of the 64-pattern table; a width byte
// of -1 is a hairline of a quarter point.
struct LineStyle {
    uint8_t pattern = 0;
    int8_t width = 0;
    std::array<uint8_t, 4> color {}; // red, green, blue, unused
    double Width() const { return width == -1 ? 0.25 : width; }
    void ReadFrom(const uint8_t* b);
    void WriteTo(uint8_t* b) const;
};

struct FillStyle {
    uint8_t pattern = 0;
    int8_t effect = 0; // 0 none; 1, 2 lighter inner border; 4 shadow
    std::array<uint8_t, 4> color {};
    void ReadFrom(const uint8_t* b);
    void WriteTo(uint8_t* b) const;
};

// A line style then a fill style: 12 bytes.
struct DrawStyle {
    LineStyle line;
    FillStyle fill;
    void ReadFrom(const uint8_t* b);
    void WriteTo(uint8_t* b) const;
};

}
