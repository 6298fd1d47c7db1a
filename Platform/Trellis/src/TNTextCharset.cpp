/*
 * Maps numeric charset codes to ICU converter names, works out the encoding of raw bytes, and
 * converts between bytes and UTF-16 text. Detection goes from strong to weak evidence: a byte
 * order mark, then the zero bytes that UTF-16 leaves, then well-formed UTF-8, then the caller's
 * fallback. DecodeFileText joins detection to Decode and also takes just the beginning of a file,
 * trimming a character split at its end.
 */
#include "Trellis/TNTextCharset.h"

#include "Plinth/UTF8Text.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <memory>

namespace Vireo {

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

constexpr bool kLittle = std::endian::native == std::endian::little;

// Null stands both for a code missing from the table and for a converter ICU cannot open, so
// callers test only the pointer. ICU warnings do not count as failures.
Converter OpenConverter(int16_t code)
{
    const char* name = TNTextCharset::ConverterName(code);
    if (!name)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    Converter c(ucnv_open(name, &status));
    return U_FAILURE(status) ? nullptr : std::move(c);
}

}

// The host's byte order decides the names: on a little-endian machine kUTF16 is UTF-16LE and
// kUTF16Swapped is UTF-16BE. These names state their order outright, so ICU neither looks for a
// mark nor writes one.
const std::vector<TNTextCharset::Entry>& TNTextCharset::Table()
{
    static const std::vector<Entry> table {
        { kMacRoman, "macintosh" },
        { kDOS, "ibm-437" },
        { kWindows, "windows-1252" },
        { kUTF16, kLittle ? "UTF-16LE" : "UTF-16BE" },
        { kUTF16Swapped, kLittle ? "UTF-16BE" : "UTF-16LE" },
        { kUTF8, "UTF-8" },
        { kShiftJIS, "Shift_JIS" },
        { kChineseSimplified, "GB18030" },
        { kChineseTraditional, "Big5" },
        { kKorean, "EUC-KR" },
        { kUTF32, kLittle ? "UTF-32LE" : "UTF-32BE" },
        { kUTF32Swapped, kLittle ? "UTF-32BE" : "UTF-32LE" },
    };
    return table;
}

const char* TNTextCharset::ConverterName(int16_t code)
{
    for (const Entry& e : Table())
        if (e.code == code)
            return e.converter;
    return nullptr;
}

std::string TNTextCharset::IanaName(int16_t code)
{
    const char* name = ConverterName(code);
    if (!name)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const char* iana = ucnv_getStandardName(name, "IANA", &status);
    return U_SUCCESS(status) && iana ? iana : name;
}

// Marks are reported relative to the host: FF FE gives kMarkUTF16 on a little-endian machine and
// kMarkUTF16Swapped on a big-endian one. Input shorter than a mark simply fails to match it.
int TNTextCharset::CheckForUnicodeHeader(std::string_view b)
{
    // The UTF-32 marks first: the little-endian one starts as UTF-16's does.
    if (b.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4))
        return kLittle ? kMarkUTF32 : kMarkUTF32Swapped;
    if (b.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4))
        return kLittle ? kMarkUTF32Swapped : kMarkUTF32;
    if (b.substr(0, 3) == "\xEF\xBB\xBF")
        return kMarkUTF8;
    if (b.substr(0, 2) == "\xFF\xFE")
        return kLittle ? kMarkUTF16 : kMarkUTF16Swapped;
    if (b.substr(0, 2) == "\xFE\xFF")
        return kLittle ? kMarkUTF16Swapped : kMarkUTF16;
    return kNoMark;
}

size_t TNTextCharset::HeaderLength(int header)
{
    switch (header) {
    case kMarkUTF8:
        return 3;
    case kMarkUTF16:
    case kMarkUTF16Swapped:
        return 2;
    case kMarkUTF32:
    case kMarkUTF32Swapped:
        return 4;
    default:
        return 0;
    }
}

int16_t TNTextCharset::CodeOfMark(int header)
{
    switch (header) {
    case kMarkUTF8:
        return kUTF8;
    case kMarkUTF16:
        return kUTF16;
    case kMarkUTF16Swapped:
        return kUTF16Swapped;
    case kMarkUTF32:
        return kUTF32;
    case kMarkUTF32Swapped:
        return kUTF32Swapped;
    default:
        return -1;
    }
}

namespace {

// i counts units, not bytes, and 2 * i + 1 must lie inside b. The bytes 41 00 give 0x0041 in
// little-endian order and 0x4100 in big-endian order.
uint16_t Unit(std::string_view b, size_t i, bool little)
{
    const auto lo = uint8_t(b[2 * i + (little ? 0 : 1)]), hi = uint8_t(b[2 * i + (little ? 1 : 0)]);
    return uint16_t(hi << 8 | lo);
}

// Whether the text read as UTF-16 in that order has a record or value
// separator: every text source with more than one value has one.
bool HasSeparators(std::string_view b, bool little)
{
    for (size_t i = 0; i < b.size() / 2; ++i) {
        const uint16_t u = Unit(b, i, little);
        if (u == u'\n' || u == u'\r' || u == u'\t' || u == u',')
            return true;
    }
    return false;
}

bool HasPairedSurrogates(std::string_view b, bool little)
{
    const size_t n = b.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        const uint16_t u = Unit(b, i, little);
        if (u >= 0xDC00 && u <= 0xDFFF)
            return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= n)
                return false;
            const uint16_t next = Unit(b, ++i, little);
            if (next < 0xDC00 || next > 0xDFFF)
                return false;
        }
    }
    return true;
}

}

// -1 means there is no zero byte, hence no sign of UTF-16; kUndecided means there are zeros but
// the order cannot be settled.
int16_t TNTextCharset::DetectUTF16(std::string_view b)
{
    if (b.find('\0') == std::string_view::npos)
        return -1;
    if (b.size() % 2 != 0)
        return kUndecided;
    // Units with a zero first byte and units with a zero second byte: text
    // of Latin letters in little-endian order has only the second kind.
    size_t zeroFirst = 0, zeroSecond = 0;
    const size_t units = b.size() / 2;
    for (size_t i = 0; i < units; ++i) {
        const bool first = b[2 * i] == '\0', second = b[2 * i + 1] == '\0';
        if (first && second)
            return kUndecided; // U+0000 in either order
        zeroFirst += first;
        zeroSecond += second;
    }
    const bool sepLittle = HasSeparators(b, true), sepBig = HasSeparators(b, false);
    // An order wins by its zeros or by being the only one with separators. The bytes 2D 4E 87 65
    // 0A 00 have one zero second byte in three units, too few for the first test, but just the
    // little-endian reading holds a line feed.
    const bool little = (zeroFirst == 0 && zeroSecond * 2 >= units) || (sepLittle && !sepBig);
    const bool big = (zeroSecond == 0 && zeroFirst * 2 >= units) || (sepBig && !sepLittle);
    if (little == big || !HasPairedSurrogates(b, little))
        return kUndecided;
    return little ? int16_t(kUTF16LE) : int16_t(kUTF16BE);
}

bool TNTextCharset::IsFixedByBytes(std::string_view bytes)
{
    return CheckForUnicodeHeader(bytes) != kNoMark || DetectUTF16(bytes) != -1;
}

int16_t TNTextCharset::Detect(std::string_view bytes, int16_t fallback)
{
    if (int16_t marked = CodeOfMark(CheckForUnicodeHeader(bytes)); marked >= 0)
        return marked;
    if (int16_t wide = DetectUTF16(bytes); wide != -1)
        return wide;
    bool high = false;
    for (char c : bytes)
        high = high || uint8_t(c) > 127;
    // Pure 7-bit input takes the fallback, since it holds no evidence for UTF-8.
    return high && Vireo::UTF8Text::IsWellFormed(bytes) ? int16_t(kUTF8) : fallback;
}

bool TNTextCharset::Decode(std::string_view bytes, int16_t code, unistring& out, size_t& badOffset)
{
    badOffset = 0;
    const int header = CheckForUnicodeHeader(bytes);
    // A mark is skipped only when it belongs to the requested code; any other stays in the input
    // and is decoded.
    const size_t skipped = CodeOfMark(header) == code ? HeaderLength(header) : 0;
    bytes.remove_prefix(skipped);
    Converter c = OpenConverter(code);
    if (!c)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    // ICU would by default replace malformed input with a substitute character; stopping lets the
    // caller learn where it is.
    ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::u16string text(bytes.size() + 4, u'\0');
    const char* src = bytes.data();
    UChar* dst = reinterpret_cast<UChar*>(text.data());
    ucnv_toUnicode(c.get(), &dst, dst + text.size(), &src, bytes.data() + bytes.size(), nullptr, true, &status);
    if (U_FAILURE(status)) {
        char invalid[32];
        int8_t len = sizeof invalid;
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidChars(c.get(), invalid, &len, &ignored);
        // src already stands past the offending bytes. For 41 42 FF in UTF-8 it has read 3 with
        // len 1, giving offset 2, or 5 when a three-byte mark was skipped.
        size_t read = size_t(src - bytes.data());
        badOffset = skipped + (read >= size_t(len) ? read - size_t(len) : 0);
        return false;
    }
    text.resize(size_t(dst - reinterpret_cast<UChar*>(text.data())));
    out = unistring(text.data(), text.size());
    return true;
}

bool TNTextCharset::Encode(const unistring& text, int16_t code, std::string& out)
{
    Converter c = OpenConverter(code);
    if (!c)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const auto* src = reinterpret_cast<const UChar*>(text.data());
    // Measuring pass: with no room given, overflow is the expected status and the return value is
    // the length needed.
    int32_t need = ucnv_fromUChars(c.get(), nullptr, 0, src, int32_t(text.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return false;
    out.assign(size_t(need), '\0');
    status = U_ZERO_ERROR;
    ucnv_fromUChars(c.get(), out.data(), need, src, int32_t(text.size()), &status);
    return U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING;
}

// Returns the length without a character cut short at the end. For 41 E2 82, lead goes from 3 to
// 2; the byte before it, E2, calls for 3 bytes and only 2 are there, so the result is 1.
size_t TNTextCharset::WholeUTF8Length(std::string_view bytes)
{
    size_t lead = bytes.size();
    while (lead > 0 && bytes.size() - lead < 3 && (uint8_t(bytes[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0 || uint8_t(bytes[lead - 1]) < 0xC0)
        return bytes.size();
    const uint8_t b = uint8_t(bytes[lead - 1]);
    const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    return bytes.size() - (lead - 1) < length ? lead - 1 : bytes.size();
}

bool TNTextCharset::DecodeFileText(std::string& bytes, int16_t code, bool cut, unistring& out)
{
    const std::string_view view = bytes;
    // An odd byte left by the cut would make DetectUTF16 undecided, so it is left out of the test.
    const std::string_view whole = cut ? view.substr(0, view.size() & ~size_t(1)) : view;
    // A mark or telling zero bytes override the code passed in; a negative code asks for
    // detection.
    if (IsFixedByBytes(whole) || code < 0) {
        const int16_t wide = CheckForUnicodeHeader(whole) == kNoMark ? DetectUTF16(whole) : int16_t(-1);
        code = wide != -1 ? wide : Detect(cut ? view.substr(0, WholeUTF8Length(bytes)) : view, kWindows);
    }
    // Shortens the caller's string to whole units, such as 7 bytes of UTF-32 to 4, because Decode
    // treats an incomplete end as an error.
    if (cut && (code == kUTF16 || code == kUTF16Swapped))
        bytes.resize(bytes.size() & ~size_t(1));
    else if (cut && (code == kUTF32 || code == kUTF32Swapped))
        bytes.resize(bytes.size() & ~size_t(3));
    else if (cut && code == kUTF8)
        bytes.resize(WholeUTF8Length(bytes));
    size_t bad = 0;
    return Decode(bytes, code, out, bad);
}

}
