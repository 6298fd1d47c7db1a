/*
 * Drives a context menu without a screen: a test queues the tag of the item to pick, tracks the
 * menu, and counts how often the target window ran its command. Holding a command and switching
 * context menus off are static calls on the menu class, so a test that changes them must undo the
 * change before it ends.
 */
#include "framework/CMacFrameWnd.h"
#include "framework/CMacMenuBar.h"
#include "framework/XMenu.h"
#include "framework/XMenuBar.h"
#include "framework/XUserModuleState.h"

#include "AppKit/NSModalAnswers.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

namespace {

// Handles command 100 only; command 102 has no entry in the map, which leaves its menu item
// disabled.
class CountingWnd : public CMacFrameWnd {
    MAC_DECLARE_MESSAGE_MAP()
public:
    int runs = 0;
    void OnCommand() { ++runs; }
};

MAC_BEGIN_MESSAGE_MAP(CountingWnd, CMacFrameWnd)
    MAC_ON_COMMAND(100, OnCommand)
MAC_END_MESSAGE_MAP()

class EmptyBar : public XMenuBar {};

class ContextMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMacMenuBar::SetCurrentMenuBar(bar);
        menu = XMenu::Create(210, u"Context");
        menu->InsertCommand(u"Run", 100, 0);
        menu->InsertCommand(u"Unhandled", 102, 1);
    }
    void TearDown() override
    {
        // A test may leave a queued answer unused, and the next modal run would take it.
        NSModalAnswers::clear();
        // The bar stops being the current one before it is destroyed, so no pointer to it is left
        // behind.
        CMacMenuBar::SetCurrentMenuBar(nullptr);
        bar->Destroy();
        menu->ForceDestroy();
        XDestroyAllModuleStates();
    }
    void Choose(int tag) { NSModalAnswers::push(NSModalAnswer { NSModalResponse(tag), 0, nullptr }); }

    // Declared first, so that the application exists before the bar and window are made and
    // outlives them.
    tn::test::HeadlessApp headless;
    CMacMenuBar* bar = new EmptyBar;
    XMenu* menu = nullptr;
    CountingWnd wnd;
};

TEST_F(ContextMenuTest, TheChosenCommandGoesToTheTarget)
{
    Choose(100);
    // The result is false both after a choice and after a dismissal; only the window's count tells
    // them apart.
    EXPECT_FALSE(menu->TrackContextMenu(10, 10, &wnd, nullptr, -1));
    EXPECT_EQ(wnd.runs, 1);
    // Dismissed: nothing runs.
    EXPECT_FALSE(menu->TrackContextMenu(10, 10, &wnd, nullptr, -1));
    EXPECT_EQ(wnd.runs, 1);
    // An item its update disabled cannot be chosen.
    Choose(102);
    EXPECT_FALSE(menu->TrackPopupMenu(10, 10, &wnd, nullptr));
    EXPECT_EQ(menu->GetUseCount(), 0);
}

TEST_F(ContextMenuTest, NothingShowsWhileContextMenusAreOff)
{
    XMenu::DisableContextMenus();
    Choose(100);
    EXPECT_TRUE(menu->TrackContextMenu(10, 10, &wnd, nullptr, -1));
    EXPECT_EQ(wnd.runs, 0);
    // The answer is still queued, which proves that the menu was never tracked.
    EXPECT_EQ(NSModalAnswers::count(), 1u);
    XMenu::EnableContextMenus();
}

TEST_F(ContextMenuTest, AHeldCommandRunsOnceWhenDischarged)
{
    XMenu::HoldContextCommand(&wnd);
    Choose(100);
    menu->TrackContextMenu(10, 10, &wnd, nullptr, -1);
    EXPECT_EQ(wnd.runs, 0);
    // Discharging uses up the held command, so the second call finds nothing and answers false.
    EXPECT_TRUE(XMenu::DischargeContextCommand());
    EXPECT_EQ(wnd.runs, 1);
    EXPECT_FALSE(XMenu::DischargeContextCommand());
    EXPECT_EQ(wnd.runs, 1);
}

}
