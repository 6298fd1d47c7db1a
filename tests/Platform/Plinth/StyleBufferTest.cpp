// Style runs refactored over a text, and the attribute masks of the
// character and paragraph styles.
#include "Plinth/CharacterStyle.h"
#include "Plinth/ParagraphStyle.h"
#include "Plinth/StyleBuffer.h"

#include <gtest/gtest.h>

namespace {

using Vireo::CharacterStyle;
using Vireo::ParagraphStyle;

// Colour and mask keep their defaults, so styles built here differ in size, face and font alone.
CharacterStyle Char(float size, uint16_t face = 0, uint16_t font = 0)
{
    CharacterStyle s;
    s.size = size;
    s.face = face;
    s.font = font;
    return s;
}

TEST(StyleBufferTest, RefactoringDropsEmptyAndSupersededRunsAndAnswersTheUniformAttributes)
{
    using M = CharacterStyle::Mask;
    const CharacterStyle plain = Char(12), big = Char(18), bold = Char(12, CharacterStyle::kBold), other = Char(12, 0, 3);
    const struct {
        const char* what;
        std::vector<std::pair<uint32_t, CharacterStyle>> runs; // each set from its start to the end
        uint32_t length;
        size_t runsLeft;
        // The mask bits of the attributes that have one value over all remaining runs; with no
        // runs nothing differs, so every bit is expected.
        uint16_t uniform;
    } cases[] = {
        { "no runs", {}, 10, 0, M::kMaskAll },
        { "one style", { { 0, plain } }, 10, 1, M::kMaskAll },
        { "sizes differ", { { 0, plain }, { 4, big } }, 10, 2, uint16_t(M::kMaskAll & ~M::kMaskSize) },
        { "faces differ", { { 0, plain }, { 4, bold } }, 10, 2, uint16_t(M::kMaskAll & ~M::kMaskFace) },
        { "font and size differ", { { 0, big }, { 2, other } }, 10, 2, uint16_t(M::kMaskColor | M::kMaskFace) },
        { "a run past the end", { { 0, plain }, { 10, big } }, 10, 1, M::kMaskAll },
        { "a style set again over another", { { 0, plain }, { 5, big }, { 5, plain } }, 10, 1, M::kMaskAll },
    };
    for (const auto& c : cases) {
        // Every run is set from its start up to 20, so a later one overrides the tail of those
        // before it. In "a run past the end", big starts at 10, exactly where the text is cut, so
        // it goes and one run remains. In "a style set again over another", the second plain
        // covers all of big from 5 on and equals the run before it, so the two count as one.
        Vireo::StyleBuffer<CharacterStyle> buffer;
        // Runs as a longer text left them, then the text is cut to c.length.
        for (const auto& [start, style] : c.runs)
            buffer.SetStyle(start, 20 - start, style, false, plain, 20);
        // RefactorStyles has to come before RunCount, because it is the call that drops and joins
        // runs.
        EXPECT_EQ(buffer.RefactorStyles(c.length), c.uniform) << c.what;
        EXPECT_EQ(buffer.RunCount(), c.runsLeft) << c.what;
    }
}

TEST(StyleBufferTest, ParagraphRunsAnswerTheirUniformAttributes)
{
    ParagraphStyle left, centred, indented;
    centred.justification = ParagraphStyle::kCenter;
    indented.leftMargin = 36;
    indented.lineSpacing = 2;
    Vireo::StyleBuffer<ParagraphStyle> buffer;
    buffer.SetStyle(0, 5, left, false, left, 15);
    buffer.SetStyle(5, 5, centred, false, left, 15);
    buffer.SetStyle(10, 5, indented, false, left, 15);
    // A bit is lost as soon as one run differs: centred costs the alignment bit, indented the left
    // margin and line spacing bits, and all others stay set.
    EXPECT_EQ(buffer.RefactorStyles(15),
        ParagraphStyle::kMaskAll & ~(ParagraphStyle::kMaskAlignment | ParagraphStyle::kMaskLeft | ParagraphStyle::kMaskLineSpacing));
}

TEST(StyleBufferTest, MergingTakesOnlyWhatTheMaskCarries)
{
    ParagraphStyle base, change;
    base.leftMargin = 10;
    base.tabs.push_back({ 36 });
    change.leftMargin = 72;
    change.justification = ParagraphStyle::kRight;
    change.direction = ParagraphStyle::kRightToLeft;
    // The mask of the style merged in decides what is taken. The left margin of 72 is set but its
    // bit is not, so base keeps 10 and its tab stop.
    change.mask = ParagraphStyle::kMaskAlignment | ParagraphStyle::kMaskDirection;
    base.Merge(change);
    EXPECT_EQ(base.leftMargin, 10);
    EXPECT_EQ(base.justification, ParagraphStyle::kRight);
    EXPECT_EQ(base.direction, ParagraphStyle::kRightToLeft);
    EXPECT_EQ(base.tabs.size(), 1u);

    CharacterStyle text = Char(12, CharacterStyle::kItalic, 2), faces = Char(30, CharacterStyle::kBold, 9);
    faces.mask = CharacterStyle::kMaskFace;
    text.Merge(faces);
    // The face is replaced as a whole, not combined: italic merged with bold gives bold only,
    // while size 30 and font 9 are left out by the mask.
    EXPECT_EQ(text.face, CharacterStyle::kBold);
    EXPECT_EQ(text.size, 12);
    EXPECT_EQ(text.font, 2);
}

}
