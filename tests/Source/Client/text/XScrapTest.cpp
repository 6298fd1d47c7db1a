// Styled text on the general clipboard and the RTF it carries.
#include "Plinth/Text.h"
#include "TempDir.h"
#include "TextTestSupport.h"
#include "text/XRTFParse.h"
#include "text/XScrap.h"

#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using S = Vireo::CharacterStyle;

// "plain " then a bold italic 12-point red run in Helvetica.
void StyledText(Vireo::Text& t, Vireo::DBFontMapper& fonts, std::u16string_view second)
{
    t.Set(Vireo::unistring(u"plain "));
    t.Add(Vireo::unistring(second));
    S bold;
    bold.face = S::kBold | S::kItalic;
    bold.size = 12;
    bold.color = 0xFF0000FF;
    bold.font = uint16_t(fonts.GetFontID(u"Helvetica"));
    t.SetStyle(6, uint32_t(second.size()), bold, Vireo::Text::kReplaceStyle);
}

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

TEST(XScrapRTF, WritesRunsWithFacesFontsAndColours)
{
    TestFontFile fonts;
    ASSERT_TRUE(fonts.mapper);
    Vireo::Text t;
    StyledText(t, *fonts.mapper, u"bold");
    std::string rtf = XScrap::ConvertToRTFText(t, fonts.mapper.get());
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0\n", 0), 0u);
    EXPECT_NE(rtf.find("Helvetica;}"), std::string::npos);
    EXPECT_NE(rtf.find("\\red255\\green0\\blue0;"), std::string::npos);
    EXPECT_NE(rtf.find("\\b\\i\\f"), std::string::npos);
    EXPECT_NE(rtf.find("\\fs24 bold"), std::string::npos);
    EXPECT_EQ(rtf.substr(rtf.size() - 2), "}\n");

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
    ASSERT_EQ(Vireo::unistring(back.GetString()).ToUTF8(), Vireo::unistring(t.GetString()).ToUTF8());
    for (uint32_t i = 0; i < t.GetLength(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.GetStyle(i).face, t.GetStyle(i).face);
        EXPECT_EQ(back.GetStyle(i).size, t.GetStyle(i).size);
    }
    EXPECT_EQ(back.GetStyle(8).font, t.GetStyle(8).font);
    EXPECT_EQ(back.GetStyle(8).color, 0xFF0000FFu);
}

TEST(XScrapRTF, AnotherReaderSeesTheRunsAndCharacters)
{
    TestFontFile fonts;
    ASSERT_TRUE(fonts.mapper);
    Vireo::Text t;
    StyledText(t, *fonts.mapper, u"caf\u00E9 \u03B1");
    tn::test::TempDir dir;
    const std::string path = (dir / "out.rtf").string();
    std::ofstream(path, std::ios::binary) << XScrap::ConvertToRTFText(t, fonts.mapper.get());
    std::string html = RunTool("unrtf --html '" + path + "' 2>/dev/null");
    ASSERT_FALSE(html.empty()) << "unrtf missing";
    EXPECT_NE(html.find("<b>"), std::string::npos) << html;
    EXPECT_NE(html.find("<i>"), std::string::npos) << html;
    EXPECT_NE(html.find("plain"), std::string::npos) << html;
    const bool eAcute = html.find("&eacute;") != std::string::npos || html.find("\u00E9") != std::string::npos
        || html.find("&#233;") != std::string::npos;
    const bool alpha = html.find("&alpha;") != std::string::npos || html.find("\u03B1") != std::string::npos
        || html.find("&#945;") != std::string::npos;
    EXPECT_TRUE(eAcute) << html;
    EXPECT_TRUE(alpha) << html;
}

struct XScrapClipboard : testing::Test {
    void SetUp() override { XScrap::Clear(); }
    void TearDown() override { XScrap::Clear(); }
};

TEST_F(XScrapClipboard, StyledCopyPutsPlainTextAndRTF)
{
    TestFontFile fonts;
    ASSERT_TRUE(fonts.mapper);
    Vireo::Text t;
    StyledText(t, *fonts.mapper, u"bold");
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
    Vireo::Text plain;
    ASSERT_TRUE(XScrap::GetText(plain, nullptr, false));
    EXPECT_EQ(Vireo::unistring(plain.GetString()).ToUTF8(), "plain bold");
    EXPECT_EQ(plain.CharacterStyles().RunCount(), 0u);
}

TEST_F(XScrapClipboard, BadRTFFailsThePasteAndPlainTextWins)
{
    const std::string bad = "not rtf";
    ASSERT_TRUE(XScrap::PutScrap(XScrap::kType_RTF, bad.data(), int64_t(bad.size())));
    Vireo::Text t;
    EXPECT_FALSE(XScrap::GetText(t, nullptr, true));
    EXPECT_FALSE(XScrap::PutScrap(XScrap::kType_RTF, nullptr, 3));
    EXPECT_FALSE(XScrap::PutScrap(XScrap::kType_RTF, bad.data(), -1));

    ASSERT_TRUE(XScrap::PutText(Vireo::unistring(u"beside plain")));
    ASSERT_TRUE(XScrap::GetText(t, nullptr, true));
    EXPECT_EQ(Vireo::unistring(t.GetString()).ToUTF8(), "beside plain");

    XScrap::Clear();
    ASSERT_TRUE(XScrap::PutText(Vireo::unistring(u"only plain")));
    ASSERT_TRUE(XScrap::GetText(t, nullptr, true));
    EXPECT_EQ(Vireo::unistring(t.GetString()).ToUTF8(), "only plain");
    XScrap::Clear();
    EXPECT_FALSE(XScrap::GetText(t, nullptr, true));
}

}
