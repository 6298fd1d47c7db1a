#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

// The general preferences.
struct GenPrefsType {
    // Bits: 0x0008 use UserName, 0x0010 star on the zoom percentage, 0x0080
    // drag text in browse mode, 0x2000 save layout changes without asking.
    uint16_t options = 0;
    static constexpr uint16_t kDragText = 0x0080;
    uint8_t memOption = 0; // 0 to 4
    Vireo::unistring userName;
    Vireo::unistring networkName;
    int32_t fileCacheSize = 0;
    int16_t allowToUpdatePlugins = 0;
    int16_t useHardwareAcceleration = 0;
    int16_t noConfirmSaveTheme = 0;
};

// The live general preferences: zero until start-up reads them.
extern GenPrefsType gGenPrefs;
