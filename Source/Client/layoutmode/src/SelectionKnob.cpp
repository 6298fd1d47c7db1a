/*
 * Classifies the eight knob codes, numbered row by row from top-left to bottom-right, and mirrors
 * them.
 */
#include "layoutmode/SelectionKnob.h"

// Top-left flipped both ways goes 0, 2, 7, which is bottom-right. Codes that are no knob come back
// unchanged.
int32_t SelectionKnob::GetFlippedKnob(int32_t code, bool flipHorizontally, bool flipVertically)
{
    if (!IsKnob(code))
        return code;
    static constexpr int32_t kHorizontal[] = { 2, 1, 0, 4, 3, 7, 6, 5 };
    static constexpr int32_t kVertical[] = { 5, 6, 7, 3, 4, 0, 1, 2 };
    if (flipHorizontally)
        code = kHorizontal[code];
    if (flipVertically)
        code = kVertical[code];
    return code;
}

// Top and bottom count as left too, so callers must rule them out first.
bool SelectionKnob::IsLeftSideKnob(int32_t code)
{
    return code == kTopLeft || code == kTop || code == kLeft || code == kBottomLeft || code == kBottom;
}

bool SelectionKnob::IsTopSideKnob(int32_t code) { return code < kBottomLeft; }

bool SelectionKnob::IsCornerKnob(int32_t code)
{
    return code == kTopLeft || code == kTopRight || code == kBottomLeft || code == kBottomRight;
}
