/*
 * Reads RTF and appends styled text to m_out. Parse walks the bytes, sends control words through
 * ParseKeyword and Translate, and collects plain bytes in m_bytes; Flush decodes them and routes
 * the result to the text, the font table or the colour table. Formatting lives in m_state, which
 * is copied at an opening brace and restored at the closing one, while fonts and colours outlast
 * their groups. Flush uses the state of the moment, so collected text must be flushed before the
 * state changes.
 */
#include "text/XRTFParse.h"

#include "Plinth/CharacterStyle.h"
#include "Plinth/Text.h"
#include "Stratum/DBFontManager.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace {

// Values of Symbol::index for kProp entries; ApplyProperty switches on them.
enum Prop : int32_t {
    pUc, pCodePage, pCharset, pCpg, pUnicode, pSpecialChar, pColorIndex, pRed, pGreen, pBlue, pFont, pSize, pExpand,
    pBold, pItalic, pUnderline, pOutline, pStrike, pSmallCaps, pCaps, pWordUnderline, pDoubleUnderline,
    pLeftIndent, pRightIndent, pFirstIndent, pJustify, pSuper, pSub, pNoSuperSub, pPard, pPlain, pUlNone,
};
enum Special : int32_t { sBin, sSkipDest, sHex };
enum DestIndex : int32_t { dSkip, dFontTable, dColorTable };

// Longest keyword and parameter digits kept; longer input is consumed and
// the keyword treated as unknown, the number saturated.
constexpr size_t kMaxKeyword = 32;
// Eighteen nines are still below the int64_t maximum of about 9.2e18, so adding up the digits
// cannot overflow. Clamp32 does the narrowing afterwards.
constexpr int kMaxDigits = 18;
constexpr int32_t kMaxFallback = 255;

// Bytes of a symbol font map onto the private-use range, as fonts of that
// kind are laid out.
constexpr const char* kSymbolEncoding = "symbol";

using K = XRTFParse::Kind;

struct ConverterClose {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

int32_t Clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Expects a character that passed IsHex. Setting bit 0x20 folds upper case to lower, so 'A' and
// 'a' both give 10.
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}

// Fields are keyword, default value, whether the default overrides a given number, kind, and an
// index whose meaning depends on the kind: a property, a special action, a destination, or the
// character itself for kChar. A plain "b" passes 1 and "b0" passes 0, while "qc" passes 2 whatever
// number follows. Without a number "fs" means 24 half points, which is 12 points.
const XRTFParse::Symbol XRTFParse::rgsymRtf[] = {
    { "uc", 0, false, K::kProp, pUc },
    { "ansi", 1252, true, K::kProp, pCodePage },
    { "mac", 10000, true, K::kProp, pCodePage },
    { "pc", 437, true, K::kProp, pCodePage },
    { "pca", 850, true, K::kProp, pCodePage },
    { "ansicpg", 0, false, K::kProp, pCodePage },
    { "fcharset", 0, false, K::kProp, pCharset },
    { "cpg", 0, false, K::kProp, pCpg },
    { "u", 0, false, K::kProp, pUnicode },
    { "cell", 9, true, K::kProp, pSpecialChar },
    { "row", 13, true, K::kProp, pSpecialChar },
    { "cf", 0, false, K::kProp, pColorIndex },
    { "red", 0, false, K::kProp, pRed },
    { "green", 0, false, K::kProp, pGreen },
    { "blue", 0, false, K::kProp, pBlue },
    { "f", 0, false, K::kProp, pFont },
    { "fs", 24, false, K::kProp, pSize },
    { "expnd", 0, false, K::kProp, pExpand },
    { "b", 1, false, K::kProp, pBold },
    { "i", 1, false, K::kProp, pItalic },
    { "ul", 1, false, K::kProp, pUnderline },
    { "outl", 1, false, K::kProp, pOutline },
    { "strike", 1, false, K::kProp, pStrike },
    { "scaps", 1, false, K::kProp, pSmallCaps },
    { "caps", 1, false, K::kProp, pCaps },
    { "ulw", 1, false, K::kProp, pWordUnderline },
    { "uldb", 1, false, K::kProp, pDoubleUnderline },
    { "li", 0, false, K::kProp, pLeftIndent },
    { "ri", 0, false, K::kProp, pRightIndent },
    { "fi", 0, false, K::kProp, pFirstIndent },
    { "qc", 2, true, K::kProp, pJustify },
    { "ql", 0, true, K::kProp, pJustify },
    { "qr", 1, true, K::kProp, pJustify },
    { "qj", 3, true, K::kProp, pJustify },
    { "super", 0, false, K::kProp, pSuper },
    { "sub", 0, false, K::kProp, pSub },
    { "nosupersub", 0, false, K::kProp, pNoSuperSub },
    { "pard", 0, false, K::kProp, pPard },
    { "plain", 0, false, K::kProp, pPlain },
    { "ulnone", 0, false, K::kProp, pUlNone },
    { "line", 0, false, K::kChar, 0x0D },
    { "par", 0, false, K::kChar, 0x0D },
    { "column", 0, false, K::kChar, 0x0D },
    { "sect", 0, false, K::kChar, 0x0D },
    { "page", 0, false, K::kChar, 0x0D },
    { "\n", 0, false, K::kChar, 0x0D },
    { "\r", 0, false, K::kChar, 0x0D },
    { "\t", 0, false, K::kChar, 0x09 },
    { "tab", 0, false, K::kChar, 0x09 },
    { "{", 0, false, K::kChar, 0x7B },
    { "}", 0, false, K::kChar, 0x7D },
    { "\\", 0, false, K::kChar, 0x5C },
    { "emdash", 0, false, K::kChar, 0x2014 },
    { "endash", 0, false, K::kChar, 0x2013 },
    { "emspace", 0, false, K::kChar, 0x2003 },
    { "enspace", 0, false, K::kChar, 0x2002 },
    { "qmspace", 0, false, K::kChar, 0x2005 },
    { "bullet", 0, false, K::kChar, 0x2022 },
    { "lquote", 0, false, K::kChar, 0x2018 },
    { "rquote", 0, false, K::kChar, 0x2019 },
    { "ldblquote", 0, false, K::kChar, 0x201C },
    { "rdblquote", 0, false, K::kChar, 0x201D },
    { "~", 0, false, K::kChar, 0x00A0 },
    { "_", 0, false, K::kChar, 0x2011 },
    { "zwbo", 0, false, K::kChar, 0x200B },
    { "bin", 0, false, K::kSpec, sBin },
    { "*", 0, false, K::kSpec, sSkipDest },
    { "'", 0, false, K::kSpec, sHex },
    { "colortbl", 0, false, K::kDest, dColorTable },
    { "fonttbl", 0, false, K::kDest, dFontTable },
    { "author", 0, false, K::kDest, dSkip },
    { "buptim", 0, false, K::kDest, dSkip },
    { "comment", 0, false, K::kDest, dSkip },
    { "creatim", 0, false, K::kDest, dSkip },
    { "doccomm", 0, false, K::kDest, dSkip },
    { "footer", 0, false, K::kDest, dSkip },
    { "footerf", 0, false, K::kDest, dSkip },
    { "footerl", 0, false, K::kDest, dSkip },
    { "footerr", 0, false, K::kDest, dSkip },
    { "footnote", 0, false, K::kDest, dSkip },
    { "ftncn", 0, false, K::kDest, dSkip },
    { "ftnsep", 0, false, K::kDest, dSkip },
    { "ftnsepc", 0, false, K::kDest, dSkip },
    { "header", 0, false, K::kDest, dSkip },
    { "headerf", 0, false, K::kDest, dSkip },
    { "headerl", 0, false, K::kDest, dSkip },
    { "headerr", 0, false, K::kDest, dSkip },
    { "info", 0, false, K::kDest, dSkip },
    { "keywords", 0, false, K::kDest, dSkip },
    { "operator", 0, false, K::kDest, dSkip },
    { "pict", 0, false, K::kDest, dSkip },
    { "printim", 0, false, K::kDest, dSkip },
    { "private1", 0, false, K::kDest, dSkip },
    { "revtim", 0, false, K::kDest, dSkip },
    { "rxe", 0, false, K::kDest, dSkip },
    { "stylesheet", 0, false, K::kDest, dSkip },
    { "subject", 0, false, K::kDest, dSkip },
    { "tc", 0, false, K::kDest, dSkip },
    { "title", 0, false, K::kDest, dSkip },
    { "txe", 0, false, K::kDest, dSkip },
    { "xe", 0, false, K::kDest, dSkip },
};
const size_t XRTFParse::kSymbolCount = sizeof(rgsymRtf) / sizeof(rgsymRtf[0]);

namespace {

const XRTFParse::Symbol* Lookup(std::string_view keyword)
{
    // Built once, on the first call. The keys are views of the static table's own strings, so they
    // stay valid. Matching is case sensitive.
    static const std::unordered_map<std::string_view, const XRTFParse::Symbol*> table = [] {
        std::unordered_map<std::string_view, const XRTFParse::Symbol*> t;
        for (size_t i = 0; i < XRTFParse::kSymbolCount; ++i)
            t.emplace(XRTFParse::rgsymRtf[i].keyword, &XRTFParse::rgsymRtf[i]);
        return t;
    }();
    auto it = table.find(keyword);
    return it == table.end() ? nullptr : it->second;
}

// Converts one run of bytes to UTF-16 and returns false if ICU reports an error. The converter is
// new on each call and keeps no state between runs, so the bytes of a multibyte character must
// arrive together.
bool Decode(const char* encoding, const std::string& bytes, Vireo::unistring& out)
{
    if (std::strcmp(encoding, kSymbolEncoding) == 0) {
        std::u16string s;
        // Byte 0xB7 becomes U+F0B7, while control codes below 0x20 keep their value.
        for (unsigned char b : bytes)
            s.push_back(b < 0x20 ? char16_t(b) : char16_t(0xF000 + b));
        out = Vireo::unistring(std::move(s));
        return true;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterClose> c(ucnv_open(encoding, &status));
    if (U_FAILURE(status))
        return false;
    // Leaves room for two UTF-16 units per byte and a terminator. Should that be too small, ICU
    // reports an overflow and the conversion fails.
    std::u16string s(bytes.size() * 2 + 1, u'\0');
    int32_t n = ucnv_toUChars(c.get(), reinterpret_cast<UChar*>(s.data()), int32_t(s.size()), bytes.data(),
        int32_t(bytes.size()), &status);
    if (U_FAILURE(status))
        return false;
    s.resize(size_t(n));
    out = Vireo::unistring(std::move(s));
    return true;
}

}

// Accepts font charset numbers and code page numbers in one switch, so 128 and 932 both give
// Shift_JIS. Unlisted numbers, including the -1 for no charset, give windows-1252, so the result
// is never null. The names are literals, which lets FontEntry keep the bare pointer.
const char* XRTFParse::ConvertToEncoding(int32_t cs)
{
    switch (cs) {
    case 2: case 42: return kSymbolEncoding;
    case 77: case 10000: return "macintosh";
    case 78: case 10001: return "Shift_JIS";
    case 79: case 10003: return "windows-949";
    case 80: case 10008: return "windows-936";
    case 81: case 10002: return "Big5";
    case 83: case 10005: return "windows-1255";
    case 84: case 10004: return "windows-1256";
    case 85: case 10006: return "x-mac-greek";
    case 86: case 10081: return "x-mac-turkish";
    case 88: case 10029: return "x-mac-centraleurroman";
    case 89: case 10007: return "x-mac-cyrillic";
    case 128: case 932: return "Shift_JIS";
    case 129: case 949: return "windows-949";
    case 130: case 1361: return "windows-949";
    case 134: case 936: return "windows-936";
    case 0xD698: return "GB18030";
    case 136: case 950: return "Big5";
    case 161: case 1253: return "windows-1253";
    case 162: case 1254: return "windows-1254";
    case 177: case 862: case 1255: return "windows-1255";
    case 178: case 864: case 1256: return "windows-1256";
    case 186: case 1257: return "windows-1257";
    case 204: case 866: case 1251: return "windows-1251";
    case 238: case 852: case 1250: return "windows-1250";
    case 255: case 850: return "ibm-850";
    case 437: return "ibm-437";
    case 28591: return "ISO-8859-1";
    case 28592: return "ISO-8859-2";
    case 28593: return "ISO-8859-3";
    case 28594: return "ISO-8859-4";
    case 28595: return "ISO-8859-5";
    case 28596: return "ISO-8859-6";
    case 28597: return "ISO-8859-7";
    case 28598: return "ISO-8859-8";
    case 28599: return "ISO-8859-9";
    case 28605: return "ISO-8859-15";
    case 65001: return "UTF-8";
    default: return "windows-1252";
    }
}

XRTFParse::XRTFParse(std::string_view input, Vireo::DBFontMapper* mapper, Vireo::Text& out)
    : m_input(input)
    , m_mapper(mapper)
    , m_out(out)
{
}

// Resets its state first, so it can be called again on the same input. A nonzero result stops the
// parse, and text emitted before the error stays in m_out.
int32_t XRTFParse::Parse()
{
    m_pos = 0;
    m_skip = 0;
    m_bytes.clear();
    m_fonts.clear();
    m_colors.clear();
    m_out.Reset();
    m_stack.clear();
    m_state = State {};
    // One fallback character follows a Unicode keyword unless the document says otherwise, and -1
    // marks a charset that has not been given.
    m_state.doc.uc = 1;
    m_state.doc.charset = -1;
    m_depth = 0;
    m_pendingSpecial = 0;
    m_hasUnicode = false;
    m_fontName.clear();
    m_skipUnknown = false;
    m_param64 = 0;
    m_hexDigits = 0;

    size_t start = m_input.find_first_not_of(" \t\r\n");
    // Only the opening is checked. The position stays on the brace, so the main loop opens the
    // outer group itself and then passes over "rtf" as an unknown keyword.
    if (start == std::string_view::npos || m_input.substr(start, 5) != "{\\rtf")
        return kErrNotRTF;
    m_pos = start;

    while (m_pos < m_input.size()) {
        char c = m_input[m_pos++];
        // Bare line breaks in the input are layout of the RTF source, not text.
        if (c == '\r' || c == '\n')
            continue;
        if (c == '\\') {
            if (int32_t err = ParseKeyword())
                return err;
            continue;
        }
        if (c == '{') {
            // Text before the brace belongs to the outer group and must go out before the state is
            // copied.
            if (int32_t err = Flush())
                return err;
            if (m_depth >= kMaxDepth)
                return kErrTooDeep;
            m_stack.push_back(m_state);
            m_state.input = kNormal;
            ++m_depth;
            // Fallback characters still to be skipped do not carry across a group boundary.
            m_skip = 0;
            continue;
        }
        if (c == '}') {
            // Must come before the state is restored, or the group's last text would get the outer
            // group's style and destination.
            if (int32_t err = Flush())
                return err;
            if (m_stack.empty())
                return kErrGroupNotOpen;
            m_state = m_stack.back();
            m_stack.pop_back();
            --m_depth;
            m_skip = 0;
            continue;
        }
        if (m_state.input == kHex) {
            if (!IsHex(c))
                return kErrBadHex;
            // Two digits make one byte: for "e9" the value is 0xE, then 0xE9. It goes through
            // CharByte like a literal byte, so fallback skipping applies to it too.
            m_hexValue = (m_hexValue << 4) | HexValue(c);
            if (++m_hexDigits == 2) {
                m_state.input = kNormal;
                CharByte(uint8_t(m_hexValue));
            }
            continue;
        }
        CharByte(uint8_t(c));
    }
    return m_depth > 0 ? kErrGroupsOpen : kNoError;
}

// Called with m_pos just after the backslash. Reads letters, an optional signed number and one
// delimiting space; for "\fs24 text" that is "fs", 24, and "text" is left. A character other than
// a letter is a keyword by itself. Running out of input is an error, since a complete document
// still has a closing brace to come.
int32_t XRTFParse::ParseKeyword()
{
    if (m_pos >= m_input.size())
        return kErrEndOfInput;
    char c = m_input[m_pos++];
    if (!IsLetter(c))
        return Translate(std::string_view(&m_input[m_pos - 1], 1), false, 0);

    size_t begin = m_pos - 1;
    while (m_pos < m_input.size() && IsLetter(m_input[m_pos]))
        ++m_pos;
    std::string_view keyword = m_input.substr(begin, m_pos - begin);
    if (m_pos >= m_input.size())
        return kErrEndOfInput;

    bool negative = false, hasParam = false;
    // A minus sign at the end may still start the parameter.
    if (m_input[m_pos] == '-' && m_pos + 1 >= m_input.size())
        return kErrEndOfInput;
    // A hyphen is part of the number only when a digit follows; otherwise it stays in the input as
    // text.
    if (m_input[m_pos] == '-' && IsDigit(m_input[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    int64_t value = 0;
    int digits = 0;
    while (m_pos < m_input.size() && IsDigit(m_input[m_pos])) {
        if (digits++ < kMaxDigits)
            value = value * 10 + (m_input[m_pos] - '0');
        ++m_pos;
        hasParam = true;
    }
    if (m_pos >= m_input.size())
        return kErrEndOfInput;
    // One space ends the keyword and is dropped; further spaces are text.
    if (m_input[m_pos] == ' ')
        ++m_pos;
    // The wide value is kept for "bin", whose byte count may exceed 32 bits.
    m_param64 = negative ? -value : value;
    if (keyword.size() > kMaxKeyword)
        keyword = {};
    return Translate(keyword, hasParam, Clamp32(m_param64));
}

int32_t XRTFParse::Translate(std::string_view keyword, bool hasParam, int32_t param)
{
    const Symbol* sym = keyword.empty() ? nullptr : Lookup(keyword);
    // The mark set by "*" counts for the next keyword alone. If that keyword is unknown, the rest
    // of the group is skipped; if it is known, it is handled as usual.
    bool skipUnknown = m_skipUnknown;
    m_skipUnknown = false;
    bool special = sym && sym->kind == kSpec;

    // Properties, characters and destinations are about to change the state, so earlier text goes
    // out first. Special keywords do not flush, which lets "\'82\'a0" gather two bytes that
    // Shift_JIS decodes as one character. The flush also sets m_skip for a pending Unicode
    // character, so the fallback test has to follow it.
    if (sym && !special)
        if (int32_t err = Flush())
            return err;
    // A control word inside a Unicode character's fallback stands for one
    // fallback character and is dropped with it.
    if (m_skip > 0 && !(special && sym->index == sHex) && m_state.dest != kDestSkip) {
        --m_skip;
        return kNoError;
    }
    if (!sym) {
        if (skipUnknown)
            m_state.dest = kDestSkip;
        return kNoError;
    }

    switch (sym->kind) {
    case kChar:
        if (m_state.dest == kDestSkip)
            return kNoError;
        // The character is queued, not emitted, and goes out at the next Flush. Its fallback count
        // is 0, so no bytes after it are dropped.
        m_pendingUnicode = char16_t(sym->index);
        m_pendingFallback = 0;
        m_unicodeFromKeyword = true;
        m_hasUnicode = true;
        return kNoError;
    case kDest:
        if (m_state.dest == kDestSkip)
            return kNoError;
        m_state.dest = sym->index == dFontTable ? kDestFontTable : sym->index == dColorTable ? kDestColorTable : kDestSkip;
        if (m_state.dest == kDestFontTable)
            m_fontName.clear();
        return kNoError;
    case kProp:
        if (m_state.dest == kDestSkip)
            return kNoError;
        return ApplyProperty(sym->index, sym->useDflt || !hasParam ? sym->dflt : param);
    case kSpec:
        // Handled before the test for skipped groups, because raw data may contain braces and
        // backslashes that must not be parsed there either. The count is limited to 0 up to the
        // bytes left, so m_pos cannot pass the end.
        if (sym->index == sBin) {
            int64_t remaining = int64_t(m_input.size() - m_pos);
            m_pos += size_t(std::clamp<int64_t>(m_param64, 0, remaining));
            return kNoError;
        }
        if (m_state.dest == kDestSkip)
            return kNoError;
        if (sym->index == sHex) {
            m_state.input = kHex;
            m_hexDigits = 0;
            m_hexValue = 0;
        } else {
            m_skipUnknown = true;
        }
        return kNoError;
    }
    return kErrBadAction;
}

int32_t XRTFParse::ApplyProperty(int32_t prop, int32_t v)
{
    DocProps& d = m_state.doc;
    CharProps& c = m_state.chr;
    ParaProps& p = m_state.para;
    auto flag = [&](uint8_t& f) { f = v != 0; };
    switch (prop) {
    // The limit bounds how much following text a single Unicode character can swallow.
    case pUc: d.uc = std::clamp(v, 0, kMaxFallback); break;
    case pCodePage: d.codePage = v; break;
    case pCharset: d.charset = v; break;
    case pCpg: d.cpg = v; break;
    case pUnicode:
        // RTF writes the code unit as a signed 16-bit number, so -3913 becomes 61623, which is
        // U+F0B7.
        m_pendingUnicode = char16_t(v < 0 ? v + 65536 : v);
        m_pendingFallback = d.uc;
        m_unicodeFromKeyword = false;
        m_hasUnicode = true;
        break;
    case pSpecialChar: SpecialChar(char16_t(v)); break;
    case pColorIndex: c.colorIndex = v; break;
    case pRed: c.red = v; break;
    case pGreen: c.green = v; break;
    case pBlue: c.blue = v; break;
    case pFont:
        // Inside the font table the number starts a new entry, so a name left unfinished is
        // discarded.
        c.font = v;
        if (m_state.dest == kDestFontTable)
            m_fontName.clear();
        break;
    case pSize: c.halfPoints = v; break;
    case pExpand: c.expand = v; break;
    case pBold: flag(c.bold); break;
    case pItalic: flag(c.italic); break;
    case pUnderline: flag(c.underline); break;
    case pOutline: flag(c.outline); break;
    case pStrike: flag(c.strike); break;
    case pSmallCaps: flag(c.smallCaps); break;
    case pCaps: flag(c.caps); break;
    case pWordUnderline: flag(c.wordUnderline); break;
    case pDoubleUnderline: flag(c.doubleUnderline); break;
    case pLeftIndent: p.leftIndent = v; break;
    case pRightIndent: p.rightIndent = v; break;
    case pFirstIndent: p.firstIndent = v; break;
    case pJustify: p.justify = uint8_t(v); break;
    case pSuper: c.superscript = 1; c.subscript = 0; break;
    case pSub: c.subscript = 1; c.superscript = 0; break;
    case pNoSuperSub: c.superscript = c.subscript = 0; break;
    case pPard: p = ParaProps {}; break;
    // Resets the font number, size and colour index as well as the face flags.
    case pPlain: c = CharProps {}; break;
    case pUlNone: c.underline = c.wordUnderline = c.doubleUnderline = 0; break;
    default: return kErrBadAction;
    }
    return kNoError;
}

// Holds back the tab of a cell or the return of a row until it is known what follows. A return
// replaces a waiting tab, so the last cell of a row ends in the return alone; in other cases the
// waiting character is emitted first.
void XRTFParse::SpecialChar(char16_t c)
{
    if (m_pendingSpecial && !(c == u'\r' && m_pendingSpecial == u'\t'))
        EmitText(Vireo::unistring(1, m_pendingSpecial));
    m_pendingSpecial = c;
}

void XRTFParse::CharByte(uint8_t b)
{
    if (m_state.dest == kDestSkip)
        return;
    // These bytes are what remains of a Unicode character's fallback after Flush has run.
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    m_bytes.push_back(char(b));
}

// Joins a waiting cell or row character, a pending Unicode character and the collected bytes, in
// that order, and hands them to the current destination. The bytes follow the Unicode character in
// the input, because Translate flushes before a new one is queued.
int32_t XRTFParse::Flush()
{
    if (!m_hasUnicode && m_bytes.empty())
        return kNoError;

    std::u16string s;
    if (m_hasUnicode) {
        // A character that came from a keyword takes the place of the waiting cell or row
        // character, so a row followed by "par" yields one return, not two.
        if (m_pendingSpecial && m_state.dest == kDestText && !m_unicodeFromKeyword)
            s.push_back(m_pendingSpecial);
        if (m_state.dest == kDestText)
            m_pendingSpecial = 0;
        s.push_back(m_pendingUnicode);
        m_hasUnicode = false;
        // Drops the fallback from the collected bytes and leaves the shortfall to m_skip. With a
        // count of 2, bytes "?!x" leave "x" and skip 0; a lone "?" leaves nothing and skip 1.
        size_t drop = std::min(m_bytes.size(), size_t(m_pendingFallback));
        m_bytes.erase(0, drop);
        m_skip = m_pendingFallback - int32_t(drop);
    } else if (m_pendingSpecial && m_state.dest == kDestText) {
        s.push_back(m_pendingSpecial);
        m_pendingSpecial = 0;
    }

    if (!m_bytes.empty()) {
        const DocProps& d = m_state.doc;
        // The document code page is the default. Body text prefers the encoding of its font, and
        // font names use their entry's own code page, or else its charset.
        const char* encoding = ConvertToEncoding(d.codePage);
        if (m_state.dest == kDestText) {
            auto it = m_fonts.find(m_state.chr.font);
            if (it != m_fonts.end() && it->second.encoding)
                encoding = it->second.encoding;
        } else if (m_state.dest == kDestFontTable && (d.cpg >= 1 || d.charset >= 0)) {
            encoding = ConvertToEncoding(d.cpg >= 1 ? d.cpg : d.charset);
        }
        Vireo::unistring converted;
        if (!Decode(encoding, m_bytes, converted))
            return kErrConversion;
        s += std::u16string(converted.data(), converted.size());
        m_bytes.clear();
    }

    switch (m_state.dest) {
    case kDestColorTable:
        // A semicolon completes one colour, so an empty first entry still takes index 0 and later
        // indexes match the document. Red 255, green 128, blue 0 are packed as 0xFF8000FF, and the
        // parts are then zeroed for the next entry.
        for (char16_t ch : s) {
            if (ch != u';')
                continue;
            const CharProps& c = m_state.chr;
            m_colors.push_back((uint32_t(c.red & 0xFF) << 24) | (uint32_t(c.green & 0xFF) << 16)
                | (uint32_t(c.blue & 0xFF) << 8) | 0xFF);
            m_state.chr.red = m_state.chr.green = m_state.chr.blue = 0;
        }
        return kNoError;
    case kDestFontTable: {
        // A name may arrive over several flushes, so it is collected until its semicolon.
        m_fontName += s;
        size_t semi;
        while ((semi = m_fontName.find(u';')) != std::u16string::npos) {
            std::u16string name = m_fontName.substr(0, semi);
            m_fontName.erase(0, semi + 1);
            size_t first = name.find_first_not_of(u' ');
            // Without a mapper no entry is stored, and body text is then decoded with the document
            // code page.
            if (first == std::u16string::npos || !m_mapper)
                continue;
            const DocProps& d = m_state.doc;
            FontEntry& e = m_fonts[m_state.chr.font];
            e.name = Vireo::unistring(name.substr(first));
            e.charset = d.charset;
            e.codeSet = Vireo::DBFontMapper::CodeSetOfCharset(d.cpg >= 1 ? d.cpg : d.charset);
            // The search for a matching font waits until text uses this entry.
            e.fontID = -1;
            e.encoding = ConvertToEncoding(d.cpg >= 1 ? d.cpg : d.charset);
        }
        return kNoError;
    }
    case kDestText:
        return EmitText(Vireo::unistring(std::move(s)));
    case kDestSkip:
        return kNoError;
    }
    return kNoError;
}

// Appends a string with the character style of the current state. The face is always in the mask,
// so plain text carries an explicit empty face; font, size and colour are included only when
// known.
int32_t XRTFParse::EmitText(const Vireo::unistring& s)
{
    if (s.empty())
        return kNoError;
    const CharProps& c = m_state.chr;
    Vireo::CharacterStyle style;
    style.mask = Vireo::CharacterStyle::kMaskFace;
    uint16_t face = 0;
    using F = Vireo::BaseCharacterStyle;
    if (c.bold) face |= F::kBold;
    if (c.italic) face |= F::kItalic;
    if (c.underline) face |= F::kUnderline;
    if (c.outline) face |= F::kOutline;
    if (c.strike) face |= F::kStrikethrough;
    if (c.smallCaps) face |= F::kSmallCaps;
    if (c.superscript) face |= F::kSuperscript;
    if (c.subscript) face |= F::kSubscript;
    if (c.caps) face |= F::kUpperCase;
    if (c.wordUnderline) face |= F::kWordUnderline;
    if (c.doubleUnderline) face |= F::kDoubleUnderline;
    // Only the sign of the spacing counts, not its amount.
    if (c.expand < 0) face |= F::kCondense;
    if (c.expand > 0) face |= F::kExtend;
    style.face = face;

    auto font = m_fonts.find(c.font);
    if (font != m_fonts.end()) {
        int32_t id = MatchFont(font->second);
        if (id >= 1) {
            style.font = uint16_t(id);
            style.mask |= F::kMaskFont;
        }
    }
    if (c.halfPoints > 0) {
        style.size = float(c.halfPoints) / 2;
        style.mask |= F::kMaskSize;
    }
    // Index 0 and indexes beyond the table leave the colour out of the style.
    if (c.colorIndex >= 1 && size_t(c.colorIndex) < m_colors.size()) {
        style.color = m_colors[size_t(c.colorIndex)];
        style.mask |= F::kMaskColor;
    }

    uint32_t start = m_out.GetLength();
    m_out.Add(s);
    // The style range assumes that the whole string was added, so a different length is reported
    // as an error before any style is set.
    if (m_out.GetLength() != start + s.size())
        return kErrConversion;
    m_out.SetStyle(start, uint32_t(s.size()), style, Vireo::Text::kReplaceStyle);
    return kNoError;
}

int32_t XRTFParse::MatchFont(FontEntry& entry)
{
    // A match is remembered in the entry, while a failed search is repeated the next time the font
    // is used.
    if (entry.fontID >= 1 || !m_mapper)
        return entry.fontID;
    entry.fontID = m_mapper->SearchForBestMatch(entry.name, entry.codeSet);
    return entry.fontID;
}
