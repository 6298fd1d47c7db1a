/*
 * Moves text between the program and the general pasteboard, storing one text in several forms
 * side by side. A copy adds plain text, then the style streams with their font dictionary, then
 * RTF built from the style runs. A paste reads the plain characters, lays the style streams over
 * them, and turns to RTF when those streams are absent or damaged. The put methods only add types
 * to the shared pasteboard, so a fresh copy needs Clear first, or older forms such as a previous
 * RTF stay beside the new text.
 */
#include "text/XScrap.h"

#include "text/XGraphicsTextStyle.h"
#include "text/XRTFParse.h"

#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "CoreText/SystemFontManager.h"
#include "Plinth/EightBitText.h"
#include "Plinth/Text.h"
#include "Stratum/DBFontManager.h"

#include <unicode/ucnv.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

// The font of a text without a catalogue name.
constexpr char16_t kDefaultFontName[] = u"Helvetica";

NSPasteboard& Board() { return NSPasteboard::pasteboardWithName(NSGeneralPboard); }

// The pasteboard's name of a four-character type: this platform's plain
// text is UTF-8 under the string type, RTF and PDF under their own.
std::string CreateUTIFromFlavorOSType(uint32_t type)
{
    if (type == XScrap::kType_TEXT)
        return NSStringPboardType;
    if (type == XScrap::kType_RTF)
        return NSRTFPboardType;
    if (type == XScrap::kType_PDF)
        return NSPDFPboardType;
    // The program's own types, such as the style streams and the UTF-16 text, end up here. Writing
    // and reading both go through this function, so they meet under the same identifier.
    return UTTypeCreatePreferredIdentifierForOSType(type);
}

struct ConverterClose {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

// One run of the text with its style; a text without runs is one run of
// its default style.
struct Run {
    uint32_t start;
    uint32_t end;
    Vireo::CharacterStyle style;
};

// Turns the style runs into ranges that cover the whole text without gaps: each run ends where the
// next one starts, and starts are clamped to the length. With length 10 and runs at 3 and 12, the
// result is 0-3 in the default style and 3-10 in the first run's style; the second run clamps to
// 10-10 and is dropped as empty.
std::vector<Run> Runs(const Vireo::Text& text)
{
    std::vector<Run> runs;
    const auto& styles = text.CharacterStyles();
    const uint32_t length = text.GetLength();
    if (styles.RunCount() == 0) {
        runs.push_back({ 0, length, text.GetDefaultStyle() });
        return runs;
    }
    for (size_t i = 0; i < styles.RunCount(); ++i) {
        uint32_t start = std::min(styles.GetRun(i).start, length);
        uint32_t end = i + 1 < styles.RunCount() ? std::min(styles.GetRun(i + 1).start, length) : length;
        if (i == 0 && start > 0)
            runs.push_back({ 0, start, text.GetDefaultStyle() });
        if (end > start)
            runs.push_back({ start, end, styles.GetRun(i).style });
    }
    return runs;
}

// Text escaper: ASCII as RTF, other characters as bytes of the 8-bit
// encoding when it has them, else as Unicode with one fallback character.
void OutputTextStr(std::string& out, std::u16string_view s, bool forceBytes)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterClose> conv(ucnv_open("windows-1252", &status));
    if (U_SUCCESS(status))
        ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    char buf[16];
    for (size_t i = 0; i < s.size();) {
        char16_t c = s[i];
        // CR LF counts as one paragraph end; a lone CR or LF gives one as well further down.
        if (c == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') {
            out += "\\par ";
            i += 2;
            continue;
        }
        if (c <= 0x7F) {
            ++i;
            if (c == u'\t')
                out += "\\tab ";
            else if (c == u'\n' || c == u'\r')
                out += "\\par ";
            else if (c == u'\\' || c == u'{' || c == u'}')
                (out += '\\') += char(c);
            else if (c < 0x20 || c == 0x7F) {
                std::snprintf(buf, sizeof buf, "\\'%02x", unsigned(c));
                out += buf;
            } else {
                out += char(c);
            }
            continue;
        }
        // A valid surrogate pair is converted as one character of two units; a lone surrogate is
        // taken by itself.
        size_t n = (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) ? 2 : 1;
        char bytes[8];
        int32_t len = 0;
        if (conv) {
            UErrorCode st = U_ZERO_ERROR;
            ucnv_resetFromUnicode(conv.get());
            len = ucnv_fromUChars(conv.get(), bytes, sizeof bytes, reinterpret_cast<const UChar*>(s.data() + i), int32_t(n), &st);
            if (U_FAILURE(st))
                len = 0;
        }
        bool useBytes = len > 0 && (forceBytes || std::string_view(bytes, size_t(len)).find(' ') == std::string_view::npos);
        if (useBytes) {
            for (int32_t k = 0; k < len; ++k) {
                std::snprintf(buf, sizeof buf, "\\'%02x", unsigned(uint8_t(bytes[k])));
                out += buf;
            }
        } else {
            for (size_t k = 0; k < n; ++k) {
                std::snprintf(buf, sizeof buf, "\\u%d?", int(int16_t(s[i + k])));
                out += buf;
            }
        }
        i += n;
    }
}

// Writes only the keywords for face bits that differ between the previous run and this one: bold
// to bold italic gives just \i, bold to plain gives \b0. The keywords carry no trailing space; the
// \f that the caller appends next ends the last of them.
void FaceKeywords(std::string& out, uint16_t was, uint16_t now)
{
    using S = Vireo::BaseCharacterStyle;
    // Upper and lower case set together cancel out, so a run with both bits counts as having
    // neither.
    auto caseless = [](uint16_t f) {
        return (f & S::kUpperCase) && (f & S::kLowerCase) ? uint16_t(f & ~(S::kUpperCase | S::kLowerCase)) : f;
    };
    struct Face {
        uint16_t bit;
        const char* on;
        const char* off;
        bool caseBit;
    } faces[] = {
        { S::kBold, "\\b", "\\b0", false },
        { S::kItalic, "\\i", "\\i0", false },
        { S::kUnderline, "\\ul", "\\ul0", false },
        { S::kOutline, "\\outl", "\\outl0", false },
        { S::kCondense, "\\expnd-4", "\\expnd0", false },
        { S::kExtend, "\\expnd4", "\\expnd0", false },
        { S::kStrikethrough, "\\strike", "\\strike0", false },
        { S::kSmallCaps, "\\scaps", "\\scaps0", false },
        { S::kSuperscript, "\\super", "\\nosupersub", false },
        { S::kSubscript, "\\sub", "\\nosupersub", false },
        { S::kUpperCase, "\\caps", "\\caps0", true },
        { S::kWordUnderline, "\\ulw", "\\ulw0", true },
        { S::kDoubleUnderline, "\\uldb", "\\uldb0", true },
    };
    for (const Face& f : faces) {
        uint16_t a = f.caseBit ? caseless(was) : was;
        uint16_t b = f.caseBit ? caseless(now) : now;
        if ((a & f.bit) == (b & f.bit))
            continue;
        out += (b & f.bit) ? f.on : f.off;
    }
}

bool PutBytes(uint32_t type, const std::string& bytes) { return XScrap::PutScrap(type, bytes.data(), int64_t(bytes.size())); }

// Reads four bytes, lowest first, whatever the byte order of the machine: 01 02 00 00 gives 513.
// The caller must make sure that four bytes exist at the offset. The cast to uint8_t keeps bytes
// above 0x7F from being sign-extended into the higher bits.
uint32_t ReadLE32(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (size_t i = 4; i-- > 0;)
        v = v << 8 | uint8_t(bytes[at + i]);
    return v;
}

// Appends the form ReadLE32 expects, so 513 becomes 01 02 00 00.
void WriteLE32(std::string& bytes, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes += char(uint8_t(v >> (8 * i)));
}

// The font-ID dictionary: the system font of every named font the runs
// set, in ascending font-id order.
std::string FontIDs(const Vireo::Text& text, const Vireo::DBFontMapper& mapper)
{
    // Each entry becomes eight bytes, the font id and then the system font, and LoadStyleStreams
    // relies on that size. The ordered map gives the ascending ids and keeps a font used by
    // several runs to one entry. The result is empty when no run sets a named font, and PutText
    // then leaves the type out.
    std::map<uint16_t, uint32_t> fonts;
    const auto& runs = text.CharacterStyles();
    for (size_t i = 0; i < runs.RunCount(); ++i) {
        const Vireo::CharacterStyle& style = runs.GetRun(i).style;
        // A font without a name is the default font in every file.
        if ((style.mask & Vireo::CharacterStyle::kMaskFont) && !fonts.count(style.font)
            && !mapper.GetFontName(style.font).empty())
            fonts[style.font] = XTextMapFileFont(mapper, style.font);
    }
    std::string bytes;
    for (const auto& [font, system] : fonts) {
        WriteLE32(bytes, font);
        WriteLE32(bytes, system);
    }
    return bytes;
}

// The exact styles of a copy made inside the program over the plain text
// already in text; false when their bytes are damaged.
bool LoadStyleStreams(Vireo::Text& text, Vireo::DBFontMapper* mapper)
{
    // A nonzero result from the load calls means failure. An empty or absent stream is no failure;
    // that kind of style is just not loaded.
    const std::string chars = XScrap::GetScrapBytes(XScrap::kType_TNCS);
    if (!chars.empty()) {
        XScrap::StyleSwapIStream in(chars);
        if (text.LoadCharacterStyles(in))
            return false;
    }
    const std::string paragraphs = XScrap::GetScrapBytes(XScrap::kType_TNPS);
    if (!paragraphs.empty()) {
        XScrap::StyleSwapIStream in(paragraphs);
        if (text.LoadParagraphStyles(in))
            return false;
    }
    // The dictionary only serves the font ids inside the character styles, so without those, or
    // without a mapper to look names up in, the work is done.
    if (!mapper || chars.empty())
        return true;
    const std::string ids = XScrap::GetScrapBytes(XScrap::kType_TNFontIDs);
    // A size that isn't a whole number of eight-byte entries counts as damage. The check also
    // keeps the reads below within the string.
    if (ids.size() % 8 != 0)
        return false;
    std::map<uint16_t, XScrap::fontIDMapInfoStruct> fonts;
    for (size_t at = 0; at < ids.size(); at += 8)
        fonts[uint16_t(ReadLE32(ids, at))] = { ReadLE32(ids, at + 4) };
    if (fonts.empty())
        return true;
    XScrap::FontIDCharStyleTranslator translator(std::move(fonts), *mapper);
    text.TranslateCharacterStyles(translator);
    return true;
}

}

// Carries a font id from the copied text over to the receiving mapper by way of the font family:
// id 5 leads to its system font, that to a family name, and the name to the mapper's own id. An id
// that isn't in the dictionary is left as it was.
void XScrap::FontIDCharStyleTranslator::TranslateCharacterStyle(Vireo::CharacterStyle& style)
{
    auto found = m_fonts.find(style.font);
    if (found == m_fonts.end())
        return;
    const std::string family = Vireo::SystemFontManager::GetFamily(found->second.systemFontID);
    style.font = uint16_t(m_mapper.GetFontID(Vireo::unistring::FromUTF8(family)));
    style.mask |= Vireo::CharacterStyle::kMaskFont;
}

// Declaring an empty list of types takes the previous contents off the pasteboard.
bool XScrap::Clear()
{
    Board().declareTypes({});
    return true;
}

// Tests for data rather than content, so a type stored with zero bytes counts as present.
// GetScrapBytes can't tell that case from an absent type, as both give an empty string.
bool XScrap::TestScrap(uint32_t type) { return Board().dataForType(CreateUTIFromFlavorOSType(type)) != nullptr; }

std::string XScrap::GetScrapBytes(uint32_t type)
{
    const std::string* data = Board().dataForType(CreateUTIFromFlavorOSType(type));
    return data ? *data : std::string();
}

// Adds one type beside those already there. The type has to be declared before its data can be
// set. A null pointer or negative length is refused, while zero bytes at a valid pointer are
// accepted.
bool XScrap::PutScrap(uint32_t type, const void* bytes, int64_t length)
{
    if (!bytes || length < 0)
        return false;
    std::string uti = CreateUTIFromFlavorOSType(type);
    NSPasteboard& board = Board();
    board.addTypes({ uti });
    return board.setDataForType(std::string(static_cast<const char*>(bytes), size_t(length)), uti);
}

bool XScrap::PutText(const Vireo::unistring& text)
{
    std::string utf8 = text.ToUTF8();
    PutScrap(kType_TEXT, utf8.data(), int64_t(utf8.size()));
    // The units go out in the machine's byte order without a byte order mark, which is how GetText
    // reads them back. This second write alone decides the result.
    return PutScrap(kType_utxt, text.data(), int64_t(text.size() * sizeof(char16_t)));
}

// Stops at the first form that can't be written and returns false; the forms written before it
// stay on the pasteboard.
bool XScrap::PutText(const Vireo::Text& text, Vireo::DBFontMapper* mapper, bool withRTF)
{
    if (!PutText(Vireo::unistring(text.GetString())))
        return false;
    StyleSwapOStream chars;
    // Written even when the stream is empty, unlike the paragraph styles below: the presence of
    // this type is what makes GetText try the style streams before the RTF.
    if (!text.SaveCharacterStyles(chars) || !PutBytes(kType_TNCS, chars.GetBytes()))
        return false;
    StyleSwapOStream paragraphs;
    if (!text.SaveParagraphStyles(paragraphs))
        return false;
    if (!paragraphs.Bytes().empty() && !PutBytes(kType_TNPS, paragraphs.GetBytes()))
        return false;
    if (mapper && !chars.Bytes().empty()) {
        const std::string ids = FontIDs(text, *mapper);
        if (!ids.empty() && !PutBytes(kType_TNFontIDs, ids))
            return false;
    }
    if (!withRTF)
        return true;
    std::string rtf = ConvertToRTFText(text, mapper);
    return rtf.empty() || PutBytes(kType_RTF, rtf);
}

// Prefers the UTF-16 form, which needs no decoding. The division drops an odd trailing byte, so 7
// bytes give 3 units.
bool XScrap::GetText(Vireo::unistring& text)
{
    std::string utxt = GetScrapBytes(kType_utxt);
    if (!utxt.empty()) {
        text = Vireo::unistring(reinterpret_cast<const char16_t*>(utxt.data()), utxt.size() / sizeof(char16_t));
        return true;
    }
    // Asks for the pointer instead of the bytes so that an empty plain text still counts as found.
    if (const std::string* bytes = Board().dataForType(CreateUTIFromFlavorOSType(kType_TEXT))) {
        text = Vireo::EightBitText::Decode(*bytes);
        return true;
    }
    text.clear();
    return false;
}

// Returns true as soon as one form could be used. Plain text found at the start acts as a safety
// net: damage in the styles or the RTF then costs the formatting but not the paste.
bool XScrap::GetText(Vireo::Text& text, Vireo::DBFontMapper* mapper, bool styled)
{
    Vireo::unistring plain;
    const bool found = GetText(plain);
    if (found) {
        text.Set(plain);
        if (!styled)
            return true;
        // Damaged style runs give way to the RTF beside them.
        if (TestScrap(kType_TNCS) && LoadStyleStreams(text, mapper))
            return true;
        // The failed attempt may have loaded part of the styles, so the plain text is set again
        // before RTF is considered.
        text.Set(plain);
    }
    const std::string rtf = GetScrapBytes(kType_RTF);
    if (found && rtf.empty())
        return true;
    if (rtf.empty()) {
        text.Reset();
        return false;
    }
    const bool ok = XRTFParse(rtf, mapper, text).Parse() == XRTFParse::kNoError;
    // Damaged RTF beside plain text: the plain text is pasted.
    if (!ok && found) {
        text.Set(plain);
        return true;
    }
    // Reached only when RTF was the sole form, as unstyled plain text has returned above. The
    // characters are copied out first because Set changes the object they come from.
    if (!styled) {
        Vireo::unistring chars(text.GetString());
        text.Set(chars);
    }
    return ok;
}

// Goes over the same runs three times, for the font table, the colour table and the body. The
// tables come first because the body refers to their entries by index.
std::string XScrap::ConvertToRTFText(const Vireo::Text& text, Vireo::DBFontMapper* mapper)
{
    std::string out;
    out.reserve(size_t(64) << 10);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\n";
    const std::vector<Run> runs = Runs(text);

    std::map<uint16_t, int> fontIndex;
    out += "{\\fonttbl";
    for (const Run& r : runs) {
        if (fontIndex.count(r.style.font))
            continue;
        int index = int(fontIndex.size());
        fontIndex[r.style.font] = index;
        std::u16string name = mapper ? mapper->GetFontName(r.style.font).str() : std::u16string();
        // Only the part before the first comma is written, so "Arial,Bold" gives "Arial"; a name
        // without a comma stays whole.
        name = name.substr(0, name.find(u','));
        if (name.empty())
            name = kDefaultFontName;
        out += "{\\f" + std::to_string(index) + "\\fnil\\fcharset0 ";
        OutputTextStr(out, name, true);
        out += ";}";
    }
    out += "}\n";

    std::map<uint32_t, int> colorIndex;
    // The lone semicolon is entry 0, the reader's automatic colour, which is why the indexes below
    // start at 1.
    out += "{\\colortbl ;";
    for (const Run& r : runs) {
        if (colorIndex.count(r.style.color))
            continue;
        int index = int(colorIndex.size()) + 1;
        colorIndex[r.style.color] = index;
        // Red sits in the highest byte: 0x336699FF gives \red51\green102\blue153. The lowest byte
        // isn't written, yet it is part of the map key, so colours that differ only there get
        // separate entries.
        uint32_t c = r.style.color;
        out += "\\red" + std::to_string((c >> 24) & 0xFF) + "\\green" + std::to_string((c >> 16) & 0xFF) + "\\blue"
            + std::to_string((c >> 8) & 0xFF) + ";";
    }
    out += "}\n";

    out += "\\viewkind4\\uc1\\pard";
    // Colour 0 and face 0 stand for the state before the first run. As real colours start at 1,
    // the first run always writes its \cf.
    int lastColor = 0;
    uint16_t lastFace = 0;
    const std::u16string& chars = text.GetString().str();
    for (const Run& r : runs) {
        // RTF readers skip raw line ends, so this only ends the keyword before it and splits the
        // output; the text's own line ends go out as \par.
        out += '\n';
        int color = colorIndex[r.style.color];
        if (color != lastColor) {
            out += "\\cf" + std::to_string(color);
            lastColor = color;
        }
        FaceKeywords(out, lastFace, r.style.face);
        lastFace = r.style.face;
        // RTF counts sizes in half points, rounded here to the nearest: 10.5 gives \fs21 and 12.3
        // gives \fs25. The closing space ends the keyword, so that text starting with a digit
        // isn't read as part of the number.
        out += "\\f" + std::to_string(fontIndex[r.style.font]) + "\\fs" + std::to_string(int(r.style.size * 2 + 0.5f)) + " ";
        OutputTextStr(out, std::u16string_view(chars).substr(r.start, r.end - r.start), false);
    }
    out += "}\n";
    return out;
}
