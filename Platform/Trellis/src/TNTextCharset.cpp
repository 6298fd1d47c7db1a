#include "Trellis/TNTextCharset.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <memory>

namespace Vireo {

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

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

const std::vector<TNTextCharset::Entry>& TNTextCharset::Table()
{
    static const std::vector<Entry> table {
        { kMacRoman, "macintosh" },
        { kDOS, "ibm-437" },
        { kWindows, "windows-1252" },
        { kUTF16BE, "UTF-16BE" },
        { kUTF16LE, "UTF-16LE" },
        { kUTF8, "UTF-8" },
        { kShiftJIS, "Shift_JIS" },
        { kChineseSimplified, "GB18030" },
        { kChineseTraditional, "Big5" },
        { kKorean, "EUC-KR" },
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

int TNTextCharset::CheckForUnicodeHeader(std::string_view b)
{
    if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF")
        return 1;
    if (b.size() >= 2 && b.substr(0, 2) == "\xFE\xFF")
        return 2;
    if (b.size() >= 2 && b.substr(0, 2) == "\xFF\xFE")
        return 3;
    return 0;
}

size_t TNTextCharset::HeaderLength(int header)
{
    return header == 1 ? 3 : header == 0 ? 0 : 2;
}

bool TNTextCharset::IsValidUTF8(std::string_view b)
{
    size_t i = 0;
    while (i < b.size()) {
        auto c = uint8_t(b[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t n = 0;
        uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + n >= b.size())
            return false;
        for (size_t k = 1; k <= n; ++k) {
            auto d = uint8_t(b[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (d & 0x3F);
        }
        static constexpr uint32_t kLeast[] = { 0, 0x80, 0x800, 0x10000 };
        if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

int16_t TNTextCharset::Detect(std::string_view bytes, int16_t fallback)
{
    switch (CheckForUnicodeHeader(bytes)) {
    case 1:
        return kUTF8;
    case 2:
        return kUTF16BE;
    case 3:
        return kUTF16LE;
    default:
        break;
    }
    bool high = false;
    for (char c : bytes)
        high = high || uint8_t(c) > 127;
    return high && IsValidUTF8(bytes) ? int16_t(kUTF8) : fallback;
}

bool TNTextCharset::Decode(std::string_view bytes, int16_t code, unistring& out, size_t& badOffset)
{
    badOffset = 0;
    int header = CheckForUnicodeHeader(bytes);
    size_t skipped = 0;
    if ((header == 1 && code == kUTF8) || (header == 2 && code == kUTF16BE) || (header == 3 && code == kUTF16LE))
        skipped = HeaderLength(header);
    bytes.remove_prefix(skipped);
    Converter c = OpenConverter(code);
    if (!c)
        return false;
    UErrorCode status = U_ZERO_ERROR;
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
    int32_t need = ucnv_fromUChars(c.get(), nullptr, 0, src, int32_t(text.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return false;
    out.assign(size_t(need), '\0');
    status = U_ZERO_ERROR;
    ucnv_fromUChars(c.get(), out.data(), need, src, int32_t(text.size()), &status);
    return U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING;
}

namespace {

// The length of bytes without a last UTF-8 sequence that the end cuts short.
size_t WholeUTF8Length(std::string_view bytes)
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

}

bool TNTextCharset::DecodeFileText(std::string& bytes, int16_t code, bool cut, unistring& out)
{
    if (CheckForUnicodeHeader(bytes) || code < 0)
        code = Detect(cut ? std::string_view(bytes).substr(0, WholeUTF8Length(bytes)) : std::string_view(bytes), kWindows);
    if (cut && (code == kUTF16BE || code == kUTF16LE))
        bytes.resize(bytes.size() & ~size_t(1));
    else if (cut && code == kUTF8)
        bytes.resize(WholeUTF8Length(bytes));
    size_t bad = 0;
    return Decode(bytes, code, out, bad);
}

}
