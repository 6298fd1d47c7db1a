#pragma once

#include "Plinth/QuadChar.h"
#include "Plinth/StyleTranslator.h"
#include "Plinth/SwapIStream.h"
#include "Plinth/SwapOStream.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Vireo {
class DBFontMapper;
class Text;
}

// The general clipboard: plain text, the exact styles of the text for
// this program, RTF for other programs, and raw bytes by four-character
// type.
class XScrap {
public:
    static constexpr uint32_t kType_TEXT = 0x54455854; // 'TEXT'
    static constexpr uint32_t kType_utxt = 0x75747874; // 'utxt'
    static constexpr uint32_t kType_RTF = 0x52544620;  // 'RTF '
    static constexpr uint32_t kType_TNCS = 0x544E6373; // 'TNcs', character-style runs
    static constexpr uint32_t kType_TNPS = 0x544E7073; // 'TNps', paragraph-style runs
    static constexpr uint32_t kType_TNFontIDs = 0x46464973; // 'FFIs', the copying file's fonts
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

    // Style runs as clipboard bytes.
    class StyleSwapOStream : public Vireo::SwapOStream {
    public:
        std::string GetBytes() const { return std::string(Bytes().begin(), Bytes().end()); }
    };
    class StyleSwapIStream : public Vireo::SwapIStream {
    public:
        explicit StyleSwapIStream(const std::string& bytes) : SwapIStream(std::vector<uint8_t>(bytes.begin(), bytes.end())) {}
    };

    // The system font a copying file's font id stood for.
    struct fontIDMapInfoStruct {
        uint32_t systemFontID;
    };
    // Turns the copying file's font ids into the pasting file's.
    class FontIDCharStyleTranslator : public Vireo::StyleTranslator {
    public:
        FontIDCharStyleTranslator(std::map<uint16_t, fontIDMapInfoStruct> fonts, Vireo::DBFontMapper& mapper)
            : m_fonts(std::move(fonts)), m_mapper(mapper) {}
        void TranslateCharacterStyle(Vireo::CharacterStyle& style) override;

    private:
        std::map<uint16_t, fontIDMapInfoStruct> m_fonts;
        Vireo::DBFontMapper& m_mapper;
    };

    static bool Clear();
    static bool TestScrap(uint32_t type);
    // The bytes of the type, or an empty string when it is absent.
    static std::string GetScrapBytes(uint32_t type);
    static bool PutScrap(uint32_t type, const void* bytes, int64_t length);

    static bool PutText(const Vireo::unistring& text);
    // Plain text, the style runs with the fonts they name, then RTF when
    // asked; the font mapper names the fonts.
    static bool PutText(const Vireo::Text& text, Vireo::DBFontMapper* mapper, bool withRTF);
    static bool GetText(Vireo::unistring& text);
    // Plain text; styled asked, the style runs of a copy inside the
    // program, else the RTF. RTF alone is read either way.
    static bool GetText(Vireo::Text& text, Vireo::DBFontMapper* mapper, bool styled);

    // The RTF document of the text.
    static std::string ConvertToRTFText(const Vireo::Text& text, Vireo::DBFontMapper* mapper);
};
