// Reading RTF into styled text.
#include "CommandOutput.h"
#include "Plinth/Text.h"
#include "TempDir.h"
#include "TextTestSupport.h"
#include "text/XCoreTextStyle.h"
#include "text/XGraphicsTextStyle.h"
#include "text/XRTFParse.h"
#include "text/XScrap.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Pairs the parser's result code with the text as UTF-8, so a test can check both even when
// parsing stopped at an error.
struct Read {
    int32_t err;
    std::string text;
};

// Lets the caller keep the styled text, for tests that go on to look at fonts, sizes and faces.
// The string is taken from out whatever Parse returned, so text read before an error still shows
// up.
Read Parse(std::string_view rtf, Vireo::DBFontMapper* mapper, Vireo::Text& out)
{
    XRTFParse p(rtf, mapper, out);
    int32_t err = p.Parse();
    return { err, Vireo::unistring(out.GetString()).ToUTF8() };
}

// For tests that need only characters and the error code. It passes a null mapper, and the styled
// text is gone on return, so styles can't be examined through this overload.
Read Parse(std::string_view rtf)
{
    Vireo::Text out;
    return Parse(rtf, nullptr, out);
}

TEST(XRTFParse, ReadsCharactersOfOrdinaryDocuments)
{
    struct Case {
        const char* rtf;
        const char* text;
    } cases[] = {
        { R"({\rtf1\ansi Hello\par world})", "Hello\rworld" },
        { R"({\rtf1\ansi\u8364? euro})", "\u20AC euro" },
        { R"({\rtf1\ansi\uc0\u8364? x})", "\u20AC? x" },
        { R"({\rtf1\ansi\uc2\u8364ab c})", "\u20AC c" },
        { R"({\rtf1\ansi\u-3913?})", "\uF0B7" },
        // The fallback ends with its group and counts a control word as one character.
        { R"({\rtf1\ansi{\u8364}X})", "\u20ACX" },
        { R"({\rtf1\ansi\u8364\par next})", "\u20ACnext" },
        { R"({\rtf1\ansi\u8364\'80 y})", "\u20AC y" },
        { R"({\rtf1\ansi caf\'e9})", "caf\u00E9" },
        { R"({\rtf1\ansi caf\'E9})", "caf\u00E9" },
        { R"({\rtf1\mac caf\'8e})", "caf\u00E9" },
        { R"({\rtf1\pc \'9b})", "\u00A2" },
        { R"({\rtf1\pca \'9b})", "\u00F8" },
        { R"({\rtf1\ansi\ansicpg1251 \'c4})", "\u0414" },
        { R"({\rtf1\ansi\ansicpg65001 \'c3\'a9})", "\u00E9" },
        { R"({\rtf1\ansi\ansicpg932 \'93\'fa\'96\'7b})", "\u65E5\u672C" },
        { R"({\rtf1\ansi a\{b\}c\\d})", "a{b}c\\d" },
        { R"({\rtf1\ansi a\tab b\line c})", "a\tb\rc" },
        { R"({\rtf1\ansi \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\~\_})",
            "\u2014\u2013\u2022\u2018\u2019\u201C\u201D\u00A0\u2011" },
        { "{\\rtf1\\ansi a\r\nb\nc}", "abc" },
        { "{\\rtf1\\ansi a\\\nb}", "a\rb" },
        // Skipped destinations and optional groups.
        { R"({\rtf1\ansi{\info{\title T}{\author A}}{\stylesheet{\s0 Normal;}}body})", "body" },
        { R"({\rtf1\ansi{\*\unknown gone}kept})", "kept" },
        { R"({\rtf1\ansi{\unknown stays}})", "stays" },
        { R"({\rtf1\ansi{\*\shppict{\pict\pngblip 89504e}}x})", "x" },
        { R"({\rtf1\ansi{\pict\bin4 {}\}}x})", "x" },
        { R"({\rtf1\ansi\qc\li720\ri20\fi-360 centred\pard plain})", "centredplain" },
        // Table cells and rows.
        { R"({\rtf1\ansi a\cell\row b})", "a\rb" },
        { R"({\rtf1\ansi a\cell b})", "a\tb" },
        { R"({\rtf1\ansi a\cell\par b})", "a\rb" },
        { R"({\rtf1\ansi a\cell})", "a" },
        { R"({\rtf1\ansi a\cell\cell b})", "a\t\tb" },
        { R"({\rtf1\ansi a\cell{\b b}{\i c}\row})", "a\tbc" },
        { R"({\rtf1\ansi{a\cell}{b\cell}\row c})", "a\tb\rc" },
        // Bounded keywords and parameters.
        { R"({\rtf1\ansi\uc99999999999999999999\u65 x})", "A" },
        { R"({\rtf1\ansi\verylongunknownkeywordthatgoesonandonandon x})", "x" },
        { R"({\rtf1\ansi\fs999999999999999999999 x})", "x" },
        { R"({\rtf1\ansi a\bin-5 b})", "ab" },
        { "  {\\rtf1 x}", "x" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        Read r = Parse(c.rtf);
        EXPECT_EQ(r.err, XRTFParse::kNoError);
        EXPECT_EQ(r.text, c.text);
    }
}

TEST(XRTFParse, RefusesBadInputWithItsError)
{
    // Input that stops inside a control word or right after a backslash gives kErrEndOfInput;
    // input that stops in plain text with a group open gives kErrGroupsOpen. The oversized \bin
    // count swallows the closing brace, so its group stays open too. For depth, the outer group
    // counts: kMaxDepth - 1 further braces reach the limit and pass, and one more is too deep. rtf
    // is a std::string because those two rows are built at run time.
    struct Case {
        std::string rtf;
        int32_t err;
    } cases[] = {
        { "", XRTFParse::kErrNotRTF },
        { "plain text", XRTFParse::kErrNotRTF },
        { "{\\rtf", XRTFParse::kErrEndOfInput },
        { "{\\rtf1 open", XRTFParse::kErrGroupsOpen },
        { "{\\rtf1 a}}", XRTFParse::kErrGroupNotOpen },
        { "{\\rtf1 \\'zz}", XRTFParse::kErrBadHex },
        { "{\\rtf1 \\'e", XRTFParse::kErrGroupsOpen },
        { "{\\rtf1 a\\bin99999999999999999999 tail}", XRTFParse::kErrGroupsOpen },
        { "{\\rtf1 a\\", XRTFParse::kErrEndOfInput },
        { "{\\rtf1 a\\u83", XRTFParse::kErrEndOfInput },
        { "{\\rtf1 a\\u-", XRTFParse::kErrEndOfInput },
        { "{\\rtf1 a\\u-x}", XRTFParse::kNoError },
        { "{\\rtf1 " + std::string(XRTFParse::kMaxDepth, '{') + "x" + std::string(XRTFParse::kMaxDepth + 1, '}'),
            XRTFParse::kErrTooDeep },
        { "{\\rtf1 " + std::string(XRTFParse::kMaxDepth - 1, '{') + "x" + std::string(XRTFParse::kMaxDepth, '}'),
            XRTFParse::kNoError },
    };
    for (const Case& c : cases) {
        // The depth rows are long runs of braces, so the trace shows only the start of the input.
        SCOPED_TRACE(c.rtf.substr(0, 40));
        EXPECT_EQ(Parse(c.rtf).err, c.err);
    }
}

TEST(XRTFParse, KeepsWhatWasReadBeforeAnError)
{
    // The bad hex comes after a group has closed, so both the outer text and the closed group's
    // text must survive. The space after \b only ends the keyword, hence "keptmore" without a gap.
    Read r = Parse("{\\rtf1 kept{\\b more}\\'x}");
    EXPECT_EQ(r.err, XRTFParse::kErrBadHex);
    EXPECT_EQ(r.text, "keptmore");
}

TEST(XRTFParse, RunsCarryFontSizeFaceAndColour)
{
    TestFontFile fonts;
    // Fatal, because the mapper is dereferenced further down.
    ASSERT_TRUE(fonts.mapper);
    Vireo::Text out;
    // Of the two spaces after \b, the first ends the keyword and the second is text, so bold
    // starts at the space before "world". The raw newlines between the header groups must not
    // reach the text.
    Read r = Parse("{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl{\\f0\\fnil\\fcharset0 Helvetica;}}\n"
                   "{\\colortbl ;\\red255\\green0\\blue0;}\n\\viewkind4\\uc1\\pard\n"
                   "\\cf1\\f0\\fs24 Hello\\b  world\\b0\\par}",
        fonts.mapper.get(), out);
    ASSERT_EQ(r.err, XRTFParse::kNoError);
    EXPECT_EQ(r.text, "Hello world\r");
    const int32_t helvetica = fonts.mapper->GetFontID(u"Helvetica");
    ASSERT_GE(helvetica, 1);
    using S = Vireo::CharacterStyle;
    // Covers the final \r as well as the letters. "Hello" is 0 to 4, " world" is 5 to 10 and bold,
    // and the \r at 11 follows \b0, so it is plain again.
    for (uint32_t i = 0; i < out.GetLength(); ++i) {
        SCOPED_TRACE(i);
        S s = out.GetStyle(i);
        EXPECT_EQ(s.font, helvetica);
        // \fs counts half-points, so \fs24 is 12 points.
        EXPECT_EQ(s.size, 12);
        // The leading semicolon of the colour table makes an empty entry 0, so \cf1 picks the red
        // one.
        EXPECT_EQ(s.color, 0xFF0000FFu);
        EXPECT_EQ((s.face & S::kBold) != 0, i >= 5 && i < 11);
    }
}

TEST(XRTFParse, FaceKeywordsSetTheirBits)
{
    using S = Vireo::CharacterStyle;
    struct Case {
        const char* rtf;
        uint16_t face;
    } cases[] = {
        { R"({\rtf1\b\i\ul x})", S::kBold | S::kItalic | S::kUnderline },
        { R"({\rtf1\outl\strike\scaps x})", S::kOutline | S::kStrikethrough | S::kSmallCaps },
        { R"({\rtf1\caps\ulw\uldb x})", S::kUpperCase | S::kWordUnderline | S::kDoubleUnderline },
        { R"({\rtf1\super x})", S::kSuperscript },
        { R"({\rtf1\super\sub x})", S::kSubscript },
        { R"({\rtf1\super\nosupersub x})", 0 },
        { R"({\rtf1\expnd-4 x})", S::kCondense },
        { R"({\rtf1\expnd4 x})", S::kExtend },
        { R"({\rtf1\b\i\plain x})", 0 },
        { R"({\rtf1\ul\ulw\uldb\ulnone\b x})", S::kBold },
        { R"({\rtf1{\b y}x})", 0 },
        { R"({\rtf1\b\b0 x})", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        Vireo::Text out;
        Read r = Parse(c.rtf, nullptr, out);
        ASSERT_EQ(r.err, XRTFParse::kNoError);
        // Looks at the last character because in {\b y}x the earlier y is rightly bold. Every row
        // must yield at least one character, or the unsigned index would wrap.
        EXPECT_EQ(out.GetStyle(out.GetLength() - 1).face, c.face);
    }
}

TEST(XRTFParse, FontTableGathersNamesAcrossTheirGroups)
{
    TestFontFile fonts;
    ASSERT_TRUE(fonts.mapper);
    struct Case {
        const char* rtf;
        const char16_t* name;
    } cases[] = {
        { R"({\rtf1{\fonttbl{\f1\fswiss Arial{\*\falt Helv};}}\f1 x})", u"Arial" },
        { R"({\rtf1{\fonttbl{\f1\fnil{\*\panose 020b0604}Liberation Sans;}}\f1 x})", u"Liberation Sans" },
        { R"({\rtf1{\fonttbl{\f2\fnil\fcharset128 \'82\'6c\'82\'72 Gothic;}}\f2 x})", u"\uFF2D\uFF33 Gothic" },
        { R"({\rtf1{\fonttbl{\f3\fnil \u923?\u945?Font;}}\f3 x})", u"\u039B\u03B1Font" },
        { R"({\rtf1{\fonttbl\f4\fnil One;\f5\fnil Two;}\f5 x})", u"Two" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        Vireo::Text out;
        ASSERT_EQ(Parse(c.rtf, fonts.mapper.get(), out).err, XRTFParse::kNoError);
        // Font names belong to the table and must not leak into the body.
        EXPECT_EQ(Vireo::unistring(out.GetString()).ToUTF8(), "x");
        const int32_t id = fonts.mapper->GetFontID(c.name);
        EXPECT_EQ(out.GetStyle(0).font, id);
    }
}

// The pinned fonts with a Japanese one beside them, for as long as it lives.
class JapaneseFontConfig {
public:
    static constexpr const char* kDir = "/usr/share/fonts/opentype/ipafont-gothic";
    // Builds a configuration from XML in memory and makes it the process-wide current one. m_set
    // turns true only if loading, building and installing all succeed, since the chain stops at
    // the first failure.
    JapaneseFontConfig()
    {
        const std::string xml = std::string("<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><dir>") + kDir
            + "</dir><cachedir>/tmp/tn-text-fontconfig-cache</cachedir>"
              "<alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias></fontconfig>";
        // Takes a reference to the current configuration before it is replaced, so that the
        // destructor can put it back.
        m_old = FcConfigReference(nullptr);
        FcConfig* config = FcConfigCreate();
        if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue)
            && FcConfigBuildFonts(config) && FcConfigSetCurrent(config))
            m_set = true;
        // Drops only this constructor's own reference; the one that was made current is kept alive
        // by fontconfig.
        FcConfigDestroy(config);
    }
    // Reinstalls the earlier configuration first and then releases the reference the constructor
    // took.
    ~JapaneseFontConfig()
    {
        FcConfigSetCurrent(m_old);
        FcConfigDestroy(m_old);
    }
    bool IsSet() const { return m_set; }

private:
    FcConfig* m_old = nullptr;
    bool m_set = false;
};

// Every font keeps its RTF name in the file's catalogue and in what is
// copied out again; an East Asian one the machine lacks is drawn in one of
// its script that it has.
TEST(XRTFParse, FontsKeepTheirNamesAndAreDrawnInOneTheMachineHas)
{
    // A machine without the font skips the test, whereas a configuration that fails to load is a
    // failure.
    if (!std::filesystem::exists(JapaneseFontConfig::kDir))
        GTEST_SKIP() << "no Japanese font installed (fonts-ipafont-gothic)";
    // Declared before the mapper so that the configuration is current when the mapper is made and
    // outlives it.
    JapaneseFontConfig japanese;
    ASSERT_TRUE(japanese.IsSet());
    TestFontFile fonts;
    ASSERT_TRUE(fonts.mapper);
    // Asked for before any parsing, so that one row meets a name the mapper has been asked about
    // already. The check after the loop shows its ID did not change.
    const int32_t known = fonts.mapper->GetFontID(u"Known Mincho");
    // font is the name that must be kept, drawn the family really used. \cpg932 marks a font as
    // Japanese just as \fcharset128 does. IPAPGothic is drawn as itself, while the absent Cyrillic
    // and Latin names are passed on without a substitute.
    struct Case {
        const char* rtf;
        const char16_t* font;
        const char* drawn;
    } cases[] = {
        { R"({\rtf1{\fonttbl{\f0\fnil\fcharset128 Absent Mincho;}}\f0 x})", u"Absent Mincho", "IPAGothic" },
        { R"({\rtf1{\fonttbl{\f0\fnil\cpg932 Absent Gothic;}}\f0 x})", u"Absent Gothic", "IPAGothic" },
        { R"({\rtf1{\fonttbl{\f0\fnil\fcharset128 IPAPGothic;}}\f0 x})", u"IPAPGothic", "IPAPGothic" },
        { R"({\rtf1{\fonttbl{\f0\fnil\fcharset128 Known Mincho;}}\f0 x})", u"Known Mincho", "IPAGothic" },
        { R"({\rtf1{\fonttbl{\f0\fnil\fcharset204 Absent Cyrillic;}}\f0 x})", u"Absent Cyrillic", "Absent Cyrillic" },
        { R"({\rtf1{\fonttbl{\f0\fnil Absent Latin;}}\f0 x})", u"Absent Latin", "Absent Latin" },
    };
    tn::test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        Vireo::Text out;
        ASSERT_EQ(Parse(c.rtf, fonts.mapper.get(), out).err, XRTFParse::kNoError);
        const Vireo::CharacterStyle& style = out.GetStyle(0);
        EXPECT_EQ(fonts.mapper->GetFontName(style.font), Vireo::unistring(c.font));
        EXPECT_EQ(XGraphicsTextStyle(style, *fonts.mapper, false).GetPlatformTextStyle().GetFont().Family(), c.drawn);
        const std::filesystem::path rtf = dir / "copied.rtf";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // unrtf reads it.
        std::ofstream(rtf, std::ios::binary) << XScrap::ConvertToRTFText(out, fonts.mapper.get());
        const std::string html = tn::test::CommandOutput("unrtf --html '" + rtf.string() + "' 2>/dev/null");
        EXPECT_NE(html.find("face=\"" + Vireo::unistring(c.font).ToUTF8() + "\""), std::string::npos) << html;
    }
    EXPECT_EQ(fonts.mapper->GetFontID(u"Known Mincho"), known);
}

TEST(XRTFParse, WithoutMapperRunsKeepTheDefaultFont)
{
    // The font table is still parsed, but with no mapper to give \f0 an ID the run stays with the
    // default style's font.
    Vireo::Text out;
    ASSERT_EQ(Parse(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0 x})", nullptr, out).err, XRTFParse::kNoError);
    EXPECT_EQ(out.GetStyle(0).font, out.GetDefaultStyle().font);
}

TEST(XRTFParse, ShiftJISFontDecodesItsRuns)
{
    TestFontFile fonts;
    Vireo::Text out;
    // The document itself says only \ansi; it is the font's \fcharset128 that makes the two bytes
    // one character.
    Read r = Parse(R"({\rtf1\ansi{\fonttbl{\f0\fnil\fcharset128 MS;}}\f0 \'93\'fa})", fonts.mapper.get(), out);
    EXPECT_EQ(r.err, XRTFParse::kNoError);
    EXPECT_EQ(r.text, "\u65E5");
}

TEST(XRTFParse, EveryEncodingOpens)
{
    for (int32_t cs : { 0, 2, 77, 78, 79, 80, 81, 83, 84, 85, 86, 88, 89, 128, 129, 130, 134, 136, 161, 162, 177, 178,
             186, 204, 238, 255, 437, 850, 852, 862, 864, 866, 1361, 28591, 28599, 28605, 54936, 65001, 10029 }) {
        SCOPED_TRACE(cs);
        std::string rtf = "{\\rtf1\\ansi\\ansicpg" + std::to_string(cs) + " A\\'41}";
        Read r = Parse(rtf);
        EXPECT_EQ(r.err, XRTFParse::kNoError);
        // What the bytes decode to depends on the encoding, so only the length is checked: the
        // plain A and the \'41 must each give at least one byte of UTF-8.
        EXPECT_EQ(r.text.size() >= 2, true);
    }
}

// What the two word processors wrote of fixtures/rtf/in.md and in.html
// (one paragraph of mixed faces and scripts): the reader gets every
// character and the bold and italic runs.
void ExpectTheWordProcessorsParagraph(const std::string& rtf)
{
    const std::string first = "Knee exercise weekly, caf\u00E9 and \u03B1-wave \u2014 \u201Cquoted\u201D \u65E5\u672C";
    TestFontFile fonts;
    ASSERT_TRUE(fonts.mapper);
    Vireo::Text out;
    Read r = Parse(rtf, fonts.mapper.get(), out);
    // A fatal failure here leaves only this helper, so a caller's loop still goes on to its next
    // file.
    ASSERT_EQ(r.err, XRTFParse::kNoError);
    // The extra character is the paragraph's \r. If the text is too short, substr returns less and
    // the comparison fails.
    ASSERT_EQ(r.text.substr(0, first.size() + 1), first + "\r") << r.text;
    EXPECT_NE(r.text.find("\rSecond paragraph."), std::string::npos) << r.text;
    using S = Vireo::CharacterStyle;
    const std::u16string& text = out.GetString().str();
    // Finds a word's face from its first character. A missing word gives 0xFFFF, which has both
    // bold and italic set and so fails each of the checks below, since none of them expects both.
    auto faceOf = [&](std::u16string_view word) {
        const size_t at = text.find(word);
        return at == std::u16string::npos ? uint16_t(0xFFFF) : uint16_t(out.GetStyle(uint32_t(at)).face);
    };
    EXPECT_EQ(faceOf(u"exercise") & (S::kBold | S::kItalic), S::kBold);
    EXPECT_EQ(faceOf(u"caf\u00E9") & (S::kBold | S::kItalic), S::kItalic);
    EXPECT_EQ(faceOf(u"weekly") & (S::kBold | S::kItalic), 0);
    EXPECT_EQ(faceOf(u"Second") & (S::kBold | S::kItalic), 0);
}

// Reads in binary so that no byte is translated. A file that can't be opened gives an empty string
// and no error, which is why the fixtures are checked for being non-empty.
std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The files checked in, as fixtures/rtf/make.sh wrote them, and the same
// paragraph written now by the word processors installed.
TEST(XRTFParse, ReadsWhatWordProcessorsWrite)
{
    const std::filesystem::path fixtures = TN_TEXT_FIXTURES_DIR "/rtf";
    for (const char* name : { "pandoc.rtf", "libreoffice.rtf" }) {
        SCOPED_TRACE(name);
        const std::string rtf = FileBytes(fixtures / name);
        ASSERT_FALSE(rtf.empty());
        ExpectTheWordProcessorsParagraph(rtf);
    }
    EXPECT_NE(FileBytes(fixtures / "libreoffice.rtf").find("\\u233\\'e9"), std::string::npos)
        << "\\uN with its code-page fallback";

    // The inputs are copied so that the converters write beside the copies and leave the fixtures
    // alone.
    tn::test::TempDir dir;
    std::filesystem::copy_file(fixtures / "in.md", dir / "in.md");
    std::filesystem::copy_file(fixtures / "in.html", dir / "in.html");
    const std::string d = "'" + dir.path().string() + "'";
    // "ok" is printed only if the converter exits with success, and LibreOffice's own output is
    // discarded so that nothing else mixes with it. Its profile lives in the temporary directory,
    // apart from the user's own. It names its output after the input and writes to the working
    // directory, hence the cd and in.rtf.
    struct Writer {
        const char* name;
        std::string command;
        std::filesystem::path output;
    } writers[] = {
        { "pandoc", "pandoc -s " + d + "/in.md -o " + d + "/pandoc.rtf && echo ok", dir / "pandoc.rtf" },
        { "LibreOffice",
            "cd " + d + " && soffice --headless -env:UserInstallation=file://" + dir.path().string()
                + "/profile --infilter='HTML (StarWriter)' --convert-to 'rtf:Rich Text Format' in.html >/dev/null 2>&1"
                + " && echo ok",
            dir / "in.rtf" },
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        ASSERT_EQ(tn::test::CommandOutput(w.command), "ok\n") << "the word processor did not run (scripts/setup)";
        ExpectTheWordProcessorsParagraph(FileBytes(w.output));
    }
}

}
