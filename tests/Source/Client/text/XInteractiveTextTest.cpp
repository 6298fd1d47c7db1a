/*
 * Exercises the interactive text directly, without a view: commands, mouse input, input-method
 * composition, smart quotes, spelling marks, highlight colours and opening addresses. The fixture
 * builds each text over a shared Cairo surface and gives it a hand-driven tick counter, so click
 * and drag timing depends only on how far a test advances that counter. Most checks read back the
 * string or the selection, while one compares the drawn surface with a stored image. Tests that
 * change settings shared beyond a single text, such as the system colours or the address opener,
 * put the former values back at the end.
 */
#include "TextTestSupport.h"
#include "text/SpellCheckHelper.h"
#include "text/XInteractiveText.h"

#include "AppKit/NSModalAnswers.h"
#include "framework/CocoaAssists.h"
#include "framework/XURL.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using C = XInteractiveText::Command;

// Supplies the fonts, the surface and the clock for the texts. A text made here uses all three, so
// it must not outlive the fixture.
class Interactive : public ::testing::Test {
protected:
    // Builds a text whose destination starts at 10, 5, which is why expected coordinates carry
    // those offsets. A narrow width is how tests force a line to wrap. The tick source captures
    // the fixture and reads m_now at each call, so advancing m_now is enough to let time pass.
    std::unique_ptr<XInteractiveText> Make(const char16_t* s, double width = 280, double height = 100)
    {
        auto t = std::make_unique<XInteractiveText>(m_mapper, m_surface.graphics.get());
        t->SetDestinationRectangle({ 10, 5, width, height });
        t->SetViewport({ 0, 0, width, height });
        t->Set(s);
        t->SetTickSource([this] { return m_now; });
        return t;
    }
    // Bundles start, end and caret side, so one comparison also catches a caret on the wrong side
    // of a line break.
    static std::tuple<uint32_t, uint32_t, int> Sel(const XInteractiveText& t)
    {
        return { t.GetAdjustedSelectionStart(), t.GetAdjustedSelectionEnd(), t.GetCaretSide() };
    }
    // Turns a character offset on a given line into a mouse point. The line reports x from its own
    // left and y from the top of the text, so the destination's origin is added, with 3 more units
    // down to fall inside the line instead of on its edge.
    Vireo::CoordPoint PointAt(XInteractiveText& t, uint32_t offset, LineLocator l)
    {
        XTextLine* line = t.GetModel().GetLine(l);
        auto p = line->CharOffsetToPosition(offset);
        return { p.x + t.GetDestinationRectangle().left, line->GetAbsoluteTop() + 3 + t.GetDestinationRectangle().top };
    }

    TestFontFile m_fonts;
    // Bound by dereferencing the mapper of m_fonts, so m_fonts has to be declared first.
    Vireo::DBFontMapper& m_mapper = *m_fonts.mapper;
    TextSurface m_surface;
    uint32_t m_now = 1000;
};

}

TEST_F(Interactive, CommandSequences)
{
    // One command and the selection expected right after it. Steps build on each other: each
    // starts from the selection that the previous one left.
    struct Step { C command; uint32_t start, end; int side; };
    struct Case { const char16_t* text; uint32_t caret; std::vector<Step> steps; };
    // Word moves stop at the near side of a gap: from 5 left to 4, from 0 right to 3. Up on the
    // first line goes to the start of the text and down on the last line to its end. Extending
    // keeps the fixed end, so 2 to 7 followed by a line start gives 0 to 2. When an extension
    // shrinks rightward from 0 to 7, it stops at 4, the next word's start.
    const Case cases[] = {
        { u"abc def ghi", 0, { { C::kMoveRight, 1, 1, 0 }, { C::kExtendRight, 1, 2, 0 }, { C::kExtendLeft, 1, 1, 0 }, { C::kMoveLeft, 0, 0, 0 }, { C::kMoveLeft, 0, 0, 0 } } },
        { u"abc def ghi", 5, { { C::kMoveWordLeft, 4, 4, 0 }, { C::kMoveWordLeft, 0, 0, 0 }, { C::kMoveWordRight, 3, 3, 0 }, { C::kMoveWordRight, 7, 7, 0 } } },
        { u"abc def ghi", 4, { { C::kExtendWordRight, 4, 7, 0 }, { C::kExtendTextEnd, 4, 11, 0 }, { C::kMoveTextStart, 0, 0, 0 }, { C::kExtendTextEnd, 0, 11, 0 } } },
        { u"abc def ghi", 6, { { C::kNoEffect1, 6, 6, 0 }, { C::kNoEffect2, 6, 6, 0 }, { C::kMoveLineStart, 0, 0, 0 }, { C::kMoveLineEnd, 11, 11, 0 }, { C::kMoveUp, 0, 0, 0 } } },
        { u"abc def ghi", 6, { { C::kMoveDown, 11, 11, 0 }, { C::kExtendLineStart, 0, 11, 0 } } },
        { u"ab\rcd", 4, { { C::kMoveUp, 1, 1, 0 }, { C::kMoveDown, 4, 4, 0 }, { C::kExtendUp, 1, 4, 0 } } },
        { u"ab\rcd", 1, { { C::kExtendDown, 1, 4, 0 }, { C::kExtendLineEnd, 1, 5, 0 }, { C::kExtendTextStart, 0, 1, 0 } } },
        { u"abc def", 7, { { C::kExtendWordLeft, 4, 7, 0 }, { C::kExtendWordLeft, 0, 7, 0 }, { C::kExtendWordRight, 4, 7, 0 } } },
        { u"abc def", 2, { { C::kExtendLineEnd, 2, 7, 0 }, { C::kExtendLineStart, 0, 2, 0 } } },
    };
    for (const auto& c : cases) {
        auto t = Make(c.text);
        t->SetSelection(c.caret, c.caret);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            t->InputCommand(s.command);
            EXPECT_EQ(Sel(*t), std::make_tuple(s.start, s.end, s.side)) << "text " << Vireo::unistring(c.text).ToUTF8() << " step " << i;
        }
    }
}

TEST_F(Interactive, DeletionCommands)
{
    auto t = Make(u"abc def");
    t->SetSelection(0, 0);
    // Deleting backward at the start, or forward at the end as below, changes nothing.
    t->InputCommand(C::kDeleteBackward);
    EXPECT_EQ(t->GetString(), u"abc def");
    t->SetSelection(7, 7);
    t->InputCommand(C::kDeleteForward);
    EXPECT_EQ(t->GetString(), u"abc def");
    t->InputCommand(C::kDeleteBackward);
    EXPECT_EQ(t->GetString(), u"abc de");
    t->InputCommand(C::kDeleteWordBackward);
    EXPECT_EQ(t->GetString(), u"abc ");
    t->SetSelection(0, 0);
    // Removes the word alone: "abc " becomes a single space, which the deletion to the line start
    // then takes away.
    t->InputCommand(C::kDeleteWordForward);
    EXPECT_EQ(t->GetString(), u" ");
    t->SetSelection(1, 1);
    t->InputCommand(C::kDeleteToLineStart);
    EXPECT_EQ(t->GetString(), u"");
}

TEST_F(Interactive, LineEndOnAWrappedLineShowsTheCaretOnTheUpperLine)
{
    // Just wide enough for "abc de", so "def" as a whole moves to the second line, which begins at
    // offset 4.
    float w = TextSurface::Width(u"abc de") + 0.5f;
    auto t = Make(u"abc def", w);
    ASSERT_TRUE(t->IsWordWrap());
    t->SetSelection(0, 0);
    t->InputCommand(C::kMoveLineEnd);
    // Offset 4 is both the end of the upper line and the start of the lower one. The caret side
    // tells them apart, and without it the caret would show one line too low.
    EXPECT_EQ(t->GetCaretSide(), XText::kCaretAtLineEnd);
    EXPECT_EQ(t->GetSelectionStart(), 4u);
    Vireo::CoordRect caret = t->GetAbsoluteCaretRect();
    EXPECT_NEAR(caret.top, 5, 0.01); // first line
    // Moving on gives up the line-end side: offset 5 has only one place, on the lower line.
    t->InputCommand(C::kMoveRight);
    EXPECT_EQ(Sel(*t), std::make_tuple(5u, 5u, 0));
    EXPECT_GT(t->GetAbsoluteCaretRect().top, caret.top);
}

TEST_F(Interactive, ReturnKeepsTheTypingStyle)
{
    auto plain = Make(u"ab");
    plain->SetSelection(1, 1);
    EXPECT_TRUE(plain->InputCommand(C::kInsertReturn).IsOK());
    EXPECT_EQ(plain->GetString(), u"a\rb");
    EXPECT_EQ(Sel(*plain), std::make_tuple(2u, 2u, 0));
    EXPECT_EQ(plain->GetModel().GetParagraphCount(), 2u);
    // The text is already 3 long, so another return has no room and yields an error.
    plain->SetMaxLength(3);
    EXPECT_TRUE(plain->InputCommand(C::kInsertReturn).IsError());
    EXPECT_EQ(plain->InputCommand(C::kInsertReturn).TextIndex(), 0);

    auto t = Make(u"boldplain");
    Vireo::CharacterStyle bold;
    bold.face = Vireo::BaseCharacterStyle::kBold;
    // Bold covers 0 to 4, so the caret at 4 sits where bold meets plain. After the return, the x
    // typed at 5 must still be bold, while the p pushed to 6 stays plain.
    t->SetStyle(0, 4, bold, Vireo::Text::kReplaceStyle);
    t->SetSelection(4, 4);
    t->InputCommand(C::kInsertReturnKeepStyle);
    t->InputSelection(u"x");
    EXPECT_EQ(t->GetString(), u"bold\rxplain");
    EXPECT_TRUE(t->GetStyle(5).face & Vireo::BaseCharacterStyle::kBold);
    EXPECT_FALSE(t->GetStyle(6).face & Vireo::BaseCharacterStyle::kBold);
}

TEST_F(Interactive, OneToFiveClicks)
{
    auto t = Make(u"one two\rthree four");
    LineLocator first(0, 0);
    Vireo::CoordPoint p = PointAt(*t, 5, first);
    // Each press and release is followed by 5 ticks, short enough for the next click to add to the
    // count.
    auto click = [&] { t->MouseClick(p, false, 0); t->MouseUp(p); m_now += 5; };
    click();
    EXPECT_EQ(Sel(*t), std::make_tuple(5u, 5u, 0));
    click();
    EXPECT_EQ(Sel(*t), std::make_tuple(4u, 7u, 0));
    // The third and fourth clicks both select 0 to 8, the first paragraph with its return. The
    // fifth takes all 18 characters, and further clicks leave the count at 5.
    click();
    EXPECT_EQ(Sel(*t), std::make_tuple(0u, 8u, 0));
    click();
    EXPECT_EQ(Sel(*t), std::make_tuple(0u, 8u, 0));
    click();
    EXPECT_EQ(Sel(*t), std::make_tuple(0u, 18u, 0));
    click();
    EXPECT_EQ(t->GetClickCount(), 5);
    EXPECT_EQ(Sel(*t), std::make_tuple(0u, 18u, 0));
    // A double click on the space selects the spaces only.
    m_now += 100;
    // The 100 ticks before this end the previous series, so counting starts over. The point is
    // moved 1 to the right of offset 3 so that it falls on the space itself.
    Vireo::CoordPoint space = PointAt(*t, 3, first);
    space.x += 1;
    t->MouseClick(space, false, 0);
    t->MouseUp(space);
    m_now += 5;
    t->MouseClick(space, false, 0);
    t->MouseUp(space);
    EXPECT_EQ(Sel(*t), std::make_tuple(3u, 4u, 0));
}

TEST_F(Interactive, DragWaitsForTheDelayAndClickOnEmptyTextDoesNotArm)
{
    auto t = Make(u"abcdefgh");
    LineLocator l(0, 0);
    t->MouseClick(PointAt(*t, 1, l), false, 0);
    m_now += 5;
    t->MouseDrag(PointAt(*t, 5, l));
    // Five ticks after the press the drag has no effect, and the selection end still reads 0. At
    // fifteen ticks the same drag selects from the pressed offset 1 to 5.
    EXPECT_EQ(t->GetSelectionEnd(), 0u);
    m_now += 10;
    t->MouseDrag(PointAt(*t, 5, l));
    EXPECT_EQ(Sel(*t), std::make_tuple(1u, 5u, 0));
    t->MouseUp(PointAt(*t, 5, l));
    auto empty = Make(u"");
    empty->MouseClick({ 20, 10 }, false, 0);
    empty->MouseUp({ 20, 10 });
    // With no characters to select, a click does not start a series, so the count stays 0.
    EXPECT_EQ(empty->GetClickCount(), 0);
}

TEST_F(Interactive, ClickAtTheEndOfAWrappedLine)
{
    float w = TextSurface::Width(u"abc de") + 0.5f;
    auto t = Make(u"abc def", w);
    LineLocator l(0, 0);
    // One unit inside the right edge and at the height of the first line, beyond its last visible
    // letter. The caret must take offset 4 on the upper line's side, not at the start of the next
    // line.
    Vireo::CoordPoint p { t->GetDestinationRectangle().left + w - 1, PointAt(*t, 0, l).y };
    t->MouseClick(p, false, 0);
    t->MouseUp(p);
    EXPECT_EQ(t->GetCaretSide(), XText::kCaretAtLineEnd);
    EXPECT_EQ(t->GetSelectionStart(), 4u);
}

TEST_F(Interactive, DropCaret)
{
    auto t = Make(u"abcdef");
    t->SetSelection(2, 2);
    LineLocator l(0, 0);
    // Hovering over the place where the caret already stands shows no drop caret; only a different
    // offset, such as 4, does.
    t->DragWithin(PointAt(*t, 2, l));
    EXPECT_FALSE(t->IsDropCaretShown());
    t->DragWithin(PointAt(*t, 4, l));
    EXPECT_TRUE(t->IsDropCaretShown());
    EXPECT_DOUBLE_EQ(t->GetAbsoluteCaretRect().width, 1.0);
    t->DragLeave();
    EXPECT_FALSE(t->IsDropCaretShown());
}

TEST_F(Interactive, InputMethodAreas)
{
    auto t = Make(u"abXYcd");
    t->SetSelection(2, 4);
    // Starting an input area removes the selected XY and opens the composition at offset 2. The 7
    // is the font that composed characters get, as checked further down.
    t->StartInputArea(7, false);
    EXPECT_EQ(t->GetString(), u"abcd");
    IMEStyleBuffer runs;
    // Run ends are inclusive: 0 to 1 and 2 to 2 together cover the three letters of "kan".
    runs.Add(0, 1, IMEStyleRecord::kSelectedClause);
    runs.Add(2, 2, IMEStyleRecord::kClause);
    t->UpdateInputArea(u"kan", runs, -1, 0, -1);
    EXPECT_EQ(t->GetString(), u"abkancd");
    IMEStyleBuffer runs2;
    runs2.Add(0, 0, IMEStyleRecord::kSelectedClause);
    runs2.Add(1, 1, IMEStyleRecord::kClause);
    // An update replaces the whole previous composition, so the three letters give way to two
    // characters instead of being followed by them.
    t->UpdateInputArea(u"\u6f22\u5b57", runs2, -1, 0, -1);
    EXPECT_EQ(t->GetString(), u"ab\u6f22\u5b57cd");
    EXPECT_EQ(t->GetInputAreaLength(), 2u);
    EXPECT_EQ(t->GetStyle(2).font, 7);
    // The clause underlines sit on the line: 2 thick for both clause kinds.
    XTextLine* line = t->GetModel().GetLine({ 0, 0 });
    ASSERT_EQ(line->LineUnderlines().size(), 2u);
    EXPECT_EQ(line->LineUnderlines()[0]->Thickness(), 2);
    Vireo::CoordRect caret = t->GetIMERectangleForRange(t->GetSelectionStart(), t->GetSelectionStart());
    // The destination begins at 10, so a larger left edge shows that the text before the
    // composition is counted in.
    EXPECT_GT(caret.left, 10);
    // Finishing this way discards the composition. The XY removed at the start does not come back,
    // and a start of -1 means that no area is open.
    t->FinishInputArea(false, true);
    EXPECT_EQ(t->GetString(), u"abcd");
    EXPECT_EQ(t->GetInputAreaStart(), -1);
    Vireo::CharacterStyle typing;
    t->GetStyleSelection(typing);
    // The composition's font outlives it as the style for whatever is typed next.
    EXPECT_EQ(typing.font, 7);
}

TEST_F(Interactive, SelectionSquigglesAndClausesMatchGoldenImage)
{
    auto t = Make(u"A misspeled word, a selection and kana");
    t->Activate();
    // Offset 2 and length 9 cover "misspeled"; the selection from 18 to 29 covers "a selection".
    t->MarkMisspelling(2, 9, false);
    t->SetSelection(18, 29);
    t->Draw();
    auto ime = Make(u"");
    // Placed 40 down, so the second text shares the surface without drawing over the first one's
    // line.
    ime->SetDestinationRectangle({ 10, 40, 280, 40 });
    ime->SetViewport({ 0, 0, 280, 40 });
    ime->StartInputArea(0, false);
    IMEStyleBuffer runs;
    runs.Add(0, 3, IMEStyleRecord::kSelectedClause);
    // The runs cover "kana" and " clau", which leaves the last two letters without a clause style.
    runs.Add(4, 8, IMEStyleRecord::kClause);
    ime->UpdateInputArea(u"kana clause", runs, -1, 0, -1);
    ime->Draw();
    cairo_surface_flush(m_surface.surface);
    std::string golden = std::string(TN_TEXT_GOLDEN_DIR) + "/interactive.png";
    // With this variable set, the drawing becomes the new reference and nothing is compared, so
    // the result has to be looked at by eye.
    if (std::getenv("TN_REGENERATE_GOLDEN")) {
        ASSERT_EQ(cairo_surface_write_to_png(m_surface.surface, golden.c_str()), CAIRO_STATUS_SUCCESS);
        return;
    }
    cairo_surface_t* ref = cairo_image_surface_create_from_png(golden.c_str());
    ASSERT_EQ(cairo_surface_status(ref), CAIRO_STATUS_SUCCESS) << golden;
    // The reference's stride and size index both buffers, so the stored image must have the same
    // dimensions as the fixture's surface.
    int bad = 0, stride = cairo_image_surface_get_stride(ref);
    unsigned char* a = cairo_image_surface_get_data(m_surface.surface);
    unsigned char* b = cairo_image_surface_get_data(ref);
    // Compares byte by byte, that is, per colour channel. Differences up to 24 are ignored and
    // fewer than 20 larger ones are accepted, which leaves room for slight variations in glyph
    // edges.
    for (int y = 0; y < cairo_image_surface_get_height(ref); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(ref) * 4; ++x)
            if (std::abs(a[y * stride + x] - b[y * stride + x]) > 24) ++bad;
    EXPECT_LT(bad, 20);
    cairo_surface_destroy(ref);
}

TEST_F(Interactive, SmartQuotes)
{
    auto t = Make(u"a b\t(x");
    t->SetSmartQuotes(true, u"\u2018\u2019", u"\u201C\u201D");
    struct Case { uint32_t at; char16_t in; char16_t out; };
    // The character before the caret decides. Position 0 has none, 2 follows a space and 4 a tab,
    // so these open; 1 follows a letter and 6 the x, so these close. Each pair passed above lists
    // its opening mark first.
    const Case cases[] = { { 0, u'"', u'\u201C' }, { 2, u'\'', u'\u2018' }, { 4, u'"', u'\u201C' }, { 1, u'"', u'\u201D' }, { 6, u'\'', u'\u2019' } };
    for (auto& c : cases) {
        t->SetSelection(c.at, c.at);
        // The conversion rewrites the passed string in place and does not insert it, so the text
        // stays the same for all cases.
        Vireo::unistring s(1, c.in);
        EXPECT_TRUE(t->ConvertToSmartQuotes(s));
        EXPECT_EQ(s[0], c.out) << "at " << c.at;
    }
    t->SetSmartQuotes(false, u"", u"");
    Vireo::unistring s(u"\"");
    // Switched off, the conversion reports false and leaves the straight quote as it was.
    EXPECT_FALSE(t->ConvertToSmartQuotes(s));
    EXPECT_EQ(s, u"\"");
}

// What the character before the caret makes of a typed quote: opening
// brackets, opening quotes and dashes open it; closing ones, sentence marks,
// letters and characters outside the basic plane close it.
TEST_F(Interactive, SmartQuotesOpenAfterOpeningPunctuation)
{
    struct Case { const char16_t* before; char16_t in; char16_t out; };
    const Case cases[] = {
        { u"(", u'"', u'\u201C' }, { u"[", u'\'', u'\u2018' }, { u"{", u'"', u'\u201C' },
        { u"\u201C", u'\'', u'\u2018' }, { u"\u00AB", u'"', u'\u201C' }, { u"\u2018", u'"', u'\u201C' },
        { u"-", u'"', u'\u201C' }, { u"\u2013", u'\'', u'\u2018' }, { u"\u2014", u'"', u'\u201C' },
        { u")", u'"', u'\u201D' }, { u"]", u'\'', u'\u2019' }, { u"\u201D", u'\'', u'\u2019' },
        { u"\u00BB", u'"', u'\u201D' }, { u".", u'"', u'\u201D' }, { u"!", u'\'', u'\u2019' },
        { u"x", u'"', u'\u201D' }, { u"7", u'\'', u'\u2019' }, { u"\U0001F600", u'"', u'\u201D' },
    };
    for (const Case& c : cases) {
        const std::u16string text = std::u16string(u"a ") + c.before;
        auto t = Make(text.c_str());
        t->SetSmartQuotes(true, u"\u2018\u2019", u"\u201C\u201D");
        // The size counts UTF-16 units, as the offsets do. For the emoji it is 4, which puts the
        // caret behind the whole surrogate pair.
        t->SetSelection(uint32_t(text.size()), uint32_t(text.size()));
        Vireo::unistring s(1, c.in);
        EXPECT_TRUE(t->ConvertToSmartQuotes(s));
        EXPECT_EQ(s[0], c.out) << "after U+" << std::hex << unsigned(c.before[0]);
    }
}

TEST_F(Interactive, SpellingWordsAndMarks)
{
    EXPECT_FALSE(SpellCheckHelper::IsSpellingWordBreak(u'\''));
    EXPECT_FALSE(SpellCheckHelper::IsSpellingWordBreak(u'-'));
    EXPECT_TRUE(SpellCheckHelper::IsSpellingWordBreak(u'('));
    // Not every letter belongs to a spelling word: U+0101 breaks one, while U+0153 does not.
    EXPECT_TRUE(SpellCheckHelper::IsSpellingWordBreak(0x0101));
    EXPECT_FALSE(SpellCheckHelper::IsSpellingWordBreak(0x0153));
    auto t = Make(u"can't go now");
    int64_t s, e;
    // The end returned is one past the word, so "can't" is 0 to 5. Position 7, in the middle of
    // "go", still yields the whole word, 6 to 8.
    EXPECT_TRUE(SpellCheckHelper::FindPreceedingSpellingWord(*t, 5, s, e));
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(int64_t(0), int64_t(5)));
    EXPECT_TRUE(SpellCheckHelper::FindPreceedingSpellingWord(*t, 7, s, e));
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(int64_t(6), int64_t(8)));
    EXPECT_TRUE(SpellCheckHelper::FindAdjacentSpellingWord(*t, 12, s, e));
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(int64_t(9), int64_t(12)));
    auto gap = Make(u"a  b");
    // Position 2 lies between the two spaces and touches no word, so the search fails instead of
    // reaching for a farther one.
    EXPECT_FALSE(SpellCheckHelper::FindAdjacentSpellingWord(*gap, 2, s, e));
    auto none = Make(u"");
    EXPECT_FALSE(SpellCheckHelper::FindAdjacentSpellingWord(*none, 0, s, e));

    t->MarkMisspelling(6, 2, false);
    EXPECT_TRUE(t->HasMisspellingAtPosition(6));
    EXPECT_FALSE(t->HasMisspellingAtPosition(5));
    // Ends the mark at 7: of the marked 6 and 7, only 6 keeps it.
    t->InsertEndSpellingStyle(7);
    EXPECT_FALSE(t->HasMisspellingAtPosition(7));
    EXPECT_TRUE(t->HasMisspellingAtPosition(6));
    t->ClearMisspellingAtPosition(6);
    EXPECT_FALSE(t->HasMisspellingAtPosition(6));
    // The visible lines are checked through the callback at the next drawing.
    struct Seen { uint32_t start = 99, end = 99; } seen;
    t->SetVisualSpellingCallback([](void* ctx, uint32_t* a, uint32_t* b) {
        auto* s = static_cast<Seen*>(ctx);
        s->start = *a;
        s->end = *b;
    }, &seen);
    // The request is only a flag. Drawing carries it out, passes the visible range of 0 to 12 to
    // the callback and clears the flag.
    t->SetUpdateVisualSpelling();
    t->Draw();
    EXPECT_EQ(seen.start, 0u);
    EXPECT_EQ(seen.end, 12u);
    EXPECT_FALSE(t->GetUpdateVisualSpelling());
}

TEST_F(Interactive, VerticalJustificationMovesSelectionAndDropsTheDrawnCaret)
{
    auto t = Make(u"short text");
    t->Activate();
    t->SetSelection(0, 5);
    double top = t->GetAbsoluteSelectionBounds().top;
    t->SetVerticalJustification(XText::kBottom);
    double bottom = t->GetAbsoluteSelectionBounds().top;
    // One line in a box 100 high has plenty of space above it when set at the bottom, so the
    // selection must move by more than 40.
    EXPECT_GT(bottom, top + 40);

    t->SetSelection(2, 2);
    // Without a drawn caret to begin with, the check after the change would prove nothing.
    ASSERT_TRUE(t->IsCaretDrawn());
    t->SetVerticalJustification(XText::kTop);
    // The caret drawn at the old place is gone; the next blink draws it anew.
    EXPECT_FALSE(t->IsCaretDrawn());
    // Only the drawing is gone: the caret's rectangle is already computed for the new place, level
    // with the earlier selection on the same line.
    EXPECT_DOUBLE_EQ(t->GetAbsoluteCaretRect().top, top);
}

TEST_F(Interactive, SelectionBackgroundIsTheSystemHighlightForActiveAndInactiveText)
{
    RGBColor primary, secondary, window;
    GetSystemPrimaryHighlightColor(primary);
    GetSystemSecondaryHighlightColor(secondary);
    GetSystemWindowBackGroundColor(window);
    auto t = Make(u"abc");
    // System colours have 16-bit channels and the text's colours run from 0 to 1, hence the
    // division by 65535 and the small tolerance.
    auto expect = [&](const RGBColor& c) {
        igColor got = t->GetSelectionBackgroundColour();
        EXPECT_NEAR(got.red, c.red / 65535.0, 1e-4);
        EXPECT_NEAR(got.green, c.green / 65535.0, 1e-4);
        EXPECT_NEAR(got.blue, c.blue / 65535.0, 1e-4);
    };
    t->Activate();
    expect(primary);
    t->Deactivate(false);
    expect(secondary);
    // A change of appearance reaches the next drawing.
    AssistsSetSystemColors(secondary, primary, window);
    t->Activate();
    expect(secondary);
    AssistsSetSystemColors(primary, secondary, window);
}

TEST_F(Interactive, DoubleClickWithinTheSystemInterval)
{
    // The limit is inclusive: a gap of exactly the system interval still makes a double click, and
    // one tick more starts again at 1.
    const struct { uint32_t gap; int clicks; } cases[] = { { XEvt::GetDblTime(), 2 }, { XEvt::GetDblTime() + 1, 1 } };
    for (const auto& c : cases) {
        auto t = Make(u"one two");
        Vireo::CoordPoint p = PointAt(*t, 1, LineLocator(0, 0));
        m_now += 1000;
        t->MouseClick(p, false, 0);
        t->MouseUp(p);
        m_now += c.gap;
        t->MouseClick(p, false, 0);
        t->MouseUp(p);
        EXPECT_EQ(t->GetClickCount(), c.clicks) << c.gap;
    }
}

// A click with the address modifier opens the address under it: web and mail
// addresses directly, any other only when the user confirms.
TEST_F(Interactive, ClickedAddressesOpenSafely)
{
    tn::test::TempDir dir;
    std::filesystem::path script = dir / "opener.sh", log = dir / "opened.txt";
    // Logs the argument count and the first argument. An address containing a semicolon must
    // arrive as "1|" and the full address, which shows that it was neither split nor interpreted
    // on the way.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << log.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::string saved = XURLGetOpener();
    XURLSetOpener(script.string());
    // Reads the log and then deletes it, so each case sees only its own openings. If nothing was
    // opened there is no file and the result is empty.
    auto opened = [&] {
        std::ifstream in(log);
        std::stringstream s;
        s << in.rdbuf();
        std::filesystem::remove(log);
        return s.str();
    };
    const struct {
        const char16_t* text;
        uint64_t modifiers;
        NSModalResponse answer; // 0: no alert expected
        const char* expected;
    } cases[] = {
        { u"see http://example.com/a;b now", 1u << 4, 0, "1|http://example.com/a;b\n" },
        { u"see mailto:a@b.org now", 1u << 4, 0, "1|mailto:a@b.org\n" },
        { u"see http://example.com now", 0, 0, "" },
        { u"see ftp://f.net/z now", 1u << 4, NSAlertSecondButtonReturn, "" },
        { u"see ftp://f.net/z now", 1u << 4, NSAlertFirstButtonReturn, "1|ftp://f.net/z\n" },
        { u"see nothing here", 1u << 4, 0, "" },
    };
    for (const auto& c : cases) {
        NSModalAnswers::clear();
        if (c.answer) {
            NSModalAnswer a;
            a.response = c.answer;
            NSModalAnswers::push(a);
        }
        auto t = Make(c.text);
        // Offset 8 lies behind "see " and inside the following word in every case text, so the
        // click always hits the address when there is one.
        Vireo::CoordPoint p = PointAt(*t, 8, LineLocator(0, 0));
        m_now += 1000;
        t->MouseClick(p, false, c.modifiers);
        t->MouseUp(p);
        EXPECT_EQ(opened(), c.expected) << Vireo::unistring(c.text).ToUTF8();
        // An answer left over would mean that the expected alert never asked for it.
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the scripted answer is used exactly when an alert is expected";
    }
    NSModalAnswers::clear();
    XURLSetOpener(saved);
}
