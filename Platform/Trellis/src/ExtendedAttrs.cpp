/*
 * Turns number, date and time styles and conditional formats into text and back. Parts are
 * separated by commas and conditions by semicolons, so free text is escaped first. Each decoder
 * checks part count, ranges and lengths on a local copy and assigns the member only when
 * everything fits, so a refused text leaves the old style in place.
 */
#include "Trellis/ExtendedAttrs.h"

#include "Trellis/ApplyFormat.h"

#include "SplitText.h"

#include <charconv>
#include <iterator>
#include <string_view>

namespace Vireo {

namespace {

// The percent sign is escaped too, or a text holding "%2C" would come back as a comma. Going byte
// by byte works because these ASCII characters never occur inside a longer UTF-8 sequence.
std::string Escape(const unistring& text)
{
    std::string out;
    for (char c : text.ToUTF8()) {
        switch (c) {
        case '%': out += "%25"; break;
        case ',': out += "%2C"; break;
        case ';': out += "%3B"; break;
        default: out += c;
        }
    }
    return out;
}

// The limit applies to the decoded text in its own units, not to the escaped bytes: "%2C" counts
// as one.
bool Unescape(std::string_view text, size_t maxUnits, unistring& out)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        // Two characters must follow the percent sign: in "a%2" it stands at 1 and 1 + 2 is not
        // below 3, so the text is refused.
        if (i + 2 >= text.size())
            return false;
        const std::string_view hex = text.substr(i + 1, 2);
        // Only the three sequences that Escape writes are known, in capitals; "%2c" is refused.
        if (hex == "25") bytes += '%';
        else if (hex == "2C") bytes += ',';
        else if (hex == "3B") bytes += ';';
        else return false;
        i += 2;
    }
    out = unistring::FromUTF8(bytes);
    return out.size() <= maxUnits;
}

template <typename T>
bool Number(std::string_view s, T& out, long long lo, long long hi, int base = 10)
{
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    // The whole text must be used, so "12a" and an empty text fail, as does a number too large for
    // long long. The range check comes before the cast, which could otherwise cut the value.
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi)
        return false;
    out = T(v);
    return true;
}

bool Char(std::string_view s, char16_t& out)
{
    unistring u;
    // Exactly one unit is accepted; an empty part is refused.
    if (!Unescape(s, 1, u) || u.size() != 1)
        return false;
    out = u[0];
    return true;
}

std::string Hex(uint32_t v)
{
    // A 32-bit value needs at most eight hex digits, so the conversion cannot run out of room.
    char buf[9];
    auto [end, ec] = std::to_chars(buf, buf + 8, v, 16);
    return std::string(buf, end);
}

}

std::string BaseExtendedAttrs::EncodeNumber() const
{
    const TNumericStyle& n = number;
    // A default style is written as empty text, while DecodeNumber takes only the full ten parts.
    // Dates and times work the same way.
    if (n == TNumericStyle {})
        return {};
    return std::to_string(n.flags) + "," + std::to_string(n.charStyle) + "," + std::to_string(n.negativeStyle) + ","
        + Escape(n.currency) + "," + Escape(unistring(1, n.thousandsSeparator)) + ","
        + Escape(unistring(1, n.decimalPoint)) + "," + Hex(n.negativeColor) + "," + std::to_string(n.decimalDigits)
        + "," + Escape(n.trueText) + "," + Escape(n.falseText);
}

bool BaseExtendedAttrs::DecodeNumber(std::string_view text)
{
    const auto p = SplitText(text, ',');
    TNumericStyle n;
    // The parts stand in the order EncodeNumber writes them, with the colour in hex and the rest
    // of the numbers in decimal.
    if (p.size() != 10 || !Number(p[0], n.flags, 0, 0xFFFF) || !Number(p[1], n.charStyle, 0, 255)
        || !Number(p[2], n.negativeStyle, 0, ApplyFormat::kLastNegativeStyle) || !Unescape(p[3], 6, n.currency)
        || !Char(p[4], n.thousandsSeparator)
        || !Char(p[5], n.decimalPoint) || !Number(p[6], n.negativeColor, 0, 0xFFFFFFFFLL, 16)
        || !Number(p[7], n.decimalDigits, 0, TNumericStyle::kMaxDecimals) || !Unescape(p[8], 7, n.trueText)
        || !Unescape(p[9], 7, n.falseText))
        return false;
    number = n;
    return true;
}

namespace {

// Element codes of the first numbering, which stored dates without a
// numbering mark.
constexpr uint32_t kFirstNumbering[] = { TDateStyle::kNone, TDateStyle::kWeekdayName, TDateStyle::kWeekdayAbbrev,
    TDateStyle::kMonthName, TDateStyle::kMonthAbbrev, TDateStyle::kMonthNumber, TDateStyle::kDayNumber,
    TDateStyle::kYear, TDateStyle::kYearTwoDigits };
// The mark that ends a date of today's numbering.
constexpr std::string_view kElementNumbering = "2";

}

std::string BaseExtendedAttrs::EncodeDate() const
{
    const TDateStyle& d = date;
    if (d == TDateStyle {})
        return {};
    std::string s = std::to_string(d.formatType) + "," + std::to_string(d.charStyle) + "," + std::to_string(d.monthStyle)
        + "," + std::to_string(d.dayStyle) + "," + Escape(unistring(1, d.separator));
    for (uint32_t e : d.elements)
        s += "," + std::to_string(e);
    for (const unistring& sep : d.separators)
        s += "," + Escape(sep);
    // The mark makes fifteen parts, which tells the text from the older form with fourteen.
    return s + "," + std::string(kElementNumbering);
}

bool BaseExtendedAttrs::DecodeDate(std::string_view text)
{
    const auto p = SplitText(text, ',');
    TDateStyle d;
    // Five leading parts, four elements and five separators make 14; a fifteenth part must be the
    // numbering mark.
    const bool first = p.size() == 14;
    if ((!first && (p.size() != 15 || p[14] != kElementNumbering)) || !Number(p[0], d.formatType, 0, TDateStyle::kLong)
        || !Number(p[1], d.charStyle, 0, 255) || !Number(p[2], d.monthStyle, 0, 1) || !Number(p[3], d.dayStyle, 0, 1)
        || !Char(p[4], d.separator))
        return false;
    for (size_t i = 0; i < 4; ++i) {
        uint32_t& e = d.elements[i];
        // For the older form the limit is the last index of the table, so the lookup below stays
        // inside it.
        if (!Number(p[5 + i], e, 0, first ? uint32_t(std::size(kFirstNumbering) - 1) : uint32_t(TDateStyle::kLastElement)))
            return false;
        // The stored code is the index: 5 becomes kMonthNumber and 8 becomes kYearTwoDigits.
        if (first)
            e = kFirstNumbering[e];
    }
    // The separators are parts 9 to 13, after the elements in parts 5 to 8.
    for (size_t i = 0; i < 5; ++i)
        if (!Unescape(p[9 + i], 8, d.separators[i]))
            return false;
    date = d;
    return true;
}

std::string BaseExtendedAttrs::EncodeTime() const
{
    const TTimeStyle& t = time;
    if (t == TTimeStyle {})
        return {};
    return std::to_string(t.flags) + "," + std::to_string(t.charStyle) + "," + std::to_string(t.hourStyle) + ","
        + std::to_string(t.minSecStyle) + "," + Escape(unistring(1, t.separator)) + "," + Escape(t.amText) + ","
        + Escape(t.pmText) + "," + Escape(t.suffix24);
}

bool BaseExtendedAttrs::DecodeTime(std::string_view text)
{
    const auto p = SplitText(text, ',');
    TTimeStyle t;
    // The time form has no numbering mark, so its eight parts are the only accepted count.
    if (p.size() != 8 || !Number(p[0], t.flags, 0, 0xFFFF) || !Number(p[1], t.charStyle, 0, 255)
        || !Number(p[2], t.hourStyle, 0, 1) || !Number(p[3], t.minSecStyle, 0, 1) || !Char(p[4], t.separator)
        || !Unescape(p[5], 7, t.amText) || !Unescape(p[6], 7, t.pmText) || !Unescape(p[7], 9, t.suffix24))
        return false;
    time = t;
    return true;
}

std::string BaseExtendedAttrs::EncodeConditions() const
{
    std::string s;
    for (const ConditionalFormat& c : conditions) {
        if (!s.empty())
            s += ";";
        // Colour 0xFF with condition "a,b", then 0xFF00 with "c", gives "ff,a%2Cb;ff00,c".
        s += Hex(c.color) + "," + Escape(c.condition);
    }
    return s;
}

bool BaseExtendedAttrs::DecodeConditions(std::string_view text)
{
    std::vector<ConditionalFormat> out;
    // An empty text is valid and clears the list.
    if (!text.empty())
        for (std::string_view rule : SplitText(text, ';')) {
            const auto p = SplitText(rule, ',');
            ConditionalFormat c;
            // The count is checked before adding, so one rule beyond kMaxConditions refuses the
            // whole text, as does an empty condition.
            if (p.size() != 2 || out.size() == kMaxConditions || !Number(p[0], c.color, 0, 0xFFFFFFFFLL, 16)
                || !Unescape(p[1], 30000, c.condition) || c.condition.empty())
                return false;
            out.push_back(std::move(c));
        }
    conditions = std::move(out);
    return true;
}

}
