#pragma once

#include <string_view>

namespace Vireo {

// Bytes read as UTF-8.
class UTF8Text {
public:
    // Well-formed UTF-8: no overlong forms, surrogates, values past U+10FFFF
    // or sequences cut short.
    static bool IsWellFormed(std::string_view bytes);
    // The longest start of the text of at most maxBytes that cuts no
    // character in two.
    static std::string_view Prefix(std::string_view text, size_t maxBytes);
};

}
