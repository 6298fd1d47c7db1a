#pragma once

#include "CoreGraphics/CGGeometry.h"

#include <cstdint>
#include <optional>
#include <string>

// An opaque colour of three 16-bit channels.
struct NSRGBColor16 {
    uint16_t red = 0, green = 0, blue = 0;
    friend bool operator==(const NSRGBColor16&, const NSRGBColor16&) = default;
};

// The platform's modal colour chooser, opaque colours only. With a
// presenter the desktop's chooser runs; without one the next scripted
// answer decides, and with none left the chooser is cancelled. True with
// the chosen colour in `chosen`; false, leaving it, when cancelled.
class NSColorPicker {
public:
    // `where` is a screen point to show the chooser near; (-1, -1) for none.
    static bool runModal(CGPoint where, const std::string& prompt, const NSRGBColor16& initial, NSRGBColor16& chosen);

    // A colour, or none for Cancel, for the next headless run.
    static void pushAnswer(std::optional<NSRGBColor16> answer);
    static size_t answerCount();
    static void clearAnswers();
};
