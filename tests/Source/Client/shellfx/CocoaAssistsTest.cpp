/*
 * Checks screen lookups against a made-up pair of screens, and the start of a real program with an
 * argument. The screen list is shared by the whole process, so the fixture puts the real one back
 * after each test.
 */
#include "framework/CocoaAssists.h"
#include "framework/ScreenConversions.h"

#include "AppKit/NSScreen.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// Two screens side by side: A (1000 × 800) with the menu bar, B (800 × 600)
// to its right.
class Screens : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSScreen::setScreens({ NSMake<NSScreen>(CGRect { { 0, 0 }, { 1000, 800 } }, CGRect { { 0, 0 }, { 1000, 780 } }, 1),
            NSMake<NSScreen>(CGRect { { 1000, 0 }, { 800, 600 } }, CGRect { { 1000, 0 }, { 800, 580 } }, 2, 16) });
    }
    void TearDown() override { NSScreen::resetScreens(); }

    // The visible frame is flipped into the coordinates that the tested function returns, so both
    // sides can be compared directly.
    Vireo::CoordRect Visible(int index)
    {
        CGRect v = NSScreen::screens()[size_t(index)]->visibleFrame();
        return FlipScreenRect({ v.origin.x, v.origin.y, v.size.width, v.size.height });
    }
};

TEST_F(Screens, ARectanglePlacesOnTheScreenHoldingMostOfIt)
{
    struct Case {
        Vireo::CoordRect rect;
        int screen;
    };
    // The larger share decides: 900 to 1300 has 100 on A and 300 on B, so B wins; 700 to 1100 has
    // 300 on A and 100 on B, so A does.
    const Case cases[] = {
        { { 10, 300, 100, 100 }, 0 },     // inside A
        { { 1100, 300, 100, 100 }, 1 },   // inside B
        { { 900, 300, 400, 100 }, 1 },    // across, mostly on B
        { { 700, 300, 400, 100 }, 0 },    // across, mostly on A
        { { 5000, 5000, 10, 10 }, 0 },    // outside every screen: the first
    };
    for (const Case& c : cases) {
        Vireo::CoordRect got = GetFrameForScreenContainingRect_Cocoa(c.rect);
        Vireo::CoordRect want = Visible(c.screen);
        EXPECT_EQ(got.left, want.left) << c.rect.left;
        EXPECT_EQ(got.top, want.top) << c.rect.left;
        EXPECT_EQ(got.width, want.width) << c.rect.left;
    }
    // This height is 780 because the menu bar is left out, while the height property below gives
    // the full 800.
    EXPECT_EQ(GetMainDeviceRect(), (Vireo::XRect { 0, 0, 780, 1000 }));
    EXPECT_EQ(GetNSScreenProperty(kNSScreenWidth, nullptr), 1000);
    EXPECT_EQ(GetNSScreenProperty(kNSScreenHeight, nullptr), 800);
    EXPECT_EQ(GetNSScreenProperty(kNSScreenDepth, nullptr), 32);
    // An unknown property gives 0, as does a known one when there is no screen.
    EXPECT_EQ(GetNSScreenProperty(7, nullptr), 0);

    NSScreen::setScreens({});
    EXPECT_TRUE(GetFrameForScreenContainingRect_Cocoa({ 0, 0, 10, 10 }).IsEmpty());
    EXPECT_EQ(GetNSScreenProperty(kNSScreenWidth, nullptr), 0);
}

TEST(Launching, StartsTheProgramWithItsArgumentsAsTheyStand)
{
    tn::test::TempDir dir;
    // Spaces and a semicolon would split the name if the arguments went through a shell.
    std::filesystem::path made = dir / "made by a; started program";
    ASSERT_TRUE(LanchAppWithArgs("/usr/bin/touch", { made.string() }));
    // The launch does not wait for the program, so the file gets up to 500 times 10 ms, five
    // seconds, to appear.
    for (int i = 0; i < 500 && !std::filesystem::exists(made); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(made));
    EXPECT_FALSE(LanchAppWithArgs((dir / "no-such-program").string(), {}));
}

} // namespace
