/*
 * Lays out and draws text on in-memory cairo surfaces and checks the result both as numbers and as
 * pixels. Most tests build an XText with a box of known width, then walk the line locators of its
 * model to read where each line starts, how long it is and where its units lie. Expected widths
 * are measured with the same font instead of being written down. The drawing tests compare the
 * finished surface with a stored image or search it for ink.
 */
#include "TextTestSupport.h"
#include "Lattice/IGraphics.h"
#include "text/XGraphicsTextEmulation.h"
#include "text/XGraphicsTextStyle.h"
#include "text/XGraphicsTextLayout.h"
#include "text/XInteractiveText.h"
#include "text/XText.h"
#include "text/XTextChunkBreaker_Legacy.h"
#include "text/XTextLine.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace {

// Gives each test a white 300 by 120 surface, a graphics object drawing on it and a font mapper.
// Texts made here point to the mapper and the graphics, so they must not outlive the fixture.
class TextOnSurface : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 120);
        cairo_t* cr = cairo_create(m_surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        m_graphics = std::make_unique<IGraphics>(cr, 300, 120);
        // This gives up only the reference cairo_create returned; the graphics object goes on
        // drawing through the context.
        cairo_destroy(cr);
        m_graphics->SetTextImplementation(&m_emulation);
    }
    void TearDown() override
    {
        // The graphics draws on the surface, so it is released first.
        m_graphics.reset();
        cairo_surface_destroy(m_surface);
    }
    // The box is set before the text, and no Recalculate follows, so tests read the lines as Set
    // leaves them.
    std::unique_ptr<XText> MakeText(const char16_t* s, double width, double height = 100)
    {
        auto t = std::make_unique<XText>(m_mapper, m_graphics.get());
        t->SetDestinationRectangle({ 0, 0, width, height });
        t->SetViewport({ 0, 0, width, height });
        t->Set(s);
        return t;
    }
    float Width(const char16_t* s) { return TextSurface::Width(s); }
    // Lists the start and the length of every line in order, which is enough to compare two
    // layouts. The length counts the spaces that hang at the line's end.
    std::vector<std::pair<uint32_t, uint32_t>> Lines(XText& t)
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        auto& m = t.GetModel();
        for (LineLocator l = m.GetFirstLineLocator(); l.IsValid(); l = m.GetNextLineLocator(l))
            out.push_back({ m.GetLine(l)->GetPosition(), m.GetLine(l)->GetSize() });
        return out;
    }

    // The mapper reference below points into this object, so this member has to be declared first.
    TestFontFile m_fonts;
    Vireo::DBFontMapper& m_mapper = *m_fonts.mapper;
    XGraphicsTextEmulation m_emulation;
    cairo_surface_t* m_surface = nullptr;
    std::unique_ptr<IGraphics> m_graphics;
};

}

TEST_F(TextOnSurface, EffectiveSizesAndColours)
{
    igColor black;
    // With face bit 0x0004 a size of 12 becomes 7, while 20 becomes exactly half.
    EXPECT_EQ(XGraphicsTextStyle(0, 12, 0x0004, black, false).GetPointSize(), 7);
    EXPECT_EQ(XGraphicsTextStyle(0, 20, 0x0004, black, false).GetPointSize(), 10);
    EXPECT_EQ(XGraphicsTextStyle(0, 1, 0x0002, black, false).GetPointSize(), 1);
    // Components are clamped and rounded to 16 bits: 0.5 * 65535 = 32767.5 gives 32768, and -0.1
    // gives 0.
    EXPECT_EQ(XRGBColorFromigColor({ 1, 0.5f, -0.1f, 1 }), (XRGBColor { 65535, 32768, 0 }));
    // The low byte is the alpha: 0x80 / 255 is about 0.502.
    igColor c = IgColorFromStyleColor(0xFF000080);
    EXPECT_FLOAT_EQ(c.red, 1);
    EXPECT_NEAR(c.alpha, 0.502, 0.001);
    XGraphicsTextStyle plain(0, 12, 0, black, false), under(0, 12, 0x0400, black, false), bold(0, 12, 0x0100, black, false);
    // Bit 0x0400 takes no part in the ordering, so neither style is less than the other and both
    // share one platform style object. Bold does take part.
    EXPECT_FALSE(plain < under || under < plain);
    EXPECT_TRUE(plain < bold || bold < plain);
    EXPECT_EQ(&plain.GetPlatformTextStyle(), &under.GetPlatformTextStyle());
}

TEST_F(TextOnSurface, CondenseScalesAndTightens)
{
    XGraphicsTextStyle cond(0, 12, 0x2000, igColor {}, false);
    auto& s = cond.GetPlatformTextStyle();
    EXPECT_FLOAT_EQ(s.GetHorizontalScale(), 0.9f);
    ASSERT_TRUE(s.GetAttributes().kern);
    EXPECT_DOUBLE_EQ(*s.GetAttributes().kern, -0.1);
    XGraphicsTextStyle big(0, 18, 0, igColor {}, false);
    EXPECT_FALSE(big.GetPlatformTextStyle().GetAttributes().kern);
    XGraphicsTextStyle fresh(0, 13, 0, igColor {}, false);
    float m = fresh.GetPlatformTextStyle().MeasureText(u"M", 0, 1);
    XGraphicsTextStyle fresh2(0, 14, 0, igColor {}, false);
    float avg = fresh2.GetPlatformTextStyle().GetAverageGraphemeWidth();
    // The average grapheme width is half the width of an "M" at the same size.
    EXPECT_NEAR(avg, fresh2.GetPlatformTextStyle().MeasureText(u"M", 0, 1) / 2, 1e-4);
    (void)m;
}

TEST_F(TextOnSurface, HangingSpaceAndWordSplit)
{
    // "abc def" in a box that holds all but the last letter breaks after the space.
    float w = Width(u"abc de") + 0.5f;
    auto t = MakeText(u"abc def", w);
    auto lines = Lines(*t);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (std::pair<uint32_t, uint32_t>(0, 4)));
    // The line holds four units, but its width is that of "abc" alone: the space at the break
    // hangs and does not count.
    XTextLine* first = t->GetModel().GetLine({ 0, 0 });
    EXPECT_NEAR(first->GetTextWidth(), Width(u"abc"), 0.01);
    // A word wider than the box is split at the last code unit that fits.
    auto narrow = MakeText(u"abcdefgh", Width(u"abc") + 0.5f);
    auto nl = Lines(*narrow);
    ASSERT_GE(nl.size(), 2u);
    EXPECT_EQ(nl[0].second, 3u);
    // A box narrower than one character still gets one character per line.
    auto tiny = MakeText(u"abc", 1);
    EXPECT_EQ(Lines(*tiny).size(), 3u);
    // A final return adds an empty last paragraph.
    auto cr = MakeText(u"ab\r", 200);
    EXPECT_EQ(cr->GetModel().GetParagraphCount(), 2u);
    auto empty = MakeText(u"", 200);
    EXPECT_EQ(empty->GetModel().GetFirstLineLocator(), LineLocator(0, 0));
    EXPECT_FALSE(empty->IsMultiLine());
}

TEST_F(TextOnSurface, TabsAndJustification)
{
    // No stop defined: the next multiple of 36 after the current x.
    EXPECT_EQ(XTextChunkBreaker_Legacy::FindMatchingTab({}, 40.5, 300).position, 72.5);
    // The search goes strictly forward: an x already on a stop, such as 36, moves on to 72.
    EXPECT_EQ(XTextChunkBreaker_Legacy::FindMatchingTab({}, 36, 300).position, 72);
    auto t = MakeText(u"a\tb", 300);
    Vireo::ParagraphStyle ps;
    // A stop of this kind puts the right end of the text after the tab at 200, so the last unit is
    // checked by its right edge.
    ps.tabs.push_back({ 200, 3, 0, u'.' });
    t->SetStyle(0, t->GetLength(), ps);
    XTextLine* line = t->GetModel().GetLine({ 0, 0 });
    XITextUnit* last = line->GetTextUnit(line->GetTextUnitCount() - 1);
    EXPECT_NEAR(last->GetRight(), 200, 0.01);
    // Centred: moves right by half the free width.
    auto c = MakeText(u"abc", 200);
    Vireo::ParagraphStyle centre;
    centre.justification = Vireo::ParagraphStyle::kCenter;
    c->SetStyle(0, 3, centre);
    EXPECT_NEAR(c->GetModel().GetLine({ 0, 0 })->GetTextUnit(0)->GetLeft(), (200 - Width(u"abc")) / 2, 0.01);
    // Full justification stretches the spaces of every line but the last.
    auto f = MakeText(u"aa bb cc dd ee ff gg", Width(u"aa bb cc") + 4);
    Vireo::ParagraphStyle full;
    full.justification = Vireo::ParagraphStyle::kFull;
    f->SetStyle(0, f->GetLength(), full);
    XTextLine* l0 = f->GetModel().GetLine({ 0, 0 });
    // The last unit of a wrapped line is its hanging space, so the last word is the unit before
    // it, and that word has to end at the box's edge.
    EXPECT_NEAR(l0->GetTextUnit(l0->GetTextUnitCount() - 2)->GetRight(), f->GetDestinationRectangle().width, 0.05);
    LineLocator lastLoc = f->GetModel().GetLastLineLocator();
    EXPECT_NEAR(f->GetModel().GetLine(lastLoc)->GetTextUnit(0)->GetLeft(), 0, 0.01);
}

// Makes the same 60 random edits to an interactive text and a plain one, and after each compares
// both with a text laid out from scratch. An edit that leaves a stale line behind shows up at the
// step that caused it.
TEST_F(TextOnSurface, IncrementalRelayoutEqualsFullRelayout)
{
    std::u16string base;
    // Every seventh word ends in a return instead of a space, so the 40 words make six paragraphs,
    // and edits can join or split them.
    for (int i = 0; i < 40; ++i)
        base += u"word" + std::u16string(1, char16_t(u'a' + i % 26)) + (i % 7 == 6 ? u"\r" : u" ");
    XInteractiveText edited(m_mapper, m_graphics.get());
    edited.SetDestinationRectangle({ 0, 0, 150, 2000 });
    edited.SetViewport({ 0, 0, 150, 2000 });
    edited.Set(base);
    auto* t = &edited;
    auto plain = MakeText(base.c_str(), 150, 2000);
    // The seed is fixed and mt19937 yields the same numbers everywhere, so a step number in a
    // failure can be replayed.
    std::mt19937 rng(7);
    for (int step = 0; step < 60; ++step) {
        uint32_t len = t->GetLength();
        uint32_t pos = rng() % (len + 1);
        if (rng() % 2 && len > 0) {
            uint32_t n = 1 + rng() % 3;
            // The position is kept on an existing character, but up to three are deleted from
            // there, so the range may reach past the end of the text.
            t->Delete(std::min(pos, len - 1), n);
            plain->Delete(std::min(pos, len - 1), n);
        } else {
            const char16_t* ins[] = { u"x", u"yy ", u"\r", u" zzz" };
            const char16_t* s = ins[rng() % 4];
            t->Insert(pos, s);
            plain->Insert(pos, s);
        }
        auto incremental = Lines(*t);
        // Takes the content of the edited text but none of its lines; the same box and a full
        // Recalculate make it the reference.
        XText full(m_mapper, *t, m_graphics.get());
        full.SetDestinationRectangle(t->GetDestinationRectangle());
        full.SetViewport(t->GetViewport());
        full.Recalculate();
        ASSERT_EQ(incremental, Lines(full)) << "after step " << step;
        ASSERT_NEAR(t->GetTextHeight(), full.GetTextHeight(), 1e-3);
        // A plain text relays out from the edited paragraph on.
        ASSERT_EQ(Lines(*plain), Lines(full)) << "after step " << step;
    }
}

TEST_F(TextOnSurface, TruncationAndMasking)
{
    auto t = MakeText(u"abc def  ", Width(u"abc d"), 14);
    EXPECT_TRUE(t->Truncate());
    EXPECT_EQ(t->GetString().str().back(), u'\u2026');
    EXPECT_FALSE(t->IsWordWrap());
    auto none = MakeText(u"abc", 2, 14);
    // Here not even the ellipsis fits, so the text ends up empty, and Truncate still reports a
    // change.
    EXPECT_TRUE(none->Truncate());
    EXPECT_EQ(none->GetLength(), 0u);
    auto m = MakeText(u"secretsecretsecret12", 200);
    m->EnableMaskText(true);
    float cw = m->Internal_MaskCharWidth();
    // The box has room for all 20 characters, yet the masked text is cut to 8. With room for 5 it
    // is cut to 5, and the extra 0.1 keeps rounding from losing one.
    m->SetViewport({ 0, 0, cw * 20, 20 });
    EXPECT_TRUE(m->AdjustMaskText());
    EXPECT_EQ(m->GetLength(), 8u);
    m->SetViewport({ 0, 0, cw * 5 + 0.1, 20 });
    m->AdjustMaskText();
    EXPECT_EQ(m->GetLength(), 5u);
}

namespace {

// The surface against its golden image, within a small tolerance; written
// instead when TN_REGENERATE_GOLDEN is set.
void ExpectGolden(cairo_surface_t* surface, const std::string& name)
{
    // Cairo may hold back drawing, so a flush is needed before the pixels are read directly.
    cairo_surface_flush(surface);
    std::string golden = std::string(TN_TEXT_GOLDEN_DIR) + "/" + name;
    if (std::getenv("TN_REGENERATE_GOLDEN")) {
        ASSERT_EQ(cairo_surface_write_to_png(surface, golden.c_str()), CAIRO_STATUS_SUCCESS);
        return;
    }
    cairo_surface_t* ref = cairo_image_surface_create_from_png(golden.c_str());
    // Cairo returns a surface in an error state, not null, when the image cannot be read, so the
    // status is what tells.
    ASSERT_EQ(cairo_surface_status(ref), CAIRO_STATUS_SUCCESS) << golden;
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    ASSERT_EQ(cairo_image_surface_get_width(ref), width);
    ASSERT_EQ(cairo_image_surface_get_height(ref), height);
    // Counts channel bytes, not pixels: one byte is bad if it differs by more than 24, and a pixel
    // can add up to four. Fewer than 20 bad bytes are tolerated.
    int bad = 0;
    unsigned char* a = cairo_image_surface_get_data(surface);
    unsigned char* b = cairo_image_surface_get_data(ref);
    int stride = cairo_image_surface_get_stride(ref);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 4; ++x)
            if (std::abs(a[y * stride + x] - b[y * stride + x]) > 24) ++bad;
    EXPECT_LT(bad, 20) << name;
    cairo_surface_destroy(ref);
}

// The rightmost column with ink (not white) in rows top..bottom, -1 for none.
int RightmostInk(cairo_surface_t* surface, int top, int bottom)
{
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int right = -1;
    // The bottom row is excluded, and the range is clipped to the surface, so a line partly
    // outside it can be passed.
    for (int y = std::max(0, top); y < std::min(bottom, cairo_image_surface_get_height(surface)); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        // Each row is searched only to the right of the best column so far, since ink further left
        // cannot change the result.
        for (int x = width - 1; x > right; --x) {
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF) {
                right = x;
                break;
            }
        }
    }
    return right;
}

}

TEST_F(TextOnSurface, DecorationsMatchGoldenImage)
{
    auto t = MakeText(u"under word-lined strike highlight", 290);
    Vireo::CharacterStyle s;
    s.face = Vireo::BaseCharacterStyle::kUnderline;
    t->SetStyle(0, 5, s, Vireo::Text::kReplaceStyle);
    s.face = Vireo::BaseCharacterStyle::kWordUnderline;
    t->SetStyle(6, 10, s, Vireo::Text::kReplaceStyle);
    s.face = Vireo::BaseCharacterStyle::kStrikethrough;
    s.color = 0xCC0000FF;
    t->SetStyle(17, 6, s, Vireo::Text::kReplaceStyle);
    // The style object is reused, so the red of the strikethrough has to be set back to black.
    s.face = Vireo::BaseCharacterStyle::kHighlight | Vireo::BaseCharacterStyle::kBold;
    s.color = 0x000000FF;
    t->SetStyle(24, 9, s, Vireo::Text::kReplaceStyle);
    t->SetDestinationRectangle({ 5, 5, 290, 100 });
    t->Recalculate();
    t->Draw();
    ExpectGolden(m_surface, "decorations.png");
}

// Each line of a wrapped paragraph draws its own characters only, though the
// breaker measured longer runs while it looked for the line's end.
TEST(WrappedParagraph, EachLineDrawsOnlyItsOwnCharacters)
{
    // The surface is 60 pixels wider than the paragraph, so ink that runs past the edge lands on
    // it and is found instead of being clipped away.
    constexpr double kWidth = 580;
    TestFontFile fonts;
    TextSurface surface(640, 160);
    XText text(*fonts.mapper, surface.graphics.get());
    text.SetDestinationRectangle({ 0, 0, kWidth, 160 });
    text.SetViewport({ 0, 0, kWidth, 160 });
    text.Set(u"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore "
             u"et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut "
             u"aliquip ex ea commodo consequat. Duis aute irure dolor in reprehenderit in voluptate velit esse cillum "
             u"dolore eu fugiat nulla pariatur.");
    text.Recalculate();
    text.Draw();

    EXPECT_LT(RightmostInk(surface.surface, 0, 160), int(kWidth)) << "ink beyond the paragraph's width";
    auto& model = text.GetModel();
    int lines = 0;
    for (LineLocator l = model.GetFirstLineLocator(); l.IsValid(); l = model.GetNextLineLocator(l), ++lines) {
        const XTextLine& line = *model.GetLine(l);
        const int top = int(line.GetAbsoluteTop()), bottom = int(line.GetAbsoluteBottom());
        // A glyph may overhang its advance by a pixel.
        EXPECT_LE(RightmostInk(surface.surface, top, bottom), int(line.GetLeftGap() + line.GetTextWidth()) + 1)
            << "line " << lines << " draws past its last character";
    }
    // With fewer lines the text would hardly have wrapped, and the loop above would prove little.
    EXPECT_GE(lines, 3);
    ExpectGolden(surface.surface, "wrapped.png");
}
