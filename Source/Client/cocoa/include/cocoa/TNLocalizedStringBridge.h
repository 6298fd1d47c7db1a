#pragma once

#include "AppKit/NSString.h"

#include <cstdint>

// Resource strings for Cocoa controllers.
class TNLocalizedStringBridge {
public:
    // Cleaned up (kind 1) when cleanup is set, as stored (kind 2) otherwise.
    static NSRef<NSString> GetResStringIndexCleanupString(int16_t list, int16_t index, bool cleanup);
};
