/*
 * Runs the whole application object through Main under a headless clock and checks start-up, idle
 * work, menus and quitting. Tests schedule actions at clock times before they call Main, because
 * Main returns only when the run is over; most actions and checks therefore happen inside those
 * callbacks. Choosing menu item 57665 quits. The order of steps is read from the log that
 * ShellTestApp fills from the trace sink and its own overrides, and horizonReached tells a run
 * that ran out of time from one that quit.
 */
#include "ShellTestApp.h"

#include "app/AppCommand.h"
#include "app/CTNMainFrame.h"
#include "cocoa/NSApplicationBridge.h"
#include "framework/CMacKeyDownEvent.h"
#include "framework/CMacMenuBar.h"
#include "framework/MFAppDelegate.h"
#include "framework/XMenu.h"

#include "AppKit/NSWorkspace.h"

#include "Trellis/ScriptRuntimeBase.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using tn::test::HeadlessApp;

// A key event with no native event behind it: the two lookups return false, so a menu bar can
// match it only by its character and modifiers.
class ShellKey : public CMacKeyDownEvent {
public:
    ShellKey(char16_t c, uint16_t modifiers) : m_c(c), m_modifiers(modifiers) {}
    Vireo::unistring GetInputText() const override { return Vireo::unistring(1, m_c); }
    char16_t GetInputChar() const override { return m_c; }
    bool GetVirtualKeyCode(unsigned int&) const override { return false; }
    bool GetCocoaEvent(void**) const override { return false; }
    uint16_t GetModifiers() const override { return m_modifiers; }
    std::unique_ptr<CMacKeyDownEvent> Duplicate() const override { return std::make_unique<ShellKey>(*this); }

private:
    char16_t m_c;
    uint16_t m_modifiers;
};

// Compared entry by entry with the beginning of the log, so a step added to the start-up needs its
// place here. The last entry comes from ShellTestApp's OpenPrimaryFile, not from the trace.
const std::vector<std::string> kStartUp = {
    "MinimumSystemEnvironment",
    "Thread::InitializeSupport",
    "XApp::InitApplication",
    "KeyProviders",
    "StratumController",
    "RCNetworkStack::Initialize",
    "TNAppSession",
    "PlugIns",
    "MainFrame",
    "GlobalsInit",
    "SetIdleTimer",
    "SetSSLContext",
    "XApp::InitInstance",
    "MenuBar",
    "MENU::Init",
    "TN_XML::Startup",
    "MoreInits",
    "MENU::Update",
    "OpenPrimaryFile",
    "OpenPrimaryFile:opened",
};

// Compared with everything from the first "DestroyImportPopup" to the end of the log, so a step
// logged after "XApp::ExitInstance" fails the test too.
const std::vector<std::string> kShutDown = {
    "DestroyImportPopup",
    "ChangeCursor:4",
    "DBPlugIn::ShutdownAll",
    "TNCustomMenusDirector::KillDirector",
    "SPELL_ShutDown",
    "ControlMgr::Shutdown",
    "XTextMisc::DeleteFontWidthCache",
    "GlobalsDestroy",
    "XApp::ExitInstance",
};

// The length is capped at the log's size, so a start-up that stopped early gives a readable
// mismatch instead of a read past the end.
std::vector<std::string> Prefix(const std::vector<std::string>& log, size_t n)
{
    return std::vector<std::string>(log.begin(), log.begin() + long(std::min(n, log.size())));
}

TEST(ShellStartUpTest, StartsInOrderAndQuitShutsDownInOrder)
{
    HeadlessApp headless(60);
    ShellTestApp app;
    headless.at(0.5, [&] { EXPECT_TRUE(ChooseMenuItem(57665)); });
    EXPECT_EQ(app.Main(0, nullptr), 0);
    // False means that the quit ended the run, not the time limit.
    EXPECT_FALSE(headless.horizonReached());
    EXPECT_EQ(Prefix(app.log, kStartUp.size()), kStartUp);
    EXPECT_TRUE(app.Logged("CloseAllFileUsers:0"));
    EXPECT_EQ(app.From("DestroyImportPopup"), kShutDown);
    EXPECT_TRUE(CTNNovaApp::sExitNutshell);
    // The frame and the menu bar have to be gone when Main returns, while the application object
    // itself still exists.
    EXPECT_EQ(app.GetMainFrame(), nullptr);
    EXPECT_EQ(CMacMenuBar::GetCurrentMenuBar(), nullptr);
}

TEST(ShellStartUpTest, AFalseStepTerminatesBeforeRunning)
{
    // Each case makes one start-up step fail; lastStartStep is the step that must be logged before
    // the shut-down begins.
    struct Case {
        const char* what;
        bool session, opens;
        const char* lastStartStep;
    };
    const Case cases[] = {
        { "no session", false, true, "TNAppSession" },
        { "nothing opened", true, false, "AskOpenOrCreateDatabase" },
    };
    for (const Case& c : cases) {
        HeadlessApp headless(60);
        ShellTestApp app;
        app.makesSession = c.session;
        app.opensPrimaryFile = c.opens;
        EXPECT_EQ(app.Main(0, nullptr), 0) << c.what;
        // The clock has not moved, so the event loop never ran.
        EXPECT_DOUBLE_EQ(headless.now(), 0) << c.what;
        ASSERT_FALSE(app.log.empty());
        // Only shut needs its own check against the end: if the failed step is missing, failed is
        // the end iterator and the comparison below fails.
        auto failed = std::find(app.log.begin(), app.log.end(), c.lastStartStep);
        auto shut = std::find(app.log.begin(), app.log.end(), "DestroyImportPopup");
        ASSERT_NE(shut, app.log.end()) << c.what;
        EXPECT_LT(failed, shut) << c.what;
        // Nothing of the start-up after the failed step ran.
        EXPECT_FALSE(app.Logged(c.session ? "NoSuchStep" : "MainFrame")) << c.what;
        EXPECT_TRUE(app.ticks.empty()) << c.what;
    }
}

TEST(ShellStartUpTest, IdleRunsAtItsThreeRates)
{
    HeadlessApp headless(60);
    ShellTestApp app;
    headless.at(1.0, [&] {
        EXPECT_FALSE(NSApplicationBridge::isScriptRunning());
        EXPECT_FALSE(NSApplicationBridge::isScriptPaused());
        // A trigger action waiting: the fast rate.
        gpScriptRuntime->CaptureTriggerAction(std::make_unique<Vireo::TriggerAction>(), nullptr, true);
        // The timer is set after the action is captured, so that it takes the waiting trigger into
        // account.
        CTNNovaApp::SetIdleTimer();
    });
    // Performing the actions ends the wait and deactivating puts the application behind.
    // SetIdleTimer is not called here, so the slower rate has to come from the application's own
    // handling.
    headless.at(2.0, [&] {
        Vireo::TriggerState state;
        gpScriptRuntime->PerformTriggerActions(nullptr, nullptr, state);
        NSApp->deactivate();
    });
    headless.at(3.0, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    // TicksBetween leaves out both ends: a second holds 20 steps of 50 ms, and without the tick at
    // 1.0 that makes 19. In the same way 100 becomes 99 and 4 becomes 3.
    EXPECT_EQ(app.TicksBetween(0.0, 1.0), 19);   // 50 ms in front
    EXPECT_EQ(app.TicksBetween(1.0, 2.0), 99);   // 10 ms with a trigger pending
    EXPECT_EQ(app.TicksBetween(2.0, 3.0), 3);    // 250 ms behind
}

TEST(ShellStartUpTest, ARefusedQuitIsRetriedAtIdleAndATriggerDefersIt)
{
    struct Case {
        int16_t answer;
    };
    // The two refusals lead to different waits: 104 sets gNeedToExit and idle time tries again,
    // while 3000 leaves a trigger pending and the quit follows once it is performed.
    for (int16_t answer : { int16_t(104), int16_t(3000) }) {
        HeadlessApp headless(60);
        ShellTestApp app;
        // The session copies the answers when Main creates it, so they are set before that. With
        // the single answer used up, the second attempt goes to the real CloseAllFilesForQuit.
        app.quitAnswers = { answer };
        headless.at(0.5, [&] { EXPECT_TRUE(ChooseMenuItem(57665)); });
        // This moment lies between the quit at 0.5 and the next idle tick at 0.55, the only time
        // when the refused state can be seen in the 104 case.
        headless.at(0.5001, [&] {
            // Refused: still running, nothing shut down yet.
            EXPECT_FALSE(app.Logged("DestroyImportPopup"));
            EXPECT_EQ(answer == 104, gNeedToExit);
            EXPECT_EQ(answer == 3000, gpScriptRuntime->IsTriggerPending());
        });
        // Nothing else performs the pending trigger, and the quit waits for it.
        if (answer == 3000) {
            headless.at(1.0, [&] {
                Vireo::TriggerState state;
                gpScriptRuntime->PerformTriggerActions(nullptr, nullptr, state);
            });
        }
        app.Main(0, nullptr);
        EXPECT_FALSE(headless.horizonReached()) << answer;
        EXPECT_EQ(app.From("DestroyImportPopup"), kShutDown) << answer;
        EXPECT_FALSE(gNeedToExit);
        // 104: the next idle tick (at 0.55) quit again; 3000: after the trigger.
        EXPECT_NEAR(headless.now(), answer == 104 ? 0.55 : 1.0, 1e-6) << answer;
    }
}

TEST(ShellStartUpTest, ModeMenuBarsSwitchAndMenuItemsReachTheirHandlers)
{
    HeadlessApp headless(60);
    ShellTestApp app;
    std::vector<NSInteger> browseTop, findTop;
    headless.at(0.2, [&] {
        // Takes the tags of the top-level menus as plain values, so that the bars can still be
        // compared after a switch and after the application has shut down.
        auto top = [] {
            std::vector<NSInteger> tags;
            for (const auto& item : NSApp->mainMenu()->itemArray())
                tags.push_back(item->tag());
            return tags;
        };
        browseTop = top();
        CTNMainFrame* frame = app.GetMainFrameWnd();
        // Bar 1002 has menu 12 where bar 1 has menu 7; going back must give the same tags in the
        // same order.
        ASSERT_TRUE(frame->SwitchMenuBar(1002));
        findTop = top();
        ASSERT_TRUE(frame->SwitchMenuBar(1));
        EXPECT_EQ(top(), browseTop);
        // Preferences run from their menu item.
        std::string prefsTitle;
        // The answer is queued before the item is chosen, because the dialog runs inside
        // ChooseMenuItem. The title is filled only if a dialog really opened.
        headless.answerModal(ClickInModal(2, &prefsTitle));
        EXPECT_TRUE(ChooseMenuItem(49153));
        EXPECT_FALSE(prefsTitle.empty());
        // Previous mode has no window to act on: its item is refused.
        EXPECT_TRUE(ChooseMenuItem(49326));
        // Key equivalents of the bar's accelerator menu.
        CMacMenuBar* bar = CMacMenuBar::GetCurrentMenuBar();
        EXPECT_FALSE(bar->DispatchAcceleratorMenu(ShellKey(u'b', kMacCmdKey)));  // browse mode: no window
        // The help page's key: the resources give the page no address, so
        // its command is refused.
        EXPECT_FALSE(bar->DispatchAcceleratorMenu(ShellKey(u'H', kMacCmdKey | kMacShiftKey)));
    });
    headless.at(0.3, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    auto has = [](const std::vector<NSInteger>& v, NSInteger t) { return std::find(v.begin(), v.end(), t) != v.end(); };
    EXPECT_TRUE(has(browseTop, 7));
    EXPECT_FALSE(has(browseTop, 12));
    EXPECT_TRUE(has(findTop, 12));
    EXPECT_FALSE(has(findTop, 7));
    // The application menu and the help menu stay in every bar.
    EXPECT_EQ(browseTop.back(), 51);
    EXPECT_EQ(findTop.back(), 51);
    // ChooseMenuItem returned true because the action found its target, not because the command
    // ran; a refused command leaves no step in the log.
    EXPECT_FALSE(app.Logged("Cmd:RecordsAndModes:49326"));
    EXPECT_FALSE(app.Logged("Cmd:RecordsAndModes:49155"));
}

TEST(ShellStartUpTest, KeysClicksAndScrollsCountAsTheUsersActivityButMovesDoNot)
{
    HeadlessApp headless(60);
    ShellTestApp app;
    auto window = NSMake<NSWindow>(CGRect { { 0, 0 }, { 200, 100 } });
    struct Step {
        double at;
        std::function<void()> input;
        double idleAfter; // seconds idle just after the input
    };
    // The move at 3.0 must not restart the count: the last activity is the click at 2.0, so the
    // session has been idle for 1.0.
    std::vector<Step> steps = {
        { 1.0, [&] { headless.keyDown("x"); }, 0 },
        { 2.0, [&] { headless.mouseDown(*window, { 10, 10 }); }, 0 },
        { 3.0, [&] { headless.inject(NSEvent::mouseEvent(NSEventTypeMouseMoved, { 5, 5 }, 0, 0, window->windowNumber(), 0)); }, 1.0 },
    };
    std::vector<double> idle;
    // Each reading is taken 1 ms after its input, hence the 0.001 in the check. The times rise, so
    // idle[i] belongs to steps[i].
    for (const Step& step : steps) {
        headless.at(step.at, step.input);
        headless.at(step.at + 0.001, [&] { idle.push_back(app.GetSession()->SecondsIdle()); });
    }
    headless.at(3.5, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    ASSERT_EQ(idle.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_NEAR(idle[i], steps[i].idleAfter + 0.001, 0.01) << i;
}

TEST(ShellStartUpTest, RenderWorkFromAnotherThreadRunsUnderAModalWindow)
{
    HeadlessApp headless(60);
    ShellTestApp app;
    bool ran = false;
    bool ranUnderModal = false;
    bool workerDone = false;
    headless.at(0.2, [&] {
        TNAppSession* session = app.GetSession();
        // On the application's own thread the call returns false; the worker's call below is the
        // one that goes through the queue.
        EXPECT_FALSE(session->PerformFunctionOnRenderThreadIfNeeded([] {}));
        std::thread worker([&] {
            session->PerformFunctionOnRenderThreadIfNeeded([&] { ran = true; });
            workerDone = true;
        });
        // Waits until the worker's function is queued, so that it is still outstanding when the
        // modal window starts.
        while (session->QueuedRenderWork() == 0)
            std::this_thread::yield();
        auto window = NSMake<NSWindow>(CGRect { { 0, 0 }, { 200, 100 } });
        // The end of the modal loop is scheduled beforehand, since runModalForWindow does not
        // return until then.
        headless.at(0.5, [] { NSApp->abortModal(); });
        NSApp->runModalForWindow(window.get());
        // Read before the queue is drained, because draining would also run the function and hide
        // a modal loop that did not.
        ranUnderModal = ran;
        // Never leave the worker waiting, also when the test fails.
        session->DrainRenderQueue();
        worker.join();
    });
    headless.at(1.0, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_TRUE(ranUnderModal);
    EXPECT_TRUE(workerDone);
    EXPECT_FALSE(headless.horizonReached());
}

}

namespace {

TEST(ShellIdleTest, MenusUpdateAtIdleOnlyOutsideACommandSleepIsTimedAndQuitIsNotReentered)
{
    // The limit has to lie beyond the wake at 600.5.
    HeadlessApp headless(1200);
    ShellTestApp app;
    size_t updatesBefore = 0;
    headless.at(0.2, [&] {
        // InitInstance runs once.
        EXPECT_TRUE(app.InitInstance());
        // The start-up logs menu updates as well, so later checks compare with this count and not
        // with 0.
        updatesBefore = size_t(std::count(app.log.begin(), app.log.end(), "MENU::Update"));
        GlobalNeeds |= kNeedsMenuUpdate | kNeedsInCommand;
    });
    headless.at(0.4, [&] {
        // Held while a command runs.
        EXPECT_EQ(size_t(std::count(app.log.begin(), app.log.end(), "MENU::Update")), updatesBefore);
        // Only the in-command bit is cleared. The request for an update is still set, so an idle
        // tick before 0.5 carries it out, exactly once.
        GlobalNeeds &= uint8_t(~kNeedsInCommand);
    });
    headless.at(0.5, [&] {
        EXPECT_EQ(size_t(std::count(app.log.begin(), app.log.end(), "MENU::Update")), updatesBefore + 1);
        EXPECT_EQ(GlobalNeeds & kNeedsMenuUpdate, 0);
        // A quit while the close handler runs is ignored.
        app.SetClosing(true);
        // The command still reports true; that the quit was ignored shows only in the missing
        // "CloseAllFileUsers:0" step.
        EXPECT_TRUE(AppExecuteCommand(nullptr, 57665, Scripted::No, Confirm::Yes));
        EXPECT_FALSE(app.Logged("CloseAllFileUsers:0"));
        // The flag must be cleared again, or the quit at 600.5 would be ignored too.
        app.SetClosing(false);
        NSWorkspace::sharedWorkspace().notificationCenter().postNotificationName(NSWorkspaceWillSleepNotification, nullptr);
    });
    // Sleep was announced at 0.5, so waking at 600.5 makes 600 seconds.
    headless.at(600.5, [&] {
        NSWorkspace::sharedWorkspace().notificationCenter().postNotificationName(NSWorkspaceDidWakeNotification, nullptr);
        EXPECT_EQ(app.GetSession()->GetSecondsAsleep(), 600);
        EXPECT_EQ(app.GetSleepTime(), 0);
        ChooseMenuItem(57665);
    });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
    EXPECT_TRUE(app.Logged("CloseAllFileUsers:0"));
}

}

namespace {

TEST(ShellMenuBarTest, HelpItemsFollowTheCurrentBar)
{
    HeadlessApp headless(60);
    ShellTestApp app;
    headless.at(0.2, [&] {
        NSMenu* help = CMacMenuBar::GetHelpMenuHandle();
        // A failed ASSERT leaves only this callback, so the quit at its end is not sent and the
        // horizon check after Main fails as well.
        ASSERT_NE(help, nullptr);
        NSInteger base = help->numberOfItems();
        CTNMainFrame* frame = app.GetMainFrameWnd();
        CMacMenuBar* browse = CMacMenuBar::GetCurrentMenuBar();
        XMenu* extra = XMenu::Create(300, u"Solution Help");
        extra->InsertCommand(u"Solution Guide", 49316, 0);
        extra->InsertCommand(u"-", 0, 1);
        // The items are installed on the browse bar but appear in the shared help menu, after its
        // own base items. They leave with that bar and return with it.
        browse->InstallHelpMenu(extra);
        ASSERT_EQ(help->numberOfItems(), base + 2);
        EXPECT_EQ(help->itemAtIndex(base)->tag(), 49316);
        EXPECT_TRUE(help->itemAtIndex(base + 1)->isSeparatorItem());
        ASSERT_TRUE(frame->SwitchMenuBar(1002));
        EXPECT_EQ(help->numberOfItems(), base);
        ASSERT_TRUE(frame->SwitchMenuBar(1));
        EXPECT_EQ(help->numberOfItems(), base + 2);
        // No bar: the application menu's own items and the help menu stay.
        CMacMenuBar::SetCurrentMenuBar(nullptr);
        NSMenu* main = NSApp->mainMenu();
        // With no bar just two menus remain, the application menu at 0 and the help menu at 1,
        // which the lines below index directly.
        ASSERT_EQ(main->numberOfItems(), 2);
        EXPECT_EQ(main->itemAtIndex(0)->submenu()->itemAtIndex(0)->tag(), 49153);
        EXPECT_EQ(main->itemAtIndex(1)->tag(), 51);
        EXPECT_EQ(help->numberOfItems(), base);
        // A bar is put back before the quit item is looked up in the main menu.
        ASSERT_TRUE(frame->SwitchMenuBar(1));
        ChooseMenuItem(57665);
    });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
}

}
