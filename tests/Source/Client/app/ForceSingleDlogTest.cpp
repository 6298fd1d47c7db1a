/*
 * Checks the text of a guest's row, then runs the dialog that waits for guests to leave a shared
 * file. The dialog runs modally on the headless application's virtual clock, so each test
 * schedules its callbacks with app.at before it calls DoModalForGuests, and they run while that
 * call is still in progress. The callbacks change the guest list, and the dialog picks the change
 * up at its next timer tick.
 */
#include "app/AddGuestName.h"
#include "app/CForceSingleDlog.h"
#include "app/TNAppFileUser.h"
#include "app/TNAppSession.h"

#include "framework/XListDataSpec.h"

#include "AppKit/NSApplication.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBUserAccountCatalog.h"

#include "HeadlessApp.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

TEST(AddGuestNameTest, RowsNameTheGuestItsClientAndItsAccount)
{
    const Vireo::unistring guest = Vireo::DBUserAccount::sGuestAccountName;
    struct Case {
        NetGuest in;
        Vireo::unistring row;
    };
    // The client is bracketed after the name unless it is empty or "tnapp", and the slash comes
    // only with an account. The guest account's constant must read "[Guest]", both as a name and
    // as an account.
    const Case cases[] = {
        { { u"Anna", u"webclient", u"Office" }, u"Anna [webclient]/Office" },
        { { u"Anna", u"tnapp", u"Office" }, u"Anna/Office" },
        { { u"Anna", u"", u"" }, u"Anna" },
        { { u"Anna", u"tnapp", guest }, u"Anna/[Guest]" },
        { { guest, u"", u"" }, u"[Guest]" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddGuestName::RowText(c.in).ToUTF8(), c.row.ToUTF8());
}

class ForceSingleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
        // Create returns an error that tests false on success, hence ASSERT_FALSE.
        ASSERT_FALSE(Vireo::DBFile::Create(home.path() / "Shared.tnp12", u"Admin", u"", file));
        user = new TNAppFileUser(session, file.get(), &file->GetHBFile(), false);
        session.SetUserName(u"Host");
    }
    void TearDown() override { user = nullptr; }
    CForceSingleDlog::GuestSource Source()
    {
        // Reads the fixture's vector at every call, so a change made by a scheduled callback
        // reaches an open dialog.
        return [this] { return guests; };
    }

    tn::test::TempDir home;
    tn::test::HeadlessApp app { 600 };
    TNAppSession session;
    Vireo::RefCountedObjPtr<Vireo::DBFile> file;
    Vireo::RefCountedObjPtr<TNAppFileUser> user;
    std::vector<NetGuest> guests;
};

TEST_F(ForceSingleTest, WithoutGuestsNothingIsShown)
{
    CForceSingleDlog dialog(*user, Source());
    EXPECT_TRUE(dialog.DoModalForGuests());
    EXPECT_EQ(dialog.GetListData(), nullptr) << "the dialog never opened";
}

TEST_F(ForceSingleTest, TheListFollowsTheGuestsAndClosesWhenTheLastHasGone)
{
    guests = { { u"Anna", u"tnapp", u"" }, { u"Ben", u"webclient", u"" } };
    CForceSingleDlog dialog(*user, Source());
    // No real count is -1, so a callback that did not run fails the checks below.
    int shownAtStart = -1;
    int shownAfterOneLeft = -1;
    Vireo::unistring text;
    app.at(0.1, [&] {
        shownAtStart = dialog.GetShownCount();
        dialog.GetCtlText(101, text);
        EXPECT_TRUE(dialog.GetTimer().IsRunning());
        dialog.ClickButton(100);
        // Ben leaves at 0.1, the tick at 0.5 notices it, and the callback at 0.7 reads a count of
        // 1.
        guests.pop_back();
    });
    // One tick is half a second of virtual time.
    app.at(0.7, [&] { shownAfterOneLeft = dialog.GetShownCount(); });
    // Ticks fall at 0.5, 1.0 and 1.5. A list emptied at 1.0 is noticed by 1.5 at the latest, hence
    // the limit of 1.6 below.
    app.at(1.0, [&] { guests.clear(); });
    EXPECT_TRUE(dialog.DoModalForGuests());
    EXPECT_FALSE(app.horizonReached());
    EXPECT_LT(app.now(), 1.6) << "closed within a tick of the last guest leaving";
    EXPECT_EQ(shownAtStart, 2);
    EXPECT_EQ(shownAfterOneLeft, 1);
    EXPECT_EQ(text.ToUTF8(), "There are 2 guests using \"Shared.tnp12\". Ask them to close the file, or wait until they have.");
    // "Host" is the session's user name from SetUp, and the request comes from the click on button
    // 100.
    EXPECT_EQ(dialog.GetLastRequest().ToUTF8(), "Host asks you to close this shared file.");
    EXPECT_FALSE(dialog.GetTimer().IsRunning());
}

TEST_F(ForceSingleTest, TheTimerCountsInTicks)
{
    guests = { { u"Anna", u"", u"" } };
    CForceSingleDlog dialog(*user, Source());
    // Gone before the first tick: the dialog is still open at 0.45 s and
    // ends at the tick of 0.5 s, not after 30 ms.
    bool openBeforeTick = false;
    app.at(0.01, [&] { guests.clear(); });
    app.at(0.45, [&] { openBeforeTick = NSApp->modalWindow() != nullptr; });
    EXPECT_TRUE(dialog.DoModalForGuests());
    EXPECT_FALSE(app.horizonReached());
    EXPECT_TRUE(openBeforeTick);
    EXPECT_GE(app.now(), 0.5);
    EXPECT_LT(app.now(), 1.0);
}

TEST_F(ForceSingleTest, TheFileUsersGuestListIsWhatTheDialogShows)
{
    user->SetGuests({ u"Anna" });
    // Without a source argument the dialog takes the guests from the file user itself.
    CForceSingleDlog dialog(*user);
    app.at(0.1, [&] {
        EXPECT_EQ(dialog.GetShownCount(), 1);
        user->SetGuests({});
    });
    EXPECT_TRUE(dialog.DoModalForGuests());
    EXPECT_FALSE(app.horizonReached());
}

}
