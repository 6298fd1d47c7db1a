#pragma once

#include "Plinth/unistring.h"

namespace Vireo::Unicode {

// Replaces each placeholder U+007F followed by a digit 0 to 3 by that
// parameter text; answers whether anything changed. Other digits and a
// trailing U+007F stay as they are.
bool ParamText(unistring& text, const unistring& p0, const unistring& p1, const unistring& p2, const unistring& p3);

}
