#pragma once

#include "Plinth/QuadChar.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <string>

namespace Vireo {
class DBFontMapper;
class Text;
}

// The general clipboard: plain text, styled text as RTF for other
// programs, and raw bytes by four-character type.
class XScrap {
public:
    static constexpr uint32_t kType_TEXT = 0x54455854; // 'TEXT'
    static constexpr uint32_t kType_utxt = 0x75747874; // 'utxt'
    static constexpr uint32_t kType_RTF = 0x52544620;  // 'RTF '
    static constexpr uint32_t kType_PDF = 0x50444620;  // 'PDF '
    static constexpr uint32_t kType_FPth = 0x46507468; // 'FPth', the program's file path
    static constexpr uint32_t kType_LIST = 0x4C495354; // 'LIST'
    static constexpr uint32_t kType_XMLO2 = 0x584D4C32; // 'XML2'
    static constexpr uint32_t kType_XMLD = 0x584D4C44; // 'XMLD'
    // The record a drag started inside the program carries about its source.
    static constexpr uint32_t kType_DragSourceInfo = 0x544E6473; // 'TNds'
    // Schema items as XML: script steps, and themes under four zero bytes.
    static constexpr uint32_t kType_XMSS = 0x584D5353; // 'XMSS'
    static constexpr uint32_t kType_XMTH = 0;

    static bool Clear();
    static bool TestScrap(uint32_t type);
    // The bytes of the type, or an empty string when it is absent.
    static std::string GetScrapBytes(uint32_t type);
    static bool PutScrap(uint32_t type, const void* bytes, int64_t length);

    static bool PutText(const Vireo::unistring& text);
    // Plain text, then RTF when asked; the font mapper names the fonts.
    static bool PutText(const Vireo::Text& text, Vireo::DBFontMapper* mapper, bool withRTF);
    static bool GetText(Vireo::unistring& text);
    // Plain text, or RTF when that is all there is or styles are asked for.
    static bool GetText(Vireo::Text& text, Vireo::DBFontMapper* mapper, bool styled);

    // The RTF document of the text.
    static std::string ConvertToRTFText(const Vireo::Text& text, Vireo::DBFontMapper* mapper);
};
