#pragma once

#include "Plinth/unistring.h"

#include <string_view>

namespace Vireo {

// The 8-bit text of the clipboard and of drags ("TEXT").
class EightBitText {
public:
    // UTF-8 when the bytes are valid UTF-8, else the platform's 8-bit set
    // (Mac Roman), so that every reader of the type reads it alike.
    static unistring Decode(std::string_view bytes);
};

}
