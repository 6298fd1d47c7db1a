/*
 * Checks how Cocoa's bottom-up screen coordinates turn into top-down ones and how rectangles and
 * windows are matched to a screen. Each test installs its own list of screens and then calls the
 * conversion or lookup functions. That list is shared state outside the fixture, so it is reset
 * after every test.
 */
#include "cocoa/ScreenGeometry.h"

#include "framework/ScreenConversions.h"

#include "AppKit/NSScreen.h"
#include "AppKit/NSWindow.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

namespace {

class ScreenTest : public testing::Test {
protected:
    void TearDown() override { NSScreen::resetScreens(); }
    void TwoScreens()
    {
        NSScreen::setScreens({
            NSMake<NSScreen>(CGRectMake(0, 0, 1000, 900), CGRectMake(0, 40, 1000, 838), 1),
            NSMake<NSScreen>(CGRectMake(1000, 0, 800, 600), CGRectMake(1000, 0, 800, 600), 2, 16),
        });
    }
    tn::test::HeadlessApp app { 60 };
};

TEST_F(ScreenTest, FlippingAgainstTheMenuBarScreenIsItsOwnInverse)
{
    TwoScreens();
    EXPECT_EQ(FlipScreenY(FlipScreenY(123.5f)), 123.5f);
    Vireo::CoordRect cocoa { 10, 100, 200, 50 };
    Vireo::CoordRect flipped = FlipScreenRect(cocoa);
    // The menu bar screen is 900 high, so the new top is 900 - (100 + 50) = 750; left and size do
    // not change.
    EXPECT_EQ(flipped.top, 750);
    EXPECT_EQ(flipped.left, 10);
    EXPECT_EQ(FlipScreenRect(flipped), cocoa);
    // The point is given vertical first, so { 5, 7 } becomes x 7, y 5.
    EXPECT_EQ(MakeCGPoint({ 5, 7 }), CGPointMake(7, 5));
}

TEST_F(ScreenTest, ARectangleBelongsToTheScreenThatHoldsMostOfIt)
{
    TwoScreens();
    Vireo::XRect screen, usable;
    short depth = 0;
    bool isMain = false;
    // Mostly on the second screen (x 1000.. in flipped coordinates).
    Get_GDeviceInfo({ 400, 900, 500, 1400 }, screen, usable, depth, isMain);
    // The rectangle reads top, left, bottom, right: x 900 to 1400 puts 100 points on the first
    // screen and 400 on the second.
    EXPECT_EQ(screen.left, 1000);
    EXPECT_EQ(depth, 16);
    EXPECT_FALSE(isMain);
    // On no screen: the main screen.
    Get_GDeviceInfo({ 5000, 5000, 5100, 5100 }, screen, usable, depth, isMain);
    EXPECT_EQ(screen.left, 0);
    EXPECT_TRUE(isMain);
    // The Dock area at the bottom is left out unless asked for.
    Vireo::XRect desk;
    Get_UseableDesktopBounds(desk, false);
    // The usable area starts 40 points above the lower edge of the screen: 900 - 40 = 860.
    EXPECT_EQ(desk.bottom, 860);
    Get_UseableDesktopBounds(desk, true);
    EXPECT_EQ(desk.bottom, 900);
}

TEST_F(ScreenTest, AMirroredDisplayIsNeverChosen)
{
    NSScreen::setScreens({
        NSMake<NSScreen>(CGRectMake(0, 0, 1000, 900), CGRectMake(0, 0, 1000, 878), 1),
        NSMake<NSScreen>(CGRectMake(1000, 0, 800, 600), CGRectMake(1000, 0, 800, 600), 2, 32, true, true),
    });
    Vireo::XRect screen, usable;
    short depth = 0;
    bool isMain = false;
    Get_GDeviceInfo({ 400, 1100, 500, 1500 }, screen, usable, depth, isMain);
    EXPECT_EQ(screen.left, 0);
}

TEST_F(ScreenTest, WindowsAreMovedOrShrunkWhollyOntoAScreen)
{
    NSScreen::setScreens({ NSMake<NSScreen>(CGRectMake(0, 0, 1000, 900), CGRectMake(0, 0, 1000, 878), 1) });
    auto window = NSMake<NSWindow>(CGRectMake(850, 100, 200, 100));
    RepositionWholeWindowToScreen(*window);
    // 850 + 200 overshoots the right edge by 50, so x drops to 800 and the size stays.
    EXPECT_EQ(window->frame(), CGRectMake(800, 100, 200, 100));
    window->setFrame(CGRectMake(-50, 100, 1500, 100));
    RepositionWholeWindowToScreen(*window);
    EXPECT_EQ(window->frame(), CGRectMake(0, 100, 1000, 100));
    window->setFrame(CGRectMake(5000, 5000, 200, 100));
    RepositionWholeWindowToScreen(*window);
    EXPECT_TRUE(window->frame().origin.x >= 0 && window->frame().maxX() <= 1000);
}

}
