#pragma once

#include "Trellis/TGuide.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Vireo {

// The layout-mode state a file keeps for its windows at KStatus + KState:
// the grid (shown, snapping, major spacing, minor steps), the guides'
// flags and the window-wide guides, with the window values it kept before.
// Stored big-endian: a form byte (1); eight 16-bit values; the 32-bit
// flags; a byte; the grid's flags byte (1 shown, 2 snapping), spacing as a
// 64-bit float, 16-bit minor steps and a byte; the guides' flags byte
// (1 shown, 2 snapping); a 16-bit count of guides, each a 32-bit type,
// 32-bit flags and a 64-bit float position; the 32-bit extended flags.
struct WindowState {
    static constexpr uint8_t kForm = 1;
    enum GridFlags : uint8_t { kGridShown = 1, kGridSnaps = 2 };
    enum GuideFlags : uint8_t { kGuidesShown = 1, kGuidesSnap = 2 };

    std::array<int16_t, 8> values {};
    uint32_t flags = 0;
    uint8_t extra = 0;
    uint8_t gridFlags = 0;
    double gridSpacing = 72;
    uint16_t gridSteps = 8;
    uint8_t gridExtra = 0;
    uint8_t guideFlags = kGuidesShown | kGuidesSnap;
    std::vector<TGuide> guides;
    uint32_t extendedFlags = 0;

    // The state of a window of a file that keeps none.
    static WindowState Default() { return {}; }
    std::vector<uint8_t> Write() const;
    // Nothing for a record of another form, short or with bytes left over.
    static std::optional<WindowState> Read(const std::vector<uint8_t>& bytes);
    // The state an older file's record (at the same key) comes to; the
    // default one for a record cut short.
    static WindowState FromOlderRecord(const std::vector<uint8_t>& bytes);
    friend bool operator==(const WindowState&, const WindowState&) = default;
};

}
