#pragma once

#include <array>
#include <cstdint>

inline constexpr int kColorSwatchCount = 120;

// The fixed swatch palette as 0xRRGGBB: 10 rows of 12, a grey ramp first
// (the colour menus show index 0 as transparent), then twelve hues from
// dark to light.
const std::array<uint32_t, kColorSwatchCount>& XColorSwatches();
