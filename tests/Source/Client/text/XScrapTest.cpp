// Styled text on the general clipboard and the RTF it carries.
#include "Plinth/EightBitText.h"
#include "Plinth/Text.h"
#include "TempDir.h"
#include "TextTestSupport.h"
#include "text/XRTFParse.h"
#include "text/XScrap.h"

#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using S = Vireo::CharacterStyle;

// "plain " then a bold italic 12-point red run in Helvetica.
void StyledText(Vireo::Text& t, Vireo::DBFontMapper& fonts, std::u16string_view second)
{
    // "plain " fills indexes 0 to 5, so the styled run starts at 6, and the checks elsewhere at
    // index 7 or 8 fall inside it.
    t.Set(Vireo::unistring(u"plain "));
    t.Add(Vireo::unistring(second));
    S bold;
    bold.face = S::kBold | S::kItalic;
    bold.size = 12;
    // Style colours hold red, green, blue and alpha from the top byte down, so this is opaque red
    // and must come out as \red255\green0\blue0.
    bold.color = 0xFF0000FF;
    bold.font = uint16_t(fonts.GetFontID(u"Helvetica"));
    // The length is counted in UTF-16 code units, which is what size() gives.
    t.SetStyle(6, uint32_t(second.size()), bold, Vireo::Text::kReplaceStyle);
}

// Runs a shell command and returns what it printed on standard output. The result is empty both
// when the pipe cannot be opened and when the command prints nothing, and the caller treats either
// as the tool not being installed.
std::string RunTool(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

// The text is written twice, first ending inside the bold italic run and then with a plain tail,
// because only a later run without the faces makes the writer switch them off.
TEST(XScrapRTF, WritesRunsWithFacesFontsAndColours)
{
    TestFontFile fonts;
    ASSERT_TRUE(fonts.mapper);
    Vireo::Text t;
    StyledText(t, *fonts.mapper, u"bold");
    std::string rtf = XScrap::ConvertToRTFText(t, fonts.mapper.get());
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0\n", 0), 0u);
    EXPECT_NE(rtf.find("Helvetica;}"), std::string::npos);
    EXPECT_NE(rtf.find("\\red255\\green0\\blue0;"), std::string::npos);
    EXPECT_NE(rtf.find("\\b\\i\\f"), std::string::npos);
    // RTF counts sizes in half-points, so 12 points is \fs24. The space after it ends the control
    // word and is not part of the text.
    EXPECT_NE(rtf.find("\\fs24 bold"), std::string::npos);
    EXPECT_EQ(rtf.substr(rtf.size() - 2), "}\n");

    // "plain bold" is 10 units long, so the 6 units of " after" are exactly the range 10 to 15
    // styled below.
    t.Add(Vireo::unistring(u" after"));
    S plain;
    plain.size = 12;
    t.SetStyle(10, 6, plain, Vireo::Text::kReplaceStyle);
    rtf = XScrap::ConvertToRTFText(t, fonts.mapper.get());
    EXPECT_NE(rtf.find("\\b0\\i0"), std::string::npos);
}

TEST(XScrapRTF, EscapesCharactersOfARun)
{
    struct Case {
        const char16_t* text;
        const char* written;
    } cases[] = {
        { u"a{b}c\\d", "a\\{b\\}c\\\\d" },
        { u"a\tb\nc\rd", "a\\tab b\\par c\\par d" },
        { u"a\r\nb", "a\\par b" },
        { u"caf\u00E9", "caf\\'e9" },
        { u"\u03B1", "\\u945?" },
        { u"\u20AC", "\\'80" },
        { u"\U0001F600", "\\u-10179?\\u-8704?" },
        { u"\u0001", "\\'01" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Vireo::unistring(c.text).ToUTF8());
        Vireo::Text t;
        t.Set(Vireo::unistring(c.text));
        std::string rtf = XScrap::ConvertToRTFText(t, nullptr);
        // The size in front and the closing brace behind enclose the whole run, so a doubled \par
        // or a stray character fails the match. With no style set and no mapper the size is still
        // 12 points.
        EXPECT_NE(rtf.find(std::string("\\fs24 ") + c.written + "}\n"), std::string::npos) << rtf;
    }
}

TEST(XScrapRTF, ReadsBackWhatItWrites)
{
    TestFontFile fonts;
    ASSERT_TRUE(fonts.mapper);
    Vireo::Text t;
    StyledText(t, *fonts.mapper, u"caf\u00E9 \u03B1 {x}\r\u20AC\tend");
    Vireo::Text back;
    ASSERT_EQ(XRTFParse(XScrap::ConvertToRTFText(t, fonts.mapper.get()), fonts.mapper.get(), back).Parse(),
        XRTFParse::kNoError);
    // This has to hold before the loop, since the styles are compared index by index and both
    // texts must be equally long.
    ASSERT_EQ(Vireo::unistring(back.GetString()).ToUTF8(), Vireo::unistring(t.GetString()).ToUTF8());
    for (uint32_t i = 0; i < t.GetLength(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.GetStyle(i).face, t.GetStyle(i).face);
        EXPECT_EQ(back.GetStyle(i).size, t.GetStyle(i).size);
    }
    // Index 8 is the "f" of the accented word, inside the styled run. The ids can be compared
    // directly because the same mapper wrote the font table and read it back.
    EXPECT_EQ(back.GetStyle(8).font, t.GetStyle(8).font);
    EXPECT_EQ(back.GetStyle(8).color, 0xFF0000FFu);
}

// A round trip would also pass if the writer and the parser shared a mistake, so here unrtf, a
// separate program, reads the file.
TEST(XScrapRTF, AnotherReaderSeesTheRunsAndCharacters)
{
    TestFontFile fonts;
    ASSERT_TRUE(fonts.mapper);
    Vireo::Text t;
    StyledText(t, *fonts.mapper, u"caf\u00E9 \u03B1");
    tn::test::TempDir dir;
    const std::string path = (dir / "out.rtf").string();
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before unrtf opens the path.
    std::ofstream(path, std::ios::binary) << XScrap::ConvertToRTFText(t, fonts.mapper.get());
    std::string html = RunTool("unrtf --html '" + path + "' 2>/dev/null");
    ASSERT_FALSE(html.empty()) << "unrtf missing";
    EXPECT_NE(html.find("<b>"), std::string::npos) << html;
    EXPECT_NE(html.find("<i>"), std::string::npos) << html;
    EXPECT_NE(html.find("plain"), std::string::npos) << html;
    // A converter may write a character as a named entity, as raw UTF-8 or as a decimal reference,
    // so any of the three will do: 233 is 0xE9 and 945 is 0x3B1.
    const bool eAcute = html.find("&eacute;") != std::string::npos || html.find("\u00E9") != std::string::npos
        || html.find("&#233;") != std::string::npos;
    const bool alpha = html.find("&alpha;") != std::string::npos || html.find("\u03B1") != std::string::npos
        || html.find("&#945;") != std::string::npos;
    EXPECT_TRUE(eAcute) << html;
    EXPECT_TRUE(alpha) << html;
}

// The general pasteboard is shared by all tests in the process, so it is emptied before and after
// each one. Otherwise a type left by an earlier copy could satisfy a later paste.
struct XScrapClipboard : testing::Test {
    void SetUp() override { XScrap::Clear(); }
    void TearDown() override { XScrap::Clear(); }
};

// The copy is checked on the pasteboard itself, under the types other programs ask for, and only
// then through XScrap's own paste.
TEST_F(XScrapClipboard, StyledCopyPutsPlainTextAndRTF)
{
    TestFontFile fonts;
    ASSERT_TRUE(fonts.mapper);
    Vireo::Text t;
    StyledText(t, *fonts.mapper, u"bold");
    // The last argument asks for RTF beside the plain text; with false no RTF is put, as the test
    // of fonts between files shows.
    ASSERT_TRUE(XScrap::PutText(t, fonts.mapper.get(), true));
    NSPasteboard& board = NSPasteboard::pasteboardWithName(NSGeneralPboard);
    ASSERT_TRUE(board.dataForType(NSStringPboardType));
    EXPECT_EQ(*board.dataForType(NSStringPboardType), "plain bold");
    ASSERT_TRUE(board.dataForType(NSRTFPboardType));
    EXPECT_EQ(*board.dataForType(NSRTFPboardType), XScrap::ConvertToRTFText(t, fonts.mapper.get()));

    Vireo::Text pasted;
    ASSERT_TRUE(XScrap::GetText(pasted, fonts.mapper.get(), true));
    EXPECT_EQ(Vireo::unistring(pasted.GetString()).ToUTF8(), "plain bold");
    EXPECT_EQ(pasted.GetStyle(7).face, S::kBold | S::kItalic);
    EXPECT_EQ(pasted.GetStyle(0).face, 0);
}

// 8-bit text is UTF-8 when it is valid UTF-8, else Mac Roman, as drops read it.
TEST_F(XScrapClipboard, EightBitTextIsUTF8OrElseThePlatformsSet)
{
    // In the second case 0x9F is a continuation byte with no lead byte, and in the third 0xC3 is a
    // lead byte with nothing after it. Neither is valid UTF-8, so they are read as Mac Roman,
    // where 0x9F is u with diaeresis and 0xC3 is the square root sign.
    const struct {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        { "M\xC3\xBCller", u"M\u00FCller" },
        { "M\x9Fller", u"M\u00FCller" },
        { "\xC3", u"\u221A" },
        { "plain", u"plain" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The decoder alone and the whole clipboard path must give the same answer for the same
        // bytes.
        EXPECT_EQ(Vireo::EightBitText::Decode(c.bytes).str(), c.text);
        ASSERT_TRUE(XScrap::PutScrap(XScrap::kType_TEXT, c.bytes.data(), int64_t(c.bytes.size())));
        Vireo::unistring text;
        ASSERT_TRUE(XScrap::GetText(text));
        EXPECT_EQ(text.str(), c.text);
    }
}

// With no runs and a null mapper there are no fonts to name, yet the RTF must still parse and hold
// the text.
TEST_F(XScrapClipboard, TextWithoutRunsOrMapperStillCarriesItsCharacters)
{
    Vireo::Text t;
    t.Set(Vireo::unistring(u"just text"));
    ASSERT_TRUE(XScrap::PutText(t, nullptr, true));
    Vireo::Text back;
    ASSERT_EQ(XRTFParse(XScrap::GetScrapBytes(XScrap::kType_RTF), nullptr, back).Parse(), XRTFParse::kNoError);
    EXPECT_EQ(Vireo::unistring(back.GetString()).ToUTF8(), "just text");
}

TEST_F(XScrapClipboard, RTFAloneIsPastedStyledOrPlain)
{
    const std::string rtf = R"({\rtf1\ansi plain {\b bold}})";
    ASSERT_TRUE(XScrap::PutScrap(XScrap::kType_RTF, rtf.data(), int64_t(rtf.size())));
    Vireo::Text styled;
    ASSERT_TRUE(XScrap::GetText(styled, nullptr, true));
    EXPECT_EQ(Vireo::unistring(styled.GetString()).ToUTF8(), "plain bold");
    EXPECT_EQ(styled.GetStyle(7).face, S::kBold);
    // A plain paste may still take its characters from the RTF when nothing else is offered, but
    // it must leave no character runs behind.
    Vireo::Text plain;
    ASSERT_TRUE(XScrap::GetText(plain, nullptr, false));
    EXPECT_EQ(Vireo::unistring(plain.GetString()).ToUTF8(), "plain bold");
    EXPECT_EQ(plain.CharacterStyles().RunCount(), 0u);
}

TEST_F(XScrapClipboard, BadRTFFailsThePasteAndPlainTextWins)
{
    const std::string bad = "not rtf";
    // The put succeeds because PutScrap stores the bytes without parsing them; the damage only
    // shows when GetText reads them.
    ASSERT_TRUE(XScrap::PutScrap(XScrap::kType_RTF, bad.data(), int64_t(bad.size())));
    Vireo::Text t;
    EXPECT_FALSE(XScrap::GetText(t, nullptr, true));
    // A null pointer with a length and a negative length are both refused at the put.
    EXPECT_FALSE(XScrap::PutScrap(XScrap::kType_RTF, nullptr, 3));
    EXPECT_FALSE(XScrap::PutScrap(XScrap::kType_RTF, bad.data(), -1));

    // There is no Clear before this put, unlike the one further down, so the plain text arrives
    // after the bad RTF and must win over it.
    ASSERT_TRUE(XScrap::PutText(Vireo::unistring(u"beside plain")));
    ASSERT_TRUE(XScrap::GetText(t, nullptr, true));
    EXPECT_EQ(Vireo::unistring(t.GetString()).ToUTF8(), "beside plain");

    XScrap::Clear();
    ASSERT_TRUE(XScrap::PutText(Vireo::unistring(u"only plain")));
    ASSERT_TRUE(XScrap::GetText(t, nullptr, true));
    EXPECT_EQ(Vireo::unistring(t.GetString()).ToUTF8(), "only plain");
    XScrap::Clear();
    // An empty clipboard is a failed paste, not an empty text.
    EXPECT_FALSE(XScrap::GetText(t, nullptr, true));
}

// Faces, sizes and colours RTF cannot carry, so a paste that kept them
// came through the program's own style runs.
S Exact(uint16_t face, float size, uint32_t color, uint16_t font)
{
    S s;
    s.face = face;
    s.size = size;
    s.color = color;
    s.font = font;
    return s;
}

// Compares every index by the full equality of both style types. The text is asserted first so
// that the indexes match; a failed assertion leaves only this helper, and the calling test goes
// on.
void ExpectSameStyles(const Vireo::Text& back, const Vireo::Text& t)
{
    ASSERT_EQ(Vireo::unistring(back.GetString()).ToUTF8(), Vireo::unistring(t.GetString()).ToUTF8());
    for (uint32_t i = 0; i < t.GetLength(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(back.GetStyle(i) == t.GetStyle(i));
        EXPECT_TRUE(back.GetParagraphStyle(i) == t.GetParagraphStyle(i));
    }
}

// Each case is copied and pasted with one mapper and must come back equal in every field. The
// values would not survive RTF: 10.25 points is 20.5 half-points, and the alpha 0x44 in 0x11223344
// has no place in a colour table.
TEST_F(XScrapClipboard, ExactStylesRoundTripInsideTheProgram)
{
    TestFontFile fonts;
    ASSERT_TRUE(fonts.mapper);
    const uint16_t courier = uint16_t(fonts.mapper->GetFontID(u"Courier"));
    const uint16_t times = uint16_t(fonts.mapper->GetFontID(u"Times"));
    Vireo::ParagraphStyle centred;
    centred.justification = Vireo::ParagraphStyle::kCenter;
    centred.leftMargin = 12.5;
    centred.InsertTab({ 72, 3, u'.', u'.' });
    Vireo::ParagraphStyle right;
    right.justification = Vireo::ParagraphStyle::kRight;
    right.lineSpacing = 1.5;
    right.spaceBefore = 4;
    right.direction = Vireo::ParagraphStyle::kRightToLeft;

    // Starts and lengths are in code units and the runs lie end to end: 6 + 7 + 6 + 5 = 24, the
    // length of "plain highlit lower half". Paragraph ranges include the return, so "centred" and
    // its return take 8 and the next starts at 8.
    struct Run {
        uint32_t start, length;
        S style;
    };
    struct Para {
        uint32_t start, length;
        Vireo::ParagraphStyle style;
    };
    struct Case {
        const char* name;
        const char16_t* text;
        std::vector<Run> runs;
        std::vector<Para> paragraphs;
    } cases[] = {
        { "no runs", u"just text", {}, {} },
        { "one run of every face", u"all faces",
            { { 0, 9, Exact(0x7FFF, 12, 0x336699FF, courier) } }, {} },
        { "runs of faces, sizes and colours", u"plain highlit lower half",
            { { 0, 6, Exact(0, 12, 0x000000FF, 0) },
              { 6, 7, Exact(S::kHighlight | S::kOutline, 10.25f, 0x11223344, times) },
              { 13, 6, Exact(S::kLowerCase | S::kCondense, 9, 0xFF000080, courier) },
              { 19, 5, Exact(S::kUpperCase | S::kLowerCase | S::kExtend, 48, 0x00FF00FF, times) } },
            {} },
        { "paragraph alignment and tabs", u"centred\rright\rdefault",
            { { 0, 7, Exact(S::kBold, 14, 0x000000FF, times) } },
            { { 0, 8, centred }, { 8, 6, right } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vireo::Text t;
        t.Set(Vireo::unistring(c.text));
        for (const Run& r : c.runs)
            t.SetStyle(r.start, r.length, r.style, Vireo::Text::kReplaceStyle);
        for (const Para& p : c.paragraphs)
            t.SetStyle(p.start, p.length, p.style);
        XScrap::Clear();
        ASSERT_TRUE(XScrap::PutText(t, fonts.mapper.get(), true));
        // The character style type is put even when there are no runs, and then it is empty. The
        // paragraph type is put only when some paragraph has a style.
        EXPECT_TRUE(XScrap::TestScrap(XScrap::kType_TNCS));
        EXPECT_EQ(XScrap::GetScrapBytes(XScrap::kType_TNCS).empty(), c.runs.empty());
        EXPECT_EQ(XScrap::TestScrap(XScrap::kType_TNPS), !c.paragraphs.empty());
        // Font 0 has no name to record, so the font dictionary appears only if some run uses
        // another id. With no runs at all this is false.
        const bool named = std::any_of(c.runs.begin(), c.runs.end(), [](const Run& r) { return r.style.font != 0; });
        EXPECT_EQ(XScrap::TestScrap(XScrap::kType_TNFontIDs), named) << "only fonts with a name are recorded";

        Vireo::Text back;
        ASSERT_TRUE(XScrap::GetText(back, fonts.mapper.get(), true));
        ExpectSameStyles(back, t);
        Vireo::Text plain;
        ASSERT_TRUE(XScrap::GetText(plain, fonts.mapper.get(), false));
        EXPECT_TRUE(plain.CharacterStyles().IsEmpty() && plain.ParagraphStyles().IsEmpty()) << "paste as text drops styles";
    }
}

// Font ids belong to one mapper, so a paste into another file has to translate them through the
// names copied along with the runs.
TEST_F(XScrapClipboard, FontsKeepTheirNamesBetweenFiles)
{
    TestFontFile from, to;
    ASSERT_TRUE(from.mapper && to.mapper);
    // Asking for Helvetica first makes Courier's id here differ from its id in the other mapper,
    // where Courier is asked for first. With equal ids the test would pass without any
    // translation, which the ASSERT_NE below rules out.
    from.mapper->GetFontID(u"Helvetica");
    const uint16_t courier = uint16_t(from.mapper->GetFontID(u"Courier"));
    const uint16_t courierThere = uint16_t(to.mapper->GetFontID(u"Courier"));
    ASSERT_NE(courier, courierThere);
    Vireo::Text t;
    t.Set(Vireo::unistring(u"mono"));
    t.SetStyle(0, 4, Exact(S::kItalic, 11, 0x000000FF, courier), Vireo::Text::kReplaceStyle);
    // Without RTF the font can reach the other file only through the program's own style types.
    ASSERT_TRUE(XScrap::PutText(t, from.mapper.get(), false));
    EXPECT_FALSE(XScrap::TestScrap(XScrap::kType_RTF));

    Vireo::Text there;
    ASSERT_TRUE(XScrap::GetText(there, to.mapper.get(), true));
    EXPECT_EQ(there.GetStyle(0).font, courierThere);
    EXPECT_EQ(to.mapper->GetFontName(there.GetStyle(0).font).ToUTF8(), "Courier");
    EXPECT_EQ(there.GetStyle(0).face, S::kItalic);

    // Without the dictionary the copying file's ids stand.
    const std::string chars = XScrap::GetScrapBytes(XScrap::kType_TNCS);
    XScrap::Clear();
    ASSERT_TRUE(XScrap::PutText(Vireo::unistring(u"mono")));
    ASSERT_TRUE(XScrap::PutScrap(XScrap::kType_TNCS, chars.data(), int64_t(chars.size())));
    ASSERT_TRUE(XScrap::GetText(there, to.mapper.get(), true));
    EXPECT_EQ(there.GetStyle(0).font, courier);
}

// Damage in any one of the three style types makes the paste drop all of them, so intact paragraph
// runs are not used beside broken character runs. The source is bold with highlight and centred,
// while the RTF is only bold and left aligned, so the result tells which of them was used.
TEST_F(XScrapClipboard, DamagedStyleRunsGiveWayToRTF)
{
    TestFontFile fonts;
    ASSERT_TRUE(fonts.mapper);
    Vireo::Text t;
    t.Set(Vireo::unistring(u"plain bold"));
    t.SetStyle(6, 4, Exact(S::kBold | S::kHighlight, 12, 0x000000FF, 0), Vireo::Text::kReplaceStyle);
    Vireo::ParagraphStyle centred;
    centred.justification = Vireo::ParagraphStyle::kCenter;
    t.SetStyle(0, 10, centred);
    XScrap::StyleSwapOStream charOut, paraOut;
    ASSERT_TRUE(t.SaveCharacterStyles(charOut));
    ASSERT_TRUE(t.SaveParagraphStyles(paraOut));
    const std::string goodChars = charOut.GetBytes(), goodParas = paraOut.GetBytes();
    // Two runs: version, count, then runs at 6 and 24 of start, font,
    // size, face, colour and mask.
    ASSERT_EQ(goodChars.size(), 42u);

    // The bytes are passed by value, so each case damages its own copy. The call to at() throws if
    // an offset is past the end.
    auto with = [](std::string bytes, size_t at, uint8_t value) {
        bytes.at(at) = char(value);
        return bytes;
    };
    // Each run takes 18 bytes, so 6 + 2 * 18 = 42, and numbers have their high byte first. Byte 27
    // is the low byte of the second start: 10 is the length of the text and 0 repeats the first
    // start. Bytes 7F C0 at 30 make the size a NaN, 0x80 at 34 sets a face bit above 0x7FFF, and
    // 0x7F at 2 makes the count far larger than the data.
    struct Case {
        const char* name;
        std::string chars, paras, fontIDs;
    } cases[] = {
        { "cut short", goodChars.substr(0, 41), goodParas, "" },
        { "empty of runs but not of bytes", goodChars.substr(0, 6), goodParas, "" },
        { "another version", with(goodChars, 1, 2), goodParas, "" },
        { "a count past the bytes", with(goodChars, 2, 0x7F), goodParas, "" },
        { "first run not at the start", with(goodChars, 9, 1), goodParas, "" },
        { "a run past the text", with(goodChars, 27, 10), goodParas, "" },
        { "runs out of order", with(goodChars, 27, 0), goodParas, "" },
        { "a size that is no number", with(with(goodChars, 30, 0x7F), 31, 0xC0), goodParas, "" },
        { "an unknown face", with(goodChars, 34, 0x80), goodParas, "" },
        { "bytes after the runs", goodChars + '\0', goodParas, "" },
        { "an unknown alignment", goodChars, with(goodParas, 6 + 4 + 32 + 1 + 8 + 1 + 8 + 1, 9), "" },
        { "paragraph runs cut short", goodChars, goodParas.substr(0, goodParas.size() - 1), "" },
        { "a font dictionary of part entries", goodChars, goodParas, std::string(7, '\0') },
    };
    const std::string rtf = R"({\rtf1\ansi plain {\b bold}})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the same plain text and style bytes each time, with or without RTF to fall back on.
        // An empty font dictionary string means that the type is not put at all.
        auto offer = [&](bool withRTF) {
            XScrap::Clear();
            EXPECT_TRUE(XScrap::PutText(Vireo::unistring(u"plain bold")));
            EXPECT_TRUE(XScrap::PutScrap(XScrap::kType_TNCS, c.chars.data(), int64_t(c.chars.size())));
            EXPECT_TRUE(XScrap::PutScrap(XScrap::kType_TNPS, c.paras.data(), int64_t(c.paras.size())));
            if (!c.fontIDs.empty()) {
                EXPECT_TRUE(XScrap::PutScrap(XScrap::kType_TNFontIDs, c.fontIDs.data(), int64_t(c.fontIDs.size())));
            }
            if (withRTF) {
                EXPECT_TRUE(XScrap::PutScrap(XScrap::kType_RTF, rtf.data(), int64_t(rtf.size())));
            }
        };
        offer(true);
        Vireo::Text back;
        ASSERT_TRUE(XScrap::GetText(back, fonts.mapper.get(), true));
        EXPECT_EQ(Vireo::unistring(back.GetString()).ToUTF8(), "plain bold");
        EXPECT_EQ(back.GetStyle(7).face, S::kBold) << "the RTF's runs, not the damaged ones";
        EXPECT_EQ(back.GetParagraphStyle(0).justification, Vireo::ParagraphStyle::kLeft);

        // The same text object is pasted into again, so the empty runs checked below also show
        // that the bold from the RTF paste was replaced.
        offer(false);
        ASSERT_TRUE(XScrap::GetText(back, fonts.mapper.get(), true));
        EXPECT_EQ(Vireo::unistring(back.GetString()).ToUTF8(), "plain bold") << "without RTF the plain text stands";
        EXPECT_TRUE(back.CharacterStyles().IsEmpty() && back.ParagraphStyles().IsEmpty());
    }

    // The loader names the damage and keeps the runs it had.
    Vireo::Text kept(t);
    // The first run of this stream is good and only the second starts past the text, so nothing
    // may be applied until the whole stream has been checked.
    XScrap::StyleSwapIStream damaged(with(goodChars, 27, 10));
    EXPECT_EQ(kept.LoadCharacterStyles(damaged), Vireo::Text::kErrDamagedStyles);
    EXPECT_EQ(kept.GetStyle(7).face, S::kBold | S::kHighlight);
    XScrap::StyleSwapIStream damagedParas(goodParas.substr(0, 20));
    EXPECT_EQ(kept.LoadParagraphStyles(damagedParas), Vireo::Text::kErrDamagedStyles);
    EXPECT_EQ(kept.GetParagraphStyle(0).justification, Vireo::ParagraphStyle::kCenter);
}

}
