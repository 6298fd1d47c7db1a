#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

// How a resource text is handed out: 1 cleaned up for display
// (Vireo::unistring::CleanupString), 2 as stored.
enum XCleanupType : int16_t {
    kXCleanupNone = 0,
    kXCleanupDisplay = 1,
    kXCleanupAsStored = 2,
};

// The program's user-visible texts, by string list and index, from the
// engine's default resource cacher; a missing text is empty.
void XGetResString(Vireo::unistring& out, int16_t list, int16_t index, int16_t cleanup = kXCleanupAsStored,
    int option = 0);
Vireo::unistring XGetResString(int16_t list, int16_t index, int16_t cleanup = kXCleanupAsStored, int option = 0);
