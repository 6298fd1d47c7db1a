#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Vireo {

// Hexadecimal digits and %XX escapes, as URIs and stored keys write them.
class PercentText {
public:
    // 0..15 for a hexadecimal digit of either case, else -1.
    static int HexDigit(char32_t c);

    // The bytes with every %XX undone; nullopt when a '%' is not followed
    // by two hexadecimal digits.
    static std::optional<std::string> Decode(std::string_view text);
};

}
