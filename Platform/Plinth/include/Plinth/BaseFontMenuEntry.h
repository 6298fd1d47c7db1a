#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <vector>

namespace Vireo {

using FontMenuFontID = uint32_t;

// One entry of the font menu's list: a family (kind 0), a recent font (1),
// a font in use by the layout (3), or a separator (2 after the recent
// fonts, 4 after the used ones). A family with several faces lists them.
struct BaseFontMenuEntry {
    enum Kind : int32_t { kFamily = 0, kRecent = 1, kRecentSeparator = 2, kUsed = 3, kUsedSeparator = 4 };

    struct Face {
        unistring name;
        FontMenuFontID fontID = 0;
    };

    unistring familyName;
    unistring displayName;
    FontMenuFontID fontID = 0;
    Kind kind = kFamily;
    std::vector<Face> faces;

    // By display name, then by family name.
    friend bool operator<(const BaseFontMenuEntry& a, const BaseFontMenuEntry& b)
    {
        if (a.displayName.str() != b.displayName.str())
            return a.displayName.str() < b.displayName.str();
        return a.familyName.str() < b.familyName.str();
    }
};

}
