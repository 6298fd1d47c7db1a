// The support library's styled text, as the text engine relies on it.
#include "Plinth/StyleBuffer.h"
#include "Plinth/Text.h"
#include "Plinth/TextBuffer.h"
#include "Plinth/UnicodeCategory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Minimal style for exercising the run buffer. Equality looks at on alone, so styles that differ
// only in mask compare equal, and Merge takes over the other value only when that style's mask is
// nonzero.
struct Bold {
    bool on = false;
    uint32_t mask = 1;
    friend bool operator==(const Bold& a, const Bold& b) { return a.on == b.on; }
    void Merge(const Bold& o) { if (o.mask) on = o.on; }
};

// Flattens the buffer to (start, on) pairs, so one comparison checks both where runs begin and
// what they carry. A run lasts until the next pair's start.
std::vector<std::pair<uint32_t, bool>> Runs(const Vireo::StyleBuffer<Bold>& b)
{
    std::vector<std::pair<uint32_t, bool>> out;
    for (size_t i = 0; i < b.RunCount(); ++i)
        out.push_back({ b.GetRun(i).start, b.GetRun(i).style.on });
    return out;
}

// Records the order of the change hooks.
class HookText : public Vireo::Text {
public:
    std::vector<std::string> calls;

protected:
    // Begin hooks leave only a marker, while the insert and delete End hooks add position and
    // length, so "insert>1,3" means three units inserted at 1.
    void Insert_Begin(uint32_t) override { calls.push_back("insert<"); }
    void Insert_End(uint32_t p, uint32_t n) override { calls.push_back("insert>" + std::to_string(p) + "," + std::to_string(n)); }
    void Delete_Begin(uint32_t, uint32_t) override { calls.push_back("delete<"); }
    void Delete_End(uint32_t p, uint32_t n) override { calls.push_back("delete>" + std::to_string(p) + "," + std::to_string(n)); }
    void Replace_Begin(uint32_t) override { calls.push_back("replace<"); }
    void Replace_End(uint32_t) override { calls.push_back("replace>"); }
};

}

TEST(StyledTextBuffer, GraphemesAndWords)
{
    // e + combining acute, a surrogate pair, then a CR LF.
    Vireo::TextBuffer b(Vireo::unistring(u"e\u0301x\U0001F600\r\ny"));
    // Offsets count UTF-16 units: e 0, accent 1, x 2, the surrogate pair 3 and 4, CR 5, LF 6, y 7.
    // A step must never land on 1, 4 or 6.
    EXPECT_EQ(b.NextGrapheme(0), 2u);
    EXPECT_EQ(b.PrevGrapheme(2), 0u);
    EXPECT_EQ(b.NextGrapheme(3), 5u);
    EXPECT_EQ(b.PrevGrapheme(5), 3u);
    EXPECT_EQ(b.NextGrapheme(5), 7u);
    // At either end of the text, 8 or 0, a step stays where it is.
    EXPECT_EQ(b.NextGrapheme(8), 8u);
    EXPECT_EQ(b.PrevGrapheme(0), 0u);
    Vireo::TextBuffer w(Vireo::unistring(u"can't stop, now"));
    // A word end is the index of its last character, not one past it: the t of "can't" is 4,
    // because the apostrophe does not break the word.
    EXPECT_EQ(w.FindNextWordEnd(0), 4u);
    EXPECT_EQ(w.FindNextWordBegin(5), 6u);
    EXPECT_EQ(w.FindPrevWordBegin(8), 6u);
    EXPECT_EQ(w.FindPrevWordEnd(11), 9u);
    EXPECT_TRUE(w.IsWordBreak(5));
    EXPECT_FALSE(w.IsWordBreak(3));
    EXPECT_EQ(w.FindNextWordBegin(13), Vireo::TextBuffer::kNone);
    // Folding can lengthen the text: the sharp s becomes SS, so 6 units turn into 7.
    EXPECT_EQ(Vireo::TextBuffer::FoldCase(u"stra\u00dfe", 0), u"STRASSE");
    EXPECT_EQ(Vireo::Unicode::GetCategory(u'\r'), Vireo::Unicode::kParagraphSeparator);
    EXPECT_EQ(Vireo::Unicode::GetCategory(u'\u3000'), Vireo::Unicode::kSpaceSeparator);
}

TEST(StyledTextBuffer, RunsFollowEdits)
{
    Vireo::StyleBuffer<Bold> b;
    b.SetStyle(2, 3, Bold { true }, false, Bold {}, 10);
    EXPECT_EQ(Runs(b), (std::vector<std::pair<uint32_t, bool>> { { 0, false }, { 2, true }, { 5, false } }));
    b.Insert(3, 2); // typing inside the bold run extends it
    EXPECT_EQ(Runs(b), (std::vector<std::pair<uint32_t, bool>> { { 0, false }, { 2, true }, { 7, false } }));
    b.Delete(1, 8); // swallows the bold run's start and end
    EXPECT_EQ(b.GetStyle(0, Bold {}).on, false);
    EXPECT_EQ(b.FindRun(0), 0);
    // The last argument tracks the text length: 10 at first, plus 2 inserted, minus 8 deleted,
    // gives 4. Restyling all of it plain must leave one run with no successor.
    b.SetStyle(0, 4, Bold { false }, false, Bold {}, 4);
    EXPECT_EQ(b.RunCount(), 1u);
    EXPECT_EQ(b.NextRunStart(0), -1);
}

TEST(StyledTextBuffer, CompoundEditsRunTheirPartsHooks)
{
    HookText t;
    t.Insert(0, u"abcdef");
    // The setup insertion ran the hooks too, so its records are dropped first.
    t.calls.clear();
    t.Replace(1, 2, u"XYZ");
    EXPECT_EQ(t.GetString(), u"aXYZdef");
    EXPECT_EQ(t.calls, (std::vector<std::string> { "replace<", "delete<", "delete>1,2", "insert<", "insert>1,3", "replace>" }));
    t.SetSelectionRange(2, 4);
    // Inserting 2 units before the selection shifts both its ends by 2.
    t.Insert(0, u"__");
    EXPECT_EQ(t.GetSelectionStart(), 4u);
    EXPECT_EQ(t.GetSelectionEnd(), 6u);
    t.SetMaxLength(10);
    // The text holds 9 of at most 10 units. Eleven more are refused as a whole rather than cut to
    // fit, so the length stays 9.
    EXPECT_TRUE(t.Insert(0, u"toolongtext").IsError());
    EXPECT_EQ(t.GetLength(), 9u);
    // A typing style set at the caret styles what is typed there.
    Vireo::CharacterStyle bold;
    bold.face = Vireo::BaseCharacterStyle::kBold;
    t.SetSelectionRange(3, 3);
    t.SetStyle(3, 0, bold, Vireo::Text::kTypingStyle);
    t.Insert(3, u"b");
    EXPECT_TRUE(t.GetStyle(3).face & Vireo::BaseCharacterStyle::kBold);
    EXPECT_FALSE(t.GetStyle(4).face & Vireo::BaseCharacterStyle::kBold);
}
