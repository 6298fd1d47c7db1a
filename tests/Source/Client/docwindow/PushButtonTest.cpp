// Buttons drawn in the view tree: the press, drag-out and release logic,
// acting on mouse down, the disabled state and the face.
#include "HeadlessApp.h"
#include "SurfacePixels.h"
#include "PraxisFile.h"
#include "TempDir.h"

#include "Lattice/IGraphics.h"
#include "Lattice/ViewSystem.h"
#include "docwindow/CrudePushButtonLikeView.h"
#include "text/TextView.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using Rect = Vireo::CoordRect;

// Drives a 31 by 21 button by calling its mouse handlers directly, without a window or an event
// queue, and records the value of each action it runs. The view system is reset before and after
// each test, so views of one test do not reach the next.
class PushButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ViewSystem::Reset();
        button = Vireo::RefCountedObjPtr<CrudePushButtonLikeView>(new CrudePushButtonLikeView);
        button->InitWithPositionAndSize({ 0, 0 }, { 31, 21 });
        // The callback keeps a pointer to the fixture, whose list it fills.
        button->AddAction([this](IView&, int32_t value) { actions.push_back(value); });
    }
    void TearDown() override { ViewSystem::Reset(); }

    // The button number 0 is the primary mouse button and 1 the secondary.
    void Press(double x, double y, int32_t which = 0)
    {
        IMouseButtonDownEvent e;
        e.location = { x, y };
        e.button = which;
        button->OnMouseDown(&e);
    }
    void Drag(double x, double y)
    {
        IMouseDragEvent e;
        e.location = { x, y };
        button->OnMouseDrag(&e);
    }
    void Release(int32_t which = 0)
    {
        // The event is given no location, so whether the action runs depends on where the last
        // press or drag left the pointer.
        IMouseButtonUpEvent e;
        e.button = which;
        button->OnMouseUp(&e);
    }

    tn::test::HeadlessApp app;
    Vireo::RefCountedObjPtr<CrudePushButtonLikeView> button;
    std::vector<int32_t> actions;
};

TEST_F(PushButtonTest, TheActionRunsOnReleaseOverTheButtonOnly)
{
    Press(5, 5);
    EXPECT_TRUE(button->IsHighlighted());
    // With a width of 31, x = 40 lies outside: the highlight goes, but the press is still being
    // tracked.
    Drag(40, 5);
    EXPECT_FALSE(button->IsHighlighted());
    Release();
    EXPECT_TRUE(actions.empty());

    Press(5, 5);
    Drag(40, 5);
    // The last point inside, one short of 31 and 21, so coming back to the very corner counts as
    // over the button.
    Drag(30, 20);
    EXPECT_TRUE(button->IsHighlighted());
    Release();
    EXPECT_EQ(actions, (std::vector<int32_t> { 0 }));
    EXPECT_FALSE(button->IsHighlighted());
    EXPECT_FALSE(button->IsTracking());

    // Edges: left and top in, right and bottom out.
    EXPECT_TRUE(button->HitTest({ 0, 0 }));
    EXPECT_FALSE(button->HitTest({ 31, 5 }));
    EXPECT_FALSE(button->HitTest({ 5, 21 }));

    // The secondary button changes nothing.
    actions.clear();
    Press(5, 5, 1);
    EXPECT_FALSE(button->IsTracking());
    Release(1);
    EXPECT_TRUE(actions.empty());
}

TEST_F(PushButtonTest, ActingOnMouseDownRunsOnceAndADisabledButtonDoesNotReact)
{
    button->SetActOnMouseDown(true);
    Press(5, 5);
    EXPECT_EQ(actions.size(), 1u);
    // The action has already run on the press; the release must not run it again.
    Release();
    EXPECT_EQ(actions.size(), 1u);

    button->SetActOnMouseDown(false);
    button->Disable();
    Press(5, 5);
    Release();
    // Still the one action from the first press, as the list is not cleared in between.
    EXPECT_EQ(actions.size(), 1u);
    EXPECT_FALSE(button->IsTracking());

    // Disabling during a press stops the drag updates and the action.
    button->Enable();
    Press(5, 5);
    button->Disable();
    // This point is outside and would take the highlight away if the drag were still followed.
    // That it stays shows the drag was ignored.
    Drag(40, 5);
    EXPECT_TRUE(button->IsHighlighted());
    Release();
    button->Enable();
    EXPECT_EQ(actions.size(), 1u);
}

TEST_F(PushButtonTest, TheFaceHasItsLinesTintVeilAndACentredImage)
{
    tn::test::TempDir dir;
    std::filesystem::create_directories(dir / "images");
    // A plain blue square, easily told from the white face and the grey lines in the pixels read
    // below.
    cairo_surface_t* icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
    cairo_t* icr = cairo_create(icon);
    cairo_set_source_rgb(icr, 0, 0, 1);
    cairo_paint(icr);
    cairo_destroy(icr);
    cairo_surface_write_to_png(icon, (dir / "images" / "TestIcon.png").c_str());
    cairo_surface_destroy(icon);
    const char* old = std::getenv("TN_RESOURCE_DIR");
    // Copied into a string because the setenv that follows may invalidate the pointer from getenv.
    const std::string saved = old ? old : "";
    setenv("TN_RESOURCE_DIR", dir.path().c_str(), 1);
    button->SetImage("TestIcon");
    // Setting the same name again must leave the image in place.
    button->SetImage("TestIcon");
    if (old)
        setenv("TN_RESOURCE_DIR", saved.c_str(), 1);
    else
        unsetenv("TN_RESOURCE_DIR");
    ASSERT_TRUE(button->HasImage());
    // Centred in the 30 x 20 rectangle below the top line.
    EXPECT_EQ(button->GetImageRect(), (Rect { 10, 6, 10, 10 }));

    // Returns a new surface that the caller must destroy. The graphics object ends before its
    // cairo context is released, and the flush completes the drawing before pixels are read.
    auto draw = [&] {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 31, 21);
        cairo_t* cr = cairo_create(s);
        {
            IGraphics g(cr, 31, 21);
            button->DrawView(g, button->GetBounds());
        }
        cairo_destroy(cr);
        cairo_surface_flush(s);
        return s;
    };
    auto pixel = [](cairo_surface_t* s, int x, int y) { return tn::test::Pixel(s, x, y); };
    cairo_surface_t* plain = draw();
    EXPECT_EQ(pixel(plain, 5, 5), 0xFFFFFFFFu);
    // The lines run along the top row, y = 0, and the right column, x = 30. Masking with 0xFF
    // compares the blue byte alone.
    EXPECT_EQ(pixel(plain, 5, 0) & 0xFF, 0xB9u);
    EXPECT_EQ(pixel(plain, 30, 10) & 0xFF, 0xB9u);
    // Inside the image, which covers x 10 to 19 and y 6 to 15.
    EXPECT_EQ(pixel(plain, 15, 10), 0xFF0000FFu);
    Press(5, 5);
    cairo_surface_t* pressed = draw();
    // White darkened by any amount passes, so the check does not fix the strength of the tint.
    EXPECT_LT(pixel(pressed, 5, 5) & 0xFF, 0xFFu);
    Release();
    button->Disable();
    cairo_surface_t* disabled = draw();
    EXPECT_LT(pixel(disabled, 5, 5) & 0xFF, 0xFFu);
    // Without this adjustment a disabled button looks like an enabled one.
    button->SetAdjustHighlightWhenDisabled(false);
    cairo_surface_t* unveiled = draw();
    EXPECT_EQ(pixel(unveiled, 5, 5), 0xFFFFFFFFu);
    for (cairo_surface_t* s : { plain, pressed, disabled, unveiled })
        cairo_surface_destroy(s);

    // A name that cannot be found clears the earlier image instead of keeping it.
    button->SetImage("NoSuchImage");
    EXPECT_FALSE(button->HasImage());
    button->SetTooltip(u"Zoom in");
    // The point lies outside the button, so the tooltip does not depend on the position asked for.
    EXPECT_EQ(button->GetToolTipUnistring({ 100, 100 }), u"Zoom in");
}

TEST_F(PushButtonTest, TheTitleIsAChildTextViewOverTheFaceThatResizesWithTheButton)
{
    PraxisFile file;
    Vireo::TNWindowModel* window = file.OpenWindow(u"Appointments");
    ASSERT_NE(window, nullptr);
    button->SetTitle(u"100", window);
    auto* title = dynamic_cast<TextView*>(button->GetTitleView());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetParent(), button.get());
    // Leaves out the top row and the right column, where the face draws its lines.
    EXPECT_EQ(title->GetFrame(), (Rect { 0, 1, 30, 20 }));
    Vireo::unistring shown;
    title->GetDisplayingText(shown);
    EXPECT_EQ(shown, u"100");
    button->SetTitle(u"150*", window);
    // A new title changes the text of the existing view and does not add a second one.
    EXPECT_EQ(button->GetTitleView(), title);
    title->GetDisplayingText(shown);
    EXPECT_EQ(shown, u"150*");
    button->SetFrame({ 0, 0, 41, 21 });
    // One less than the new width of 41, for the line at the right.
    EXPECT_EQ(title->GetFrame().width, 40);
    // The file and its window end with this function, before TearDown, while the button is a
    // member of the fixture. It is released here so that its title does not outlive the window it
    // was made with.
    button = nullptr;
    ViewSystem::Reset();
}

}
