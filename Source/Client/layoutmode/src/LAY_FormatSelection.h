#pragma once

#include <cstdint>

class TNDocWindow;
namespace Vireo {
class LayoutObject;
}

// An object of the selection is locked and was left as it was.
constexpr int16_t kLockedObjectsSkipped = 3312;

// Applies a formatting command (LayoutObjectFormatter's codes) to every
// object of the selection's work list, or to only when given; locked
// objects are skipped and error 3312 is shown once. False when the
// command is not one offered here.
bool LAY_FormatSelection(TNDocWindow& window, uint8_t code, bool, const Vireo::LayoutObject* only, bool);
