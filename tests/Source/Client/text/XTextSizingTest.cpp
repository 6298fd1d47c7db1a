/*
 * Lays out short texts in boxes of known size and compares boxes, lines, tabs and units with
 * widths measured in the same way, so few expected numbers depend on the font. The fixture makes a
 * text with its box, viewport and content; the tests then change options or styles and read the
 * model back. A recorder acts as owner where redraws or size requests are counted. The last test
 * feeds random texts and commands and checks mainly that nothing faults.
 */
#include "TextTestSupport.h"
#include "text/XTabUnit.h"
#include "text/XInteractiveText.h"
#include "text/XText.h"
#include "text/XTextChunkBreaker_Legacy.h"
#include "text/XTextMetricCache.h"
#include "text/XTextMisc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

class Recorder : public ITextNotifications {
public:
    // Requests are only noted here; the recorder does not resize the text's box in answer.
    void OnDrawNotification(const Vireo::CoordRect*) override { ++draws; }
    void HeightChangeRequest(double h, bool) override { heights.push_back(h); }
    void WidthChangeRequest(double w, const Vireo::ParagraphStyle::Justification&, bool) override { widths.push_back(w); }
    int draws = 0;
    std::vector<double> heights, widths;
};

class Sizing : public ::testing::Test {
protected:
    std::unique_ptr<XText> Make(const char16_t* s, Vireo::CoordRect dest)
    {
        auto t = std::make_unique<XText>(*m_fonts.mapper, m_surface.graphics.get());
        t->SetDestinationRectangle(dest);
        // The viewport takes the size of the box but not its position: a box at 100 with width 10
        // gets a viewport from 0 to 10.
        t->SetViewport({ 0, 0, dest.width, dest.height });
        t->Set(s);
        return t;
    }
    static Vireo::ParagraphStyle Just(Vireo::ParagraphStyle::Justification j)
    {
        Vireo::ParagraphStyle p;
        p.justification = j;
        return p;
    }
    TestFontFile m_fonts;
    TextSurface m_surface;
};

}

TEST_F(Sizing, GrowingFieldAsksOnceForTheNewHeight)
{
    auto t = Make(u"one", { 0, 0, 200, 16 });
    Recorder r;
    t->SetExpandOption(XText::kGrowV);
    t->SetTextNotification(&r);
    // Requests made while the option and the owner were being set are dropped, so the count below
    // covers the insert alone.
    r.heights.clear();
    // The two returns turn one paragraph into three, yet the edit may lead to one request only,
    // for the final height.
    t->Insert(3, u"\rtwo\rthree");
    ASSERT_EQ(r.heights.size(), 1u);
    EXPECT_NEAR(r.heights[0], t->GetModel().GetMaxHeight(true), 1e-6);
    // A text without an owner resizes itself.
    auto own = Make(u"a\rb\rc", { 0, 0, 200, 10 });
    own->SetExpandOption(XText::kGrowV | XText::kShrinkV);
    EXPECT_NEAR(own->GetDestinationRectangle().height, own->GetModel().GetMaxHeight(true), 1e-6);
}

TEST_F(Sizing, HorizontalGrowthKeepsTheAnchoredEdge)
{
    float w = TextSurface::Width(u"label");
    for (auto j : { Vireo::ParagraphStyle::kLeft, Vireo::ParagraphStyle::kCenter, Vireo::ParagraphStyle::kRight }) {
        // The box spans 100 to 110. Whatever width it grows to, left justification keeps 100,
        // right keeps 110 and centre keeps the middle at 105, give or take 1.
        auto t = Make(u"label", { 100, 0, 10, 20 });
        t->SetStyle(0, 5, Just(j));
        t->SetExpandOption(XText::kGrowH | XText::kShrinkH);
        const auto& d = t->GetDestinationRectangle();
        if (j == Vireo::ParagraphStyle::kLeft) {
            EXPECT_EQ(d.left, 100);
        } else if (j == Vireo::ParagraphStyle::kRight) {
            EXPECT_NEAR(d.Right(), 110, 1e-6);
        } else {
            EXPECT_NEAR(d.left + d.width / 2, 105, 1.0);
        }
        EXPECT_GE(d.width, w);
    }
    // A box that would move left of 0 stops there.
    auto edge = Make(u"a long right label", { 2, 0, 10, 20 });
    // Keeping the right edge at 12 would need a negative left as soon as the text is wider than
    // 12.
    edge->SetStyle(0, 3, Just(Vireo::ParagraphStyle::kRight));
    edge->SetExpandOption(XText::kGrowH);
    EXPECT_EQ(edge->GetDestinationRectangle().left, 0);
    // Shrinking with 0x10 never goes below the viewport.
    auto floor = Make(u"ab", { 0, 0, 200, 20 });
    // The viewport goes from 200 down to 120 and becomes the floor: the two letters need less, so
    // the box ends at 120.
    floor->SetViewport({ 0, 0, 120, 20 });
    floor->SetExpandOption(XText::kShrinkH | XText::kShrinkNotBelowViewport);
    EXPECT_NEAR(floor->GetDestinationRectangle().width, 120, 1e-6);
    auto shrink = Make(u"ab", { 0, 0, 200, 20 });
    shrink->SetExpandOption(XText::kShrinkH);
    // A shrunk box is one unit wider than the text it holds.
    EXPECT_NEAR(shrink->GetDestinationRectangle().width, TextSurface::Width(u"ab") + 1, 0.01);
}

TEST_F(Sizing, VerticalPlacement)
{
    auto t = Make(u"x", { 0, 0, 200, 100 });
    double h = t->GetModel().GetMaxHeight(false);
    // The delta is the free height above the text: half of it when centred, all of it at the
    // bottom. A text 14 high in this box of 100 would get 43 and then 86.
    t->SetVerticalJustification(XText::kCenter);
    EXPECT_NEAR(t->GetModel().GetParagraph(0)->GetVerticalDelta(), (100 - h) / 2, 1e-4);
    t->SetVerticalJustification(XText::kBottom);
    EXPECT_NEAR(t->GetModel().GetParagraph(0)->GetVerticalDelta(), 100 - h, 1e-4);
    auto tall = Make(u"a\rb\rc\rd\re\rf\rg\rh", { 0, 0, 200, 30 });
    tall->SetVerticalJustification(XText::kBottom);
    // Eight paragraphs leave no free height in a box of 30. The delta then stops at 0, as a
    // negative one would push the first lines out above the box.
    EXPECT_EQ(tall->GetModel().GetParagraph(0)->GetVerticalDelta(), 0);
    // The text is still justified to the bottom, so the offset is added to 100 - h.
    t->SetBaselineOffset(3);
    EXPECT_NEAR(t->GetModel().GetParagraph(0)->GetVerticalDelta(), 100 - h + 3, 1e-4);
}

TEST_F(Sizing, SettersRelayOutOnceAndReplaceNotifiesOnce)
{
    auto t = Make(u"abc def", { 0, 0, 200, 50 });
    Recorder r;
    t->SetTextNotification(&r);
    t->SetVerticalJustification(XText::kCenter);
    t->SetVerticalJustification(XText::kCenter);
    t->SetIgnoreLeading(true);
    t->SetIgnoreLeading(true);
    // A setter called with the value it already has must not draw again, so four calls give two
    // draws.
    EXPECT_EQ(r.draws, 2);
    r.draws = 0;
    // Replacing takes text out and puts text in, but the owner is to see one draw for both.
    t->Replace(0, 3, u"xyz uvw");
    EXPECT_EQ(r.draws, 1);
    EXPECT_EQ(t->GetString(), u"xyz uvw def");
}

TEST_F(Sizing, BreakerEdgeCases)
{
    // Alignment tab on the full stop.
    auto t = Make(u"a\t12.5", { 0, 0, 300, 20 });
    Vireo::ParagraphStyle ps;
    // The fields are position, kind, fill character and alignment character. Kind 4 lines the text
    // up on the given character, kind 3 is a right tab, and the dotted tab below uses kind 1.
    ps.tabs.push_back({ 100, 4, 0, u'.' });
    t->SetStyle(0, t->GetLength(), ps);
    XTextLine* line = t->GetModel().GetLine({ 0, 0 });
    // Offset 4 is the full stop, because a, the tab, 1 and 2 take offsets 0 to 3.
    double dot = line->CharOffsetToPosition(4).x;
    EXPECT_NEAR(dot, 100, 0.6);
    // A right tab with more text than room gets width 0.
    auto over = Make(u"\tabcdefghijklmnop", { 0, 0, 300, 20 });
    Vireo::ParagraphStyle right;
    right.tabs.push_back({ 20, 3, 0, 0 });
    over->SetStyle(0, over->GetLength(), right);
    // The width is held at 0 instead of going negative, so the text runs on past the stop at 20.
    EXPECT_EQ(over->GetModel().GetLine({ 0, 0 })->GetTextUnit(0)->GetWidth(), 0);
    // A tab 40 wide filled with dots holds one dot fewer than the first count that reaches it.
    auto fill = Make(u"\tx", { 0, 0, 300, 20 });
    Vireo::ParagraphStyle dots;
    dots.tabs.push_back({ 40, 1, u'.', 0 });
    fill->SetStyle(0, fill->GetLength(), dots);
    auto* tab = dynamic_cast<XTabUnit*>(fill->GetModel().GetLine({ 0, 0 })->GetTextUnit(0));
    ASSERT_TRUE(tab);
    float dotW = TextSurface::Width(u".");
    // With dots 3 wide, 14 of them are the first to reach 40, at 42, so the tab holds 13. That is
    // why n + 1 dots measure at least 40 but less than 40 plus one dot.
    size_t n = tab->OwnText().size();
    EXPECT_LT(TextSurface::Width(std::u16string(n + 1, u'.')), 40 + dotW);
    EXPECT_GE(TextSurface::Width(std::u16string(n + 1, u'.')), 40);
    // Line-break option 1: trailing spaces count in the width and may wrap.
    auto opt = Make(u"ab   ", { 0, 0, TextSurface::Width(u"ab ") + 0.5, 50 });
    // The box fits the letters and one space with 0.5 to spare. By default the other two spaces
    // hang past the edge and take no room, so there is one line.
    EXPECT_EQ(opt->GetModel().GetParagraph(0)->LineCount(), 1u);
    opt->SetLineBreakOption(1);
    // The lines are rebuilt under the new option before they are counted.
    opt->ForceRecalculate(false);
    EXPECT_GT(opt->GetModel().GetParagraph(0)->LineCount(), 1u);
    // Grow horizontally keeps a paragraph on one line.
    auto wide = Make(u"many words that would wrap in a narrow box", { 0, 0, 30, 50 });
    wide->SetExpandOption(XText::kGrowH);
    EXPECT_EQ(wide->GetModel().GetParagraph(0)->LineCount(), 1u);
    // A fixed label lays out only down to the viewport's bottom.
    std::u16string many;
    for (int i = 0; i < 200; ++i) many += u"line\r";
    auto label = Make(many.c_str(), { 0, 0, 100, 40 });
    // The text holds 200 paragraphs, so the model's count tells how far the layout went and not
    // how much text there is.
    EXPECT_LT(label->GetModel().GetParagraphCount(), 20u);
    // A hanging carriage return has width 0.
    auto cr = Make(u"ab\rcd", { 0, 0, 200, 50 });
    EXPECT_EQ(cr->GetModel().GetLine({ 0, 0 })->GetTrailingWidth(), 0);
}

TEST_F(Sizing, UnitsFoldCaseAndDecorate)
{
    using S = Vireo::BaseCharacterStyle;
    auto t = Make(u"hello world", { 0, 0, 300, 40 });
    Vireo::CharacterStyle title;
    // Both case flags together ask for title case. The second argument of SetStyle is a length: 9
    // characters from offset 2 reach the end at 11.
    title.face = S::kUpperCase | S::kLowerCase;
    t->SetStyle(2, 9, title, Vireo::Text::kReplaceStyle);
    XTextLine* line = t->GetModel().GetLine({ 0, 0 });
    auto* u = dynamic_cast<XTextUnit*>(line->GetTextUnit(1));
    ASSERT_TRUE(u);
    // The first l stays small because it continues a word that began before the styled run; the w
    // starts a word and is raised.
    EXPECT_EQ(u->OwnText(), u"llo World");
    auto sc = Make(u"Ab", { 0, 0, 300, 40 });
    Vireo::CharacterStyle small;
    small.face = S::kSmallCaps;
    sc->SetStyle(0, 2, small, Vireo::Text::kReplaceStyle);
    XTextLine* l2 = sc->GetModel().GetLine({ 0, 0 });
    // Small capitals split the run by case: the capital A is drawn as it is and loses the flag,
    // while b becomes a unit of its own whose text is B.
    ASSERT_EQ(l2->GetTextUnitCount(), 2u);
    EXPECT_FALSE(l2->GetTextUnit(0)->GetCharStyle().face & S::kSmallCaps);
    EXPECT_EQ(static_cast<XTextUnit*>(l2->GetTextUnit(1))->OwnText(), u"B");
    // Underlined words with trailing spaces: the hanging spaces stay unlined.
    auto ul = Make(u"ab cd  ", { 0, 0, 300, 40 });
    Vireo::CharacterStyle under;
    under.face = S::kUnderline;
    ul->SetStyle(0, 7, under, Vireo::Text::kReplaceStyle);
    XTextLine* l3 = ul->GetModel().GetLine({ 0, 0 });
    EXPECT_FALSE(l3->GetTextUnit(0)->Underlines().empty());
    EXPECT_TRUE(l3->GetTextUnit(l3->GetTextUnitCount() - 1)->Underlines().empty());
    // Strike-through at 24 points is 2 thick.
    auto st = Make(u"big", { 0, 0, 300, 60 });
    Vireo::CharacterStyle strike;
    strike.face = S::kStrikethrough;
    strike.size = 24;
    st->SetStyle(0, 3, strike, Vireo::Text::kReplaceStyle);
    // Strike-through lines are kept in the same list as underlines, so the single entry here is
    // the strike.
    ASSERT_EQ(st->GetModel().GetLine({ 0, 0 })->GetTextUnit(0)->Underlines().size(), 1u);
    EXPECT_EQ(st->GetModel().GetLine({ 0, 0 })->GetTextUnit(0)->Underlines()[0]->Thickness(), 2);
    // A masked text shows mask characters.
    auto m = Make(u"pw", { 0, 0, 300, 40 });
    m->EnableMaskText(true);
    // After the layout is rebuilt, the unit's own text has one mask character for each stored
    // character.
    m->ForceRecalculate(false);
    EXPECT_EQ(m->GetModel().GetLine({ 0, 0 })->GetTextUnit(0)->OwnText(), u"\u25CF\u25CF");
}

TEST_F(Sizing, BoldSynthesisWhereTheFamilyHasNoBold)
{
    // The test needs this family to be installed with a regular face and no bold one.
    Vireo::SystemFontID math = Vireo::SystemFontManager::RegisterFamily("DejaVu Math TeX Gyre");
    XGraphicsTextStyle plain(math, 12, 0, igColor {}, false), bold(math, 12, 0x0100, igColor {}, false);
    EXPECT_TRUE(bold.GetPlatformTextStyle().GetSynthesisFlags() & XCoreTextStyle::kBold);
    float a = plain.GetPlatformTextStyle().MeasureText(u"abc", 0, 3), b = bold.GetPlatformTextStyle().MeasureText(u"abc", 0, 3);
    // The synthesised bold makes the run 0.5 wider in total, not 0.5 for each of its three
    // letters.
    EXPECT_NEAR(b - a, 0.5, 1e-4);
    // Font 0 has a bold face of its own, so asking for bold must not set the synthesis flag.
    XGraphicsTextStyle sansBold(0, 12, 0x0100, igColor {}, false);
    EXPECT_FALSE(sansBold.GetPlatformTextStyle().GetSynthesisFlags() & XCoreTextStyle::kBold);
}

TEST_F(Sizing, StaticHelpers)
{
    // A spacing of 0.2 points comes out as 1 pixel; rounded to 0, the lines would fall on top of
    // one another.
    EXPECT_EQ(XText::GetLineHeightInPixels(14, [] { Vireo::ParagraphStyle p; p.lineSpacing = 0.2; p.lineSpacingUnits = Vireo::ParagraphStyle::kPoints; return p; }()), 1);
    // An inch has 2.54 centimetres, so at a resolution of 72 one centimetre is about 28.35 pixels.
    EXPECT_NEAR(XText::ConvertToPixels(1, Vireo::ParagraphStyle::kCentimeters, 0, 72), 72 / 2.54, 1e-9);
    auto t = Make(u"ab\rcd", { 0, 0, 200, 50 });
    // Offsets 3 and 4 lie in the second paragraph, which starts behind the return at 3 and ends
    // with the text at 5.
    EXPECT_EQ(t->FindEndOfParagraph(3, false), 5u);
    EXPECT_EQ(t->FindStartOfParagraph(4, true), 3u);
    auto e = Make(u"", { 0, 0, 200, 50 });
    EXPECT_TRUE(e->IsStartOfParagraph(0));
    double l = 50, r = 60, f = 0;
    // The margins ask for 110 in a width of 100 and leave no room for text; after the call the
    // three values add up to 0.
    XText::AdjustMargins(100, l, r, f);
    EXPECT_EQ(l + r + f, 0);
}

TEST_F(Sizing, PrintingDrawsOnlyTheLinesOnThePage)
{
    struct Page : IPageBreakFunctor {
        // The page is 30 high, and a line is on it only when its top and its bottom both lie
        // within it. A line cut by the edge belongs to another page.
        bool CheckPageBreak(const Vireo::Coord& top, const Vireo::Coord& bottom) const override { return top >= 0 && bottom <= 30; }
        bool IsPrinting() const override { return true; }
    } page;
    auto t = Make(u"one\rtwo\rthree\rfour", { 0, 0, 200, 100 });
    t->SetPageBreakFunction(&page);
    LineLocator a, b;
    ASSERT_TRUE(t->ScanPageBreak(a, b));
    EXPECT_EQ(a, LineLocator(0, 0));
    // The third line would end below 30. The end of the range is inclusive: it names the last line
    // that fits, in paragraph 1.
    EXPECT_EQ(b, LineLocator(1, 0));
    // The offset moves all four lines off the page, and the scan reports that by returning false.
    t->SetPageBreakOffset(-200);
    EXPECT_FALSE(t->ScanPageBreak(a, b));
}

TEST_F(Sizing, VerticalStylesRotateOnlyUprightCharacters)
{
    // In vertical text a Latin letter lies on its side while a Han character stands upright; the
    // upright ones are those that need a rotation of their own.
    EXPECT_TRUE(XCoreTextStyle::IsSideways(u'A'));
    EXPECT_FALSE(XCoreTextStyle::IsSideways(u'\u6f22'));
    XGraphicsTextStyle v(0, 12, 0, igColor {}, true), h(0, 12, 0, igColor {}, false);
    XFontMetrics vm, hm;
    v.GetPlatformTextStyle().GetFontMetrics(vm);
    h.GetPlatformTextStyle().GetFontMetrics(hm);
    float shift = v.GetPlatformTextStyle().GetVerticalShift();
    // With an ascent of 11 and a descent of 3 the shift would be 4, and the vertical ascent 7.
    EXPECT_EQ(shift, std::round((hm.ascent - hm.descent) * 0.5f));
    EXPECT_EQ(vm.ascent, hm.ascent - shift);
    // A Han character is drawn rotated, glyph by glyph, and leaves ink.
    cairo_t* cr = cairo_create(m_surface.surface);
    v.GetPlatformTextStyle().RenderText(cr, u"\u6f22", 0, 1, { 50, 50 });
    cairo_destroy(cr);
    // Cairo may hold back drawing until the flush, so the pixels can be read directly only after
    // it.
    cairo_surface_flush(m_surface.surface);
    int ink = 0;
    unsigned char* d = cairo_image_surface_get_data(m_surface.surface);
    // Rows may be padded, so the stride, not the width, leads from one row to the next.
    int stride = cairo_image_surface_get_stride(m_surface.surface);
    // Counts dark pixels in a window 50 wide and 40 high round the drawing point; each pixel takes
    // 4 bytes, of which the first is tested.
    for (int y = 30; y < 70; ++y)
        for (int x = 30; x < 80; ++x)
            if (d[y * stride + x * 4] < 128) ++ink;
    EXPECT_GT(ink, 10);
}

TEST_F(Sizing, CopiesErrorsAndMaskedWidth)
{
    auto t = Make(u"abc def", { 5, 6, 200, 50 });
    t->SetExpandOption(XText::kShrinkV);
    struct Seen { int kind = -1; } seen;
    t->SetErrorHandler([](void* ctx, XText::InternalError e) { static_cast<Seen*>(ctx)->kind = e; return true; }, &seen);
    t->SetPendingError(XText::InternalError(7));
    // The handler, its context and the pending error are set before the copy is made, and the copy
    // is expected to carry all three.
    XText copy(*t);
    EXPECT_EQ(copy.GetString(), u"abc def");
    EXPECT_EQ(copy.GetExpandOption(), XText::kShrinkV);
    EXPECT_EQ(copy.GetDestinationRectangle().left, 5);
    EXPECT_TRUE(copy.InternalHandleError(false));
    EXPECT_EQ(seen.kind, 7);
    seen.kind = -1;
    // The first call used up the pending error, so this one passes 0 to the handler.
    copy.InternalHandleError(false);
    EXPECT_EQ(seen.kind, 0);
    copy.Recalculate();
    EXPECT_EQ(copy.GetModel().GetParagraphCount(), 1u);
    t->EnableMaskText(true);
    float cw = t->Internal_MaskCharWidth();
    t->SetViewport({ 0, 0, cw * 5.5, 20 });
    // The viewport has room for five and a half mask characters. The width is cut to five whole
    // ones and then rounded up.
    EXPECT_EQ(t->GetShrinkWidth(true, false), std::ceil(cw * 5));
    // The cache belongs to the whole process and exists only between these two calls; after the
    // delete the getter returns null again.
    XTextMisc::InitFontWidthCache();
    ASSERT_TRUE(XTextMisc::GetFontWidthCache());
    EXPECT_EQ(XTextMisc::GetFontWidthCache()->GetLimit(), 10u);
    XTextMisc::DeleteFontWidthCache();
    EXPECT_FALSE(XTextMisc::GetFontWidthCache());
}

// Odd input must lay out, draw and edit without faults: unpaired
// surrogates, controls, tabs, empty and zero-width boxes, mixed styles.
TEST_F(Sizing, SurvivesOddTextsAndBoxes)
{
    // The fixed seed repeats the same rounds on each run, so a failure can be reproduced.
    std::mt19937 rng(11);
    const char16_t pool[] = { u'a', u' ', u'\t', u'\r', u'\n', 0xD800, 0xDC00, 0x0301, 0x4E00, 0x00A0, 0x2029, 0x0E01, 0xFFFD, 0x0000, u'-', u'(' };
    for (int round = 0; round < 120; ++round) {
        std::u16string s;
        int len = int(rng() % 60);
        for (int i = 0; i < len; ++i)
            s += pool[rng() % (sizeof(pool) / sizeof(pool[0]))];
        // About one round in four gets the width 0; the others take 0 to 119.
        double width = double(rng() % 4 == 0 ? 0 : rng() % 120);
        XInteractiveText t(*m_fonts.mapper, m_surface.graphics.get());
        t.SetDestinationRectangle({ 0, 0, width, 60 });
        t.SetViewport({ 0, 0, width, 60 });
        // Values from 0 to 31 mix all option bits up to 0x10.
        t.SetExpandOption(uint16_t(rng() % 32));
        t.Set(s);
        Vireo::CharacterStyle st;
        st.face = uint16_t(rng() & 0x7FFF);
        st.size = float(1 + rng() % 30);
        if (len > 2)
            t.SetStyle(1, uint32_t(len / 2), st, Vireo::Text::kReplaceStyle);
        t.Draw();
        for (int k = 0; k < 10; ++k) {
            // A draw follows each random command, so a state that the command broke shows up close
            // to its cause.
            t.InputCommand(XInteractiveText::Command(1 + rng() % 29));
            t.Draw();
        }
        t.MouseClick({ double(rng() % 100), double(rng() % 60) }, rng() % 2, 0);
        t.MouseUp({ 0, 0 });
        // Commands may have removed text, and the selection must not reach past what is left.
        EXPECT_LE(t.GetSelectionEnd(), t.GetLength());
    }
}
