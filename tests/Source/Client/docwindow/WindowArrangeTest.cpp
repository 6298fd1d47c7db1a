/*
 * Checks how document windows are tiled, cascaded, brought back and confined on a simulated
 * menu-bar screen. A test sets the screen, opens windows through the fixture, calls a static
 * function of the window controllers and reads the resulting frames back. Expected frames count y
 * down from the top of the screen, so the visible area starts at y 22, while the screens
 * themselves are described in coordinates that run up. The screen list is shared state: it is set
 * before windows are arranged and reset in teardown.
 */
#include "DocWindowFixture.h"

#include "docwindow/DocWinControllerMac.h"
#include "docwindow/DocWindowArrangerMac.h"
#include "docwindow/TNDocWindow.h"

#include "AppKit/NSScreen.h"
#include "AppKit/NSWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Arranger = DocWinControllerMac::DocWindowArrangerMac;

// A window frame in whole points, so that expected values can be compared exactly and written as
// plain lists.
struct Frame {
    int left, top, width, height;
    friend bool operator==(const Frame&, const Frame&) = default;
};

// Lets a failed comparison print the frames as, for example, (0,22 500x400).
std::ostream& operator<<(std::ostream& out, const Frame& f)
{
    return out << "(" << f.left << "," << f.top << " " << f.width << "x" << f.height << ")";
}

class WindowArrangeTest : public tn::test::DocWindowTest {
protected:
    // One menu-bar screen whose visible area is 1000 wide and 800 high, 22
    // down from the top of its 822-point frame.
    void SetUp() override
    {
        DocWindowTest::SetUp();
        UseScreen(1000, 800);
    }
    void TearDown() override
    {
        // The pointers are dropped before the base class tears down the windows' surroundings, so
        // none is left to be used afterwards.
        m_windows.clear();
        NSScreen::resetScreens();
        DocWindowTest::TearDown();
    }
    void UseScreen(int width, int height)
    {
        // The frame is 22 taller than the visible area and both start at 0. As y runs up here, the
        // extra 22 points lie at the top.
        NSScreen::setScreens({ NSMake<NSScreen>(CGRectMake(0, 0, width, height + 22), CGRectMake(0, 0, width, height), 1) });
    }
    void OpenWindows(int n)
    {
        for (int i = 0; i < n; ++i) {
            TNDocWindow* w = Open();
            // A failure here leaves only this helper; the calling test runs on with fewer windows.
            ASSERT_NE(w, nullptr);
            w->ShowWindow();
            // Each window starts one point further along, so no two opened by one call share a
            // frame before they are arranged.
            w->MoveResizeDocWindow({ 100.0 + i, 100.0 + i, 400, 300 });
            m_windows.push_back(w);
        }
    }
    static Frame FrameOf(TNDocWindow* w)
    {
        const Vireo::CoordRect f = w->GetWindowController()->GetFrame();
        return { int(f.left), int(f.top), int(f.width), int(f.height) };
    }
    // The frames of the windows, front to back.
    std::vector<Frame> Frames() const
    {
        std::vector<Frame> frames;
        // The outer loop sets the order of the result, and windows that OpenWindows did not make
        // are left out.
        for (NSWindow* w : NSWindow::allWindows())
            for (TNDocWindow* doc : m_windows)
                if (doc->GetWindowController()->GetNativeWindowPtr() == w)
                    frames.push_back(FrameOf(doc));
        return frames;
    }
    std::vector<Frame> Sorted(std::vector<Frame> frames) const
    {
        // By left edge and then by top, which makes tiling results independent of the stacking
        // order. Expected lists have to be written in this order too.
        std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) {
            return std::tie(a.left, a.top) < std::tie(b.left, b.top);
        });
        return frames;
    }

    std::vector<TNDocWindow*> m_windows;
};

}

TEST_F(WindowArrangeTest, TilesFillTheVisibleAreaInColumnsOrRows)
{
    // The visible area runs from y 22 down 800.
    struct Case {
        const char* what;
        int windows;
        DocWindowController::WindowArrangement arrangement;
        std::vector<Frame> frames;
    };
    // Three rows share 800 points as 3 * 266 = 798 with one point between neighbours, so the tops
    // are 22, 289 and 556 and the last row ends at 822. Three columns of 333 touch and leave one
    // point over at the right.
    const Case cases[] = {
        { "four side by side: two columns of two", 4, DocWindowController::kSideBySide,
            { { 0, 22, 500, 400 }, { 0, 422, 500, 400 }, { 500, 22, 500, 400 }, { 500, 422, 500, 400 } } },
        { "four stacked: the same two columns", 4, DocWindowController::kStacked,
            { { 0, 22, 500, 400 }, { 0, 422, 500, 400 }, { 500, 22, 500, 400 }, { 500, 422, 500, 400 } } },
        { "three stacked: one column of three", 3, DocWindowController::kStacked,
            { { 0, 22, 1000, 266 }, { 0, 289, 1000, 266 }, { 0, 556, 1000, 266 } } },
        { "three side by side: three columns", 3, DocWindowController::kSideBySide,
            { { 0, 22, 333, 800 }, { 333, 22, 333, 800 }, { 666, 22, 333, 800 } } },
        { "five stacked: two, then three", 5, DocWindowController::kStacked,
            { { 0, 22, 500, 400 }, { 0, 422, 500, 400 }, { 500, 22, 500, 266 }, { 500, 289, 500, 266 },
                { 500, 556, 500, 266 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenWindows(c.windows);
        DocWindowController::ArrangeDocWindows(c.arrangement);
        EXPECT_EQ(Sorted(Frames()), c.frames);
        // The windows of one case must be gone before the next, or they would be arranged along
        // with the new ones.
        for (TNDocWindow* w : m_windows)
            m_session.CloseWindow(*w, true);
        m_windows.clear();
    }
}

TEST_F(WindowArrangeTest, NarrowScreensOverlapTheLeastWidthAndCascadesWrap)
{
    // Half of 400 is 200, less than the least width of 240. The second column therefore starts at
    // 400 - 240 = 160 and covers 80 points of the first.
    UseScreen(400, 800);
    OpenWindows(2);
    DocWindowController::ArrangeDocWindows(DocWindowController::kSideBySide);
    EXPECT_EQ(Sorted(Frames()), (std::vector<Frame> { { 0, 22, 240, 800 }, { 160, 22, 240, 800 } }))
        << "columns of the least width overlap";

    // Ten windows on a 600 by 300 area: at most (600 - 400) / 24 = 8 steps
    // across, (300 - 200) / 24 = 4 down; the fifth window starts over.
    UseScreen(600, 300);
    // These join the two windows opened above, which makes the ten counted below.
    OpenWindows(8);
    DocWindowController::ArrangeDocWindows(DocWindowController::kCascade);
    const std::vector<Frame> frames = Frames();
    ASSERT_EQ(frames.size(), 10u);
    // Front to back: the backmost window is at the corner.
    EXPECT_EQ(frames.back(), (Frame { 0, 22, 504, 204 }));
    // Four steps of 24 put the fifth window from the back at 96, 22 + 96 = 118. Every window gives
    // up those 96 points in size: 600 - 96 = 504 and 300 - 96 = 204. The sixth is back at the
    // corner.
    EXPECT_EQ(frames[frames.size() - 5], (Frame { 96, 118, 504, 204 }));
    EXPECT_EQ(frames[frames.size() - 6], (Frame { 0, 22, 504, 204 })) << "wraps after four steps";
}

TEST_F(WindowArrangeTest, AWindowThatFellOffTheScreensComesBackToTheMenuScreen)
{
    OpenWindows(3);
    // Two windows lie on a screen that was taken away; one stays in sight.
    m_windows[0]->MoveResizeDocWindow({ 1200, 100, 400, 300 });
    m_windows[1]->MoveResizeDocWindow({ 1300, 200, 400, 300 });
    m_windows[2]->MoveResizeDocWindow({ 50, 60, 400, 300 });
    DocWindowController::ScreenParametersDidChange();
    std::vector<Frame> moved { FrameOf(m_windows[0]), FrameOf(m_windows[1]) };
    // Sorted, because the test does not lay down which of the two windows gets the corner and
    // which the next step of 24.
    std::sort(moved.begin(), moved.end(), [](const Frame& a, const Frame& b) { return a.left < b.left; });
    EXPECT_EQ(moved, (std::vector<Frame> { { 0, 22, 400, 300 }, { 24, 46, 400, 300 } }));
    EXPECT_EQ(FrameOf(m_windows[2]), (Frame { 50, 60, 400, 300 })) << "a window in sight keeps its place";
}

TEST_F(WindowArrangeTest, AWindowIsMostlyOnScreenWhenMoreThanHalfItsTitleStripIs)
{
    struct Case {
        Vireo::CoordRect rect;
        bool completely, mostly;
    };
    // The screen ends at x 1000 and y 822. A window from 800 to 1200 shows 200 of its 400 points,
    // which is not more than half; one from 700 shows 300. A bottom at 700 + 300 = 1000 spoils
    // only the complete answer.
    const Case cases[] = {
        { { 100, 100, 400, 300 }, true, true },
        { { 800, 100, 400, 300 }, false, false }, // exactly half of the strip in sight
        { { 700, 100, 400, 300 }, false, true },
        { { 100, 10, 400, 300 }, false, false },  // the strip reaches above the visible area
        { { 100, 700, 400, 300 }, false, true },  // the bottom hangs below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top);
        EXPECT_EQ(DocWinControllerMac::IsWindowRectCompletelyOnScreen(c.rect), c.completely);
        EXPECT_EQ(DocWinControllerMac::IsWindowRectMostlyOnScreen(c.rect), c.mostly);
    }
    // The width is cut to the screen's 1000 and the height is kept. The top goes to 22 although
    // 500 + 300 = 800 would still fit.
    Vireo::CoordRect big { 900, 500, 2000, 300 };
    DocWinControllerMac::ConfineWindowRectToMenuScreen(big);
    EXPECT_EQ(big.left, 0);
    EXPECT_EQ(big.top, 22);
    EXPECT_EQ(big.width, 1000);
    EXPECT_EQ(big.height, 300);
}
