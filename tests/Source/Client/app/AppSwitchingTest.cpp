#include "ProgramShellFixture.h"

#include "app/TNAppSession.h"
#include "docwindow/DocWinControllerMac.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSWindow.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using tn::test::HeadlessApp;

NSWindow* Native(Vireo::TNWindowModel* window)
{
    auto* doc = dynamic_cast<TNDocWindow*>(window);
    return doc && doc->GetWindowController() ? doc->GetWindowController()->GetNativeWindowPtr() : nullptr;
}

// The document windows' native windows, front first.
std::vector<NSWindow*> NativeOrder(const std::vector<Vireo::TNWindowModel*>& windows)
{
    std::vector<NSWindow*> natives, order;
    for (Vireo::TNWindowModel* w : windows)
        natives.push_back(Native(w));
    for (NSWindow* w : NSApp->windows())
        if (std::find(natives.begin(), natives.end(), w) != natives.end())
            order.push_back(w);
    return order;
}

}

// A floating document window drops among the others while the program is
// inactive or hidden and floats again once it is active; a minimized one
// is left alone, and nothing changes while the program is hidden. Shown
// again, the windows take the session's order back.
TEST(AppSwitchingTest, FloatingWindowsDropWhileInactiveOrHiddenAndTheOrderComesBackOnUnhide)
{
    HeadlessApp headless(60);
    ProgramShellApp app;
    tn::test::TempDir dir;
    bool ran = false;
    headless.at(0.2, [&] {
        TNDocWindow* plain = OpenPraxis(dir);
        ASSERT_NE(plain, nullptr);
        Vireo::TNWindowModel* floating = CTNNovaApp::OpenDatabaseWindow(plain->GetFileUser(), false);
        Vireo::TNWindowModel* minimized = CTNNovaApp::OpenDatabaseWindow(plain->GetFileUser(), false);
        ASSERT_TRUE(floating && minimized && Native(plain) && Native(floating) && Native(minimized));
        floating->SetFlag(Vireo::TNWindowModel::kFlagModal, true);
        minimized->SetFlag(Vireo::TNWindowModel::kFlagModal, true);
        minimized->SetStateFlag(Vireo::TNWindowModel::kStateMinimized, true);
        Native(minimized)->setLevel(5);
        NSApp->activateIgnoringOtherApps(true);

        const struct {
            const char* what;
            std::function<void()> act;
            NSInteger level;
        } steps[] = {
            { "inactive", [] { NSApp->deactivate(); }, 0 },
            { "active", [] { NSApp->activateIgnoringOtherApps(true); }, 3 },
            { "hidden", [] { NSApp->hide(nullptr); }, 0 },
            { "inactive and active while hidden", [] { NSApp->deactivate(); NSApp->activateIgnoringOtherApps(true); }, 0 },
        };
        for (const auto& step : steps) {
            step.act();
            EXPECT_EQ(Native(floating)->level(), step.level) << step.what;
            EXPECT_EQ(Native(plain)->level(), 0) << step.what;
            EXPECT_EQ(Native(minimized)->level(), 5) << step.what;
        }

        const std::vector<Vireo::TNWindowModel*> order = app.GetSession()->GetShownWindows();
        ASSERT_EQ(order.size(), 3u);
        // The desktop put the back window in front while the program was hidden.
        Native(order.back())->orderFront(nullptr);
        ASSERT_NE(NativeOrder(order), (std::vector<NSWindow*> { Native(order[0]), Native(order[1]), Native(order[2]) }));
        NSApp->unhide(nullptr);
        EXPECT_EQ(NativeOrder(order), (std::vector<NSWindow*> { Native(order[0]), Native(order[1]), Native(order[2]) }));
        // A modal window would refuse the quit.
        floating->SetFlag(Vireo::TNWindowModel::kFlagModal, false);
        minimized->SetFlag(Vireo::TNWindowModel::kFlagModal, false);
        ran = true;
    });
    headless.at(0.4, [&] { EXPECT_TRUE(ChooseMenuItem(57665)); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
    EXPECT_TRUE(ran);
}

// A path put in the redirected-file queue opens on the next idle tick, as a
// batch of one, and only once.
TEST(AppSwitchingTest, AQueuedRedirectedPathOpensOnceOnTheNextIdleTick)
{
    HeadlessApp headless(60);
    ProgramShellApp app;
    tn::test::TempDir dir;
    const auto path = dir / "Redirected.tnp12";
    size_t before = 0;
    headless.at(0.2, [&] {
        std::filesystem::copy_file(TN_PRIMARY_FILE, path);
        before = app.GetSession()->GetWindowCount();
        app.QueueRedirectedHostedFile(path);
        EXPECT_EQ(app.GetSession()->GetWindowCount(), before) << "not before the idle tick";
    });
    headless.at(0.3, [&] {
        ASSERT_EQ(app.GetSession()->GetWindowCount(), before + 1);
        Vireo::TNWindowModel* top = CTNNovaApp::TopDocumentWindow(false, true);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->GetFileUser().GetFile().GetPath(), path);
    });
    bool ran = false;
    headless.at(0.4, [&] {
        EXPECT_EQ(app.GetSession()->GetWindowCount(), before + 1) << "opened once";
        ran = true;
    });
    headless.at(0.5, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
    EXPECT_TRUE(ran);
}
