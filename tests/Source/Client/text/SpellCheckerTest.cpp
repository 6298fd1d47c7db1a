/*
 * Tests the spelling checker without the program around it: loading dictionaries, judging words,
 * the user dictionary file, the byte buffer made from a text, and the marks and replacements in a
 * text. The fixture gives each test its own checker and temporary folder. Make builds a text,
 * Target lends it to the checker, and Walk runs the interactive check with the test's answers.
 * LoadSpell has to succeed before words are checked, and UnloadSpell matters as well, since
 * skipped words end with it and the user dictionary's file is read back after it.
 */
#include "TextTestSupport.h"
#include "text/SpellCheckTarget.h"
#include "text/SpellChecker.h"
#include "text/XInteractiveText.h"

#include "SpellingMarks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using tn::test::Marked;

// The NUL is appended as a character because a std::string built from a literal stops at the first
// NUL. With it the header is 46 bytes long, and the tests compare it byte for byte.
const std::string kHeader = std::string("#HEADER START#2#0#0#0#=#0#0#0#0#0#HEADER END#") + '\0';

std::string DictionaryFolder() { return tn::test::ResourceDir() / "Extensions" / "Dictionaries"; }
std::string English() { return DictionaryFolder() + "/English.mpr"; }

std::string ReadFile(const std::filesystem::path& p)
{
    // Binary mode brings back the NUL and the line ends exactly as they are stored.
    std::ifstream in(p, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Plays the owner of the text. It allows each modification by returning an empty error, notes its
// kind, and can be switched to read-only. It holds a reference, so the text must outlive it.
class Target : public SpellCheckTarget {
public:
    explicit Target(XInteractiveText& t) : m_text(t) {}
    XInteractiveText* GetText() override { return &m_text; }
    bool IsReadOnly() const override { return readOnly; }
    Vireo::Error BeginModification(int kind) override
    {
        undoKinds.push_back(kind);
        return {};
    }
    void EndModification() override { ++ended; }
    bool readOnly = false;
    std::vector<int> undoKinds;
    int ended = 0;

private:
    XInteractiveText& m_text;
};

class Checker : public ::testing::Test {
protected:
    std::unique_ptr<XInteractiveText> Make(const std::u16string& s)
    {
        auto t = std::make_unique<XInteractiveText>(*m_fonts.mapper, m_surface.graphics.get());
        t->SetDestinationRectangle({ 0, 0, 280, 100 });
        t->SetViewport({ 0, 0, 280, 100 });
        t->Set(s);
        return t;
    }
    // Runs the selection check over the whole text, answering each word.
    std::vector<std::string> Walk(XInteractiveText& t, Target& target, const std::function<void(const Vireo::unistring&)>& answer)
    {
        // The check covers the selection, so the whole text has to be selected before it begins.
        t.SetSelection(0, t.GetLength());
        checker.BeginSelectionCheck(nullptr, target);
        std::vector<std::string> shown;
        if (!checker.CheckNextObject(true))
            return shown;
        // The inner loop takes the words at hand and the outer one asks whether more follow. The
        // answer runs before the next word is fetched, so a replacement made in it can still
        // affect the words to come.
        while (checker.HasMoreErrors(true)) {
            Vireo::unistring word;
            while (checker.GetNextError(word)) {
                shown.push_back(word.ToUTF8());
                answer(word);
            }
        }
        return shown;
    }

    TestFontFile m_fonts;
    TextSurface m_surface;
    tn::test::TempDir dir;
    SpellChecker checker;
};

TEST_F(Checker, LoadingReportsEachMissingPiece)
{
    // File name and content fail separately: Unknown.mpr names a real dictionary under a name that
    // is not recognised, while English.mpr has a known name but points to a dictionary that does
    // not exist.
    std::ofstream(dir / "Unknown.mpr") << "dictionary=en_US\n";
    std::ofstream(dir / "English.mpr") << "dictionary=xx_NONE\n";
    struct Case {
        std::string main, user;
        int16_t error;
        bool open;
    } cases[] = {
        { "", "", SpellChecker::kErrNoMainDictionary, false },
        { (dir / "Unknown.mpr").string(), "", SpellChecker::kErrNoMainDictionary, false },
        { (dir / "English.mpr").string(), "", SpellChecker::kErrCannotOpen, false },
        { English(), (dir / "missing.upr").string(), SpellChecker::kErrUserMissing, true },
        { English(), "", 0, true },
    };
    // A missing user dictionary is reported as an error, yet the engine stays open with the main
    // one. The other errors leave it closed.
    for (const Case& c : cases) {
        EXPECT_EQ(checker.LoadSpell(c.main, c.user).Code(), c.error) << c.main;
        EXPECT_EQ(checker.IsEngineOpen(), c.open) << c.main;
        EXPECT_EQ(checker.IsMainDictionaryLoaded(), c.open) << c.main;
        checker.UnloadSpell();
    }
}

TEST_F(Checker, WordsAndSuggestions)
{
    // An error converts to true when it holds a failure, so ASSERT_FALSE means that the load
    // succeeded.
    ASSERT_FALSE(checker.LoadSpell(English(), ""));
    EXPECT_TRUE(checker.CheckWord(u"house", true));
    EXPECT_TRUE(checker.CheckWord(u"Tablinum", true)) << "the product's name is in the skip dictionary";
    EXPECT_EQ(checker.GetQuestionableWords(), 0);
    ASSERT_FALSE(checker.CheckWord(u"houze", true));
    EXPECT_EQ(checker.GetQuestionableWords(), 1);
    std::vector<std::u16string> suggestions;
    while (checker.HasMoreSuggestions())
        suggestions.push_back(checker.GetNextSuggestion().str());
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), u"house"), suggestions.end());
    EXPECT_EQ(std::find(suggestions.begin(), suggestions.end(), u"houze"), suggestions.end()) << "the word itself is not offered";
    // Once the suggestions are used up, a further call gives an empty string.
    EXPECT_TRUE(checker.GetNextSuggestion().empty());

    EXPECT_TRUE(checker.IgnoreWord(u"zorbl"));
    EXPECT_TRUE(checker.CheckWord(u"zorbl", false));
    checker.UnloadSpell();
    ASSERT_FALSE(checker.LoadSpell(English(), ""));
    EXPECT_FALSE(checker.CheckWord(u"zorbl", false)) << "skipped words last until the dictionaries are unloaded";
}

TEST_F(Checker, SilentRangeCheckMarksWhatHunspellReports)
{
    const std::u16string text = u"The qick brown fox jumpd over the lazzy dog, and recieved\n"
                                u"a leter from Tablinum about teh weather.";
    ASSERT_FALSE(checker.LoadSpell(English(), ""));
    auto t = Make(text);
    Target target(*t);
    checker.DoSpellCheckRange(nullptr, 0, t->GetLength(), target, false);

    std::vector<std::string> fromHunspell;
    // The hunspell command does not know the product's name, which the checker accepts from its
    // skip dictionary, so the name is taken out before the lists are compared.
    for (const std::string& w : tn::test::HunspellList(dir.path(), Vireo::unistring(text).ToUTF8()))
        if (w != "Tablinum")
            fromHunspell.push_back(w);
    ASSERT_FALSE(fromHunspell.empty()) << "hunspell did not run";
    EXPECT_EQ(Marked(*t), fromHunspell);
}

TEST_F(Checker, RangeCheckMarksOnlyInsideTheRange)
{
    ASSERT_FALSE(checker.LoadSpell(English(), ""));
    auto t = Make(u"qick and qick and qick");
    Target target(*t);
    // The three words start at 0, 9 and 18. The range 9 to 13 covers just the middle one, whose
    // last letter is at 12.
    checker.DoSpellCheckRange(nullptr, 9, 13, target, false);
    EXPECT_EQ(Marked(*t), std::vector<std::string> { "qick" });
    EXPECT_TRUE(t->HasMisspellingAtPosition(9));
    EXPECT_FALSE(t->HasMisspellingAtPosition(0));
}

TEST(SpellCheckerBuffer, ConvertsTextForTheKit)
{
    // Each result is as long as its text, one byte for each UTF-16 unit, so an offset in the
    // buffer is also an offset in the text. A word of 63 letters is kept, while one of 64 is
    // blanked with spaces; ab followed by 70 q counts as one word of 72.
    struct Case {
        std::u16string text;
        std::string buffer;
    } cases[] = {
        { u"don\u2019t", "don't" },
        { u"\uFF54\uFF45\uFF48", "teh" },
        { u"a,b(c)\t\u4E00d", "a b c   d" },
        { u"caf\u00E9 \u0153uvre", "caf\x8E \xCFuvre" },
        { std::u16string(63, u'x') + u" y", std::string(63, 'x') + " y" },
        { std::u16string(64, u'x') + u" y", std::string(64, ' ') + " y" },
        { u"ab" + std::u16string(70, u'q'), std::string(72, ' ') },
    };
    for (const Case& c : cases) {
        // The buffer starts full of exclamation marks and is read back as a C string, so a missing
        // terminator would show up as extra characters.
        std::vector<char> b(c.text.size() + 32, '!');
        SpellChecker::FillBuffer(b.data(), c.text, 0, uint32_t(c.text.size()));
        EXPECT_EQ(std::string(b.data()), c.buffer) << Vireo::unistring(c.text).ToUTF8();
    }
}

TEST(SpellCheckerBuffer, LongSpaceRunsKeepALetterEveryTenThousandBytes)
{
    std::u16string text = u"go" + std::u16string(25000, u' ') + u"on";
    std::vector<char> b(text.size() + 32);
    SpellChecker::FillBuffer(b.data(), text, 0, uint32_t(text.size()));
    std::vector<size_t> letters;
    // Skips the two letters at either end and lists what is not a space in between. The run covers
    // offsets 2 to 25001, so letters are due at 10000 and 20000 and none at 30000.
    for (size_t i = 2; i + 2 < text.size(); ++i)
        if (b[i] != ' ')
            letters.push_back(i);
    EXPECT_EQ(letters, (std::vector<size_t> { 10000, 20000 }));
}

TEST(SpellCheckerBuffer, BlocksEndBeforeASpace)
{
    std::string b(40000, 'x');
    b[31000] = ' ';
    b[33000] = ' ';
    // A block reaches at most 32000 bytes, so the space at 31000 is the last one within reach. The
    // next block starts there with 9000 bytes left, which fit whole, so it ends at 40000 and
    // ignores the space at 33000.
    EXPECT_EQ(SpellChecker::FindBlockEnd(b.data(), 0, uint32_t(b.size())), 31000u);
    EXPECT_EQ(SpellChecker::FindBlockEnd(b.data(), 31000, uint32_t(b.size())), 40000u);
    // With no space to stop at, the block is cut inside the word at the limit of 32000.
    std::string solid(33000, 'x');
    EXPECT_EQ(SpellChecker::FindBlockEnd(solid.data(), 0, uint32_t(solid.size())), 32000u);
}

TEST_F(Checker, UserDictionaryLearnsRemovesAndKeepsItsHeader)
{
    const auto path = dir / "Mine.upr";
    std::ofstream(path, std::ios::binary) << kHeader << "zorbl\n";
    ASSERT_FALSE(checker.LoadSpell(English(), path.string()));
    ASSERT_TRUE(checker.IsUserDictionaryLoaded());
    EXPECT_FALSE(checker.IsUserDictionaryReadOnly());
    EXPECT_TRUE(checker.CheckWord(u"zorbl", false));
    EXPECT_FALSE(checker.LearnUserWord(u"bad#word"));
    EXPECT_TRUE(checker.LearnUserWord(u"frobnic"));
    EXPECT_TRUE(checker.CheckWord(u"frobnic", false));
    EXPECT_TRUE(checker.RemoveUserWord(u"zorbl"));
    EXPECT_FALSE(checker.CheckWord(u"zorbl", false));
    checker.GetUserDictionaryWords();
    ASSERT_EQ(checker.GetUserWords().size(), 1u);
    EXPECT_EQ(checker.GetUserWords()[0].word, u"frobnic");
    // The file is compared after the unload, when the word learned and the word removed must both
    // show in it behind the unchanged header.
    checker.UnloadSpell();
    EXPECT_EQ(ReadFile(path), kHeader + "frobnic\n");
}

TEST_F(Checker, UserDictionaryWithoutHeaderIsPlainAndNotRewritten)
{
    const auto path = dir / "Plain.upr";
    std::ofstream(path, std::ios::binary) << "zorbl\n";
    ASSERT_FALSE(checker.LoadSpell(English(), path.string()));
    EXPECT_TRUE(checker.CheckWord(u"zorbl", false));
    // Learning succeeds although the file has no header; the word just does not reach the file at
    // the unload.
    EXPECT_TRUE(checker.LearnUserWord(u"frobnic"));
    checker.UnloadSpell();
    EXPECT_EQ(ReadFile(path), "zorbl\n");
}

TEST_F(Checker, ReplacingAWordReplacesItsLaterOccurrences)
{
    ASSERT_FALSE(checker.LoadSpell(English(), ""));
    auto t = Make(u"teh cat saw teh qick dog");
    Target target(*t);
    std::vector<std::string> shown = Walk(*t, target, [&](const Vireo::unistring& w) {
        checker.FixError(w == u"teh" ? u"the" : u"quick", false);
    });
    EXPECT_EQ(shown, (std::vector<std::string> { "teh", "qick" }));
    EXPECT_EQ(t->GetString(), u"the cat saw the quick dog");
    // Three changes for two answers: the first teh, the later teh replaced without asking, and
    // qick. The questionable count below stays at 2, since the second teh was not put to the user.
    EXPECT_EQ(target.undoKinds, (std::vector<int> { 21, 21, 21 }));
    EXPECT_EQ(checker.GetQuestionableWords(), 2);
    EXPECT_TRUE(checker.WasReplaced());
}

TEST_F(Checker, ReplacementsKeepFullWidthAndLengthChanges)
{
    ASSERT_FALSE(checker.LoadSpell(English(), ""));
    // The full-width word is shown as teh, and its replacement goes back in as full width.
    // Replacing thx by thanks adds three characters, so qick moves from offset 17 to 20 and must
    // still be found.
    auto t = Make(u"\uFF54\uFF45\uFF48 and thx then qick");
    Target target(*t);
    Walk(*t, target, [&](const Vireo::unistring& w) {
        if (w == u"teh")
            checker.FixError(u"the", false);
        else if (w == u"thx")
            checker.FixError(u"thanks", false);
        else
            checker.FixError(u"quick", false);
    });
    EXPECT_EQ(t->GetString(), u"\uFF54\uFF48\uFF45 and thanks then quick");
}

TEST_F(Checker, ReadOnlyTextIsNeverChanged)
{
    ASSERT_FALSE(checker.LoadSpell(English(), ""));
    auto t = Make(u"teh cat");
    Target target(*t);
    target.readOnly = true;
    std::vector<std::string> shown = Walk(*t, target, [&](const Vireo::unistring&) { checker.FixError(u"the", false); });
    // The word is still shown, but the fix neither alters the text nor begins a modification.
    EXPECT_EQ(shown, std::vector<std::string> { "teh" });
    EXPECT_EQ(t->GetString(), u"teh cat");
    EXPECT_TRUE(target.undoKinds.empty());
}

TEST(SpellCheckerWidth, ConvertsLatinLettersBothWays)
{
    Vireo::unistring s = u"Ab1\uFF21\uFF5A";
    SpellChecker::ConvertFullWidthToHalfWidthLatin(s);
    EXPECT_EQ(s, u"Ab1Az");
    SpellChecker::ConvertHalfWidthToFullWidthLatin(s);
    EXPECT_EQ(s, u"\uFF21\uFF421\uFF21\uFF5A");
}

}
