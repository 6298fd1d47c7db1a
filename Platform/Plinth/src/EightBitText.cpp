/*
 * Turns bytes of unknown encoding into UTF-16: strictly as UTF-8 first, and as Mac Roman if that
 * fails.
 */
#include "Plinth/EightBitText.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

namespace Vireo {

unistring EightBitText::Decode(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    // UTF-16 never needs more units than UTF-8 has bytes: three bytes give one unit, four give
    // two. Pure ASCII fills the buffer exactly, which ICU reports as a warning, not a failure.
    std::u16string out(bytes.size(), u'\0');
    int32_t len = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), &len, bytes.data(), int32_t(bytes.size()),
        &status);
    if (U_SUCCESS(status)) {
        out.resize(size_t(len));
        return unistring(std::move(out));
    }
    // Every byte is a character of Mac Roman.
    status = U_ZERO_ERROR;
    UConverter* conv = ucnv_open("macintosh", &status);
    if (U_FAILURE(status))
        return {};
    out.assign(bytes.size() * 2 + 1, u'\0');
    len = ucnv_toUChars(conv, reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), bytes.data(),
        int32_t(bytes.size()), &status);
    ucnv_close(conv);
    if (U_FAILURE(status))
        return {};
    out.resize(size_t(len));
    return unistring(std::move(out));
}

}
