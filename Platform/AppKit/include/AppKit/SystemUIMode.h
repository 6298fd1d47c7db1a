#pragma once

#include <cstdint>

// The system's presentation of the menu bar and the Dock, and what the
// user may do to leave the program. Headless, the last request is kept.
enum : uint32_t { kUIModeNormal = 0, kUIModeAllHidden = 3 };
enum : uint32_t {
    kUIOptionDisableAppleMenu = 0x4,
    kUIOptionDisableProcessSwitch = 0x8,
    kUIOptionDisableForceQuit = 0x10,
};

int SetSystemUIMode(uint32_t mode, uint32_t options);
void GetSystemUIMode(uint32_t* mode, uint32_t* options);
