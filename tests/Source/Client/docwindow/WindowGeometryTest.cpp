/*
 * Checks the static conversions of window rectangles between desktop and global coordinates, and
 * the mapping of a rectangle from one screen to another. The conversions change their argument in
 * place and depend on the current screen list, so a test sets the screens first and teardown
 * resets them. Rectangles are written top, left, bottom, right.
 */
#include "docwindow/TNDocWindow.h"

#include "AppKit/NSScreen.h"

#include <gtest/gtest.h>

using Vireo::XRect;

namespace {

class WindowGeometryTest : public ::testing::Test {
protected:
    // A 1000 by 900 menu-bar screen whose visible frame starts 22 points down
    // (and, with a dock on the left, 60 points in); a second screen to its right.
    void UseScreens(double dockWidth)
    {
        // Screen coordinates run up: the first visible frame ends at 40 + 838 = 878, which leaves
        // 22 points below the top at 900. The second screen also reaches 132 + 768 = 900, so both
        // tops are level.
        NSScreen::setScreens({
            NSMake<NSScreen>(CGRectMake(0, 0, 1000, 900), CGRectMake(dockWidth, 40, 1000 - dockWidth, 838), 1),
            NSMake<NSScreen>(CGRectMake(1000, 132, 800, 768), CGRectMake(1000, 132, 800, 768), 2),
        });
    }
    void TearDown() override { NSScreen::resetScreens(); }
};

}

TEST_F(WindowGeometryTest, DesktopAndGlobalRectanglesDifferByTheMenuScreensVisibleOrigin)
{
    struct Case {
        double dock;
        XRect desktop;
        XRect global;
    };
    // The offset is 22 down and the dock's width across, even for the last rectangle, whose left
    // edge at 1100 lies on the second screen: 1100 + 60 = 1160.
    const Case cases[] = {
        { 0, { 0, 0, 100, 200 }, { 22, 0, 122, 200 } },
        { 0, { -30, -40, 10, 10 }, { -8, -40, 32, 10 } },
        { 60, { 0, 0, 100, 200 }, { 22, 60, 122, 260 } },
        { 60, { 300, 1100, 500, 1400 }, { 322, 1160, 522, 1460 } },
    };
    for (const Case& c : cases) {
        UseScreens(c.dock);
        XRect r = c.desktop;
        TNDocWindow::DesktopToGlobalWindowRect(r);
        EXPECT_EQ(r, c.global) << c.desktop.top << "," << c.desktop.left << " dock " << c.dock;
        // Run on the converted rectangle, so the pair has to cancel out exactly.
        TNDocWindow::GlobalToDesktopWindowRect(r);
        EXPECT_EQ(r, c.desktop);
    }
}

TEST_F(WindowGeometryTest, WithoutScreensTheCoordinatesAreTheSame)
{
    // With no menu screen there is no visible origin to add, and the rectangle must come back
    // unchanged.
    NSScreen::setScreens({});
    XRect r { 10, 20, 30, 40 };
    TNDocWindow::DesktopToGlobalWindowRect(r);
    EXPECT_EQ(r, (XRect { 10, 20, 30, 40 }));
}

TEST_F(WindowGeometryTest, MappingToAnotherScreenKeepsTheWindowInsideAndAtLeast50By50)
{
    UseScreens(0);
    const XRect from { 0, 0, 900, 1000 };
    const XRect to { 0, 1000, 768, 1800 };
    struct Case {
        const char* what;
        XRect rect;
        XRect mapped;
    };
    // Every top moves by 22 and every left by 1000. A bottom of 880 would become 902, past the
    // target's 768, and is pulled to 766; one of 950 was already past the source's 900 and stays
    // at 972. The least size wins over the pull: 722 to 766 is only 44 high, so the bottom becomes
    // 772.
    const Case cases[] = {
        { "fits", { 100, 100, 400, 500 }, { 122, 1100, 422, 1500 } },
        { "bottom pulled 2 inside", { 600, 100, 880, 500 }, { 622, 1100, 766, 1500 } },
        { "already overhung the source at the bottom", { 600, 100, 950, 500 }, { 622, 1100, 972, 1500 } },
        { "right pulled 2 inside", { 100, 700, 400, 990 }, { 122, 1700, 422, 1798 } },
        { "already overhung the source at the right", { 100, 700, 400, 1010 }, { 122, 1700, 422, 2010 } },
        { "height never below 50", { 700, 100, 890, 200 }, { 722, 1100, 772, 1200 } },
        { "width never below 50", { 100, 790, 400, 800 }, { 122, 1790, 422, 1840 } },
        { "an empty rectangle grows to 50 by 50", { 10, 10, 10, 10 }, { 32, 1010, 82, 1060 } },
    };
    for (const Case& c : cases) {
        XRect r = c.rect;
        TNDocWindow::MapWindowRect(r, from, to);
        EXPECT_EQ(r, c.mapped) << c.what << ": " << r.top << "," << r.left << "," << r.bottom << "," << r.right;
    }
}
