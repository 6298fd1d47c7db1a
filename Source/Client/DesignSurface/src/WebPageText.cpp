/*
 * Escapes UTF-8 text for HTML content and for quoted CSS strings, one byte at a time. Bytes of
 * multi-byte characters are 0x80 or above and pass through unchanged.
 */
#include "DesignSurface/WebPageText.h"

#include <cstdio>

std::string WebPageText::HTML(std::string_view utf8, bool breaks)
{
    std::string out;
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        // Where char is signed, those bytes would be negative and fail the range test below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        // Without breaks a carriage return is dropped; a line feed is kept either way.
        case '\r':
            if (breaks)
                out += "<br/>";
            break;
        default:
            if (c >= 0x20 || c == '\t' || c == '\n')
                out += ch;
            break;
        }
    }
    return out;
}

std::string WebPageText::CSSString(std::string_view utf8)
{
    std::string out = "\"";
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\' || c == '<' || c == '>' || c == '&' || c < 0x20 || c == 0x7F) {
            char escaped[8];
            // '<' becomes "\3C " with a trailing space, which ends the escape so that a following
            // hex digit is not read into it.
            std::snprintf(escaped, sizeof escaped, "\\%X ", unsigned(c));
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}
