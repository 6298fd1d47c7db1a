#include "app/TNNetSharing.h"

#include "framework/XRegistry.h"

#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSession.h"
#include "Stratum/DBUserAccountCatalog.h"

#include "HeadlessApp.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class CountingFileUser : public Vireo::DBFileUser {
public:
    using DBFileUser::DBFileUser;
    Vireo::DBError SavePreferences() override
    {
        ++saves;
        return {};
    }
    int saves = 0;
};

class NetSharingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
        CFPreferencesSetCurrentApplicationID("NetSharingTest");
        CFPreferencesResetAll();
        gTNNetSharingFromRegistry = 0;
        ASSERT_FALSE(Vireo::DBFile::Create(home.path() / "Shared.tnp12", u"Admin", u"", file));
        user = new CountingFileUser(session, file.get(), &file->GetHBFile());
    }
    void TearDown() override
    {
        user = nullptr;
        CFPreferencesResetAll();
        gTNNetSharingFromRegistry = 0;
    }
    void Login(uint32_t access) { user->SetLogin(u"Admin", Vireo::KIndex, access); }
    int32_t Stored()
    {
        int32_t value = -1;
        registry.Read(u"TNNetSharing", u"Enabled", value, -1);
        return value;
    }

    tn::test::TempDir home;
    tn::test::HeadlessApp app { 600 };
    XRegistry registry;
    Vireo::DBSession session;
    Vireo::RefCountedObjPtr<Vireo::DBFile> file;
    Vireo::RefCountedObjPtr<CountingFileUser> user;
};

TEST_F(NetSharingTest, TheSwitchIsReadOnceAndChangedOnlyByItsWriter)
{
    EXPECT_FALSE(IsTNNetSharingFromRegistryOn()) << "missing means off";
    EXPECT_EQ(gTNNetSharingFromRegistry, 1);
    registry.Write(u"TNNetSharing", u"Enabled", int32_t(1));
    EXPECT_FALSE(IsTNNetSharingFromRegistryOn()) << "written behind the program's back";
    bool on = false;
    ReadTNNetSharingFromRegistry(on);
    EXPECT_TRUE(on);
    EXPECT_EQ(gTNNetSharingFromRegistry, 1) << "reading does not touch the cache";

    WriteTNNetSharingToRegistry(false);
    EXPECT_EQ(Stored(), 0);
    EXPECT_FALSE(IsTNNetSharingFromRegistryOn());
    WriteTNNetSharingToRegistry(true);
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(gTNNetSharingFromRegistry, 2);
    EXPECT_TRUE(IsTNNetSharingFromRegistryOn());
}

TEST_F(NetSharingTest, WithoutTheSharingRightNothingChanges)
{
    Login(0x1);
    EXPECT_EQ(SetBackwardCompatibleMultiUserMode(*user, true, false).Code(), 9);
    EXPECT_EQ(Stored(), -1);
    EXPECT_EQ(user->saves, 0);
    EXPECT_EQ(NSModalAnswers::count(), 0u);
}

TEST_F(NetSharingTest, AScriptThatTurnsSharingOnAsksTheUserFirst)
{
    Login(0x8);
    // Declined: the switch stays off and the file is not touched.
    app.answerModal({ NSAlertFirstButtonReturn, 0, nullptr });
    EXPECT_EQ(SetBackwardCompatibleMultiUserMode(*user, true, false).Code(), 1);
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "the user was asked";
    EXPECT_EQ(Stored(), -1);
    EXPECT_FALSE(IsTNNetSharingFromRegistryOn());
    EXPECT_EQ(user->saves, 0);

    // Accepted: the switch is on and the file saves its preferences.
    app.answerModal({ NSAlertSecondButtonReturn, 0, nullptr });
    EXPECT_FALSE(SetBackwardCompatibleMultiUserMode(*user, true, true));
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    EXPECT_EQ(Stored(), 1);
    EXPECT_TRUE(IsTNNetSharingFromRegistryOn());
    EXPECT_EQ(user->saves, 1);

    // Already on: nobody is asked again.
    EXPECT_FALSE(SetBackwardCompatibleMultiUserMode(*user, true, false));
    EXPECT_EQ(user->saves, 2);
}

TEST_F(NetSharingTest, TheUserOwnRequestAndSwitchingOffDoNotAsk)
{
    Login(0x8);
    EXPECT_FALSE(SetBackwardCompatibleMultiUserMode(*user, false, false));
    EXPECT_EQ(Stored(), -1) << "switching a file off leaves the switch";
    EXPECT_FALSE(SetBackwardCompatibleMultiUserMode(*user, true, false, SharingRequest::kUser));
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(user->saves, 2);
    EXPECT_EQ(NSModalAnswers::count(), 0u);
}

class TellingSession : public Vireo::DBSession {
public:
    int ConfirmAction(const Vireo::DBError& error) override
    {
        told.push_back(error.Code());
        return 1;
    }
    std::vector<int> told;
};

TEST_F(NetSharingTest, TheFileKeepsItsSharingStateAndGuestsLeftConnectedAreReported)
{
    TellingSession telling;
    Vireo::RefCountedObjPtr<CountingFileUser> host = new CountingFileUser(telling, file.get(), &file->GetHBFile());
    host->SetLogin(u"Admin", Vireo::KIndex, 0x8);
    using Ext = Vireo::DBPrivilegeExtensions;
    auto state = [&] { return Ext(*file, Ext::kNetworkAccess).GetSharingState(); };
    EXPECT_EQ(state(), Ext::kSharingOff) << "a new file is not shared";

    ASSERT_FALSE(SetBackwardCompatibleMultiUserMode(*host, true, true, SharingRequest::kUser));
    EXPECT_EQ(state(), Ext::kSharingOn);
    EXPECT_TRUE(host->GetSharingFlags() & 0x80) << "the accounts are kept";
    EXPECT_EQ(file->SavepointDepth(), 0);

    // Off without guests: nobody is told.
    ASSERT_FALSE(SetBackwardCompatibleMultiUserMode(*host, false, true));
    EXPECT_EQ(state(), Ext::kSharingOff);
    EXPECT_FALSE(host->GetSharingFlags() & 0x80);
    EXPECT_TRUE(telling.told.empty());

    // The state is the file's: it survives reopening.
    ASSERT_FALSE(SetBackwardCompatibleMultiUserMode(*host, true, false, SharingRequest::kUser));
    host = nullptr;
    user = nullptr;
    const std::filesystem::path path = file->GetPath();
    file = nullptr;
    ASSERT_FALSE(Vireo::DBFile::Open(path, Vireo::HBFile::kReadWrite, file));
    EXPECT_EQ(state(), Ext::kSharingOn);

    // Off with a guest still connected: the user hears of it.
    host = new CountingFileUser(telling, file.get(), &file->GetHBFile());
    host->SetLogin(u"Admin", Vireo::KIndex, 0x8);
    host->SetGuests({ u"Anna" });
    ASSERT_FALSE(SetBackwardCompatibleMultiUserMode(*host, false, false));
    EXPECT_EQ(telling.told, (std::vector<int> { 4660 }));
    EXPECT_EQ(host->saves, 1);
}

}
