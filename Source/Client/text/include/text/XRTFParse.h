#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Vireo {
class DBFontMapper;
class Text;
}

// Reads RTF into styled text: characters with font, size, face and colour
// per run. Paragraph formatting is parsed and dropped; pictures, headers,
// notes, the style sheet and optional destinations are skipped.
class XRTFParse {
public:
    enum : int32_t {
        kNoError = 0,
        kErrGroupNotOpen = 1,
        kErrNotRTF = 2,
        kErrGroupsOpen = 3,
        kErrBadHex = 4,
        kErrBadAction = 5,
        kErrConversion = 6,
        kErrEndOfInput = 7,
        kErrTooDeep = 8,
    };
    // Groups nested deeper than this are refused.
    static constexpr int32_t kMaxDepth = 256;

    enum Kind : int32_t { kChar = 0, kDest = 1, kProp = 2, kSpec = 3 };
    struct Symbol {
        const char* keyword;
        int32_t dflt;
        int32_t useDflt;
        Kind kind;
        int32_t index;
    };
    static const Symbol rgsymRtf[];
    static const size_t kSymbolCount;

    // The mapper may be null: every run then keeps the default font.
    XRTFParse(std::string_view input, Vireo::DBFontMapper* mapper, Vireo::Text& out);

    int32_t Parse();

    // The text encoding's converter name for an RTF charset or code page.
    static const char* ConvertToEncoding(int32_t charsetOrCodePage);

private:
    enum Dest : int32_t { kDestText = 0, kDestFontTable = 1, kDestColorTable = 2, kDestSkip = 3 };
    enum InputState : int32_t { kNormal = 0, kBinary = 1, kHex = 2 };

    struct DocProps {
        int32_t uc = 1;
        int32_t codePage = 1252;
        int32_t charset = -1;
        int32_t cpg = 0;
    };
    struct CharProps {
        int32_t colorIndex = 0, red = 0, green = 0, blue = 0, font = 0, halfPoints = 0, expand = 0;
        uint8_t bold = 0, italic = 0, underline = 0, outline = 0, strike = 0, smallCaps = 0, superscript = 0,
                subscript = 0, caps = 0, wordUnderline = 0, doubleUnderline = 0;
    };
    struct ParaProps {
        int32_t leftIndent = 0, rightIndent = 0, firstIndent = 0;
        uint8_t justify = 0;
    };
    struct State {
        DocProps doc;
        CharProps chr;
        ParaProps para;
        Dest dest = kDestText;
        InputState input = kNormal;
    };
    struct FontEntry {
        Vireo::unistring name;
        int32_t charset = 0;
        // The script of the charset or code page, for font matching.
        int32_t codeSet = 0;
        int32_t fontID = -1;
        const char* encoding = nullptr;
    };

    int32_t ParseKeyword();
    int32_t Translate(std::string_view keyword, bool hasParam, int32_t param);
    int32_t ApplyProperty(int32_t prop, int32_t value);
    void SpecialChar(char16_t c);
    void CharByte(uint8_t b);
    int32_t Flush();
    int32_t EmitText(const Vireo::unistring& s);
    int32_t MatchFont(FontEntry& entry);

    std::string_view m_input;
    size_t m_pos = 0;
    Vireo::DBFontMapper* m_mapper;
    Vireo::Text& m_out;

    int32_t m_skip = 0;
    std::string m_bytes;
    std::map<int32_t, FontEntry> m_fonts;
    std::vector<uint32_t> m_colors;
    std::vector<State> m_stack;
    State m_state;
    int32_t m_depth = 0;

    // Kept outside the saved state: a group end must not bring them back.
    char16_t m_pendingSpecial = 0;
    char16_t m_pendingUnicode = 0;
    bool m_hasUnicode = false;
    bool m_unicodeFromKeyword = false;
    int32_t m_pendingFallback = 0;
    std::u16string m_fontName;

    bool m_skipUnknown = false;
    int64_t m_param64 = 0;
    int32_t m_hexDigits = 0;
    int32_t m_hexValue = 0;
};
