/*
 * Turns the bytes of Termin.csv into records of fields. Parse() first has Decode() produce UTF-8
 * text, converting from Mac Roman if the settings allow it, and gives up with a problem text if
 * that fails. It then scans the text once, with quoted fields, doubled quotes and all three kinds
 * of line ending. Odd lines are not dropped but flagged as blank or malformed, with their line
 * number, so the caller can report them.
 */
#include "termfeed/TerminCsv.h"

#include "termfeed/TermfeedText.h"

#include <iconv.h>

#include <cerrno>

namespace {

// Index of the first byte that is not well-formed UTF-8, or npos.
size_t InvalidUtf8At(const std::string& s)
{
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        uint32_t cp;
        // C0 and C1 are left out because they could only start overlong forms, and lead bytes
        // above F4 would go beyond U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) { length = 2; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { length = 3; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { length = 4; cp = c & 0x07; }
        else return i;
        if (i + length > s.size())
            return i;
        for (size_t k = 1; k < length; ++k) {
            auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (d & 0x3F);
        }
        // The bytes E0 80 80 pass the checks above but give code point 0, which fits in one byte,
        // so they are refused here, as are surrogates.
        bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += length;
    }
    return std::string::npos;
}

bool MacRomanToUtf8(const std::string& bytes, std::string& text)
{
    iconv_t cd = iconv_open("UTF-8", "MACINTOSH");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // A Mac Roman character takes at most three bytes in UTF-8, so the buffer suffices for one
    // iconv() call; the unused tail is cut off afterwards.
    text.assign(bytes.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* out = text.data();
    size_t outLeft = text.size();
    size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1))
        return false;
    text.resize(text.size() - outLeft);
    return true;
}

// A carriage return followed by a line feed is counted once, at the line feed.
int LineOf(const std::string& text, size_t at)
{
    int line = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    }
    return line;
}

}

// UTF-8 is tried first, so the fallback applies only to bytes that are not valid UTF-8. A leading
// byte order mark is removed, as it would otherwise become the first character of field 0, where
// the mode is read.
bool TerminCsv::Decode(const std::string& bytes, Fallback fallback, std::string& text, std::string& problem)
{
    size_t bad = InvalidUtf8At(bytes);
    if (bad == std::string::npos) {
        text = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? bytes.substr(3) : bytes;
        return true;
    }
    if (fallback == Fallback::MacRoman && MacRomanToUtf8(bytes, text))
        return true;
    problem = "Termin.csv is not UTF-8 text (line " + std::to_string(LineOf(bytes, bad)) +
              "). Save it as UTF-8, or set csv_fallback_encoding = mac-roman in termfeed.conf.";
    return false;
}

TerminCsv::Result TerminCsv::Parse(const std::string& bytes, Fallback fallback)
{
    Result result;
    std::string text;
    if (!Decode(bytes, fallback, text, result.problem))
        return result;
    result.ok = true;

    const size_t n = text.size();
    size_t i = 0;
    int line = 1;
    auto atLineEnd = [&](size_t k) { return k < n && (text[k] == '\r' || text[k] == '\n'); };
    // Call this only at a line end: it steps over one character, or two for a CR LF pair, and
    // counts one line.
    auto skipLineEnd = [&] {
        if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')
            ++i;
        ++i;
        ++line;
    };

    while (i < n) {
        TerminRecord record;
        record.line = line;
        bool anyQuoted = false;
        // Each pass reads one field, and a comma asks for another: 1x,"a,""b""", gives 1x, then
        // a,"b" and then an empty field.
        for (;;) {
            std::string field;
            if (i < n && text[i] == '"') {
                anyQuoted = true;
                ++i;
                bool closed = false;
                while (i < n) {
                    char c = text[i];
                    if (c == '"') {
                        if (i + 1 < n && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    // Line breaks inside quotes stay in the field but still count, so later
                    // records keep their true line numbers.
                    if (c == '\n' || (c == '\r' && !(i + 1 < n && text[i + 1] == '\n')))
                        ++line;
                    field += c;
                    ++i;
                }
                if (!closed)
                    record.malformed = true;
                // Text between the closing quote and the next separator.
                while (i < n && text[i] != ',' && !atLineEnd(i)) {
                    record.malformed = true;
                    field += text[i++];
                }
            } else {
                while (i < n && text[i] != ',' && !atLineEnd(i))
                    field += text[i++];
            }
            record.fields.push_back(std::move(field));
            if (i < n && text[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        // A line break at the end of the text opens no further record.
        if (i < n)
            skipLineEnd();
        // A line holding just "" has one empty field but is not blank, which is why quotes are
        // remembered.
        record.blank = !anyQuoted && record.fields.size() == 1 && TFT_Trim(record.fields[0]).empty();
        result.records.push_back(std::move(record));
    }
    return result;
}
