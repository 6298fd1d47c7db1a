/*
 * Drives the preferences dialog as a user would and checks what reaches the live globals, the
 * registry and the objects behind each page. The modal call blocks, so a test first schedules
 * callbacks on the headless app. One callback inspects or edits the pages, and a later one clicks
 * button 1 (OK) or 2 (Cancel). When the call returns, the test compares gGenPrefs with a fresh
 * read of the registry. Tests that need a page object build the sheet themselves; the others go
 * through EditPreferences. The fixtures put the process-wide state back after each test.
 */
#include "app/CAppPrefModel.h"
#include "app/CAppPrefSheet.h"
#include "app/CTNRegistry.h"
#include "app/Globals.h"
#include "app/RemoteProgramConsents.h"
#include "scripting/RemoteEventGate.h"

#include "framework/XListDataSpec.h"
#include "framework/XRegistry.h"

#include "AppKit/NSAlert.h"
#include "AppKit/NSApplication.h"
#include "AppKit/NSControl.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTabView.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSUserDefaults.h"
#include "AppKit/NSWindow.h"
#include "Carbon/AERemoteListener.h"
#include "Stratum/DBPermittedListManager.h"
#include "Stratum/DBPlugIn.h"

#include "HeadlessApp.h"
#include "TempDir.h"
#include "app/TNPlugIns.h"
#include "dialogs/CTNAlert.h"
#include "framework/XURL.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using Vireo::QuadChar;

namespace {

// Works only while a dialog is running, so it has to be called from a scheduled callback. Only
// direct subviews of the content view are searched; a tab view nested deeper would not be found.
NSTabView* Tabs()
{
    NSWindow* window = NSApp ? NSApp->modalWindow() : nullptr;
    if (!window)
        return nullptr;
    for (const auto& view : window->contentView()->subviews()) {
        if (auto* tabs = NSDynamicCast<NSTabView>(view.get()))
            return tabs;
    }
    return nullptr;
}

// A control of the page whose tab has the template id, in the modal sheet.
NSView* Control(const std::string& page, NSInteger tag)
{
    NSTabView* tabs = Tabs();
    if (!tabs)
        return nullptr;
    // The lookup stays inside one tab item because pages reuse tags: 100 is a radio on page 1704
    // and the plug-in list on page 1707. An unknown page gives a negative index and so null, which
    // callers test before use.
    NSInteger index = tabs->indexOfTabViewItemWithIdentifier(page);
    return index < 0 ? nullptr : tabs->tabViewItemAtIndex(index)->viewWithTag(tag);
}

// Gives each test the same starting point: user name Ann, a 128 KB file cache, memory option 2 and
// a recent file limit of 7, written to the registry and to the live globals alike. Any difference
// seen afterwards therefore comes from the dialog.
class AppPrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The configuration directory is redirected before the preferences are named and reset, so
        // the reset and the write below work under the temporary home.
        setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
        CFPreferencesSetCurrentApplicationID("AppPrefsDialogTest");
        CFPreferencesResetAll();
        saved = gGenPrefs;
        saved2 = gGenPrefs2;
        GenPrefsType prefs;
        // 0x0018 is 0x0008 plus 0x0010. An OK drops the second bit, so the tests can tell a dialog
        // that was read (0x0008) from one that was cancelled (0x0018).
        prefs.options = 0x0018; // a typed user name and the zoom star
        prefs.userName = u"Ann";
        // Held in bytes but shown on the page in kilobytes: 131072 / 1024 = 128.
        prefs.fileCacheSize = 131072;
        prefs.memOption = 2;
        GenPrefs2Type prefs2;
        prefs2.recentFileLimit = 7;
        ASSERT_TRUE(CTNRegistry(registry).WriteGenPrefs(CTNRegistry::kGeneral, prefs, prefs2, prefs, prefs2));
        gGenPrefs = prefs;
        gGenPrefs2 = prefs2;
        // Cleared last, so that a test sees only the needs raised by its own dialog.
        GlobalNeeds = 0;
    }
    void TearDown() override
    {
        // Plug-ins are shut down before the globals come back. A derived fixture must have dropped
        // its own plug-in references by then.
        Vireo::DBPlugIn::ShutdownAll();
        gGenPrefs = saved;
        gGenPrefs2 = saved2;
        GlobalNeeds = 0;
        CFPreferencesResetAll();
    }

    // Reads the registry anew each time and never looks at gGenPrefs, so a test can check the
    // stored and the live preferences separately.
    GenPrefsType Stored()
    {
        GenPrefsType prefs;
        GenPrefs2Type prefs2;
        CTNRegistry(registry).ReadGenPref(CTNRegistry::kGeneral, prefs, prefs2);
        return prefs;
    }
    // Sends a real mouse press and release at the centre of the view, so disabled controls and hit
    // testing behave as they do for a user.
    void Click(NSView* view)
    {
        ASSERT_NE(view, nullptr);
        NSWindow* window = view->window();
        CGPoint p { view->frame().size.width / 2, view->frame().size.height / 2 };
        // Adds the frame origins up the superview chain to turn the centre into window
        // coordinates. An 80 by 20 view at (10, 30) inside a parent at (5, 5) gives (40, 10) +
        // (10, 30) + (5, 5) = (55, 45).
        for (NSView* v = view; v; v = v->superview()) {
            p.x += v->frame().origin.x;
            p.y += v->frame().origin.y;
        }
        app.mouseDown(*window, p);
        app.mouseUp(*window, p);
    }
    // Must be called before the modal call it is meant to end, since that call does not return
    // until a button closes the dialog. The window is looked up when the callback fires because no
    // dialog exists yet at scheduling time.
    void ClickLater(double after, NSInteger tag)
    {
        app.at(after, [this, tag] {
            NSWindow* window = NSApp ? NSApp->modalWindow() : nullptr;
            // A failed ASSERT leaves only this callback, not the test. The dialog then stays open.
            ASSERT_NE(window, nullptr);
            Click(window->contentView()->viewWithTag(tag));
        });
    }
    // Replaces the control's value directly, without key events, so it also works for text a user
    // could not easily type. The page must exist in the running dialog.
    void SetText(const std::string& page, NSInteger tag, const std::string& text)
    {
        auto* field = NSDynamicCast<NSControl>(Control(page, tag));
        ASSERT_NE(field, nullptr) << page << "/" << tag;
        field->setStringValue(text);
    }

    // Declared first, so it is constructed before the app and the registry and destroyed after
    // them.
    tn::test::TempDir home;
    tn::test::HeadlessApp app { 600 };
    XRegistry registry;
    // The live globals as they were before SetUp. They are shared by every test in the process, so
    // TearDown writes them back.
    GenPrefsType saved;
    GenPrefs2Type saved2;
};

TEST_F(AppPrefsTest, AnUntouchedOkReadsTheShownPagesAndWritesTheGeneralPreferences)
{
    bool memoryTabShown = true;
    // Starts as true although false is expected, so the check after the dialog fails if the
    // callback never ran. The empty systemTitle serves the same end, since it lacks the expected
    // beginning.
    bool layoutTabShown = true;
    std::string systemTitle;
    // Capturing locals by reference is sound here because the callback runs inside
    // EditPreferences, while they are still in scope.
    app.at(0.5, [&] {
        ASSERT_NE(Tabs(), nullptr);
        EXPECT_EQ(Tabs()->selectedTabViewItem()->identifier(), "1701");
        memoryTabShown = Tabs()->indexOfTabViewItemWithIdentifier("1704") >= 0;
        layoutTabShown = Tabs()->indexOfTabViewItemWithIdentifier("1703") >= 0;
        auto* name = NSDynamicCast<NSControl>(Control("1701", 103));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->stringValue(), "Ann");
        EXPECT_TRUE(name->isEnabled());
        // The system-name choice shows the account's name in place of its placeholder.
        auto* system = NSDynamicCast<NSControl>(Control("1701", 100));
        ASSERT_NE(system, nullptr);
        systemTitle = system->stringValue();
    });
    ClickLater(1.0, 1);
    EXPECT_EQ(EditPreferences(0, nullptr), 1);
    EXPECT_FALSE(app.horizonReached());
    EXPECT_TRUE(memoryTabShown);
    EXPECT_FALSE(layoutTabShown) << "the layout page is not part of the dialog";
    EXPECT_EQ(systemTitle.find('\x7f'), std::string::npos) << systemTitle;
    // A search from the end limited to position 0 can match only at the start, so this is a prefix
    // test. The name after the bracket depends on the account running the test and is left open.
    EXPECT_EQ(systemTitle.rfind("Use the system name (", 0), 0u) << systemTitle;
    // Reading the general page clears bits 4 and 11 of the options.
    EXPECT_EQ(gGenPrefs.options, 0x0008);
    // 0x0018 without bit 4 (0x0010) is 0x0008; bit 11 (0x0800) was not set to begin with. The
    // registry has to agree with the live copy.
    EXPECT_EQ(Stored().options, 0x0008);
    EXPECT_EQ(Stored().userName, u"Ann");
    EXPECT_EQ(gGenPrefs.fileCacheSize, 131072);
    EXPECT_EQ(gGenPrefs2.recentFileLimit, 7);
    // The bit was zero after SetUp, so the dialog's OK must have raised it.
    EXPECT_TRUE(GlobalNeeds & 0x04);
}

TEST_F(AppPrefsTest, CancelLeavesTheLiveCopyAndTheStoredPreferences)
{
    app.at(0.5, [&] {
        SetText("1701", 103, "Bob");
        Tabs()->selectTabViewItemWithIdentifier("1704");
        // 64 is a size that OK would accept, so its absence afterwards is due to Cancel and not to
        // a refused value. Going back to the first page also shows that merely leaving a page
        // commits nothing.
        SetText("1704", 104, "64");
        Tabs()->selectTabViewItemWithIdentifier("1701");
    });
    ClickLater(1.0, 2);
    EXPECT_EQ(EditPreferences(0, nullptr), 2);
    EXPECT_EQ(gGenPrefs.userName, u"Ann");
    EXPECT_EQ(gGenPrefs.fileCacheSize, 131072) << "the cache size takes effect on OK only";
    EXPECT_EQ(gGenPrefs.options, 0x0018);
    EXPECT_EQ(Stored().userName, u"Ann");
    EXPECT_EQ(Stored().fileCacheSize, 131072);
    // The dialog's window becoming key asks for a menu update; nothing else.
    EXPECT_EQ(GlobalNeeds & ~kNeedsMenuUpdate, 0);
}

// The cases share one fixture, so an accepted size carries over to the next: 64 stores 65536, 512
// stores 524288, and the four refused texts after them must leave 524288 in place.
TEST_F(AppPrefsTest, TheFileCacheSizeIsAWholeNumberOfKilobytesFrom64To512)
{
    struct Case {
        const char* text;
        bool accepted;
        // Bytes expected after an accepted text, for example 64 * 1024 = 65536. It is not
        // consulted for refused texts, which are compared with the size held before the dialog
        // opened.
        int32_t stored;
    };
    const Case cases[] = {
        { "64", true, 65536 },
        { "512", true, 524288 },
        { "63", false, 131072 },
        { "513", false, 131072 },
        { "1e2", false, 131072 },
        { "", false, 131072 },
    };
    // Number of the case whose dialog is up. It outlives the loop body so that a late callback can
    // tell that its own case is over.
    int running = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int run = ++running;
        GlobalNeeds = 0;
        bool stillOpen = false;
        app.at(0.5, [&] {
            Tabs()->selectTabViewItemWithIdentifier("1704");
            auto* shown = NSDynamicCast<NSControl>(Control("1704", 104));
            ASSERT_NE(shown, nullptr);
            // The page must show the current size in kilobytes, so the third dialog opens with 512
            // after the second case stored 524288.
            EXPECT_EQ(shown->stringValue(), std::to_string(gGenPrefs.fileCacheSize / 1024));
            SetText("1704", 104, c.text);
        });
        ClickLater(1.0, 1);
        // An accepted case closes at 1.0, which leaves this callback pending until the next case's
        // dialog is running. The case number is copied while the counter is captured by reference,
        // so the two differ by then.
        app.at(1.5, [&, run] {
            // Has to come before any use of stillOpen: that variable belongs to a loop pass that
            // may already have ended.
            if (run != running)
                return; // the dialog of an earlier case
            stillOpen = NSApp->modalWindow() != nullptr;
            // A refused OK leaves the dialog waiting, so Cancel has to end it. That is why a
            // refused case expects the result 2.
            if (stillOpen)
                Click(NSApp->modalWindow()->contentView()->viewWithTag(2));
        });
        // Taken before the dialog runs, as an accepted OK overwrites the global.
        const int32_t before = gGenPrefs.fileCacheSize;
        const long result = EditPreferences(0, nullptr);
        EXPECT_EQ(result, c.accepted ? 1 : 2);
        EXPECT_EQ(stillOpen, !c.accepted) << "a refused size keeps the dialog open";
        EXPECT_EQ(gGenPrefs.fileCacheSize, c.accepted ? c.stored : before);
        EXPECT_EQ(Stored().fileCacheSize, c.accepted ? c.stored : before);
        EXPECT_EQ(gGenPrefs.memOption, 2) << "the memory option is kept";
    }
}

// The stored option is the pop-up index plus one: option 2 opens with index 1 selected, and
// choosing index 3 stores 4. With the first radio chosen the option is 0, whatever the pop-up
// shows.
TEST_F(AppPrefsTest, TheMemoryOptionFollowsTheRadiosAndThePopUp)
{
    app.at(0.5, [&] {
        Tabs()->selectTabViewItemWithIdentifier("1704");
        auto* popUp = NSDynamicCast<NSPopUpButton>(Control("1704", 102));
        ASSERT_NE(popUp, nullptr);
        EXPECT_EQ(popUp->indexOfSelectedItem(), 1);
        EXPECT_TRUE(popUp->isEnabled());
        popUp->selectItemAtIndex(3);
    });
    ClickLater(1.0, 1);
    ASSERT_EQ(EditPreferences(0, nullptr), 1);
    EXPECT_EQ(gGenPrefs.memOption, 4);
    EXPECT_EQ(Stored().memOption, 4);

    // The second dialog starts from option 4 left by the first, so the pop-up is on until the
    // radio with tag 100 is clicked.
    app.at(0.5, [&] {
        Tabs()->selectTabViewItemWithIdentifier("1704");
        Click(Control("1704", 100));
    });
    // Runs between the radio click at 0.5 and the OK at 1.0, to see the page's reaction while the
    // dialog is still open.
    app.at(0.8, [&] {
        auto* popUp = NSDynamicCast<NSPopUpButton>(Control("1704", 102));
        ASSERT_NE(popUp, nullptr);
        EXPECT_FALSE(popUp->isEnabled()) << "the pop-up only counts with the second radio";
    });
    ClickLater(1.0, 1);
    ASSERT_EQ(EditPreferences(0, nullptr), 1);
    EXPECT_EQ(gGenPrefs.memOption, 0);
}

// Adds two plug-ins backed by small files in the temporary home. Charts is index 0 and Mailer
// index 1, both in the vector and in the rows of the plug-in page.
class PlugInPrefsTest : public AppPrefsTest {
protected:
    void SetUp() override
    {
        AppPrefsTest::SetUp();
        for (const char* name : { "Charts", "Mailer" }) {
            // The stream is a temporary, so the file is written and closed at the end of this
            // statement, before AddPlugIn is given its path.
            std::ofstream(home.path() / name) << "plug-in";
            plugIns.push_back(Vireo::DBPlugIn::AddPlugIn(home.path() / name, true));
            ASSERT_TRUE(plugIns.back());
        }
    }
    void TearDown() override
    {
        // The references go first because the base TearDown shuts all plug-ins down.
        plugIns.clear();
        AppPrefsTest::TearDown();
    }
    // The ids of the plug-ins recorded as switched off, read from the registry and not from the
    // plug-ins' current status.
    std::vector<QuadChar> StoredDisabled()
    {
        std::vector<QuadChar> ids;
        CTNRegistry(registry).ReadPlugInPrefs(ids);
        return ids;
    }
    // Runs the sheet, switching the first plug-in off, and ends with the button.
    long RunSwitchingFirstOff(NSInteger button)
    {
        // The sheet is built here instead of by EditPreferences so that the callback can reach its
        // m_plugIns page.
        CAppPrefModel model(gGenPrefs, gGenPrefs2, CAppPrefSheet::kEditMask, nullptr);
        CAppPrefSheet sheet(u"Preferences", &model, CAppPrefSheet::kEditMask, 0);
        app.at(0.5, [&] {
            Tabs()->selectTabViewItemWithIdentifier("1707");
            XListData* rows = sheet.m_plugIns.GetListData();
            ASSERT_NE(rows, nullptr);
            ASSERT_EQ(rows->GetItemCount(), 2);
            EXPECT_EQ(rows->GetItemText(0, 0), u"Charts");
            EXPECT_TRUE(rows->GetCheck(0, 0));
            rows->SetCheck(0, 0, false, true);
        });
        ClickLater(1.0, button);
        const long result = sheet.DoModal();
        // Called for OK and Cancel alike; the result passed in decides whether the list is stored.
        // After Cancel (2) the stored ids are unchanged.
        ApplyPreferences(result, model);
        return result;
    }
    std::vector<Vireo::RefCountedObjPtr<Vireo::DBPlugIn>> plugIns;
};

TEST_F(PlugInPrefsTest, OkStoresTheSwitchedOffPlugIns)
{
    ASSERT_EQ(RunSwitchingFirstOff(1), 1);
    // The registry keeps four-byte codes, so the plug-in's id is converted the same way for the
    // comparison.
    EXPECT_EQ(StoredDisabled(), (std::vector<QuadChar> { QuadChar(uint32_t(plugIns[0]->GetID())) }));
    EXPECT_EQ(plugIns[0]->GetStatus(), Vireo::DBPlugIn::kOff) << "switched off at once";
    EXPECT_EQ(plugIns[1]->GetStatus(), Vireo::DBPlugIn::kOn);
}

// The message of the alert shown last.
std::string LastAlertMessage()
{
    // Without a request, or with one that was never shown, the result is an empty string, so a
    // search for the expected wording fails instead of reading a missing alert.
    const auto& alert = sAlert.GetLastRequest();
    return alert && alert->shown ? alert->params[0].ToUTF8() : std::string();
}

// A click in the list switches plug-ins at once and shows the selected
// one's description; Configure and a double click run the preferences of a
// selected plug-in that is on and has them; a plug-in that cannot be
// switched on says so by name and keeps its real state.
TEST_F(PlugInPrefsTest, TheListSwitchesAtOnceAndConfigureRunsTheSelectedPlugInsPreferences)
{
    int configured = 0;
    plugIns[0]->SetDescription(u"Draws charts");
    // Only the first plug-in gets a preferences entry. The second therefore stays unconfigurable
    // even though it is on.
    plugIns[0]->SetPreferencesEntry([&configured] { ++configured; });
    plugIns[1]->SetDescription(u"Sends mail");
    std::string alert;
    CAppPrefModel model(gGenPrefs, gGenPrefs2, CAppPrefSheet::kEditMask, nullptr);
    CAppPrefSheet sheet(u"Preferences", &model, CAppPrefSheet::kEditMask, 0);
    app.at(0.5, [&] {
        Tabs()->selectTabViewItemWithIdentifier("1707");
        auto* table = NSDynamicCast<NSTableView>(Control("1707", 100));
        auto* description = NSDynamicCast<NSControl>(Control("1707", 101));
        auto* configure = NSDynamicCast<NSControl>(Control("1707", 102));
        ASSERT_TRUE(table && description && configure);
        // The text shown with no selection, kept so that deselecting later can be compared with
        // it.
        const std::string none = description->stringValue();
        EXPECT_FALSE(configure->isEnabled());
        // A click on a row's name selects it; one on its box switches it.
        const double name = table->frame().size.width - 20;
        // The steps build on each other. Selecting Charts turns Configure on, double-clicking it
        // runs its entry once, and selecting Mailer turns Configure off. The last click hits the
        // box of row 0 while row 1 stays selected, so the description does not change although
        // Charts goes off.
        const struct {
            NSInteger row;
            bool onBox;
            int clicks;
            const char* shown;
            bool configurable;
            int configuredAfter;
        } steps[] = {
            { 0, false, 1, "Draws charts", true, 0 },
            { 0, false, 2, "Draws charts", true, 1 },
            { 1, false, 1, "Sends mail", false, 1 },
            { 0, true, 1, "Sends mail", false, 1 },
        };
        for (const auto& step : steps) {
            // An x of 0 falls on the check box; 20 points short of the table's width falls on the
            // name.
            table->clickRowColumn(step.row, 0, step.clicks, step.onBox ? 0 : name);
            EXPECT_EQ(description->stringValue(), step.shown) << step.row;
            EXPECT_EQ(configure->isEnabled(), step.configurable) << step.row;
            EXPECT_EQ(configured, step.configuredAfter) << step.row;
        }
        EXPECT_EQ(plugIns[0]->GetStatus(), Vireo::DBPlugIn::kOff) << "switched off at once";
        // Selects Charts, now off, by its name. The count must stay at 1 after the click on
        // Configure.
        table->clickRowColumn(0, 0, 1, name);
        Click(configure);
        EXPECT_EQ(configured, 1) << "a plug-in that is off is not configured";

        table->deselectAll();
        EXPECT_EQ(description->stringValue(), none);
        // With its file gone the plug-in cannot be switched on again, which is what brings up the
        // alert.
        std::filesystem::remove(plugIns[0]->GetPath());
        // Queued before the click, since the alert runs modally inside it. A count of 0 afterwards
        // shows that the answer was used.
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, {} });
        table->clickRowColumn(0, 0, 1, 0);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "an alert was shown";
        alert = LastAlertMessage();
        EXPECT_EQ(plugIns[0]->GetStatus(), Vireo::DBPlugIn::kOff);
        EXPECT_FALSE(sheet.m_plugIns.GetListData()->GetCheck(0, 0)) << "the check shows the real state";
    });
    ClickLater(1.0, 1);
    ASSERT_EQ(sheet.DoModal(), 1);
    ApplyPreferences(1, model);
    EXPECT_NE(alert.find("The plug-in “Charts” cannot be switched on or off."), std::string::npos) << alert;
    // The failed attempt leaves Charts off, so OK stores its id exactly once.
    EXPECT_EQ(StoredDisabled(), (std::vector<QuadChar> { QuadChar(uint32_t(plugIns[0]->GetID())) }));
}

// Locked plug-in settings say so when the page opens and leave its controls
// disabled but Show Folder.
TEST_F(PlugInPrefsTest, LockedSettingsDisableThePageAndSaySo)
{
    // A process-wide flag, set before the sheet is built and cleared once DoModal returns, so
    // later tests find the page unlocked.
    gTNPlugInsLocked = true;
    std::string alert;
    CAppPrefModel model(gGenPrefs, gGenPrefs2, CAppPrefSheet::kEditMask, nullptr);
    CAppPrefSheet sheet(u"Preferences", &model, CAppPrefSheet::kEditMask, 0);
    app.at(0.5, [&] {
        // The alert comes up while the page is being selected, so its answer must already be
        // waiting.
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, {} });
        Tabs()->selectTabViewItemWithIdentifier("1707");
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "an alert was shown";
        alert = LastAlertMessage();
        for (NSInteger tag : { 100, 101, 102, 103, 104, 105 }) {
            auto* control = NSDynamicCast<NSControl>(Control("1707", tag));
            if (!control)
                continue;
            EXPECT_EQ(control->isEnabled(), tag == 105) << tag;
        }
    });
    ClickLater(1.0, 2);
    sheet.DoModal();
    gTNPlugInsLocked = false;
    EXPECT_NE(alert.find("These settings are locked"), std::string::npos) << alert;
}

// Show Folder hands the user's plug-in folder to the desktop's opener,
// made for the user alone when it is missing.
TEST_F(PlugInPrefsTest, ShowFolderHandsTheUsersPlugInFolderToTheOpener)
{
    const auto log = home.path() / "opened";
    const auto opener = home.path() / "opener";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << log.string() << "'\n";
    // The owner needs execute permission for the script to be started.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const std::string previousOpener = XURLGetOpener();
    XURLSetOpener(opener.string());
    const TNPlugInFolders previous = gTNPlugInFolders;
    // Neither data nor Extensions is created by the test, so the click has to make both levels.
    gTNPlugInFolders.user = home.path() / "data" / "Extensions";
    CAppPrefModel model(gGenPrefs, gGenPrefs2, CAppPrefSheet::kEditMask, nullptr);
    CAppPrefSheet sheet(u"Preferences", &model, CAppPrefSheet::kEditMask, 0);
    app.at(0.5, [&] {
        Tabs()->selectTabViewItemWithIdentifier("1707");
        Click(Control("1707", 105));
    });
    ClickLater(1.0, 2);
    sheet.DoModal();
    gTNPlugInFolders = previous;
    XURLSetOpener(previousOpener);
    std::ifstream in(log);
    // A log that was never written reads as an empty string, so the comparison fails with a clear
    // difference.
    const std::string opened((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(opened, "file://" + (home.path() / "data" / "Extensions").string() + "\n");
    // Masking with perms::all drops bits outside the permission range before the comparison with
    // owner-only access (0700).
    EXPECT_EQ(std::filesystem::status(home.path() / "data" / "Extensions").permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_all);
}

// The permitted connections page lists the user's permitted hosts; what
// it removes (Delete on selected rows, or Clear) goes only on OK.
TEST_F(AppPrefsTest, PermittedHostsRemovedOnThePageGoOnlyOnOK)
{
    const std::string print(64, 'a');
    auto& manager = Vireo::DBPermittedListManager::TheManager();
    enum Action { kNothing, kDeleteFirst, kClear };
    const struct {
        Action action;
        NSInteger button;
        std::vector<std::string> left;
    } cases[] = {
        { kClear, 1, {} },
        { kClear, 2, { "db.example:5432", "files.example:5433" } },
        { kDeleteFirst, 1, { "files.example:5433" } },
        { kDeleteFirst, 2, { "db.example:5432", "files.example:5433" } },
        { kNothing, 1, { "db.example:5432", "files.example:5433" } },
    };
    // Each case enters both hosts again and clears the manager at its end, so the cases do not
    // depend on each other.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.action) + "/" + std::to_string(c.button));
        // Entered in reverse of the expected order: the page must list db.example before
        // files.example although it was added second.
        ASSERT_TRUE(manager.SetValue("files.example:5433", print, "expired"));
        ASSERT_TRUE(manager.SetValue("db.example:5432", print, "self-signed certificate"));
        CAppPrefModel model(gGenPrefs, gGenPrefs2, CAppPrefSheet::kEditMask, nullptr);
        CAppPrefSheet sheet(u"Preferences", &model, CAppPrefSheet::kEditMask, 0);
        app.at(0.5, [&] {
            Tabs()->selectTabViewItemWithIdentifier("1708");
            XListData* rows = sheet.m_permitted.GetListData();
            ASSERT_NE(rows, nullptr);
            ASSERT_EQ(rows->GetItemCount(), 2);
            EXPECT_EQ(rows->GetItemText(0, 0), u"db.example:5432");
            EXPECT_EQ(rows->GetItemText(0, 1), u"self-signed certificate");
            EXPECT_EQ(rows->GetItemText(1, 0), u"files.example:5433");
            EXPECT_EQ(rows->GetItemText(1, 1), u"expired");
            auto* clear = NSDynamicCast<NSControl>(Control("1708", 102));
            ASSERT_NE(clear, nullptr);
            EXPECT_TRUE(clear->isEnabled());
            if (c.action == kClear) {
                sheet.m_permitted.ClickButton(102);
                EXPECT_EQ(rows->GetItemCount(), 0);
                EXPECT_FALSE(clear->isEnabled()) << "nothing left to clear";
            } else if (c.action == kDeleteFirst) {
                auto* table = NSDynamicCast<NSTableView>(Control("1708", 101));
                ASSERT_NE(table, nullptr);
                table->selectRowIndexes({ 0 }, false);
                // The character 0x7f is what the Delete key sends; the table gets it as a key
                // event, as it would from a keyboard.
                auto del = NSEvent::keyEvent(NSEventTypeKeyDown, {}, 0, 0, 0, "\x7f", "\x7f", false, 51);
                table->keyDown(*del);
                ASSERT_EQ(rows->GetItemCount(), 1);
                EXPECT_EQ(rows->GetItemText(0, 0), u"files.example:5433");
                EXPECT_TRUE(clear->isEnabled());
            }
            // Rows vanish from the page at once, but the manager still holds both hosts, so Cancel
            // has nothing to undo.
            EXPECT_EQ(manager.GetDecryptedMap().size(), 2u) << "nothing goes before the sheet ends";
        });
        ClickLater(1.0, c.button);
        // The removal takes place within DoModal; no ApplyPreferences call follows here, unlike in
        // the plug-in tests.
        ASSERT_EQ(sheet.DoModal(), c.button);
        std::vector<std::string> left;
        for (const auto& [address, host] : manager.GetDecryptedMap())
            left.push_back(address);
        EXPECT_EQ(left, c.left);
        ASSERT_TRUE(manager.Clear());
    }
}

// The other programs page lists the answers given to programs that asked
// to control this one; Remove (on only with a selection) withdraws the
// chosen ones on OK, not on Cancel, and a withdrawn program is asked again
// by the event gate while the others keep their answers.
TEST_F(AppPrefsTest, OtherProgramsRemovedOnThePageAreAskedAgain)
{
    using C = RemoteProgramConsents;
    // The editor's path sorts before the robot's, which makes it row 0, the one that is removed.
    const std::string editor = "/opt/tools/editor", robot = "/usr/local/bin/robot";
    const struct {
        bool removeFirst;
        NSInteger button;
        std::vector<C::Answer> left;
    } cases[] = {
        { true, 1, { { robot, false } } },
        { true, 2, { { editor, true }, { robot, false } } },
        { false, 1, { { editor, true }, { robot, false } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.removeFirst) + "/" + std::to_string(c.button));
        ASSERT_TRUE(C::Set(editor, C::Consent::kAllowed));
        ASSERT_TRUE(C::Set(robot, C::Consent::kRefused));
        CAppPrefModel model(gGenPrefs, gGenPrefs2, CAppPrefSheet::kShownPages, nullptr);
        CAppPrefSheet sheet(u"Preferences", &model, CAppPrefSheet::kShownPages, 0);
        app.at(0.5, [&] {
            ASSERT_GE(Tabs()->indexOfTabViewItemWithIdentifier("1709"), 0);
            Tabs()->selectTabViewItemWithIdentifier("1709");
            XListData* rows = sheet.m_remotePrograms.GetListData();
            ASSERT_NE(rows, nullptr);
            ASSERT_EQ(rows->GetItemCount(), 2);
            EXPECT_EQ(rows->GetItemText(0, 0).ToUTF8(), editor);
            EXPECT_EQ(rows->GetItemText(0, 1), u"Allowed");
            EXPECT_EQ(rows->GetItemText(1, 0).ToUTF8(), robot);
            EXPECT_EQ(rows->GetItemText(1, 1), u"Refused");
            auto* remove = NSDynamicCast<NSControl>(Control("1709", CRemoteProgramsPage::kRemove));
            auto* table = NSDynamicCast<NSTableView>(Control("1709", CRemoteProgramsPage::kList));
            ASSERT_TRUE(remove && table);
            EXPECT_FALSE(remove->isEnabled()) << "nothing selected";
            if (c.removeFirst) {
                table->selectRowIndexes({ 0 }, false);
                EXPECT_TRUE(remove->isEnabled());
                // The click is sent to the page object directly. Only the selected row goes, so
                // the robot moves up to row 0.
                sheet.m_remotePrograms.ClickButton(CRemoteProgramsPage::kRemove);
                ASSERT_EQ(rows->GetItemCount(), 1);
                EXPECT_EQ(rows->GetItemText(0, 0).ToUTF8(), robot);
            }
            EXPECT_EQ(C::List().size(), 2u) << "nothing goes before the sheet ends";
        });
        ClickLater(1.0, c.button);
        ASSERT_EQ(sheet.DoModal(), c.button);
        EXPECT_EQ(C::List(), c.left);

        // The gate asks a program without an answer, and only that one.
        for (const std::string& program : { editor, robot }) {
            AppleEvent event;
            ASSERT_EQ(AEBuildAppleEventText(&event, nullptr, "core\\setd{data:1}"), noErr);
            AEDesc path;
            AECreateDesc(typeUTF8Text, program.data(), program.size(), &path);
            // The event names its sender by program path in this attribute, which ties it to the
            // consents set above.
            AEPutAttributeDesc(&event, AERemoteListener::keySenderPathAttr, &path);
            // Forgets earlier alerts, so a request found after Check was raised by this very
            // event.
            sAlert.ClearLastRequest();
            // Read before Check, so it describes the state the gate met and not one that the
            // question may have left.
            const bool answered = C::Get(program) != C::Consent::kNotAsked;
            if (!answered)
                NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, nullptr });
            const OSErr e = RemoteEventGate::Check(event);
            EXPECT_EQ(bool(sAlert.GetLastRequest()), !answered) << program;
            // Only an editor that kept its consent gets through. A withdrawn editor is asked and
            // the second button refuses it, while the robot is refused on its earlier answer
            // without a question.
            EXPECT_EQ(e, program == editor && answered ? noErr : RemoteEventGate::errAEEventNotPermitted) << program;
            // Drops an answer the gate did not use, so it cannot reply to a later dialog.
            NSModalAnswers::clear();
        }
        for (const std::string& program : { editor, robot })
            C::Set(program, C::Consent::kNotAsked);
    }
}

TEST_F(PlugInPrefsTest, CancelKeepsTheStoredList)
{
    // Read before the sheet runs, so the test holds whatever the list contained at the start.
    const std::vector<QuadChar> before = StoredDisabled();
    ASSERT_EQ(RunSwitchingFirstOff(2), 2);
    EXPECT_EQ(StoredDisabled(), before);
    EXPECT_EQ(plugIns[0]->GetStatus(), Vireo::DBPlugIn::kOn) << "Cancel switches it back on";
}

}

namespace {

TEST_F(AppPrefsTest, ResettingDialogSettingsAsksAndForgetsOnlyDialogKeys)
{
    // The refusal comes first: its pass must leave both settings in place, and the second pass
    // must remove them.
    for (bool confirmed : { false, true }) {
        SCOPED_TRACE(confirmed);
        registry.Write(u"Dialogs\\Viewer", u"Column1", int32_t(120));
        // The inspector's defaults key: an inspector open at the last quit.
        NSUserDefaults::standardUserDefaults().setBoolForKey(true, "InspectorVisible");
        CAppPrefModel model(gGenPrefs, gGenPrefs2, CAppPrefSheet::kEditMask, nullptr);
        CAppPrefSheet sheet(u"Preferences", &model, CAppPrefSheet::kEditMask, 0);
        app.at(0.5, [&] {
            // Arranged before the click because the question runs modally inside ClickButton. The
            // second button confirms the reset and the first declines it.
            app.answerModal({ confirmed ? NSAlertSecondButtonReturn : NSAlertFirstButtonReturn, 0, nullptr });
            sheet.m_general.ClickButton(116);
            EXPECT_EQ(NSModalAnswers::count(), 0u) << "the user was asked";
            // The sheet ends with Cancel, yet a confirmed reset still holds: it acts at once and
            // does not wait for OK.
            sheet.ClickButton(2);
        });
        EXPECT_EQ(sheet.DoModal(), 2);
        int32_t width = 0;
        // A missing value reads as 0, so 0 means the key was forgotten and 120 that it was kept.
        registry.Read(u"Dialogs\\Viewer", u"Column1", width, 0);
        EXPECT_EQ(width, confirmed ? 0 : 120);
        // Tests for the presence of the key, since a stored false would not count as forgotten.
        EXPECT_EQ(NSUserDefaults::standardUserDefaults().objectForKey("InspectorVisible").has_value(),
            !confirmed) << "the inspector's defaults go with the dialogs'";
        EXPECT_EQ(Stored().userName, u"Ann") << "other preferences stay";
    }
}

}
