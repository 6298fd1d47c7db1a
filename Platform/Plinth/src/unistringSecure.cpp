/*
 * Overwrites text with zeros before dropping it, and converts UTF-16 to UTF-8 by hand. It uses
 * explicit_bzero because an ordinary memset before a clear may be optimised away.
 */
#include "Plinth/unistringSecure.h"

#include <string.h>

namespace Vireo {

void unistringSecure::Wipe()
{
    if (!m_s.empty())
        explicit_bzero(m_s.data(), m_s.size() * sizeof(char16_t));
    m_s.clear();
}

void unistringSecure::ToUTF8(std::string& out) const
{
    // The old bytes are wiped first, since reserve may free the buffer that held them.
    SecureWipe(out);
    // Three bytes per unit is the most needed, so out does not grow again and leave a partial copy
    // in freed memory.
    out.reserve(m_s.size() * 3);
    for (size_t i = 0; i < m_s.size(); ++i) {
        char32_t c = m_s[i];
        // Joins a surrogate pair and skips its second half: D83D DE00 gives 1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < m_s.size() && m_s[i + 1] >= 0xDC00 && m_s[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (m_s[++i] - 0xDC00);
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
}

void SecureWipe(std::string& bytes)
{
    if (!bytes.empty())
        explicit_bzero(bytes.data(), bytes.size());
    bytes.clear();
}

}
