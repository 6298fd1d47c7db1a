/*
 * Checks that a committed change to a file's value lists is told to the registered catalog
 * listeners, and that listeners may leave while a broadcast is running. The fixture opens a copy
 * of a database file and renames its first value list; the commit leads to the broadcaster, which
 * calls OnCatalogChange, and the test listener notes the file, catalog and member it was given.
 * The broadcaster is shared by the whole process, so a listener must be removed before it is
 * destroyed.
 */
#include "SessionTestUI.h"
#include "TempDir.h"

#include "app/TNAppSession.h"
#include "framework/CatalogChangeBroadcaster.h"
#include "framework/ICatalogChangeListener.h"
#include "Stratum/DBCatalogMember.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Heard {
    const Vireo::TNFileUser* file;
    Vireo::HBAbstractKey catalog;
    Vireo::HBAbstractKey member;
};

class Listener : public ICatalogChangeListener {
public:
    // The broadcaster is given a bare pointer, so the listener takes itself off the list here,
    // even if it was removed before or a test ended early.
    ~Listener() override { CatalogChangeBroadcaster::GetBroadcaster().RemoveListener(this); }
    void OnCatalogChange(const Vireo::TNFileUser& file, const Vireo::HBAbstractKey& catalog,
        const Vireo::HBAbstractKey& member) override
    {
        // The call is noted before onChange runs, so it is counted even when the callback removes
        // listeners.
        heard.push_back({ &file, catalog, member });
        if (onChange)
            onChange();
    }
    std::vector<Heard> heard;
    std::function<void()> onChange;
};

class CatalogChangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests rename a value list, so they work on a copy and leave the shared file as it
        // was.
        auto path = m_dir / "Praxis.tnp12";
        std::filesystem::copy_file(TN_PRIMARY_FILE, path);
        auto ui = std::make_unique<tn::test::ScriptedSessionUI>();
        ui->logins = { { u"Admin", u"" } };
        m_session.SetUI(std::move(ui));
        ASSERT_FALSE(m_session.OpenFileUser(m_file, { path }));
        m_fu = dynamic_cast<Vireo::TNFileUser*>(m_file.get());
        ASSERT_NE(m_fu, nullptr);
    }
    void TearDown() override
    {
        // The file is null when SetUp stopped before opening it.
        if (m_file)
            m_session.CloseFileUser(m_file);
    }
    // Renames the first value list and commits it.
    Vireo::HBAbstractKey CommitValueListChange(const char16_t* name)
    {
        Vireo::DBCatalog& lists = m_fu->GetSchema().GetValueListCatalog();
        // Creation order does not change with a rename, so repeated calls work on the same value
        // list.
        Vireo::DBCatalog::DBMemberIterator it(lists, Vireo::DBCatalog::kByCreation);
        Vireo::HBAbstractKey first;
        EXPECT_TRUE(it.Next(first));
        Vireo::DBCatalogMember member(lists, first);
        EXPECT_FALSE(member.Open());
        EXPECT_FALSE(member.SetName(name));
        EXPECT_FALSE(member.Commit());
        return member.GetKey();
    }

    tn::test::TempDir m_dir;
    TNAppSession m_session;
    Vireo::DBFileUserPtr m_file;
    Vireo::TNFileUser* m_fu = nullptr;
};

TEST_F(CatalogChangeTest, ACommittedValueListChangeReachesEveryListenerOnce)
{
    CatalogChangeBroadcaster& broadcaster = CatalogChangeBroadcaster::GetBroadcaster();
    Listener first, second;
    broadcaster.AddListener(&first);
    broadcaster.AddListener(&first);
    broadcaster.AddListener(&second);
    const Vireo::HBAbstractKey key = CommitValueListChange(u"Carriers renamed");
    ASSERT_EQ(first.heard.size(), 1u) << "added twice, told once";
    EXPECT_EQ(first.heard[0].file, m_fu);
    EXPECT_EQ(first.heard[0].catalog, Vireo::DBCatalogKeys::kValueLists);
    EXPECT_EQ(first.heard[0].member, key);
    EXPECT_EQ(second.heard.size(), 1u);

    // An edit dropped is no change.
    Vireo::DBCatalogMember dropped(m_fu->GetSchema().GetValueListCatalog(), key);
    ASSERT_FALSE(dropped.Open());
    ASSERT_FALSE(dropped.SetName(u"Never stored"));
    dropped.Abort();
    EXPECT_EQ(first.heard.size(), 1u);

    broadcaster.RemoveListener(&first);
    EXPECT_FALSE(broadcaster.HasListener(&first)) << "gone after one removal";
    CommitValueListChange(u"Carriers again");
    EXPECT_EQ(first.heard.size(), 1u);
    EXPECT_EQ(second.heard.size(), 2u) << "two changes, two calls: nothing is coalesced";
}

TEST_F(CatalogChangeTest, AListenerRemovedDuringABroadcastIsNotCalledAfterwards)
{
    CatalogChangeBroadcaster& broadcaster = CatalogChangeBroadcaster::GetBroadcaster();
    auto a = std::make_unique<Listener>();
    auto b = std::make_unique<Listener>();
    // Whichever is told first removes (and destroys) the other, and itself.
    Listener* lower = std::min(a.get(), b.get());
    // A reference to the owning pointer, not a copy, so that reset() in the callback really
    // destroys the other listener.
    std::unique_ptr<Listener>& higher = a.get() == lower ? b : a;
    lower->onChange = [&] {
        // Runs ~Listener, and so RemoveListener, in the middle of the broadcast.
        higher.reset();
        broadcaster.RemoveListener(lower);
    };
    broadcaster.AddListener(a.get());
    broadcaster.AddListener(b.get());
    // Removing null must leave both registrations in place.
    broadcaster.RemoveListener(nullptr);
    CommitValueListChange(u"Carriers renamed");
    EXPECT_EQ(lower->heard.size(), 1u);
    EXPECT_FALSE(broadcaster.HasListener(lower));
    CommitValueListChange(u"Carriers again");
    EXPECT_EQ(lower->heard.size(), 1u);
}

}
