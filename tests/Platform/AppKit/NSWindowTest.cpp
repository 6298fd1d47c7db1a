#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"
#include "HeadlessApp.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using tn::test::HeadlessApp;

class RedBox : public NSView {
public:
    void drawRect(CGContext& cg, CGRect) override
    {
        cg.SetRGBFillColor(1, 0, 0);
        cg.FillRect(bounds());
    }
};

TEST(NSWindowTest, ViewsDrawIntoTheWindowImageAtTheirFrames)
{
    HeadlessApp app;
    auto window = NSMake<NSWindow>(CGRectMake(0, 0, 40, 30));
    auto box = NSMake<RedBox>();
    // Lower left corner in view coordinates: rows near the bottom of the image.
    box->setFrame(CGRectMake(5, 0, 10, 10));
    window->contentView()->addSubview(box);
    CGContext& image = window->display();
    EXPECT_EQ(image.PixelAt(6, 29), 0xFFFF0000u);
    EXPECT_EQ(image.PixelAt(6, 19), 0xFFEEEEEEu);
    EXPECT_EQ(image.PixelAt(16, 29), 0xFFEEEEEEu);

    tn::test::TempDir dir;
    std::string error;
    ASSERT_TRUE(HeadlessApp::writePNG(*window, (dir / "w.png").string(), &error)) << error;
    EXPECT_GT(std::filesystem::file_size(dir / "w.png"), 0u);
    EXPECT_FALSE(HeadlessApp::writePNG(*window, (dir / "missing" / "w.png").string(), &error));
}

TEST(NSWindowTest, HitTestingAndTagsFollowTheViewTree)
{
    HeadlessApp app;
    auto window = NSMake<NSWindow>(CGRectMake(0, 0, 100, 100));
    auto outer = NSMake<NSView>(CGRectMake(10, 10, 50, 50));
    auto inner = NSMake<NSView>(CGRectMake(5, 5, 10, 10));
    outer->setTag(1);
    inner->setTag(2);
    outer->addSubview(inner);
    window->contentView()->addSubview(outer);
    NSView* content = window->contentView();
    EXPECT_EQ(content->hitTest(CGPointMake(16, 16)), inner.get());
    EXPECT_EQ(content->hitTest(CGPointMake(40, 40)), outer.get());
    EXPECT_EQ(content->viewWithTag(2), inner.get());
    inner->setHidden(true);
    EXPECT_EQ(content->hitTest(CGPointMake(16, 16)), outer.get());
    // A view cannot be added inside itself.
    inner->addSubview(outer);
    EXPECT_EQ(outer->superview(), content);
    inner->setHidden(false);
    EXPECT_TRUE(window->makeFirstResponder(inner.get()));
    inner->removeFromSuperview();
    EXPECT_EQ(content->viewWithTag(2), nullptr);
    EXPECT_EQ(inner->window(), nullptr);
    // A view that left the window no longer receives its keys.
    EXPECT_EQ(window->firstResponder(), window.get());
    EXPECT_FALSE(window->makeFirstResponder(inner.get()));
}

}
