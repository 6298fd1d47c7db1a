/*
 * Checks bytes for strict UTF-8 and shortens UTF-8 text without cutting a character in two.
 */
#include "Plinth/UTF8Text.h"

#include <cstdint>

namespace Vireo {

bool UTF8Text::IsWellFormed(std::string_view bytes)
{
    // Indexed by the number of continuation bytes. A smaller code point is an overlong form: C0 80
    // decodes to 0, which is below 0x80, and is refused.
    static constexpr uint32_t kLeast[] = { 0, 0x80, 0x800, 0x10000 };
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = uint8_t(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t more = 0;
        uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            more = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (bytes.size() - i <= more)
            return false;
        for (size_t k = 1; k <= more; ++k) {
            const auto d = uint8_t(bytes[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (d & 0x3F);
        }
        if (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

std::string_view UTF8Text::Prefix(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    size_t end = maxBytes;
    // text[end] is the first byte left out. While it is a continuation byte the cut lies inside a
    // character, so it moves back to that character's lead byte.
    while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

}
