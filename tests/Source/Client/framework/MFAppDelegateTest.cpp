/*
 * Runs a test application on a headless event loop and checks what its delegate passes on:
 * activation, hiding, sleep, window switching and menu validation. Most tests hand a script to a
 * helper that schedules it, schedules Quit after it and then blocks in Main. The scripts therefore
 * collect values in locals by reference, and the checks run after Main has returned. The
 * validation test does not run the application at all and asks a delegate of its own.
 */
#include "TestApplication.h"

#include "framework/MFAppDelegate.h"

#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "AppKit/NSWorkspace.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

namespace {

using tn::test::HeadlessApp;

// Records keys and clicks in one list, so their order can be checked too. It has to accept first
// responder status to be given the keys.
class ClickView : public NSView {
public:
    std::vector<std::string> got;
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(NSEvent& e) override { got.push_back(e.characters()); }
    void mouseDown(NSEvent&) override { got.push_back("click"); }
};

// Runs the application; the script runs just after launching, then Quit.
void RunWith(HeadlessApp& headless, TestApplication& app, std::function<void()> script)
{
    // The script comes first at 0.001 and Quit at 1, both well before the limit of 60 the tests
    // give the headless application.
    headless.at(0.001, std::move(script));
    headless.at(1, [] { ChooseQuit(); });
    app.Main(0, nullptr);
    // Shows that Main ended through Quit and not because time ran out. A failing ASSERT leaves
    // only this helper; the caller's checks still run.
    ASSERT_FALSE(headless.horizonReached());
}

TEST(MFAppDelegateTest, ActivationHidingAndSleepReachTheApplication)
{
    HeadlessApp headless(60);
    TestApplication app;
    std::vector<bool> foreground;
    RunWith(headless, app, [&] {
        foreground.push_back(gAppInForeground);
        NSApp->deactivate();
        foreground.push_back(gAppInForeground);
        NSApp->hide(nullptr);
        // The last two values in this vector are the hidden state, not the foreground state. Here
        // the global and the function must both say hidden for a true.
        foreground.push_back(gApplicationIsHidden && IsApplicationHidden());
        NSApp->unhide(nullptr);
        foreground.push_back(gApplicationIsHidden);
        NSWorkspace::sharedWorkspace().notificationCenter().postNotificationName(NSWorkspaceWillSleepNotification);
        NSWorkspace::sharedWorkspace().notificationCenter().postNotificationName(NSWorkspaceDidWakeNotification);
        // Sleep on the default centre is not the workspace's.
        NSNotificationCenter::defaultCenter().postNotificationName(NSWorkspaceWillSleepNotification);
    });
    // In order: in front after launch, not in front after deactivate, hidden after hide, no longer
    // hidden after unhide.
    EXPECT_EQ(foreground, (std::vector<bool> { true, false, true, false }));
    // One switch for the activation at launch and one for deactivate; hiding and unhiding add
    // none.
    EXPECT_EQ(app.switches, (std::vector<bool> { true, false }));
    // Sleep was posted on two centres but is logged once, so only the workspace's centre counts.
    EXPECT_EQ(app.log, (std::vector<std::string> { "MinimumSystemEnvironment", "InitApplication", "InitInstance",
                           "Switch", "Switch", "WillHide", "DidUnhide", "Sleep", "Wake", "ExitInstance" }));
}

TEST(MFAppDelegateTest, CommandGraveAndTildeSwitchWindowsAndAreConsumed)
{
    HeadlessApp headless(60);
    TestApplication app;
    auto window = NSMake<NSWindow>(CGRectMake(0, 0, 50, 50));
    auto view = NSMake<ClickView>();
    view->setFrame(CGRectMake(0, 0, 50, 50));
    window->contentView()->addSubview(view);
    window->makeFirstResponder(view.get());
    RunWith(headless, app, [&] {
        window->makeKeyAndOrderFront();
        headless.keyDown("`", 50, NSEventModifierFlagCommand);
        headless.keyDown("~", 50, NSEventModifierFlagCommand | NSEventModifierFlagShift);
        // Without Command the same key is ordinary input and goes to the view, which is why the
        // view records exactly one key.
        headless.keyDown("`", 50, 0);
        // The first click into an inactive application activates it and is delivered.
        NSApp->deactivate();
        // The point (5, 5) lies inside the view, which fills the 50 by 50 window.
        headless.mouseDown(*window, CGPointMake(5, 5));
    });
    std::vector<std::string> switched;
    for (const std::string& s : app.log) {
        if (s == "Next" || s == "Previous")
            switched.push_back(s);
    }
    EXPECT_EQ(switched, (std::vector<std::string> { "Next", "Previous" }));
    EXPECT_EQ(view->got, (std::vector<std::string> { "`", "click" }));
    // After Main has returned the application object may already be gone, so a null NSApp is
    // accepted as well.
    EXPECT_TRUE(NSApp == nullptr || NSApp->isActive());
}

TEST(MFAppDelegateTest, MenuItemValidation)
{
    HeadlessApp headless(60);
    TestApplication app;
    auto delegate = NSMake<MFAppDelegate>();
    delegate->setCMacApp(&app);
    // Main is not run here, so the global is set by hand. It is reset at the end because it points
    // to a local of this test.
    gCMacApp = &app;
    auto withEmpty = NSMake<NSMenuItem>("Empty", SEL(), "");
    withEmpty->setSubmenu(NSMake<NSMenu>("Empty"));
    auto withItems = NSMake<NSMenuItem>("Full", SEL(), "");
    auto full = NSMake<NSMenu>("Full");
    full->addItem(NSMake<NSMenuItem>("x", SEL(), ""));
    withItems->setSubmenu(full);
    // The cast keeps the bit pattern but makes the tag negative. The value is one above the tag
    // that is expected to be disabled, and this item has a filled submenu.
    withItems->setTag(int32_t(0x80280001u));
    // The tag is only printed when a row fails; the delegate works from the item alone.
    struct Case {
        long tag;
        NSMenuItem* item;
        bool enabled;
    };
    auto plain = [](long tag) {
        auto item = NSMake<NSMenuItem>("i", SEL("dispatchMenuCommand:"), "");
        item->setTag(tag);
        return item;
    };
    auto never = plain(int32_t(0x80280000u));
    auto zero = plain(0);
    auto quit = plain(57665);
    auto unknown = plain(1234);
    const Case cases[] = {
        { never->tag(), never.get(), false },
        { 0, zero.get(), false },
        { 0, withEmpty.get(), false },
        { withItems->tag(), withItems.get(), true },
        { 57665, quit.get(), true },
        { 1234, unknown.get(), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(delegate->validateMenuItem(*c.item), c.enabled) << c.tag;
    gCMacApp = nullptr;
}

TEST(MFAppDelegateTest, TheMainNibConnectsTheMainMenuAndTheHelpMenu)
{
    HeadlessApp headless(60);
    TestApplication app;
    NSMenu* mainMenu = nullptr;
    NSMenu* helpMenu = nullptr;
    RunWith(headless, app, [&] {
        auto* delegate = NSDynamicCast<MFAppDelegate>(NSApp->delegate());
        mainMenu = delegate ? delegate->mainMenuBar() : nullptr;
        helpMenu = NSApp->helpMenu();
    });
    // Has to stop the test on null, since the next line goes through the pointer.
    ASSERT_NE(mainMenu, nullptr);
    // The help menu is expected under the last item, at index count minus 1.
    EXPECT_EQ(helpMenu, mainMenu->itemAtIndex(mainMenu->numberOfItems() - 1)->submenu());
}

}
