/*
 * Opens the about panel in a headless application and pages through it from a modal answer,
 * checking that the button of the page on show is the disabled one.
 */
#include "cocoa/TNAboutController.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSControlClasses.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

namespace {

TEST(AboutPanel, ThePageShownHasTheDisabledButtonAndClosingEndsTheRun)
{
    tn::test::HeadlessApp app;
    NSRegisterControlClasses();
    auto about = NSMake<TNAboutController>("About text", "Credits text", "Info text", "IDB_ABOUT");
    ASSERT_NE(about->window(), nullptr) << about->loadError();
    ASSERT_TRUE(about->textField() && about->aboutButton() && about->creditsButton() && about->infoButton());

    // Set at the end of the action. If the panel never ran it, the checks inside would be skipped
    // silently, and this flag makes that a failure.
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
        // Returning false keeps the window from closing by itself.
        EXPECT_FALSE(about->windowShouldClose(nullptr)) << "the close box closes through closeAbout";
        checked = true;
    };
    // Has to be in place before doModal, which returns only when the panel has been answered.
    app.answerModal(answer);
    about->doModal();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(about->window()->isVisible());
}

} // namespace
