// Image-cache entries: which boxes allow a stretched view entry, their
// insets and centre, and an entry drawn at another size.
#include "DesignSurface/AbstractImageCacheEntryDelegate.h"
#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/ImageCacheEntryBuilder.h"
#include "DesignSurface/RenderStyle.h"
#include "DesignSurface/StyleConverter.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"
#include "Lattice/ImageCacheEntry.h"
#include "Lattice/ViewSystem.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using Rect = Vireo::CoordRect;

// A box described by its style values alone.
class BoxDelegate : public AbstractImageCacheEntryDelegate {
public:
    // The view is held by reference and must outlive the delegate; the values are the delegate's
    // own.
    BoxDelegate(IView& view, StyleValues values) : m_view(view), m_values(std::move(values)) {}

    Rect GetBounds() const override { return m_view.GetBounds(); }
    Vireo::TNStyle::Component GetComponent() const override { return Vireo::TNStyle::kSelf; }
    CSSBlockView* GetComponentView() const override { return nullptr; }
    CSSBlockView* GetShadowComponentView() const override { return nullptr; }
    bool RenderAsButton() const override { return false; }
    // The same values answer for each component and state, so a case has a single look.
    StyleValues GetStyle(Vireo::TNStyle::Component, Vireo::TNStyle::State) const override { return m_values; }
    Vireo::TNStyle::State GetState() const override { return Vireo::TNStyle::kNormal; }
    bool IsInHeaderOrFooterOrNav() const override { return false; }
    Vireo::TNWindowModel* GetDocWindow() const override { return nullptr; }
    bool IsShadowEnabled(CSSBlockView*) const override { return false; }
    IView* GetView() const override { return &m_view; }
    // Style and renderer are built anew on each call from the view's current bounds, so the insets
    // depend on the frame as well as on the values: a radius of 3.4 gives 4 in a 40 by 20 box but
    // 3 in a 6.5 by 6.5 one.
    void GetInsets(Vireo::Coord& top, Vireo::Coord& right, Vireo::Coord& bottom, Vireo::Coord& left) const override
    {
        const RenderStyle style(GetBounds(), m_values, Vireo::TNStyle::kSelf, kRenderBoxNormal, {});
        const CSSBoxRenderer renderer(MeasuringGraphics(), style, false, false, false, false);
        GetInsetsImpl(renderer, top, right, bottom, left);
    }

private:
    IView& m_view;
    StyleValues m_values;
};

// An opaque red box whose four sides share one style and width and whose corners share one radius.
StyleValues Box(double radius, int32_t borderStyle, double borderWidth)
{
    StyleValues v;
    v.backgroundColor = { 1, 0, 0, 1 };
    v.backgroundHasColorFill = true;
    for (auto& side : v.sides) {
        side.style = borderStyle;
        side.width = borderWidth;
    }
    v.radii = { radius, radius, radius, radius };
    return v;
}

// Lays a white-to-black linear gradient over a square-cornered box with plain sides, so that the
// angle is the only thing that varies between the gradient cases.
StyleValues Gradient(double angle)
{
    StyleValues v = Box(0, 1, 1);
    StyleValues::Image image;
    image.kind = StyleValues::Image::kGradient;
    image.gradient.kind = StyleValues::Gradient::kLinear;
    image.gradient.angle = angle;
    image.gradient.stops = { { 0, { 1, 1, 1, 1 } }, { 1, { 0, 0, 0, 1 } } };
    v.backgroundImages = { image };
    return v;
}

class ImageCacheEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ViewSystem::Reset();
        m_view = Vireo::MakeRefCounted<IView>();
        m_view->SetFrame({ 0, 0, 40, 20 });
    }
    void TearDown() override
    {
        // The view is released before the view system is reset, the reverse of the order in SetUp.
        m_view = nullptr;
        ViewSystem::Reset();
    }
    Vireo::RefCountedObjPtr<IView> m_view;
};

TEST_F(ImageCacheEntryTest, FillsBordersAndGradientsDecideTheEntryAndItsCentre)
{
    struct Case {
        const char* what;
        StyleValues values;
        Rect frame;
        bool entry;
        // Compared only when an entry is expected, as are the insets.
        int32_t tile;
        double insets; // on every side; < 0 not compared
    };
    // The last two are a pair: a style with zero width rules an entry out, while a width of 3 with
    // no style doesn't.
    StyleValues dashed = Box(0, 4, 1), dotted = Box(0, 3, 1), raised = Box(0, 1, 1), hairline = Box(0, 5, 0),
                none = Box(0, 0, 3);
    // Apart from this effect the box has the same plain sides as the gradient cases, which do get
    // an entry.
    raised.fillEffect = 4;
    // Opposite insets have to fit the frame together. Radius 4 in an 8 by 8 box needs 4 + 4 = 8
    // and just fits. Radius 3.4 rounded up would need 8 of 6.5 points, so it drops to 3 + 3 = 6;
    // in 40 by 20 the 8 points fit and it becomes 4.
    const Case cases[] = {
        { "radii win over the border width", Box(4, 1, 1), { 0, 0, 40, 20 }, true, kCenterStretch, 4 },
        { "radii that just fit are kept", Box(4, 1, 1), { 0, 0, 8, 8 }, true, kCenterStretch, 4 },
        { "fractional insets that do not fit are rounded down", Box(3.4, 1, 1), { 0, 0, 6.5, 6.5 }, true,
            kCenterStretch, 3 },
        { "fractional insets that fit are rounded up", Box(3.4, 1, 1), { 0, 0, 40, 20 }, true, kCenterStretch, 4 },
        { "a gradient at 0 degrees stretches one way", Gradient(0), { 0, 0, 40, 20 }, true, kCenterHorizontal, -1 },
        { "at 180 degrees too", Gradient(180), { 0, 0, 40, 20 }, true, kCenterHorizontal, -1 },
        { "at 90 degrees the other way", Gradient(90), { 0, 0, 40, 20 }, true, kCenterVertical, -1 },
        { "at 270 degrees too", Gradient(270), { 0, 0, 40, 20 }, true, kCenterVertical, -1 },
        { "an oblique gradient cannot stretch", Gradient(45), { 0, 0, 40, 20 }, false, 0, 0 },
        { "a dashed side", dashed, { 0, 0, 40, 20 }, false, 0, 0 },
        { "a dotted side", dotted, { 0, 0, 40, 20 }, false, 0, 0 },
        { "a raised box", raised, { 0, 0, 40, 20 }, false, 0, 0 },
        { "a styled side without width", hairline, { 0, 0, 40, 20 }, false, 0, 0 },
        { "a side without style, whatever its width", none, { 0, 0, 40, 20 }, true, kCenterStretch, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the entry is built, since the delegate reads its bounds from the view.
        m_view->SetFrame(c.frame);
        BoxDelegate delegate(*m_view, c.values);
        const std::unique_ptr<ImageCacheEntry> entry = ImageCacheEntryBuilder(delegate).CreateImageCacheEntry();
        // A mismatch ends the whole test, so later cases don't run; it also keeps a missing entry
        // from being dereferenced below.
        ASSERT_EQ(entry != nullptr, c.entry);
        if (!entry)
            continue;
        EXPECT_TRUE(entry->IsViewEntry());
        EXPECT_EQ(entry->GetScale(), 1.f);
        EXPECT_TRUE(entry->AllowsMultiPassRendering());
        EXPECT_EQ(entry->GetTileType(), c.tile);
        if (c.insets < 0)
            continue;
        EXPECT_EQ(entry->GetTop(), c.insets);
        EXPECT_EQ(entry->GetLeft(), c.insets);
        EXPECT_EQ(entry->GetBottom(), c.insets);
        EXPECT_EQ(entry->GetRight(), c.insets);
    }
}

// A red box with a 2-point blue frame.
class FramedView : public IView {
public:
    // Fills everything blue, then covers all but the outer 2 points with red; at 20 by 10 the red
    // part is 16 by 6.
    void DrawView(IGraphics& g, const Rect&) override
    {
        const Rect b = GetBounds();
        g.SetFillColor({ 0, 0, 1, 1 });
        g.FillRect(b);
        g.SetFillColor({ 1, 0, 0, 1 });
        g.FillRect({ b.left + 2, b.top + 2, b.width - 4, b.height - 4 });
    }
};

TEST_F(ImageCacheEntryTest, AStretchedEntryKeepsItsFrameAndStretchesItsCentre)
{
    auto view = Vireo::MakeRefCounted<FramedView>();
    view->SetFrame({ 0, 0, 20, 10 });
    // The four insets of 2 match the width of the blue frame, so the centre that may stretch is
    // exactly the red part.
    ImageCacheEntry entry(*view, 2, 2, 2, 2, 1, kCenterStretch, true);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 30);
    cairo_t* cr = cairo_create(surface);
    {
        IGraphics g(cr, 60, 30);
        // The target is twice the view's size. With the insets kept at 2, the 16 by 6 centre grows
        // to 36 by 16: the box covers x 10 to 49 and y 5 to 24, with red from x 12 to 47 and y 7
        // to 22.
        ASSERT_TRUE(entry.Draw(g, { 10, 5, 40, 20 }));
    }
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(surface);
    const auto pixel = [&](int x, int y) {
        // The stride counts bytes, so the row is found on the byte pointer before the cast to
        // 32-bit pixels.
        const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const uint32_t*>(row)[x];
    };
    // ARGB32 keeps alpha in the top byte of a native 32-bit value, then red, green and blue. A new
    // image surface starts out transparent, so untouched pixels read 0.
    const uint32_t blue = 0xFF0000FF, red = 0xFFFF0000;
    EXPECT_EQ(pixel(10, 5), blue);  // top-left corner
    EXPECT_EQ(pixel(49, 24), blue); // bottom-right corner
    EXPECT_EQ(pixel(48, 15), blue); // right edge, two points wide
    EXPECT_EQ(pixel(45, 15), red);
    EXPECT_EQ(pixel(30, 15), red);  // the centre
    EXPECT_EQ(pixel(9, 15), 0u);    // nothing outside
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    // A centre that may not stretch is drawn only at its own size; a gone view draws nothing.
    ImageCacheEntry fixed(*view, 2, 2, 2, 2, 1, kCenterFixed, true);
    IGraphics& scratch = AbstractImageCacheEntryDelegate::MeasuringGraphics();
    // The view is 20 by 10, so this size is refused and the next one accepted.
    EXPECT_FALSE(fixed.Draw(scratch, { 0, 0, 40, 20 }));
    EXPECT_TRUE(fixed.Draw(scratch, { 0, 0, 20, 10 }));
    // Stretchable and drawn at a size that worked for the first entry, so only the loss of the
    // view can make the draw fail.
    ImageCacheEntry orphan(*view, 2, 2, 2, 2, 1, kCenterStretch, true);
    // Drops the test's own reference while the entry still exists; the entry isn't expected to
    // keep the view alive.
    view = nullptr;
    EXPECT_FALSE(orphan.Draw(scratch, { 0, 0, 40, 20 }));
}

}
