/*
 * Starts the client application headless on a temporary copy of a database file and checks its
 * shell: menu bars, kiosk mode, services, sorting, formatters, sharing, help and the about box. In
 * the AppShell tests SetUp places the copy, KioskApp takes its folder as the application folder,
 * and RunAtIdle runs the main loop, calls the test's work from it and then sends the quit command.
 * Much of the state involved is global to the process, such as exit flags, folders, the locale and
 * the URL opener, so tests set it before use and several put it back. The tests after the
 * fixture's skip the main loop and queue modal answers before the call that shows the dialog.
 */
#include "HeadlessApp.h"
#include "SessionTestUI.h"
#include "TempDir.h"
#include "app/AboutBox.h"
#include "app/AppCommand.h"
#include "app/ActiveSort.h"
#include "app/AppServicesMenu.h"
#include "app/CTNMainFrame.h"
#include "app/CTNNovaApp.h"
#include "app/Globals.h"
#include "app/TNAppSession.h"
#include "app/TNHelpFiles.h"
#include "app/TNHelp.h"
#include "app/TNHelpMac.h"
#include "app/TNNetSharing.h"
#include "cocoa/TNXNumberWithUnitsFormatter.h"
#include "app/CalcFormatter.h"
#include "dialogs/StandardAlert.h"
#include "app/ObjectNameFormatter.h"
#include "dialogs/TNError.h"
#include "framework/CMacMenuBar.h"
#include "framework/CocoaAssists.h"
#include "framework/XMenu.h"
#include "framework/XRegistry.h"
#include "framework/XURL.h"

#include "AppKit/NSLocale.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "cocoa/TNAboutController.h"
#include "AppKit/SystemUIMode.h"
#include "Stratum/DBFile.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <utility>
#include <vector>

namespace {

using tn::test::HeadlessApp;
using tn::test::ScriptedSessionUI;
using tn::test::TempDir;

// Stands in for the session's user interface and records each style change as a window and
// appearance pair, so a test can tell how often and in which order the application asked for one.
class AppearanceUI : public ScriptedSessionUI {
public:
    void ChangeWindowStyle(Vireo::TNWindowModel& window, int appearance) override
    {
        styles.emplace_back(&window, appearance);
    }
    // Kept in call order, which the tests rely on when they index it. The window pointers are
    // borrowed and serve for comparison.
    std::vector<std::pair<Vireo::TNWindowModel*, int>> styles;
};

// An application that can be created repeatedly in one process: the constructor resets the globals
// a run leaves behind and points the program at the test's folder and a private configuration
// folder.
class KioskApp : public CTNNovaApp {
public:
    explicit KioskApp(const std::filesystem::path& folder)
    {
        // m_home is a member, so it is already constructed when this body runs and its path can be
        // used here.
        setenv("XDG_CONFIG_HOME", m_home.path().c_str(), 1);
        // These flags outlive any one application object. Without the reset, the exit request of
        // an earlier run would still be set when the next program starts.
        gNeedToExit = false;
        CTNNovaApp::sExitNutshell = false;
        gRuntimeOpenedAFile = gOpenedPrimaryFileOnLaunch = false;
        GlobalNeeds = 0;
        CTNNovaApp::sApplicationFolder = folder;
        // Created here rather than in CreateSession, so that the test can reach it through the
        // application object.
        ui = new AppearanceUI;
    }
    // The folder is static and would otherwise go on naming a temporary folder after the test that
    // owns it has ended.
    ~KioskApp() override { CTNNovaApp::sApplicationFolder.clear(); }

    // Owned by the session once CreateSession has run, so it may be used only while that session
    // lives.
    AppearanceUI* ui;

protected:
    std::unique_ptr<TNAppSession> CreateSession() override
    {
        auto s = std::make_unique<TNAppSession>();
        // Ownership passes to the session here. A second call would wrap the same pointer again
        // and delete it twice, so an application may create one session.
        s->SetUI(std::unique_ptr<TNAppSessionUI>(ui));
        return s;
    }

private:
    TempDir m_home;
};

class AppShell : public ::testing::Test {
protected:
    // Each test has its own fixture and so its own folder. That matters because copy_file throws
    // when the target already exists.
    void SetUp() override { std::filesystem::copy_file(TN_PRIMARY_FILE, m_folder / "Praxis.tnp12"); }

    // Writes the option into the file itself, so it has to be called before the program opens that
    // file. Open and SetKioskOption return an error that tests as true on failure, hence
    // ASSERT_FALSE. A failed assertion leaves this helper but not the calling test.
    void SetKioskOption(bool on)
    {
        Vireo::RefCountedObjPtr<Vireo::DBFile> db;
        ASSERT_FALSE(Vireo::DBFile::Open(m_folder / "Praxis.tnp12", Vireo::HBFile::kReadWrite, db));
        ASSERT_FALSE(db->SetKioskOption(on));
    }

    // Runs the program, does the work at idle, then quits.
    void RunAtIdle(KioskApp& app, const std::function<void()>& work)
    {
        HeadlessApp headless(60);
        // A failed ASSERT inside work returns from work alone, so the quit command below is still
        // sent and the main loop can end.
        headless.at(0.5, [&] {
            work();
            AppHandleCommand(nullptr, 57665, Confirm::Yes);
        });
        // Blocks until the program has quit, which keeps the locals that work captures by
        // reference alive and lets the caller check the results right afterwards.
        app.Main(0, nullptr);
    }

    // GetSystemUIMode hands back mode and options together through its pointers; the tests compare
    // the mode alone.
    static uint32_t UIMode()
    {
        uint32_t mode = 0, options = 0;
        GetSystemUIMode(&mode, &options);
        return mode;
    }

    TempDir m_folder;
};

// Modes 0 and 3 share the browse bar, mode 5 has none, and modes 1, 2 and 6 have bars with the
// resource IDs 1002, 1001 and 1009. A bar is made when first asked for and then kept, so repeated
// calls must return the same pointer.
TEST_F(AppShell, TheMainFrameKeepsOneMenuBarPerUserMode)
{
    KioskApp app(m_folder.path());
    RunAtIdle(app, [&] {
        CTNMainFrame* frame = app.GetMainFrameWnd();
        ASSERT_TRUE(frame);
        CMacMenuBar* browse = frame->GetMenuBar();
        EXPECT_EQ(frame->GetModeMenuBar(0), browse) << "the bar current at the first call";
        EXPECT_EQ(frame->GetModeMenuBar(3), browse);
        EXPECT_EQ(frame->GetModeMenuBar(5), nullptr);
        CMacMenuBar* find = frame->GetModeMenuBar(1);
        ASSERT_TRUE(find);
        EXPECT_EQ(find->GetResourceID(), 1002);
        EXPECT_EQ(frame->GetModeMenuBar(1), find) << "made once";
        ASSERT_TRUE(frame->GetModeMenuBar(2));
        EXPECT_EQ(frame->GetModeMenuBar(2)->GetResourceID(), 1001);
        ASSERT_TRUE(frame->GetModeMenuBar(6));
        EXPECT_EQ(frame->GetModeMenuBar(6)->GetResourceID(), 1009);
        EXPECT_TRUE(find->GetAcceleratorMenu());

        // Switching modes has to bring up the kept bars and not fresh ones, which is why pointers
        // are compared in both directions.
        frame->SetMenuMode(1);
        EXPECT_EQ(frame->GetMenuBar(), find);
        frame->SetMenuMode(0);
        EXPECT_EQ(frame->GetMenuBar(), browse);
        EXPECT_FALSE(CTNNovaApp::IsBrandedDeveloper());
        EXPECT_FALSE(app.IsDeveloperMode());
    });
}

TEST_F(AppShell, AKioskFileHidesTheMenusAndRestoresThemWhenKioskModeEnds)
{
    SetKioskOption(true);
    KioskApp app(m_folder.path());
    RunAtIdle(app, [&] {
        // The window is needed later as the expected first half of the recorded style pairs, and
        // its absence would make the kiosk checks meaningless.
        Vireo::TNWindowModel* window = CTNNovaApp::TopDocumentWindow(false, true);
        ASSERT_TRUE(window);
        CTNMainFrame* frame = app.GetMainFrameWnd();
        CMacMenuBar* before = frame->GetMenuBar();

        app.ToKioskMode();
        ASSERT_TRUE(app.IsKioskModeEnabled());
        EXPECT_TRUE(IsKioskMode());
        EXPECT_NE(gKioskWindow, nullptr);
        EXPECT_EQ(UIMode(), uint32_t(kUIModeAllHidden));
        ASSERT_EQ(app.ui->styles.size(), 1u);
        // Entering kiosk mode asks for appearance 1 on the document window; leaving it asks for 0
        // on the same window, as the second entry shows below.
        EXPECT_EQ(app.ui->styles[0], std::make_pair(window, 1));
        app.ToKioskMode();
        EXPECT_EQ(app.ui->styles.size(), 1u) << "entering twice changes nothing";

        frame->SetMenuMode(1);
        EXPECT_EQ(frame->GetMenuBar(), before) << "kiosk mode keeps its menu state";

        // The window's account may edit layouts: kiosk mode ends.
        ASSERT_TRUE(window->HasDesignAccess());
        app.CheckKioskMode(window);
        EXPECT_FALSE(app.IsKioskModeEnabled());
        EXPECT_EQ(gKioskWindow, nullptr);
        EXPECT_EQ(UIMode(), uint32_t(kUIModeNormal));
        // The switch to mode 1 requested during kiosk mode is dropped, not postponed: the bar from
        // before kiosk mode is still current after it ends.
        EXPECT_EQ(frame->GetMenuBar(), before);
        ASSERT_EQ(app.ui->styles.size(), 2u);
        EXPECT_EQ(app.ui->styles[1], std::make_pair(window, 0));
    });
}

TEST_F(AppShell, WithoutTheFileOptionKioskModeIsNotPossible)
{
    KioskApp app(m_folder.path());
    RunAtIdle(app, [&] {
        // Makes sure a document window is open, so that the refusal below comes from the file's
        // missing option and not from a missing window.
        ASSERT_TRUE(CTNNovaApp::TopDocumentWindow(false, true));
        app.ToKioskMode();
        EXPECT_FALSE(app.IsKioskModeEnabled());
        EXPECT_EQ(gKioskWindow, nullptr);
        EXPECT_TRUE(app.ui->styles.empty());
    });
}

TEST_F(AppShell, AKioskCheckWithoutAnyWindowQuits)
{
    KioskApp app(m_folder.path());
    bool quitting = false;
    RunAtIdle(app, [&] {
        Vireo::TNWindowModel* window = CTNNovaApp::TopDocumentWindow(false, true);
        ASSERT_TRUE(window);
        CTNNovaApp::CloseWindow(*window);
        ASSERT_FALSE(CTNNovaApp::TopDocumentWindow(true, false));
        // Raised by hand so that the test can see CheckKioskMode take the request back when it
        // handles it.
        GlobalNeeds |= kNeedsKioskCheck;
        app.CheckKioskMode(nullptr);
        // Read inside the work, before RunAtIdle sends its own quit command. Read any later, the
        // flags could be set by that command instead of by the kiosk check.
        quitting = gNeedToExit || CTNNovaApp::sExitNutshell;
        EXPECT_FALSE(GlobalNeeds & kNeedsKioskCheck);
    });
    EXPECT_TRUE(quitting);
}

// Three runs share one documents folder. Pass 0 lacks the data file and must fail with 822, pass 1
// adds it and must copy and open the solution, and pass 2 must open it again without touching the
// copies.
TEST_F(AppShell, TheQuickStartSolutionIsCopiedOnceAndOpened)
{
    TempDir documents;
    // A global that outlives the application objects; it stays set across all three passes and is
    // cleared at the end of the test.
    gTNDocumentsFolder = documents.path();
    std::filesystem::path help = m_folder / "Help";
    std::filesystem::create_directories(help);
    std::filesystem::copy_file(TN_PRIMARY_FILE, help / "Quick Start.tnp12");
    std::filesystem::path quickStart = documents / "Tablinum" / "QuickStart";
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        if (pass == 1) {
            std::filesystem::copy_file(TN_PRIMARY_FILE, help / "Quick Start Data.tnp12");
            std::filesystem::copy_file(TN_PRIMARY_FILE, help / "Quick Start Sample 1.tnp12");
        }
        KioskApp app(m_folder.path());
        std::vector<std::u16string> opened;
        RunAtIdle(app, [&] {
            // Windows opened at startup are left out by counting from here, and the errors are
            // cleared for the same reason, so both results belong to the call below.
            size_t before = app.GetSession()->GetWindowCount();
            app.ui->errors.clear();
            OpenQuickStartDatabase(true);
            for (size_t i = before; i < app.GetSession()->GetWindowCount(); ++i)
                opened.push_back(app.GetSession()->GetWindowByIndex(i)->GetFileUser().GetFile().GetPath().filename().u16string());
        });
        if (pass == 0) {
            // Without the data file nothing is copied and the error shows.
            EXPECT_EQ(app.ui->errors, (std::vector<int> { 822 }));
            EXPECT_TRUE(opened.empty());
            EXPECT_FALSE(std::filesystem::exists(quickStart / "Quick Start.tnp12"));
            continue;
        }
        EXPECT_TRUE(app.ui->errors.empty());
        // Several files are copied, but just the main one gets a window; the data and sample files
        // are checked on disk.
        EXPECT_EQ(opened, (std::vector<std::u16string> { u"Quick Start.tnp12" }));
        EXPECT_TRUE(std::filesystem::exists(quickStart / "Quick Start Data.tnp12"));
        EXPECT_TRUE(std::filesystem::exists(quickStart / "Quick Start Sample 1.tnp12"));
        EXPECT_FALSE(std::filesystem::exists(quickStart / "Quick Start Sample 2.tnp12")) << "missing: skipped";
        if (pass == 1) {
            // The user's copy is never replaced.
            std::filesystem::resize_file(quickStart / "Quick Start Data.tnp12", 0);
        } else {
            // Pass 1 cut the user's copy down to 0 bytes. A renewed copy would have brought back
            // the full size, so 0 here shows the file was left alone.
            EXPECT_EQ(std::filesystem::file_size(quickStart / "Quick Start Data.tnp12"), 0u);
        }
    }
    std::filesystem::path none;
    EXPECT_EQ(GetTNHelpFilePath(none, 1166).Code(), 822);
    gTNDocumentsFolder.clear();
}

TEST_F(AppShell, TheServicesMenuTradesTextOnlyWhileAFieldIsEdited)
{
    // Both queries run before any application object exists and must return without adding a type.
    std::vector<std::string> none;
    SCRAP_GetAvailableAppServiceDataTypes_Wrapper(&none);
    SCRAP_GetAcceptableAppServiceDataTypes_Wrapper(&none);
    EXPECT_TRUE(none.empty()) << "no document window";

    KioskApp app(m_folder.path());
    std::vector<std::string> sendBrowsing, takeBrowsing, sendEditing, takeEditing;
    RunAtIdle(app, [&] {
        Vireo::TNWindowModel* window = CTNNovaApp::TopDocumentWindow(false, true);
        ASSERT_TRUE(window);
        SCRAP_GetAvailableAppServiceDataTypes_Wrapper(&sendBrowsing);
        SCRAP_GetAcceptableAppServiceDataTypes_Wrapper(&takeBrowsing);
        // GotoObject returns an error, so false means that the field was entered.
        ASSERT_FALSE(window->GetDataEntryModel().GotoObject(4));
        // The browse layer gives an entered field its text; headless the
        // window has none of its own.
        window->GetDataEntryModel().GetActiveObject()->SetStateFlags(Vireo::ActiveObjectBase::kHasText);
        SCRAP_GetAvailableAppServiceDataTypes_Wrapper(&sendEditing);
        SCRAP_GetAcceptableAppServiceDataTypes_Wrapper(&takeEditing);
    });
    EXPECT_TRUE(sendBrowsing.empty());
    EXPECT_TRUE(takeBrowsing.empty());
    EXPECT_EQ(takeEditing, (std::vector<std::string> { "NSStringPboardType" }));
    // An empty list passes too: the check limits what a field may send and does not demand that it
    // sends something.
    for (const std::string& type : sendEditing)
        EXPECT_EQ(type, "NSStringPboardType") << "text is all a field can send";

    std::vector<std::string> names;
    // Four calls yield two names. The PDF code becomes its pasteboard name, JPEG has no such
    // translation and is added as its own four letters, a default code adds nothing, and a null
    // list is accepted.
    AddTypeCodeToArray({ 'P', 'D', 'F', ' ' }, &names);
    AddTypeCodeToArray({ 'J', 'P', 'E', 'G' }, &names);
    AddTypeCodeToArray(Vireo::QuadChar(), &names);
    AddTypeCodeToArray({ 'T', 'E', 'X', 'T' }, nullptr);
    EXPECT_EQ(names, (std::vector<std::string> { "NSPDFPboardType", "JPEG" }));
}

TEST_F(AppShell, SortingByTheActiveFieldOrdersTheFoundSetBothWays)
{
    KioskApp app(m_folder.path());
    std::vector<uint64_t> ascending, descending;
    // Starts as true so that the check after the run fails if the sort command was never reached.
    bool sortedWithoutField = true;
    RunAtIdle(app, [&] {
        Vireo::TNWindowModel* window = CTNNovaApp::TopDocumentWindow(false, true);
        ASSERT_TRUE(window);
        sortedWithoutField = ACTIVE_HandleSortCommand(*window, 50222);
        ASSERT_FALSE(window->GetDataEntryModel().GotoObject(4)); // the last name
        // Takes a snapshot of the row IDs in their present order, since the next sort rearranges
        // the same row set.
        auto order = [&] {
            std::vector<uint64_t> ids;
            for (int64_t i = 0; i < window->GetRowSet()->GetRowCount(); ++i)
                ids.push_back(window->GetRowSet()->GetRowAt(i));
            return ids;
        };
        ASSERT_TRUE(ACTIVE_HandleSortCommand(*window, 50222));
        ascending = order();
        ASSERT_FALSE(window->GetDataEntryModel().GotoObject(4)); // the sort leaves the record
        ASSERT_TRUE(ACTIVE_HandleSortCommand(*window, 50223));
        descending = order();
    });
    EXPECT_FALSE(sortedWithoutField) << "no active field: nothing to sort by";
    ASSERT_GT(ascending.size(), 2u);
    EXPECT_NE(ascending, descending);
    // With IDs 7, 3, 9 ascending, the descending order ends in 7. One end is compared instead of a
    // full reversal, so rows between the ends may fall in any order.
    EXPECT_EQ(ascending.front(), descending.back());
}

TEST_F(AppShell, EveryModeBarHasTheHelpMenuAndTheStandardBarsShareTheScriptsMenu)
{
    KioskApp app(m_folder.path());
    RunAtIdle(app, [&] {
        CTNMainFrame* frame = app.GetMainFrameWnd();
        NSMenu* help = CMacMenuBar::GetHelpMenuHandle();
        ASSERT_TRUE(frame && help);
        // Taken once before any switch, as the reference for the loop below, where each mode
        // change must leave the count as it was.
        const NSInteger helpItems = help->numberOfItems();
        CMacMenuBar* browse = frame->GetMenuBar();
        ASSERT_TRUE(browse->GetHelpMenu());
        // The application's scripts menu replaced the bar's own menu 8.
        XMenu* appScripts = app.GetAppScriptsMenu();
        ASSERT_TRUE(appScripts);
        EXPECT_EQ(browse->GetMenuByID(8), appScripts);
        ASSERT_TRUE(app.GetScriptsMenuTemplate());
        EXPECT_NE(app.GetScriptsMenuTemplate(), appScripts);
        // The template also carries the ID 8, as the last check of this test shows, yet asking for
        // menu 8 must not hand it out.
        EXPECT_NE(XMenu::Create(8), app.GetScriptsMenuTemplate()) << "the template is not menu 8";

        for (int16_t mode : { 1, 2, 6 }) {
            SCOPED_TRACE(mode);
            CMacMenuBar* bar = frame->GetModeMenuBar(mode);
            ASSERT_TRUE(bar);
            EXPECT_TRUE(bar->GetHelpMenu());
            frame->SetMenuMode(mode);
            EXPECT_EQ(help->numberOfItems(), helpItems) << "the help items are never doubled";
        }
        frame->SetMenuMode(0);

        // A file's scripts menu goes into every standard bar but the minimum one.
        XMenu* fileScripts = XMenu::Create(8, Vireo::unistring(u"Scripts"));
        // Takes one use of the menu for the test itself. That is the single use left once the bars
        // have let go of it, and OnMenuRemoved gives it back before Destroy.
        fileScripts->OnMenuAdded();
        frame->InstallScripts(fileScripts);
        for (short id : { 1, 1001, 1002 }) {
            CMacMenuBar* bar = frame->FindMenuBar(id);
            ASSERT_TRUE(bar) << id;
            EXPECT_EQ(bar->GetMenuByID(8), fileScripts) << id;
            // If neither menu is found, at + 1 is 0 while window stays -1, so the check fails.
            // With the scripts menu at index 6, the window menu has to be at 7.
            int at = -1, window = -1;
            for (int i = 0; i < bar->GetMenuCount(); ++i) {
                if (bar->GetSubMenu(i) == fileScripts)
                    at = i;
                if (bar->GetSubMenu(i)->GetMenuID() == 9)
                    window = i;
            }
            EXPECT_EQ(at + 1, window) << "before the window menu, bar " << id;
        }
        EXPECT_EQ(frame->FindMenuBar(1009)->GetMenuByID(8), nullptr);
        // And back: the application's menu replaces it; both outlive the swaps.
        frame->InstallScripts(appScripts);
        EXPECT_EQ(frame->FindMenuBar(1002)->GetMenuByID(8), appScripts);
        EXPECT_EQ(fileScripts->GetUseCount(), 1);
        fileScripts->OnMenuRemoved();
        fileScripts->Destroy();
        EXPECT_EQ(app.GetScriptsMenuTemplate()->GetMenuID(), 8);
    });
}

TEST_F(AppShell, NumberFieldsTakeTheFrontFilesSeparatorsOnceTheProgramRuns)
{
    KioskApp app(m_folder.path());
    std::u16string withWindow, withoutWindow;
    RunAtIdle(app, [&] {
        auto formatter = NSMake<TNXNumberWithUnitsFormatter>();
        Vireo::TNWindowModel* window = CTNNovaApp::TopDocumentWindow(false, true);
        ASSERT_TRUE(window);
        // Gives the system a decimal comma while the file uses a point, so each result tells where
        // it came from. The assertion that may leave the work early stands before this line, so
        // the locale is not left changed.
        NSLocale::setCurrentLocale(u",", u".");
        withWindow = formatter->decimalSeparator();
        CTNNovaApp::CloseWindow(*window);
        // The same formatter object must now answer differently, which shows that the separator is
        // looked up on each call and not fixed at creation.
        withoutWindow = formatter->decimalSeparator();
        NSLocale::resetCurrentLocale();
    });
    EXPECT_EQ(withWindow, u".") << "the file's separator";
    EXPECT_EQ(withoutWindow, u",") << "the system's without a file";
}

TEST_F(AppShell, ObjectNamesAreRefusedWhenTooLongOrTakenAndFormulasWhenInvalid)
{
    KioskApp app(m_folder.path());
    RunAtIdle(app, [&] {
        Vireo::TNWindowModel* window = CTNNovaApp::TopDocumentWindow(false, true);
        ASSERT_TRUE(window && window->GetLayout());
        Vireo::LayoutObjectStore& store = window->GetLayout()->GetObjectStore();
        ASSERT_GE(store.Count(), 2u);
        const Vireo::LayoutObject& first = store.GetObjectAt(0);
        const Vireo::LayoutObject& second = store.GetObjectAt(1);
        // Objects are renamed through the store by key, as the references above are const.
        store.GetObject(first.GetKey())->SetName(Vireo::unistring(u"Taken"));
        store.GetObject(second.GetKey())->SetName(Vireo::unistring(u"Mine"));
        // The selected object is the one being named. That is why Mine is accepted below as its
        // own name, while Taken collides with the first object.
        store.SetFlags(second.GetKey(), second.GetFlags() | Vireo::LayoutObject::kSelected);

        struct Case {
            std::u16string input;
            bool accepted;
            std::u16string output;
            int16_t code;
        };
        // Trailing spaces are trimmed and an empty name is allowed. A name of 100 characters
        // passes and one of 101 is refused with 3951, while a name already in use gives 12. The
        // output is compared for accepted names only.
        const Case cases[] = {
            { u"Address  ", true, u"Address", 0 },
            { u"", true, u"", 0 },
            { u"Mine", true, u"Mine", 0 },  // its own name
            { u"Taken", false, u"", 12 },
            { std::u16string(100, u'x'), true, std::u16string(100, u'x'), 0 },
            { std::u16string(101, u'x'), false, u"", 3951 },
        };
        ObjectNameFormatter names;
        for (const Case& c : cases) {
            SCOPED_TRACE(Vireo::unistring(c.input).ToUTF8());
            Vireo::unistring out, message;
            Vireo::Error error;
            EXPECT_EQ(names.GetStringValue(Vireo::unistring(c.input), out, &message, &error), c.accepted);
            EXPECT_EQ(error.Code(), c.code);
            if (c.accepted)
                EXPECT_EQ(out.str(), c.output);
            else
                EXPECT_FALSE(message.empty());
        }
        Vireo::unistring message, out;
        ASSERT_FALSE(names.GetStringValue(Vireo::unistring(std::u16string(101, u'x')), out, &message));
        // The refusal has to tell the user the limit itself, so the number is searched for in the
        // text.
        EXPECT_NE(message.ToUTF8().find("100"), std::string::npos) << message.ToUTF8();

        // The Cocoa side hands the texts through.
        auto cocoa = NSMake<TNXObjectNameFormatter>();
        std::u16string object, description;
        EXPECT_FALSE(cocoa->getObjectValue(object, u"Taken", &description));
        EXPECT_NE(Vireo::unistring(description).ToUTF8().find("Taken"), std::string::npos);
        EXPECT_TRUE(cocoa->getObjectValue(object, u"Fresh ", nullptr));
        EXPECT_EQ(object, u"Fresh");

        CalcFormatter formulas;
        EXPECT_TRUE(formulas.GetStringValue(Vireo::unistring(u"1 + 2"), out, &message));
        EXPECT_EQ(out.str(), u"1 + 2");
        EXPECT_FALSE(formulas.GetStringValue(Vireo::unistring(u"1 + "), out, &message));
        EXPECT_EQ(message.str(), TNXNumberWithUnitsFormatterShouldCorrectError);
        // Starts with a nonzero code to show that the formatter resets it: the formula is refused,
        // yet the error comes back as 0.
        Vireo::Error error(int16_t(5));
        EXPECT_FALSE(formulas.GetStringValue(Vireo::unistring(u"(1"), out, &error));
        EXPECT_EQ(error.Code(), 0);
        // The alert names what the formula refers to and the file lacks.
        ClearLastStandardAlert();
        EXPECT_FALSE(formulas.GetStringValue(Vireo::unistring(u"Notes & \"!\""), out, &message));
        ASSERT_TRUE(LastStandardAlert());
        EXPECT_NE(LastStandardAlert()->message.ToUTF8().find("“Notes”"), std::string::npos)
            << LastStandardAlert()->message.ToUTF8();
    });
}

TEST_F(AppShell, TheSharingSwitchTellsEveryOpenFileWhetherTheNetworkMayShareIt)
{
    KioskApp app(m_folder.path());
    std::vector<uint32_t> flags;
    RunAtIdle(app, [&] {
        Vireo::TNWindowModel* window = CTNNovaApp::TopDocumentWindow(false, true);
        ASSERT_TRUE(window);
        Vireo::DBFileUser& file = window->GetFileUser();
        WriteTNNetSharingToRegistry(false);
        // Masked to one bit, so switching sharing off yields the flag itself and switching it on
        // yields 0. The same open file is asked both times, which shows the change reaches files
        // that are already open.
        flags.push_back(file.GetSharingFlags() & Vireo::DBFileUser::kNoNetworkSharing);
        WriteTNNetSharingToRegistry(true);
        flags.push_back(file.GetSharingFlags() & Vireo::DBFileUser::kNoNetworkSharing);
    });
    gTNNetSharingFromRegistry = 0;
    EXPECT_EQ(flags, (std::vector<uint32_t> { Vireo::DBFileUser::kNoNetworkSharing, 0 }));
}

TEST(ShellConfirmations, InstallingAPlugInAndOpeningALinkFromOutsideAskTheUserFirst)
{
    HeadlessApp headless(60);
    for (int16_t code : { int16_t(1110), int16_t(1111) }) {
        SCOPED_TRACE(code);
        TNError::ErrorParamText(Vireo::unistring(u"Charts"), Vireo::unistring(u"Start"));
        // The answer is queued before the alert appears. ConfirmAlert takes it and returns 2 for
        // the second button, and an empty queue afterwards proves that the alert was really shown.
        headless.answerModal({ NSAlertSecondButtonReturn, 0, nullptr });
        EXPECT_EQ(TNError::ConfirmAlert(TNError(code)), 2) << "declined";
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the user was asked";
    }
}

TEST(HelpAccess, TheHelpHostIsReachableOnlyWhenItsNameResolvesToARoute)
{
    // Loopback names let the positive cases pass without an outside network.
    EXPECT_TRUE(TNHelpMac::IsReachable("127.0.0.1"));
    EXPECT_TRUE(TNHelpMac::IsReachable("localhost"));
    for (const char* bad : { "", "two words", "a/b", "host;rm" })
        EXPECT_FALSE(TNHelpMac::IsReachable(bad)) << bad;
    EXPECT_FALSE(TNHelpMac::HelpHost().empty());
}

TEST(HelpAccess, AContextIsPercentEncodedAfterTheBaseAddress)
{
    // An empty context yields the bare base address, to which the encoded context is appended in
    // the cases below.
    const Vireo::unistring base = TNHelp::HelpAddressFor({});
    EXPECT_EQ(base.ToUTF8().rfind("https://", 0), 0u) << base.ToUTF8();
    // Letters and underscores stay as they are, while a space becomes %20. Other characters are
    // encoded byte by byte from UTF-8, so the one letter ü turns into the two escapes %C3%BC.
    const struct {
        const char16_t* context;
        const char* tail;
    } cases[] = {
        { u"find_records", "find_records" },
        { u"find records", "find%20records" },
        { u"a/b?c&d", "a%2Fb%3Fc%26d" },
        { u"\u00fcber", "%C3%BCber" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TNHelp::HelpAddressFor(Vireo::unistring(c.context)).ToUTF8(), base.ToUTF8() + c.tail);
}

// Help opens its page through the URL opener only when the help host can
// be reached; otherwise the user is told and nothing opens.
TEST(HelpAccess, HelpOpensItsPageOnlyWhenTheHostIsReachable)
{
    HeadlessApp headless(60);
    TempDir home;
    setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
    CTNNovaApp app;
    gCMacApp = &app; // its destructor lets go
    XRegistry* registry = XGetAppRegistry();
    ASSERT_NE(registry, nullptr);
    TempDir dir;
    const std::filesystem::path script = dir / "opener.sh", log = dir / "opened.txt";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // The opener is global to the process, so the old one is kept and put back at the end.
    const std::string savedOpener = XURLGetOpener();
    XURLSetOpener(script.string());
    // Returns an empty string while the log does not exist yet, which is how the test recognizes
    // that nothing was opened.
    auto opened = [&] {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };

    // The name contains a space, so it is refused like the malformed names in the reachability
    // test.
    registry->Write(Vireo::unistring(u"Help"), Vireo::unistring(u"Host"), Vireo::unistring(u"no host"));
    NSModalAnswers::clear();
    headless.answerModal({ NSAlertFirstButtonReturn, 0, nullptr });
    TNHelp::ShowHelpFor(Vireo::unistring(u"sorting"));
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "the internet-required alert was not shown";
    EXPECT_EQ(opened(), "");

    registry->Write(Vireo::unistring(u"Help"), Vireo::unistring(u"Host"), Vireo::unistring(u"127.0.0.1"));
    // No answer is queued this time, because a reachable host should lead straight to the page
    // without an alert.
    NSModalAnswers::clear();
    TNHelp::ShowHelpFor(Vireo::unistring(u"sorting"));
    // The newline comes from the script's printf. Comparing the whole log also shows that the page
    // was opened exactly once.
    EXPECT_EQ(opened(), TNHelp::HelpAddressFor(Vireo::unistring(u"sorting")).ToUTF8() + "\n");

    XURLSetOpener(savedOpener);
}

TEST(AboutBox, ShowsTheProductItsVersionAndTheSystemItRunsOn)
{
    HeadlessApp headless(60);
    const AboutTexts texts = GetAboutTexts();
    for (const std::string* text : { &texts.about, &texts.credits, &texts.info }) {
        EXPECT_FALSE(text->empty());
        EXPECT_EQ(text->find('\x7f'), std::string::npos) << *text << ": a placeholder was left";
    }
    EXPECT_EQ(texts.about.rfind(GetProductName() + "\nVersion ", 0), 0u) << texts.about;
    EXPECT_NE(texts.info.find("Linux"), std::string::npos) << texts.info;

    std::string shown;
    NSModalAnswer answer;
    answer.response = NSModalResponseCancel;
    // Runs while the about box is up and reads the text from its controller. If another window is
    // showing, the cast gives null, shown stays empty and the last comparison fails, since the
    // about text was found not to be empty above.
    answer.action = [&](NSWindow* window) {
        auto* about = window ? dynamic_cast<TNAboutController*>(window->windowController()) : nullptr;
        if (about && about->textField())
            shown = about->textField()->stringValue();
    };
    headless.answerModal(answer);
    ShowAboutBox();
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "the about box was not shown";
    EXPECT_EQ(shown, texts.about);
}

} // namespace
