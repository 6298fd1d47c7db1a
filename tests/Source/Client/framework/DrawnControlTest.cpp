/*
 * Checks that a custom-drawn control paints into its own view of a dialog, and which code a modal
 * run returns for Escape and Return. SampleDialog makes the control at start and deletes it on
 * destroy, so the first test reads the window's pixels in between.
 */
#include "CanvasNib.h"
#include "DialogFixture.h"

#include "framework/CMacStatic.h"

#include "CoreGraphics/CGContext.h"

#include <gtest/gtest.h>

namespace {

// Fills its view red and remembers the rectangle it was given.
class RedSample : public XSampleControl {
public:
    void OnDraw() override
    {
        sContextRef->SetRGBFillColor(1, 0, 0);
        sContextRef->FillRect(CGRectMake(0, 0, 120, 80));
        drawnIn = sContextRect;
    }
    Vireo::XRect drawnIn;
};

class SampleDialog : public XDialog {
public:
    SampleDialog() : XDialog(tn::test::CanvasTemplateId(), nullptr, nullptr) {}
    bool OnInitDialog() override
    {
        // The base class runs first, so the dialog is initialised before the sample is attached to
        // control 10.
        XDialog::OnInitDialog();
        sample = new RedSample;
        setUp = sample->SetupControl(this, 10);
        return true;
    }
    void OnDestroy() override
    {
        delete sample;
        sample = nullptr;
        XDialog::OnDestroy();
    }
    RedSample* sample = nullptr;
    bool setUp = false;
};

TEST(DrawnControlTest, ASampleDrawsIntoItsViewWhoseTagCameFromTheToolTip)
{
    DialogFixture f;
    SampleDialog dialog;
    ASSERT_EQ(dialog.CreateDialog(), 1);
    ASSERT_TRUE(dialog.setUp);
    EXPECT_NE(dialog.GetCocoaControl(12, "MFBox"), nullptr);
    EXPECT_TRUE(dialog.GetCocoaControl(10, "MFView")->toolTip().empty());
    Vireo::XRect client;
    dialog.sample->GetClientBounds(client);
    // XRect lists top, left, bottom, right: a view 120 wide and 80 high reads 0, 0, 80, 120.
    EXPECT_EQ(client, (Vireo::XRect { 0, 0, 80, 120 }));
    // Window point (70, 100) is (50, 40) inside the view. The row is flipped because the image
    // counts from the top.
    CGContext& image = dialog.GetNativeWindow()->display();
    // The view sits at (20, 60) in the window.
    uint32_t pixel = image.PixelAt(70, image.Height() - 1 - 100);
    EXPECT_EQ(pixel, 0xFFFF0000u);
    EXPECT_EQ(dialog.sample->drawnIn.right, 120);
    dialog.DestroyWindow();
}

TEST(DrawnControlTest, ACancelButtonAnswersEscapeAlwaysAndReturnOnlyAsDefault)
{
    struct Case {
        const char* key;
        bool cancelIsDefault;
        long code;
    };
    for (Case c : { Case { "\x1b", false, 2 }, Case { "\r", false, 1 }, Case { "\r", true, 2 } }) {
        DialogFixture f;
        SampleDialog dialog;
        // The default button changes at 0.1, ahead of the key at 0.5; otherwise Return would still
        // answer 1.
        if (c.cancelIsDefault)
            f.during(0.1, [&] { dialog.SetDefID(2, true); });
        f.during(0.5, [&] { f.app().keyDown(c.key); });
        EXPECT_EQ(dialog.DoModal(), c.code) << c.key << c.cancelIsDefault;
    }
}

}
