// A web viewer's status bar: its height and parts by the object's options,
// the progress it draws, and the messages it posts to its host view.
#include "HeadlessApp.h"

#include "DesignSurface/WVStatusBar.h"
#include "Lattice/IGraphics.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <cstring>

namespace {

TEST(WebViewerStatusBar, HeightFollowsTheShownParts)
{
    struct Case {
        bool message, progress, icon;
        float fontHeight;
        // A message alone makes 18 at the default font height of 15; an icon alone makes 20, and
        // still 20 beside a message at 12.5. A font height of 15.2 with all parts gives 23, so a
        // fraction in the font still leaves the bar a whole number high.
        float height;
    } cases[] = {
        { false, false, false, 0, 0 },
        { false, true, false, 0, 5 },
        { false, false, true, 0, 20 },
        { true, false, false, 0, 18 },
        { true, true, false, 0, 22 },
        { true, false, true, 12.5f, 20 },
        { true, true, true, 15.2f, 23 },
    };
    for (const Case& c : cases) {
        WVStatusBar bar(c.message, c.progress, c.icon);
        // The font height is the host view's; without one it is 15.
        auto host = Vireo::MakeRefCounted<IView>();
        host->SetOrphaned(false);
        if (c.fontHeight > 0) {
            bar.SetHostViewID(host->GetViewID());
            bar.SetHostFontHeight(c.fontHeight);
        }
        EXPECT_EQ(bar.StatusBarHeight(), c.height) << c.message << c.progress << c.icon << " " << c.fontHeight;
    }
    EXPECT_EQ(WVStatusBar::FromOptions(WVStatusBar::kOptionProgress).StatusBarHeight(), 5);
    EXPECT_EQ(WVStatusBar::FromOptions(WVStatusBar::kOptionMessageAndIcon).StatusBarHeight(), 20);
}

TEST(WebViewerStatusBar, PartsSitAtTheBottomOfTheObject)
{
    WVStatusBar bar(true, true, true);
    // The rectangle is left, top, width, height, so its bottom is 20 + 200 = 220. The icon's 15
    // end at the right edge: 10 + 500 - 15 = 495. The progress bar, 483 wide, ends at 493, 2 short
    // of the icon.
    bar.SBComputeRects({ 10, 20, 500, 200 });
    const float h = bar.StatusBarHeight();
    EXPECT_EQ(bar.GetBarRect(), (Vireo::CoordRect { 10, 220 - h, 500, h }));
    EXPECT_EQ(bar.GetIconRect(), (Vireo::CoordRect { 495, 220 - h + 3, 15, 15 }));
    EXPECT_EQ(bar.GetProgressRect(), (Vireo::CoordRect { 10, 220 - h + 1, 483, 4 }));
    EXPECT_EQ(bar.GetMessageRect().left, 12);
    EXPECT_EQ(bar.GetMessageRect().Bottom(), 220);
}

// Pixels of the progress bar's row that the fill colour covers.
int FilledPixels(WVStatusBar& bar, igColor color)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 500, 40);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    {
        IGraphics g(cr, 500, 40);
        bar.Draw({ 0, 0, 500, 40 }, g, igColor::kBlack, color, nullptr);
    }
    cairo_surface_flush(surface);
    // Looked up after drawing, because the caller does not set the rectangles itself. Two rows
    // down is inside the bar, clear of its top edge.
    const int row = int(bar.GetProgressRect().top) + 2;
    // The stride is in bytes, so the row is added before the cast to whole pixels. Each is a
    // native-endian ARGB word, opaque red being 0xFFFF0000; another fill colour would count as
    // none.
    const auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)
        + row * cairo_image_surface_get_stride(surface));
    int filled = 0;
    for (int x = 0; x < 500; ++x)
        filled += pixels[x] == 0xFFFF0000u;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return filled;
}

TEST(WebViewerStatusBar, ProgressIsDrawnOnlyPastOneUnitAndAlwaysOpaque)
{
    WVStatusBar bar(false, true, false);
    const igColor red { 1, 0, 0, 1 }, clear { 1, 0, 0, 0 };
    struct Case {
        float progress;
        igColor color;
        // The fill runs over 498 of the 500 pixels: half is 249, 0.003 is about 1.5, and 0.001 is
        // about 0.5, below one unit, so nothing is drawn.
        int filled;
    } cases[] = {
        { 0.001f, red, 0 },
        { 0.003f, red, 1 },
        { 0.5f, red, 249 },
        { 0.5f, clear, 249 },
        { 1.0f, red, 498 },
    };
    for (const Case& c : cases) {
        bar.SetProgress(c.progress, true);
        const int filled = FilledPixels(bar, c.color);
        // Edge pixels are blended; the whole ones count.
        EXPECT_NEAR(filled, c.filled, 1) << c.progress << " alpha " << c.color.alpha;
        // The tolerance above would let a single pixel pass, so the empty case is held to exactly
        // none.
        if (c.filled == 0)
            EXPECT_EQ(filled, 0) << c.progress;
    }
}

class RecordingHost : public IView {
public:
    void OnMessage(int32_t message, const std::vector<uint8_t>& data) override
    {
        // The size must be even and hold at least the terminator; with no bytes, size / 2 - 1
        // would wrap around below. Two bytes give an empty text, six give two characters.
        if (message != WVStatusBar::kMessageText || data.size() < 2 || data.size() % 2)
            return;
        std::u16string text(data.size() / 2 - 1, u'\0');
        std::memcpy(text.data(), data.data(), text.size() * 2);
        EXPECT_EQ(data[data.size() - 2], 0);
        EXPECT_EQ(data[data.size() - 1], 0);
        messages.push_back(text);
    }
    std::vector<std::u16string> messages;
};

TEST(WebViewerStatusBar, MessagesReachTheHostOnceEachAndOnlyWhenShown)
{
    tn::test::HeadlessApp app;
    auto host = Vireo::MakeRefCounted<RecordingHost>();
    host->SetOrphaned(false);
    WVStatusBar bar(true, false, false);
    bar.SetHostViewID(host->GetViewID());
    bar.SetMessage(u"Loading (http://example.test/)", true);
    bar.SetMessage(u"Loading (http://example.test/)", true);
    bar.SetMessage(u"", true);
    // Messages are posted, so the loop has to run before the host has them.
    app.runFor(0.1);
    // The repeat is dropped, but the empty text is a change and arrives.
    EXPECT_EQ(host->messages, (std::vector<std::u16string> { u"Loading (http://example.test/)", u"" }));

    WVStatusBar progressOnly(false, true, false);
    progressOnly.SetHostViewID(host->GetViewID());
    progressOnly.SetMessage(u"ignored", true);
    progressOnly.SetSecure(true, true);
    app.runFor(0.1);
    // Still the two from before: a bar without message or icon parts posts nothing and does not
    // keep the values either.
    EXPECT_EQ(host->messages.size(), 2u);
    EXPECT_EQ(progressOnly.GetMessage(), u"");
    EXPECT_FALSE(progressOnly.IsSecure());
}

}
