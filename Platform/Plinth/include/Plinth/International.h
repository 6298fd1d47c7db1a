#pragma once

#include "Plinth/Locale.h"
#include "Plinth/unistring.h"

namespace Vireo {

// Texts compared by a locale's collation.
class International {
public:
    // Below 0 when a sorts before b, 0 when they collate equal, above 0 after.
    static int Compare(const Locale& locale, const unistring& a, const unistring& b);
};

}
