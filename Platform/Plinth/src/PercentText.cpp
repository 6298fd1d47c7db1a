/*
 * Turns %XX escapes into bytes and copies other characters unchanged, giving no result at all if
 * an escape is cut short or not hexadecimal.
 */
#include "Plinth/PercentText.h"

namespace Vireo {

int PercentText::HexDigit(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return int(c - U'0');
    if (c >= U'a' && c <= U'f')
        return int(c - U'a' + 10);
    if (c >= U'A' && c <= U'F')
        return int(c - U'A' + 10);
    return -1;
}

std::optional<std::string> PercentText::Decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Digits past the end count as -1, so "50%4" is refused.
        const int high = i + 1 < text.size() ? HexDigit(static_cast<unsigned char>(text[i + 1])) : -1;
        const int low = i + 2 < text.size() ? HexDigit(static_cast<unsigned char>(text[i + 2])) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        // "%4A" gives 4 * 16 + 10 = 74, the letter J.
        out.push_back(char(high * 16 + low));
        i += 2;
    }
    return out;
}

}
