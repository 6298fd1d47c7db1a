/*
 * Opens the about panel in a headless application and checks its three text pages and the ways its
 * modal run ends. doModal blocks until the panel closes, so whatever acts on an open panel is
 * queued beforehand, as a modal answer or a timed callback.
 */
#include "cocoa/TNAboutController.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSControlClasses.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

TEST(AboutPanel, ThePageShownHasTheDisabledButtonAndClosingEndsTheRun)
{
    tn::test::HeadlessApp app;
    NSRegisterControlClasses();
    auto about = NSMake<TNAboutController>("About text", "Credits text", "Info text", "IDB_ABOUT");
    ASSERT_NE(about->window(), nullptr) << about->loadError();
    ASSERT_TRUE(about->textField() && about->aboutButton() && about->creditsButton() && about->infoButton());

    // The action runs inside doModal; without this flag a panel that never ran it would pass with
    // the checks in it undone.
    bool checked = false;
    NSModalAnswer answer;
    answer.response = NSModalResponseCancel;
    answer.action = [&](NSWindow*) {
        EXPECT_EQ(about->textField()->stringValue(), "About text");
        EXPECT_FALSE(about->aboutButton()->isEnabled());
        about->creditsButton()->performClick(nullptr);
        EXPECT_EQ(about->textField()->stringValue(), "Credits text");
        EXPECT_TRUE(about->aboutButton()->isEnabled());
        EXPECT_FALSE(about->creditsButton()->isEnabled());
        EXPECT_TRUE(about->infoButton()->isEnabled());
        about->infoButton()->performClick(nullptr);
        EXPECT_EQ(about->textField()->stringValue(), "Info text");
        EXPECT_TRUE(about->creditsButton()->isEnabled());
        EXPECT_FALSE(about->windowShouldClose(nullptr)) << "the close box closes through closeAbout";
        checked = true;
    };
    app.answerModal(answer);
    about->doModal();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(about->window()->isVisible());
}

// Each way a person closes the panel ends its modal run, and the next
// panel opens and runs again (a run left going over a closed window takes
// every later event).
TEST(AboutPanel, ClosingByTheFrameEscapeOrTheCloseButtonEndsTheRunAndTheNextOneOpens)
{
    tn::test::HeadlessApp app(600);
    NSRegisterControlClasses();
    struct Way {
        std::string name;
        std::function<void(TNAboutController&)> close;
    };
    const Way ways[] = {
        // What the desktop's close box does: the window is closed, nothing is asked.
        { "frame", [](TNAboutController& about) { about.window()->close(); } },
        { "escape", [&](TNAboutController&) { app.keyDown("\x1b", 53); } },
        { "close button", [&](TNAboutController& about) {
             // With no button nothing is clicked, the run goes on, and the horizon check below
             // reports it.
             if (NSButton* button = about.closeButton()) {
                 // The frame is in the coordinates of the button's parent, so its middle serves as
                 // a window point only while that parent starts at the window's origin.
                 const CGRect f = button->frame();
                 const CGPoint middle = CGPointMake(f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2);
                 app.mouseDown(*about.window(), middle);
                 app.mouseUp(*about.window(), middle);
             }
         } },
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        auto about = NSMake<TNAboutController>("About text", "Credits text", "Info text", "IDB_ABOUT");
        ASSERT_NE(about->window(), nullptr) << about->loadError();
        // Scheduled before doModal, to run half a second into the modal run.
        app.at(0.5, [&] { way.close(*about); });
        about->doModal();
        // A run that nothing ends lasts until the horizon; stopping here keeps the second panel
        // from opening on top of it.
        ASSERT_FALSE(app.horizonReached()) << "the run went on after the panel closed";
        EXPECT_FALSE(about->window()->isVisible());
        EXPECT_EQ(NSApplication::sharedApplication().modalWindow(), nullptr);

        auto again = NSMake<TNAboutController>("About text", "Credits text", "Info text", "IDB_ABOUT");
        bool shown = false;
        NSModalAnswer answer;
        answer.response = NSModalResponseCancel;
        // The action is handed the window being run. Comparing it with this panel's own keeps a
        // leftover run of the first panel from counting as success.
        answer.action = [&](NSWindow* w) { shown = w == again->window() && w->isVisible(); };
        app.answerModal(answer);
        again->doModal();
        EXPECT_TRUE(shown) << "the next panel does not open";
    }
}

} // namespace
