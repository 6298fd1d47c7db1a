#pragma once

#include "AppKit/NSObject.h"

#include <cstdint>

// The platform-neutral event record. The program builds it empty and hands
// it to mouse-down handling; nobody reads its data fields.
struct XNEventRecord {
    uint16_t what = 0;
    uint8_t data[20] = {};
    uint16_t modifiers = 0;
    NSRef<NSObject> nativeObject;
};
