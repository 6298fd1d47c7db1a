/*
 * Drives the progress dialog in a headless application, first through a wrapper bound directly to
 * a model, then through a task handler that puts the dialog up itself. Text is read back from the
 * window by view tag: 11 and 13 for the message lines, 12 for the count, 20 for the stop button.
 * HeadlessApp is built first in each test and so destroyed last, after the objects that use it.
 */
#include "dialogs/ProgressModel.h"
#include "dialogs/ProgressUIWrapperMac.h"
#include "dialogs/TNProgressControllerMac.h"
#include "dialogs/TNTaskHandler.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSControl.h"
#include "AppKit/NSWindow.h"
#include "HeadlessApp.h"
#include "dialogs/CursorStack.h"
#include "framework/ShellGlobals.h"
#include "framework/XResString.h"

#include <gtest/gtest.h>

namespace {

using Vireo::Task;
using Vireo::unistring;

std::string FieldText(NSWindow& window, NSInteger tag)
{
    auto* field = NSDynamicCast<NSControl>(window.contentView()->viewWithTag(tag));
    return field ? field->stringValue() : "<none>";
}

TEST(ProgressDialogTest, EveryDialogTypeLoadsItsWindow)
{
    tn::test::HeadlessApp app;
    for (int32_t type = 0; type <= 9; ++type) {
        SCOPED_TRACE(type);
        ProgressModel model(u"Title", u"Stop", static_cast<ProgressModel::DialogType>(type), 2, true);
        // The wrapper keeps working from the model's address, so the model is declared first and
        // outlives it.
        ProgressUIWrapperMac ui(&model);
        ui.SetVisible(true);
        NSWindow* window = ui.GetDialogWindowPtr();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->title(), "Title");
        EXPECT_NE(ui.controller()->abortBtn(), nullptr);
        EXPECT_NE(ui.controller()->progressIndicator(), nullptr);
        ui.BeginModalSession();
        EXPECT_TRUE(ui.HasModalSession());
        ui.EndModalSession();
        EXPECT_FALSE(ui.HasModalSession());
    }
}

TEST(ProgressDialogTest, ControllerShowsTheModel)
{
    tn::test::HeadlessApp app;
    ProgressModel model(u"Importing", u"Stop", ProgressModel::kProgressWithTwoLines, 2, true);
    model.SetMessage(unistring(u"From \u007F0"));
    model.SetThirdLineText(unistring(u"Record of \u007F0"));
    ProgressUIWrapperMac ui(&model);
    ui.SetVisible(true);
    NSWindow& window = *ui.GetDialogWindowPtr();
    TNProgressControllerMac& controller = *ui.controller();
    std::vector<std::string> changed;
    // The lambda captures a local vector by reference, which is why the observer is removed before
    // the test ends.
    int token = controller.addObserverForKeyPath("status2", [&](const std::string& key) { changed.push_back(key); });

    model.SetNameLine1(u"Termin.csv");
    model.mStatus.Notify();
    // Field 12 shows what is left, not what is done: 100 - 25 = 75, while the bar itself stands at
    // 25.
    model.SetProgress(0, 25, 100);
    EXPECT_EQ(FieldText(window, 11), "From Termin.csv");
    EXPECT_EQ(FieldText(window, 12), "75");
    EXPECT_EQ(FieldText(window, 13), "Record of Termin.csv");
    EXPECT_EQ(controller.currentValue(), 25);
    EXPECT_FALSE(controller.isIndeterminate());
    EXPECT_FALSE(changed.empty());

    model.SetAbortAllowed(false);
    model.mStatus.Notify();
    EXPECT_TRUE(controller.abortBtn()->isHidden());
    controller.removeObserver(token);
}

TEST(ProgressDialogTest, StopButtonCancelsTheTaskAtTheNextCheck)
{
    tn::test::HeadlessApp app;
    CursorStackReset();
    int suppress = gSuppressUpdates;
    TNTaskHandler handler;
    handler.SetDialogDelay(0);
    {
        Task task(&handler, 2300, true, 0, 50);
        unistring name = unistring::FromUTF8("Termin.csv");
        task.Begin(&name);
        // Eight steps of 0.1 move the clock by 0.8 in all, and with a dialog delay of 0 the window
        // has to be up by then.
        for (int i = 0; i < 8; ++i) {
            app.clock().advance(0.1);
            task.Continue();
        }
        NSWindow* window = handler.GetProgressDialog();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->title(), XGetResString(329, 2751).ToUTF8());
        EXPECT_EQ(FieldText(*window, 11), "Importing from \"Termin.csv\"");

        auto* stop = NSDynamicCast<NSButton>(window->contentView()->viewWithTag(20));
        ASSERT_NE(stop, nullptr);
        // The click hides the button at once, but the task learns of it from a later Continue,
        // which then returns false. The loop allows six rounds and stops at the first refusal.
        stop->performClick(nullptr);
        EXPECT_TRUE(stop->isHidden());
        bool goOn = true;
        for (int i = 0; i < 6 && goOn; ++i) {
            app.clock().advance(0.1);
            goOn = task.Continue();
        }
        EXPECT_FALSE(goOn);
        task.End();
        EXPECT_EQ(handler.GetProgressDialog(), nullptr);
        for (NSWindow* w : NSWindow::allWindows())
            EXPECT_FALSE(w->isVisible());
    }
    // Read after the inner block, when the task is already destroyed, so a suppression it left
    // behind would show as a difference.
    EXPECT_EQ(gSuppressUpdates, suppress);
    EXPECT_EQ(NSApp->modalWindow(), nullptr);
}

}
