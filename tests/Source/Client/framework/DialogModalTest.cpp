/*
 * Runs dialogs modally and modelessly on a virtual clock and checks their end codes, the order of
 * their callbacks and what is left after closing. Because a modal run blocks, each click, key or
 * check is scheduled before the run starts and fires inside it. An end code only marks the dialog
 * as finished; the run itself stops after the event that set the code or at a later one. Saved
 * window frames, scripted answers, the hook before a run and the global application pointer
 * outlast a dialog, so the tests that set them clear them again.
 */
#include "DialogFixture.h"

#include "framework/CMacCmdUI.h"
#include "framework/CMacDialogNibNames.h"
#include "framework/CocoaBridge.h"

#include "cocoa/CocoaDialog.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSNib.h"
#include "AppKit/NSTimer.h"
#include "AppKit/NSWindow.h"
#include "AppKit/NSWindowFrameAutosave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

// Records the calls the dialog layer makes around its window.
class TracingDialog : public XDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    explicit TracingDialog(unsigned templateId = kNumberDialog) : XDialog(templateId, nullptr, nullptr) {}

    bool OnInitDialog() override
    {
        calls.push_back("init");
        XDialog::OnInitDialog();
        // Ends the dialog from within its own initialisation; 0 means that this is not wanted.
        if (endInInit)
            EndDialog(endInInit);
        if (timerTicks)
            timer = CocoaStartTimer(GetCocoaDialog(), 7, timerTicks);
        return true;
    }
    void OnShowWindow(signed char show, unsigned) override { calls.push_back(show ? "show" : "hide"); }
    void OnDestroy() override
    {
        calls.push_back("destroy");
        // The timer is stopped before the base class takes the dialog apart, so that no tick can
        // reach a dialog already gone.
        if (timer)
            timer->invalidate();
        timer = nullptr;
        XDialog::OnDestroy();
    }
    void OnTimer(unsigned long id) override
    {
        timerIds.push_back(id);
        // The third tick ends the run with 4, a code that no button of these tests gives.
        if (timerIds.size() == 3)
            EndDialog(4);
    }
    // Runs each time command 2 is about to be carried out, so changing the flag takes effect at
    // the next attempt.
    void OnUpdateCancel(CMacCmdUI* ui) { ui->Enable(!cancelDisabled); }

    std::vector<std::string> calls;
    std::vector<unsigned long> timerIds;
    int endInInit = 0;
    // Interval in sixtieths of a second; 0 starts no timer.
    long timerTicks = 0;
    bool cancelDisabled = false;
    NSRef<NSTimer> timer;
};

MAC_BEGIN_MESSAGE_MAP(TracingDialog, XDialog)
    MAC_ON_UPDATE_COMMAND_UI(2, OnUpdateCancel)
MAC_END_MESSAGE_MAP()

TEST(DialogModalTest, OkAndCancelButtonsEndTheModalRunWithTheirCodes)
{
    struct Case {
        NSInteger button;
        long code;
    };
    for (Case c : { Case { 1, 1 }, Case { 2, 2 } }) {
        DialogFixture f;
        TracingDialog dialog;
        // Scheduled first, because the next call returns only when the dialog has ended.
        f.clickLater(0.5, c.button);
        EXPECT_EQ(dialog.DoModal(), c.code) << "button " << c.button;
        // The destroy callback comes before the window is reported hidden.
        EXPECT_EQ(dialog.calls, (std::vector<std::string> { "init", "show", "destroy", "hide" }));
        EXPECT_EQ(dialog.GetCocoaDialog(), nullptr);
        // The run ended through the click and not because the virtual time ran out.
        EXPECT_FALSE(f.app().horizonReached());
    }
}

// The window that was key when the dialog opened gets the focus back at
// its end; one closed and let go meanwhile is not touched.
TEST(DialogModalTest, AKeyWindowClosedDuringTheRunIsNotGivenTheFocusBack)
{
    for (const bool closed : { false, true }) {
        SCOPED_TRACE(closed ? "closed during the run" : "still open");
        DialogFixture f;
        NSApplication::sharedApplication();
        NSRef<NSWindow> front = NSMake<NSWindow>(CGRect { { 0, 0 }, { 300, 200 } });
        front->makeKeyAndOrderFront(nullptr);
        // Kept only to compare addresses, since the window itself may be gone by then.
        const NSWindow* was = front.get();
        if (closed)
            f.during(0.3, [&] {
                front->close();
                // Letting go of the reference here makes a later use of the old key window a use
                // of a dead object.
                front = nullptr;
            });
        f.clickLater(0.6, 1);
        TracingDialog dialog;
        EXPECT_EQ(dialog.DoModal(), 1);
        if (!closed)
            EXPECT_EQ(NSApp->keyWindow(), was) << "the focus goes back";
        // The window is released at the end of each pass, so it stops being the key window first.
        NSApp->setKeyWindow(nullptr);
    }
}

TEST(DialogModalTest, ReturnAndEscapeKeysReachTheDefaultAndCancelButtons)
{
    struct Case {
        const char* key;
        long code;
    };
    for (Case c : { Case { "\r", 1 }, Case { "\x1b", 2 } }) {
        DialogFixture f;
        TracingDialog dialog;
        // Capturing the loop variable by reference works because the run finishes within the same
        // pass.
        f.during(0.5, [&] { f.app().keyDown(c.key); });
        EXPECT_EQ(dialog.DoModal(), c.code);
    }
}

TEST(DialogModalTest, EndDialogDuringInitReturnsTheCodeWithoutRunning)
{
    DialogFixture f;
    TracingDialog dialog;
    dialog.endInInit = 5;
    // A modal run would take this scripted answer.
    f.app().answerModal({ NSModalResponseOK, 0.1, nullptr });
    EXPECT_EQ(dialog.DoModal(), 5);
    // The scripted answer is still there, so no modal run was started.
    EXPECT_EQ(NSModalAnswers::count(), 1u);
    // There is no "show" entry, because the window was never put up, yet the dialog is still taken
    // down in full.
    EXPECT_EQ(dialog.calls, (std::vector<std::string> { "init", "destroy", "hide" }));
    NSModalAnswers::clear();
}

TEST(DialogModalTest, MissingDescriptionsEndWithThreeAndDoNotInitialise)
{
    DialogFixture f;
    int beforeRuns = 0;
    // The hook is static and captures a local counter, so it has to be cleared before the test
    // returns.
    CMacDialog::SetBeforeModalRun([&] { ++beforeRuns; });
    {
        TracingDialog shown;
        shown.endInInit = 5;
        EXPECT_EQ(shown.DoModal(), 5);
        EXPECT_EQ(beforeRuns, 1) << "the script runtime hears of every dialog about to run";
    }
    // 42 names no dialog; 1502 names one whose description is not in the resources.
    for (unsigned id : { 42u, 1502u }) {
        TracingDialog dialog(id);
        EXPECT_EQ(dialog.DoModal(), 3) << id;
        // The count stays at 1: the hook is not called for a dialog that cannot be loaded.
        EXPECT_EQ(beforeRuns, 1) << id;
        EXPECT_EQ(std::count(dialog.calls.begin(), dialog.calls.end(), "init"), 0) << id;
        EXPECT_EQ(dialog.GetCocoaDialog(), nullptr);
    }
    CMacDialog::SetBeforeModalRun(nullptr);
    // Confirms that 1502 fails for its own reason: the id has a name, but no file goes with it.
    ASSERT_TRUE(MapIDtoNibName(1502).has_value());
    EXPECT_FALSE(std::filesystem::exists(NSNib::resourceDirectory() + "/nibs/IDD_PERFORM_SCRIPT.xml"));
}

TEST(DialogModalTest, ModelessCreationReportsFailureWhenTheDescriptionCannotLoad)
{
    DialogFixture f;
    TracingDialog unknown(42);
    // Creating without a modal run tells the two failures apart, 2 for an unknown id and 3 for a
    // description that does not load, whereas a modal run answers 3 for both.
    EXPECT_EQ(unknown.CreateDialog(), 2);
    TracingDialog broken(1502);
    EXPECT_EQ(broken.CreateDialog(), 3);
    EXPECT_EQ(broken.GetCocoaDialog(), nullptr);
    TracingDialog good;
    EXPECT_EQ(good.CreateDialog(), 1);
    ASSERT_NE(good.GetNativeWindow(), nullptr);
    EXPECT_TRUE(good.GetNativeWindow()->isVisible());
    EXPECT_EQ(CMacDialog::LookupDialogByWindowRef(good.GetNativeWindow()), &good);
    // The address is kept from before the window is destroyed and serves only as a lookup key
    // afterwards.
    NSWindow* window = good.GetNativeWindow();
    EXPECT_TRUE(good.DestroyWindow());
    EXPECT_EQ(CMacDialog::LookupDialogByWindowRef(window), nullptr);
    // A second call finds nothing to destroy and says so instead of failing.
    EXPECT_FALSE(good.DestroyWindow());
}

TEST(DialogModalTest, TimerTicksReachTheDialogAndAnEndCodeAbortsTheRun)
{
    DialogFixture f;
    TracingDialog dialog;
    dialog.timerTicks = 6; // a tenth of a second
    EXPECT_EQ(dialog.DoModal(), 4);
    // Three ticks of 0.1 seconds each, and none after the one that set the end code.
    EXPECT_EQ(dialog.timerIds, (std::vector<unsigned long> { 7, 7, 7 }));
    EXPECT_FALSE(f.app().horizonReached());
}

TEST(DialogModalTest, ADisabledCommandIsNotRunButCountsAsDone)
{
    DialogFixture f;
    TracingDialog dialog;
    dialog.cancelDisabled = true;
    f.during(0.5, [&] {
        // True means that the command was dealt with, even though the disabled command did
        // nothing; the result of 0 below shows it.
        EXPECT_TRUE(dialog.SendCommandMsg(2, 0));
        EXPECT_EQ(CocoaDialogGetResult(dialog.GetCocoaDialog()), 0);
        dialog.cancelDisabled = false;
        EXPECT_TRUE(dialog.SendCommandMsg(2, 0));
        // The code is set at 0.5 seconds, but the run goes on until the click at 1.0.
        EXPECT_EQ(CocoaDialogGetResult(dialog.GetCocoaDialog()), 2);
    });
    // The end code stops the run at the next control event.
    f.clickLater(1.0, 1002);
    EXPECT_EQ(dialog.DoModal(), 2);
}

TEST(DialogModalTest, DefaultAndCancelButtonsFollowTheKeyEquivalents)
{
    DialogFixture f;
    TracingDialog dialog;
    ASSERT_EQ(dialog.CreateDialog(), 1);
    auto* ok = NSDynamicCast<NSButton>(ControlOf(dialog, 1));
    auto* cancel = NSDynamicCast<NSButton>(ControlOf(dialog, 2));
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->keyEquivalent(), "\r");
    EXPECT_EQ(cancel->keyEquivalent(), "\x1b");
    // The Return button cannot become the Escape button too.
    dialog.SetCancelID(1);
    EXPECT_EQ(ok->keyEquivalent(), "\r");
    // Without force a button with Return keeps it.
    dialog.SetDefID(2, false);
    EXPECT_EQ(ok->keyEquivalent(), "\r");
    dialog.SetDefID(2, true);
    // A button has one key equivalent, so Cancel gives up Escape when it takes Return, and OK is
    // left with none.
    EXPECT_EQ(cancel->keyEquivalent(), "\r");
    EXPECT_EQ(ok->keyEquivalent(), "");
    dialog.DestroyWindow();
}

TEST(DialogModalTest, TheWindowReopensWhereItWasLeft)
{
    DialogFixture f;
    TracingDialog first;
    ASSERT_EQ(first.CreateDialog(), 1);
    // Only the origin changes and the size is kept, so the comparison below is about the position.
    CGRect moved = CGRectMake(300, 200, first.GetNativeWindow()->frame().size.width,
        first.GetNativeWindow()->frame().size.height);
    first.GetNativeWindow()->setFrame(moved);
    // Destroying the window saves its frame under the name of its description, where the second
    // dialog finds it.
    first.DestroyWindow();
    ASSERT_TRUE(NSUserDefaultsFrameForKey("NSWindow Frame IDD_SPECIFY_NUMBER").has_value());
    TracingDialog second;
    ASSERT_EQ(second.CreateDialog(), 1);
    EXPECT_EQ(second.GetNativeWindow()->frame(), moved);
    second.DestroyWindow();
    // Without this, dialogs of later tests would open at the moved position.
    NSUserDefaultsRemoveFrameKey("NSWindow Frame IDD_SPECIFY_NUMBER");
}

TEST(DialogModalTest, TheSnapshotShowsTheControls)
{
    DialogFixture f;
    TracingDialog dialog;
    ASSERT_EQ(dialog.CreateDialog(), 1);
    dialog.SetCtlText(1000, Vireo::unistring::FromUTF8("12"));
    dialog.SetCtlCheck(1002, 1);
    NSWindow* window = dialog.GetNativeWindow();
    CGContext& image = window->display();
    std::string path = testing::TempDir() + "/specify-number.png";
    std::string error;
    ASSERT_TRUE(tn::test::HeadlessApp::writePNG(*window, path, &error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    int height = image.Height();
    // Coordinates are given from the bottom left, while image rows count from the top: in an image
    // 300 high, y = 20 is row 279.
    auto pixel = [&](double x, double y) { return image.PixelAt(int(x), height - 1 - int(y)); };
    uint32_t background = pixel(5, 5);
    // The default OK button is drawn darker than the window, the edit field white.
    EXPECT_NE(pixel(365, 20), background);
    // The mask drops the top byte, so only the three colour channels have to be white.
    EXPECT_EQ(pixel(215, 236) & 0xFFFFFF, 0xFFFFFFu);
    // The check box mark is dark.
    uint32_t mark = pixel(247, 243);
    EXPECT_LT(mark & 0xFF, 0x40u);
    // Some text is drawn in the static text line.
    bool dark = false;
    // Scans an area instead of one point, because the exact place of the letters depends on the
    // font; the loops stop at the first dark pixel.
    for (int x = 22; x < 200 && !dark; ++x) {
        for (int y = 292; y < 308 && !dark; ++y)
            dark = (pixel(x, y) & 0xFF) < 0x80;
    }
    EXPECT_TRUE(dark);
    dialog.DestroyWindow();
}

}

namespace {

TEST(DialogWindowTest, ASecondModelessTwinCascadesAndZoomTogglesBack)
{
    DialogFixture f;
    TracingDialog first;
    TracingDialog second;
    ASSERT_EQ(first.CreateDialog(), 1);
    ASSERT_EQ(second.CreateDialog(), 1);
    CGRect a = first.GetNativeWindow()->frame();
    CGRect b = second.GetNativeWindow()->frame();
    EXPECT_EQ(b.origin.x, a.origin.x + 23);
    // The vertical axis points upwards, so a window lower on the screen has a smaller y.
    EXPECT_EQ(b.origin.y, a.origin.y - 23);

    NSWindow& window = *first.GetNativeWindow();
    CocoaDialog* cocoa = first.GetCocoaDialog();
    CGRect standard = window.frame();
    // At its standard size with no earlier frame: the minimum size, centred.
    cocoa->windowShouldZoomToFrame(window, standard);
    CGRect small = cocoa->windowWillUseStandardFrameDefaultFrame(window, standard);
    EXPECT_EQ(small.size, CGSizeMake(100, 60));
    EXPECT_EQ(small.origin.x, standard.origin.x + (standard.size.width - 100) / 2);
    // Three quarters of the spare height go below the window, which puts it above the middle: of
    // 240 spare units, 180 are below and 60 above.
    EXPECT_EQ(small.origin.y, standard.origin.y + (standard.size.height - 60) * 0.75);
    // From another size it zooms to the standard frame.
    window.setFrame(small);
    EXPECT_EQ(cocoa->windowWillUseStandardFrameDefaultFrame(window, standard), standard);
    first.DestroyWindow();
    second.DestroyWindow();
}

TEST(DialogWindowTest, TheStandardAlertAnswersThePositionOfTheChosenTitle)
{
    DialogFixture f;
    Vireo::unistring ok(u"OK"), cancel(u"Cancel");
    // The null entry makes no button but keeps its place in the count: Cancel is the second
    // button, yet its position is 3.
    const Vireo::unistring* titles[3] = { &ok, nullptr, &cancel };
    f.app().answerModal({ NSAlertSecondButtonReturn, 0, nullptr });
    EXPECT_EQ(CocoaStandardAlert(0, u"Title", u"Message", nullptr, titles, nullptr, 3), 3);
    // The one scripted answer is used up, and without one the first button is taken.
    EXPECT_EQ(CocoaStandardAlert(0, u"Title", u"Message", nullptr, titles, nullptr, 3), 1);
}

}

#include "framework/CMacApp.h"
#include "framework/XDialog.h"
#include "AppKit/NSBeep.h"
#include "HelpRecordingApp.h"

namespace {

using HelpApp = tn::test::HelpRecordingApp;

// Supplies the help id that the application is asked to show when the help key is pressed.
class HelpDialog : public XDialog {
public:
    HelpDialog() : XDialog(kNumberDialog, nullptr, nullptr) {}
    Vireo::unistring GetHelpContextID() const override { return Vireo::unistring(u"HID_SPECIFY_NUMBER"); }
};

}

TEST(DialogModalTest, TheHelpKeyShowsTheDialogsHelpAndOtherKeysDoNot)
{
    DialogFixture f;
    HelpApp app;
    gCMacApp = &app;
    HelpDialog dialog;
    f.during(0.3, [&] { f.app().keyDown("a"); });
    f.during(0.5, [&] { f.app().keyDown("\xEF\x9D\x86"); }); // the help function key
    f.clickLater(0.7, 2);
    EXPECT_EQ(dialog.DoModal(), 2) << "help leaves the dialog up";
    // Exactly one entry shows that the plain letter typed earlier asked for no help.
    ASSERT_EQ(app.shown.size(), 1u);
    EXPECT_EQ(app.shown[0], Vireo::unistring(u"HID_SPECIFY_NUMBER"));
    // The application object is a local, so the global pointer to it is cleared before it goes.
    gCMacApp = nullptr;
}

TEST(DialogModalTest, AnAlertBeepsOncePerOpening)
{
    DialogFixture f;
    for (int run = 1; run <= 2; ++run) {
        XAlertDialog alert(kNumberDialog, nullptr, nullptr, 1);
        f.clickLater(0.2, 1);
        EXPECT_EQ(alert.DoModal(), 1);
        // Compares the total and not an increase, so the count has to be 0 when the test begins.
        EXPECT_EQ(NSBeepCount(), run);
    }
    XDialog plain(kNumberDialog, nullptr, nullptr);
    f.clickLater(0.2, 1);
    plain.DoModal();
    EXPECT_EQ(NSBeepCount(), 2) << "a dialog that is not an alert does not beep";
}

TEST(DialogModalTest, TheSecurityIconShowsTheConnectionsState)
{
    DialogFixture f;
    XDialog dialog(kNumberDialog, nullptr, nullptr);
    ASSERT_EQ(dialog.CreateDialog(), 1);
    struct Case { short kind; const char* image; };
    // The last case is a kind without an icon, which must clear the image left by the case before
    // it.
    for (Case c : { Case { 1538, "ssl_lock" }, Case { 1539, "ssl_unlock" }, Case { 1540, "ssl_insecure" },
             Case { 7, "" } }) {
        dialog.SetSecurityIcon(c.kind);
        EXPECT_EQ(dialog.GetNativeWindow()->documentIconImageName(), c.image) << c.kind;
        // AppKit shows an icon in the title bar only for a window that represents a file, so the
        // title stands in as the file name.
        EXPECT_EQ(dialog.GetNativeWindow()->representedFilename(), dialog.GetNativeWindow()->title());
    }
    dialog.DestroyWindow();
}
