/*
 * Converts strings between UTF-8, ASCII and UTF-16, changes and compares case through ICU, and
 * replaces text in place. The conversions put U+FFFD where input cannot be represented, and give
 * an empty string if ICU reports an error.
 */
#include "Plinth/unistring.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

namespace Vireo {

unistring unistring::FromUTF8(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    // UTF-16 never needs more units than UTF-8 has bytes: three bytes become one unit and four
    // become two. The surplus is cut off once len is known.
    std::u16string out(utf8.size(), u'\0');
    int32_t len = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &len,
        utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        return {};
    out.resize(static_cast<size_t>(len));
    return unistring(std::move(out));
}

std::string unistring::ToUTF8() const
{
    if (m_s.empty())
        return {};
    // A single unit needs at most three bytes, and a surrogate pair takes four where six are set
    // aside.
    std::string out(m_s.size() * 3, '\0');
    int32_t len = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &len,
        reinterpret_cast<const UChar*>(m_s.data()), static_cast<int32_t>(m_s.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        return {};
    out.resize(static_cast<size_t>(len));
    return out;
}

unistring unistring::FromASCII(std::string_view ascii)
{
    std::u16string out;
    out.reserve(ascii.size());
    for (unsigned char c : ascii)
        out.push_back(c < 0x80 ? char16_t(c) : u'\uFFFD');
    return unistring(std::move(out));
}

unistring unistring::Uppercase() const
{
    icu::UnicodeString u(false, reinterpret_cast<const UChar*>(m_s.data()), static_cast<int32_t>(m_s.size()));
    icu::UnicodeString copy(u);
    // The root locale keeps the result independent of the user's language; Turkish rules, for
    // instance, would turn i into a dotted capital.
    copy.toUpper(icu::Locale::getRoot());
    return unistring(reinterpret_cast<const char16_t*>(copy.getBuffer()), static_cast<size_t>(copy.length()));
}

unistring unistring::Lowercase() const
{
    icu::UnicodeString u(false, reinterpret_cast<const UChar*>(m_s.data()), static_cast<int32_t>(m_s.size()));
    icu::UnicodeString copy(u);
    copy.toLower(icu::Locale::getRoot());
    return unistring(reinterpret_cast<const char16_t*>(copy.getBuffer()), static_cast<size_t>(copy.length()));
}

size_t unistring::ReplaceAll(std::u16string_view from, std::u16string_view to)
{
    // An empty pattern matches at every position, so the loop below would not end.
    if (from.empty())
        return 0;
    size_t count = 0;
    size_t pos = 0;
    while ((pos = m_s.find(from, pos)) != npos) {
        m_s.replace(pos, from.size(), to);
        // Stepping over the inserted text keeps it from being searched again, so replacing "a" by
        // "aa" ends.
        pos += to.size();
        ++count;
    }
    return count;
}

void unistring::ReduceCRLFtoCR()
{
    // A lone LF stays as it is.
    ReplaceAll(u"\r\n", u"\r");
}

int StringCaseCompare(std::u16string_view a, std::u16string_view b)
{
    UErrorCode status = U_ZERO_ERROR;
    int r = u_strCaseCompare(reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
        reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()), U_FOLD_CASE_DEFAULT, &status);
    // Reduces ICU's result to -1, 0 or 1, so callers can compare with exact values.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}
