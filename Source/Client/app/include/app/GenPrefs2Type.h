#pragma once

#include <cstdint>

// The companion record of the general preferences.
struct GenPrefs2Type {
    int16_t recentFileLimit = 0;
};

extern GenPrefs2Type gGenPrefs2;
