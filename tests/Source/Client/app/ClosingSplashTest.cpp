/*
 * Runs the closing splash dialog on a headless app and checks what it shows and when it ends. A
 * static picture source and the custom image option decide between picture and text; the dialog
 * then stays up for its delay, whatever the user does.
 */
#include "app/RCSD_DynPictureCtl.h"
#include "app/RuntimeClosingSplashDialog.h"

#include "AppKit/NSView.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

namespace {

bool OnePicture(std::vector<uint8_t>& data, Vireo::QuadChar& type)
{
    data = { 0x89, 'P', 'N', 'G' };
    type = Vireo::QuadChar('P', 'N', 'G', 'f');
    return true;
}

bool NoPicture(std::vector<uint8_t>&, Vireo::QuadChar&) { return false; }

TEST(ClosingSplash, EndsByItsTimerAfterTheDelayAndCannotBeCancelled)
{
    struct Case {
        int32_t useCustomImage;
        RuntimeClosingSplashDialog::PictureSource source;
        bool picture; // the solution's picture is shown in place of the text
    };
    // The picture needs both the option and a source that delivers: a source that returns false,
    // or a null one, falls back to the text.
    const Case cases[] = {
        { 0, &OnePicture, false },
        { 1, &NoPicture, false },
        { 1, nullptr, false },
        { 1, &OnePicture, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.useCustomImage << " " << (c.source == &OnePicture));
        tn::test::HeadlessApp app(60);
        RuntimeClosingSplashDialog::SetPictureSource(c.source);
        RuntimeClosingSplashDialog dialog(c.useCustomImage, 2);
        ASSERT_TRUE(dialog.HasPictureControl());
        bool textShown = false, pictureGiven = false, runningAfterCancel = false;
        // Runs half a second into Display, while the dialog is up; the findings go into locals
        // that are checked once Display has returned.
        app.at(0.5, [&] {
            NSView* text = dialog.GetCocoaControl(100, "NSStaticText");
            textShown = text && !text->isHidden();
            auto* picture = MAC_DYNAMIC_DOWNCAST(RCSD_DynPictureCtl, dialog.GetDlgItem(102));
            pictureGiven = picture && picture->GetImageBuffer() != nullptr;
            EXPECT_EQ(picture ? picture->GetPictFormat() : 0, 2);
            dialog.OnCancel();
            runningAfterCancel = dialog.GetTimer().IsRunning();
        });
        EXPECT_EQ(dialog.Display(), long(RuntimeClosingSplashDialog::kTemplate));
        EXPECT_GE(app.now(), 2.0) << "shown for the whole delay";
        EXPECT_LT(app.now(), 3.0);
        EXPECT_TRUE(runningAfterCancel);
        EXPECT_EQ(textShown, !c.picture);
        EXPECT_EQ(pictureGiven, c.picture);
        EXPECT_EQ(dialog.ShowsCustomImage(), c.picture);
    }
    // The source is static, so it is reset to keep it from reaching later tests.
    RuntimeClosingSplashDialog::SetPictureSource(nullptr);
}

} // namespace
