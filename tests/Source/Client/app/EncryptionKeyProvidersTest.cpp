// The key providers of encrypted files: the user is asked once for the files
// of a batch that share a password, copies of a file get its key, and the
// cache is wiped when it is switched off.
#include "TempDir.h"

#include "app/EncryptionKeyProviders.h"

#include "Stratum/DBFile.h"
#include "Stratum/HBEncryptionHandler.h"
#include "Stratum/HBFile.h"

#include <gtest/gtest.h>

using namespace Vireo;

namespace {

constexpr char16_t kPassword[] = u"shared secret";

// The user: answers each question with the next text of its list.
struct User {
    std::vector<std::u16string> answers;
    std::vector<int> asked;
    static DBError Ask(HBFile&, int attempt, unistringSecure& key, bool&, bool&, void* context)
    {
        auto* self = static_cast<User*>(context);
        if (self->asked.size() < self->answers.size())
            key.Assign(self->answers[self->asked.size()]);
        self->asked.push_back(attempt);
        return {};
    }
};

class EncryptionKeyProvidersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sDir = new tn::test::TempDir();
        {
            RefCountedObjPtr<DBFile> plain;
            ASSERT_FALSE(DBFile::Create(*sDir / "plain.tnp12", u"Admin", u"", plain));
        }
        unistringSecure password(std::u16string_view { kPassword });
        ASSERT_EQ(HBFile::CreateEncryptedCopy(*sDir / "plain.tnp12", *sDir / "a.tnp12", password).Code(), 0);
        ASSERT_EQ(HBFile::CreateEncryptedCopy(*sDir / "plain.tnp12", *sDir / "b.tnp12", password).Code(), 0);
        unistringSecure another(std::u16string_view { u"another secret" });
        ASSERT_EQ(HBFile::CreateEncryptedCopy(*sDir / "plain.tnp12", *sDir / "c.tnp12", another).Code(), 0);
    }
    static void TearDownTestSuite()
    {
        delete sDir;
        sDir = nullptr;
    }
    void SetUp() override
    {
        for (const char* name : { "a.tnp12", "b.tnp12", "c.tnp12" })
            std::filesystem::copy_file(*sDir / name, dir / name);
        std::filesystem::copy_file(*sDir / "a.tnp12", dir / "copy of a.tnp12");
        providers.SetUIProvider(&User::Ask, &user);
        HBEncryptionHandler::SetFileEncryptionKeyCallback(&EncryptionKeyProviders::FileEncryptionKeyProvider,
            &providers);
    }
    void TearDown() override { HBEncryptionHandler::SetFileEncryptionKeyCallback(nullptr, nullptr); }

    int16_t Open(const char* name)
    {
        HBFile file(dir / name);
        return file.Open(HBFile::kReadOnly).Code();
    }

    static tn::test::TempDir* sDir;
    tn::test::TempDir dir;
    User user;
    EncryptionKeyProviders providers;
};

tn::test::TempDir* EncryptionKeyProvidersTest::sDir = nullptr;

TEST_F(EncryptionKeyProvidersTest, ABatchAsksOnceForFilesSharingAPassword)
{
    user.answers = { kPassword, kPassword };
    providers.EnableLocalKeyCache(false);
    EXPECT_EQ(Open("a.tnp12"), 0);
    EXPECT_EQ(Open("b.tnp12"), 0);
    EXPECT_EQ(user.asked, std::vector<int> { 0 });
    // Once the cache is cleared the user is asked again.
    providers.DisableAndClearLocalKeyCache();
    EXPECT_EQ(Open("b.tnp12"), 0);
    EXPECT_EQ(user.asked, (std::vector<int> { 0, 0 }));
}

TEST_F(EncryptionKeyProvidersTest, MatchingByIdentifierGivesTheKeyToCopiesOnly)
{
    user.answers = { kPassword, kPassword };
    providers.EnableLocalKeyCache(true);
    EXPECT_EQ(Open("a.tnp12"), 0);
    EXPECT_EQ(Open("copy of a.tnp12"), 0);
    EXPECT_EQ(user.asked, std::vector<int> { 0 });
    EXPECT_EQ(Open("b.tnp12"), 0);
    EXPECT_EQ(user.asked, (std::vector<int> { 0, 0 }));
}

TEST_F(EncryptionKeyProvidersTest, AWrongCachedKeyCountsAsTheFirstAnswer)
{
    // The file of another password is tried with the cached key first; the
    // user is then asked as for a first answer.
    user.answers = { kPassword, u"another secret" };
    providers.EnableLocalKeyCache(false);
    EXPECT_EQ(Open("a.tnp12"), 0);
    EXPECT_EQ(Open("c.tnp12"), 0);
    EXPECT_EQ(user.asked, (std::vector<int> { 0, 0 }));
}

TEST_F(EncryptionKeyProvidersTest, WithoutCacheOrUserNoKeyIsGiven)
{
    user.answers = { kPassword, kPassword };
    EXPECT_EQ(Open("a.tnp12"), 0);
    EXPECT_EQ(Open("copy of a.tnp12"), 0);
    EXPECT_EQ(user.asked, (std::vector<int> { 0, 0 }));
    // The default provider gives no key: the open is cancelled.
    providers.SetUIProvider(nullptr, nullptr);
    EXPECT_EQ(Open("a.tnp12"), DBErr::kCancelled);
    Vireo::HBFile file(dir / "a.tnp12");
    unistringSecure key;
    bool flagA = false;
    bool flagB = false;
    for (int attempt : { 0, 3, 4 }) {
        EXPECT_FALSE(EncryptionKeyProviders::DefaultUIEncryptionKeyProvider(file, attempt, key, flagA, flagB, nullptr));
        EXPECT_EQ(flagA, attempt < 4);
        EXPECT_TRUE(key.empty());
    }
}

}
