/*
 * Drives the spelling engine through its record-based calls: a record is filled in, passed with a
 * function code, and carries handles and results back. The fixture opens an application from a
 * manifest file, then a main dictionary and a skip dictionary that both need the application's
 * handle. Words are then checked singly or in a buffer, and user dictionaries are opened, changed
 * and closed to see what reaches the disk.
 */
#include "Spelling/ProofReader.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The closing NUL is added as a separate character because a string built from a literal alone
// would stop before it.
const std::string kHeader = std::string("#HEADER START#2#0#0#0#=#0#0#0#0#0#HEADER END#") + '\0';

void WriteFile(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// One engine instance with a main dictionary from a manifest and,
// optionally, a user dictionary.
class Kit : public ::testing::Test {
protected:
    tn::test::TempDir dir;
    // Members, not locals, because the application record keeps raw pointers into these strings.
    std::string mainPath, userPath;
    PRappRec app;
    PRdbRec db;
    PRpdRec user;
    PRpdRec skip;

    // The order matters: the manifest must exist before the application opens, and the two
    // dictionaries take the handle that opening yields.
    void SetUp() override
    {
        mainPath = (dir / "English.mpr").string();
        WriteFile(mainPath, "dictionary=" + Dictionary() + "\n");
        app.mainPath = mainPath.c_str();
        ASSERT_EQ(PRapp(&app, kPRFunctionOpen, 0), 0);
        db.app = app.handle;
        // Status bit 4 is tolerated here; any other bit fails the setup.
        ASSERT_EQ(PRdb(&db, kPRFunctionOpen, 0) & ~4, 0);
        skip.app = app.handle;
        ASSERT_EQ(PRpd(&skip, kPRFunctionOpen, 0), 0);
    }
    void TearDown() override { PRapp(&app, kPRFunctionClose, 0); }
    // Called from SetUp, when the object is fully built, so an override in a derived fixture takes
    // effect.
    virtual std::string Dictionary() const { return "en_US"; }

    // Writes the file afresh on every call, so a test can close the dictionary and start again
    // from known contents. The path is handed over in the application record and must be set there
    // before the open.
    uint16_t OpenUser(const std::string& body, uint16_t type = kPRUserWithHeader)
    {
        userPath = (dir / "Mine.upr").string();
        WriteFile(userPath, body);
        app.userPath = userPath.c_str();
        user.app = app.handle;
        user.fileType = type;
        return PRpd(&user, kPRFunctionOpen, kPRUserDictionary);
    }

    // Names the main and user dictionaries but not the skip dictionary, whose words are
    // nevertheless accepted through the application.
    uint16_t Verify(const char* w)
    {
        PRwordRec r;
        r.word = w;
        r.app = app.handle;
        r.mainDict = db.handle;
        r.userDict = user.handle;
        return PRword(&r, kPRFunctionVerify, 0);
    }

    uint16_t Add(uint32_t dict, const char* w)
    {
        PRwordRec r;
        r.word = w;
        r.dict = dict;
        return PRword(&r, kPRFunctionAddWord, 0);
    }

    // The questionable words of a buffer, as text, one call a word until
    // the kit consumes nothing.
    std::vector<std::string> Questionable(const std::string& text, int* calls = nullptr)
    {
        PRbufRec b;
        b.buffer = text.c_str();
        b.app = app.handle;
        b.mainDict = db.handle;
        std::vector<std::string> out;
        int n = 0;
        while (b.position < text.size()) {
            // Each call sees only the rest of the text, so error offsets count from position and
            // must be added to it before position moves on.
            b.length = uint32_t(text.size()) - b.position;
            EXPECT_EQ(PRbuf(&b, kPRFunctionCheckBuffer, kPRCheckBlock), 0);
            for (PRerr* e = b.errors; e; e = e->next)
                out.push_back(text.substr(b.position + e->offset, e->length));
            // counters[0] is the number of bytes consumed; leaving at zero keeps the loop from
            // running forever on text that yields no progress.
            if (b.counters[0] == 0)
                break;
            b.position += b.counters[0];
            ++n;
        }
        // The words in out are copies, so releasing the record's results does not touch them.
        PRbuf(&b, kPRFunctionRelease, 0);
        if (calls)
            *calls = n;
        return out;
    }
};

TEST_F(Kit, VerifiesWordsAgainstTheMainDictionary)
{
    struct Case {
        const char* word;
        bool accepted;
    } cases[] = {
        { "house", true }, { "House", true }, { "houze", false }, { "don't", true }, { "recieve", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Verify(c.word) == kPRStatusQuestionable, !c.accepted) << c.word;
}

class GermanKit : public Kit {
    std::string Dictionary() const override { return "de_DE"; }
};

TEST_F(GermanKit, ReadsMacRomanLetters)
{
    // "Größe", "Straße", "Grösse" in Mac OS Roman.
    EXPECT_EQ(Verify("Gr\x9A\xA7" "e"), 0);
    // The literal is split because a hex escape takes in every hex digit that follows, and "e" is
    // one.
    EXPECT_EQ(Verify("Stra\xA7" "e"), 0);
    EXPECT_EQ(Verify("Gr\x9Asse"), kPRStatusQuestionable);
    EXPECT_EQ(Questionable("Die Gr\x9A\xA7" "e der Strasse"), std::vector<std::string> { "Strasse" });
}

TEST_F(Kit, BufferCheckReportsQuestionableWordsOneCallAWord)
{
    int calls = 0;
    // The quotes around 'lazzy' are not part of the reported word.
    EXPECT_EQ(Questionable("The qick brown fox, jumpd over 12 'lazzy' dogs.", &calls),
        (std::vector<std::string> { "qick", "jumpd", "lazzy" }));
    EXPECT_EQ(calls, 10) << "one word a call, the number too";
    EXPECT_TRUE(Questionable("   ").empty());
}

TEST_F(Kit, SuggestionsStartWithTheWordItself)
{
    PRwordRec r;
    r.word = "houze";
    r.app = app.handle;
    r.mainDict = db.handle;
    ASSERT_EQ(PRword(&r, kPRFunctionSuggest, 0), 0);
    // Two entries mean at least one real suggestion, since entry 0 is the questioned word. Each
    // entry is found by its offset into the shared character block.
    ASSERT_GE(r.list.count, 2);
    EXPECT_STREQ(r.list.chars + r.list.offsets[0], "houze");
    bool house = false;
    for (uint16_t i = 1; i < r.list.count; ++i)
        house |= std::string(r.list.chars + r.list.offsets[i]) == "house";
    EXPECT_TRUE(house);
    PRword(&r, kPRFunctionRelease, 0);
    EXPECT_EQ(r.list.count, 0);
}

TEST_F(Kit, SkipDictionaryWordsAreAcceptedUntilItCloses)
{
    EXPECT_EQ(Verify("Tablinum"), kPRStatusQuestionable);
    ASSERT_EQ(Add(skip.handle, "Tablinum"), 0);
    EXPECT_EQ(Verify("Tablinum"), 0);
    EXPECT_TRUE(Questionable("Tablinum").empty());
    // Only the skip dictionary closes; the application and main dictionary stay open, and the word
    // is questionable again.
    PRpd(&skip, kPRFunctionClose, 0);
    EXPECT_EQ(Verify("Tablinum"), kPRStatusQuestionable);
}

TEST_F(Kit, UserDictionaryKeepsItsHeaderAndWritesOnlyWhenAsked)
{
    ASSERT_EQ(OpenUser(kHeader + "zorbl\n"), 0);
    EXPECT_EQ(Verify("zorbl"), 0);
    EXPECT_EQ(Verify("Zorbl"), 0) << "a lower-case entry accepts the capitalised word";
    EXPECT_EQ(Add(user.handle, "frobnic"), 0);
    EXPECT_NE(Add(user.handle, "a#b"), 0);
    PRwordRec rm;
    rm.word = "zorbl";
    rm.userDict = user.handle;
    EXPECT_EQ(PRword(&rm, kPRFunctionRemoveWord, 0), 0);
    // The first call already took the word out, so a second removal has nothing to find and fails.
    EXPECT_NE(PRword(&rm, kPRFunctionRemoveWord, 0), 0);

    // Closing with 0 discards both the added "frobnic" and the removed "zorbl", so the file stays
    // as it was opened.
    EXPECT_EQ(PRpd(&user, kPRFunctionClose, 0), 0);
    EXPECT_EQ(ReadFile(userPath), kHeader + "zorbl\n") << "closing without keeping changes writes nothing";

    // Starts over with the same contents; this time the change is kept, and the new word goes
    // after the existing one with the header intact.
    ASSERT_EQ(OpenUser(kHeader + "zorbl\n"), 0);
    Add(user.handle, "frobnic");
    EXPECT_EQ(PRpd(&user, kPRFunctionClose, kPRKeepChanges), 0);
    EXPECT_EQ(ReadFile(userPath), kHeader + "zorbl\nfrobnic\n");
}

TEST_F(Kit, UserDictionaryWithoutHeaderIsReadButNeverWritten)
{
    ASSERT_EQ(OpenUser("alpha\r\nbetaa\r\n", kPRUserPlain), 0);
    EXPECT_EQ(Verify("betaa"), 0);
    Add(user.handle, "gammma");
    // Even kPRKeepChanges leaves a file of this type alone, down to its CRLF line ends.
    EXPECT_EQ(PRpd(&user, kPRFunctionClose, kPRKeepChanges), 0);
    EXPECT_EQ(ReadFile(userPath), "alpha\r\nbetaa\r\n");
}

TEST_F(Kit, ListsTheUserWordsInBlocks)
{
    std::string body = kHeader;
    // The two letters make all 45 words distinct: i = 0 gives "wordaa" and i = 26 gives "wordab".
    for (int i = 0; i < 45; ++i)
        body += "word" + std::string(1, char('a' + i % 26)) + std::string(1, char('a' + i / 26)) + "\n";
    ASSERT_EQ(OpenUser(body), 0);
    PRwordRec r;
    uint32_t parse = 0;
    r.userDict = user.handle;
    r.blockSize = 20;
    // The listing keeps its place in parse between calls, so the variable starts at zero and must
    // live until the listing ends.
    r.parseArea = &parse;
    std::vector<int> blocks;
    uint16_t status;
    while ((status = PRword(&r, kPRFunctionListWords, kPRListAll)) == 0)
        blocks.push_back(r.list.count);
    EXPECT_EQ(status, kPRStatusListEnd);
    // 45 words in blocks of 20 leave 5 for the last; the end is reported by a further call, not
    // along with that short block.
    EXPECT_EQ(blocks, (std::vector<int> { 20, 20, 5 }));
    PRword(&r, kPRFunctionEndListing, 0);
}

TEST(KitManifest, RefusesMissingOrUnsafeDictionaryNames)
{
    tn::test::TempDir dir;
    for (const char* body : { "dictionary=../en_US\n", "dictionary=/usr/share/hunspell/en_US\n", "dictionary=\n",
             "nothing\n", "dictionary=xx_NONE\n" }) {
        const std::string path = (dir / "Bad.mpr").string();
        WriteFile(path, body);
        PRappRec app;
        app.mainPath = path.c_str();
        // The application opens whatever the manifest says; a bad dictionary name is refused only
        // when the main dictionary is opened.
        ASSERT_EQ(PRapp(&app, kPRFunctionOpen, 0), 0);
        PRdbRec db;
        db.app = app.handle;
        // Bit 4 is masked out as in the fixture, so that bit alone would not count as a refusal.
        EXPECT_NE(PRdb(&db, kPRFunctionOpen, 0) & ~4, 0) << body;
        PRapp(&app, kPRFunctionClose, 0);
    }
}

}
