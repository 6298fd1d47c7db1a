// Controllers of tree views and of native views answer one interface in
// view-system coordinates.
#include "HeadlessApp.h"

#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "Lattice/ViewSystem.h"
#include "docwindow/PlatformBasedViewControllerMac.h"
#include "docwindow/XViewController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Rect = Vireo::CoordRect;
using Point = Vireo::CoordPoint;

// A view whose own coordinates run down from its top edge, where a plain NSView's run up from the
// bottom. The last test puts one into an unflipped content view, so a controller has to ask the
// view itself before it turns a rectangle over.
class FlippedView : public NSView {
public:
    using NSView::NSView;
    bool isFlipped() const override { return true; }
};

class ViewControllerTest : public ::testing::Test {
protected:
    // Reset before and after each test, so that nothing left in the view system's shared state
    // reaches the next one. The app is a member and so outlives TearDown.
    void SetUp() override { ViewSystem::Reset(); }
    void TearDown() override { ViewSystem::Reset(); }
    tn::test::HeadlessApp app;
};

TEST_F(ViewControllerTest, ATreeViewControllerRetainsItsViewAndKeepsFractionsWhileANullOneAnswersZero)
{
    auto view = Vireo::MakeRefCounted<IView>();
    view->SetFrame({ 5, 5, 40, 20 });
    // Later counts are compared with this one, so the test does not depend on how many references
    // the view starts with.
    const long before = view->RefCount();
    {
        XViewController controller(view.get());
        EXPECT_EQ(view->RefCount(), before + 1);
        EXPECT_EQ(controller.GetFrame(), (Rect { 5, 5, 40, 20 }));
        controller.SetFrame({ 1, 2, 30, 10 });
        EXPECT_EQ(view->GetFrame(), (Rect { 1, 2, 30, 10 }));
        const Point p = controller.ConvertPointToScreen({ 10.6, 20.4 });
        EXPECT_EQ(p, view->GetScreenCoordinatesFromLocal({ 10.6, 20.4 }));
        // A whole number here would mean that the point had been rounded on its way, as the native
        // controller does in the next test.
        EXPECT_NE(p.x, std::round(p.x));
        EXPECT_EQ(controller.GetView(), view.get());
        EXPECT_EQ(controller.GetPlatformView(), nullptr);
        EXPECT_FALSE(controller.IsHidden());
    }
    // The controller gives its reference back when the block ends.
    EXPECT_EQ(view->RefCount(), before);

    XViewController none(nullptr);
    EXPECT_EQ(none.ConvertPointToScreen({ 3, 4 }), Point {});
    EXPECT_EQ(none.ConvertPointFromScreen({ 3, 4 }), Point {});
    EXPECT_EQ(none.ConvertRectToScreen({ 1, 1, 2, 2 }), Rect {});
    EXPECT_EQ(none.ConvertRectToWindow({ 1, 1, 2, 2 }), Rect {});
    EXPECT_EQ(none.GetFrame(), Rect {});
    // There is nothing to compare here: the two calls pass if they return without a view to work
    // on.
    none.InvalViewBounds();
    none.InvalRect({ 0, 0, 5, 5 }, true);
}

TEST_F(ViewControllerTest, ANativeViewControllerFlipsAgainstPlainSuperviewsAndPassesPointsThroughShorts)
{
    auto window = NSMake<NSWindow>(CGRectMake(100, 200, 300, 100));
    auto child = NSMake<NSView>(CGRectMake(20, 10, 50, 30));
    window->contentView()->addSubview(child);
    PlatformBasedViewControllerMac controller(child.get());

    // The content view runs up and is 100 high: y 10 with height 30 is 60 from the top.
    EXPECT_EQ(controller.GetFrame(), (Rect { 20, 60, 50, 30 }));
    // The reverse of the reading above: top 0 with height 30 in a superview 100 high gives y 100 -
    // 0 - 30 = 70.
    controller.SetFrame({ 20, 0, 50, 30 });
    EXPECT_EQ(child->frame(), CGRectMake(20, 70, 50, 30));
    EXPECT_EQ(controller.GetWindow(), window.get());
    EXPECT_EQ(controller.GetPlatformView(), child.get());
    EXPECT_EQ(controller.GetView(), nullptr);

    // The menu-bar screen is 900 high; the window's content starts 200 up
    // from its bottom, the child 70 further up and 30 high.
    const Point top = controller.ConvertPointToScreen({ 10.6, 0.4 });
    // 10.6 becomes 11 and 0.4 becomes 0, so x is 100 + 20 + 11 = 131 and y is 600.
    EXPECT_EQ(top, (Point { 131, 900 - (200 + 70 + 30) }));
    // The way back starts from whole numbers, 131 - 120 = 11, so the fraction of the first point
    // is gone.
    EXPECT_EQ(controller.ConvertPointFromScreen(top), (Point { 11, 0 }));
    EXPECT_EQ(controller.ConvertRectToScreen({ 0, 0, 50, 30 }), (Rect { 120, 600, 50, 30 }));
    EXPECT_EQ(controller.ConvertRectToWindow({ 0, 0, 50, 30 }), (Rect { 20, 0, 50, 30 }));

    controller.SetIsHidden(true);
    EXPECT_TRUE(controller.IsHidden());
    EXPECT_TRUE(child->isHidden());
    // With the superview hidden and the child's own flag cleared, only the question about
    // ancestors can still answer true.
    window->contentView()->setHidden(true);
    controller.SetIsHidden(false);
    EXPECT_TRUE(controller.IsHiddenOrHasHiddenAncestor());
}

TEST_F(ViewControllerTest, ANativeFlippedViewIsNotFlippedAgainItsInvalidRectStaysAsGiven)
{
    auto window = NSMake<NSWindow>(CGRectMake(0, 0, 200, 100));
    auto flipped = NSMake<FlippedView>(CGRectMake(0, 0, 200, 100));
    window->contentView()->addSubview(flipped);
    auto plain = NSMake<NSView>(CGRectMake(0, 0, 200, 100));
    window->contentView()->addSubview(plain);

    // Views just added are drawn whole: only the marks asked for here count.
    flipped->setNeedsDisplay(false);
    plain->setNeedsDisplay(false);
    // The temporary controller is gone after this statement; its mark is read from the view.
    PlatformBasedViewControllerMac(flipped.get()).InvalRect({ 10, 10, 20, 20 }, false);
    EXPECT_EQ(flipped->dirtyRect(), CGRectMake(10, 10, 20, 20));
    // The same rectangle in an unflipped view 100 high lands at y 100 - 10 - 20 = 70.
    PlatformBasedViewControllerMac(plain.get()).InvalRect({ 10, 10, 20, 20 }, false);
    EXPECT_EQ(plain->dirtyRect(), CGRectMake(10, 70, 20, 20));
    // A point at the top of a flipped view is the top of the window's content.
    EXPECT_EQ(PlatformBasedViewControllerMac(flipped.get()).ConvertRectToWindow({ 0, 0, 10, 10 }),
        (Rect { 0, 0, 10, 10 }));
}

}
