// The therapists layout's web viewer in a window of the primary file: the
// window makes its instance, which loads the viewer's address once however
// often the layout is drawn, and answers its commands.
#include "BrowseWindowFixture.h"

#include "browse/ContainerDragSource.h"
#include "browse/ContainerFileCommands.h"
#include "browse/PlatformWebViewerMac.h"
#include "browse/TNContainerContextMenuBuilder.h"
#include "browse/TNWebDelegate.h"
#include "browse/TNWebView.h"

#include "DesignSurface/ExternalBrowseLayoutObjectBehavior.h"
#include "DesignSurface/ExternalLayoutObjectView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/NovaWebViewerView.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/WebContainerPictureCache.h"
#include "Stratum/DiskCache.h"
#include "docwindow/DocViewController.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/LayoutPartList.h"
#include "DesignSurface/WVStatusBar.h"
#include "Stratum/DBResource.h"
#include "Trellis/ExternalLayoutObject.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/ELOManager.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/TNEngineRowSet.h"
#include "WebKit/FakeWebView.h"
#include "AppKit/NSWindowNativeChildren.h"
#include "Lattice/IGraphics.h"
#include "Lattice/NativeWidgetHosting.h"
#include "Trellis/TNStyle.h"
#include "Trellis/TNScript.h"
#include "LoopbackWebServer.h"
#include "text/XGraphicsTextEmulation.h"
#include "StratumFixture.h"
#include "Stratum/DBHostTransfer.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "TempDir.h"
#include "CommandOutput.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <map>
#include <regex>
#include <tuple>

namespace {

// Layout object keys the tests look up: 6 is the web viewer on the Therapists layout, 35 the Photo
// container on Patient Form. They are keys of stored objects, so the tests depend on the sample
// file keeping them.
constexpr Vireo::LayoutObject::Key kWebViewer = 6, kPhoto = 35;

// A scripted view with a toolkit widget of its own: a token the window
// system places but never touches.
class WidgetFakeWebView : public Vireo::FakeWebView {
public:
    // The object's own address serves as the widget: it is not null and differs between two live
    // fakes, which is what hosting needs to tell widgets apart. The const_cast is needed because
    // the method is const while the result is a plain void pointer.
    void* NativeWidget() const override { return const_cast<WidgetFakeWebView*>(this); }
    // A solid red picture of the page while there is one and pictures are not failing.
    // A solid red page as a one-page PDF when one is asked for.
    void Snapshot(bool asPDF, int width, int height, std::function<void(std::optional<Vireo::WebBytes>)> done) override
    {
        // Stays empty when there is no page or pictures are set to fail, and done then gets an
        // empty optional, which is how the tests play an engine that gives no picture.
        std::optional<Vireo::WebBytes> png;
        // The first picture after a load may come before the page drew itself: blue then.
        const bool unsettled = s_firstPictureUnsettled && m_loadsPictured != loads.size();
        // Remembered after the comparison above, so the first picture after a load counts as
        // unsettled and the next one does not. With one load, the first call compares 0 with 1 and
        // paints blue, the second compares 1 with 1 and paints red. With no load yet, 0 equals 0
        // and the picture is settled.
        m_loadsPictured = loads.size();
        const double red = unsettled ? 0 : 1, blue = unsettled ? 1 : 0;
        if (DocumentSource() && !s_snapshotsFail && asPDF) {
            png.emplace();
            // Cairo takes a plain C callback, so the lambda captures nothing and gets the byte
            // buffer through its closure pointer. It may be called many times with pieces of the
            // file, hence the append.
            cairo_surface_t* page = cairo_pdf_surface_create_for_stream([](void* closure, const unsigned char* data, unsigned int length) {
                auto* out = static_cast<Vireo::WebBytes*>(closure);
                out->insert(out->end(), data, data + length);
                return CAIRO_STATUS_SUCCESS;
            }, &*png, width, height);
            cairo_t* cr = cairo_create(page);
            cairo_set_source_rgb(cr, red, 0, blue);
            cairo_paint(cr);
            cairo_destroy(cr);
            // Finishing the surface writes the rest of the PDF through the callback. It has to
            // come before done(png), or the bytes handed over would be an incomplete document.
            cairo_surface_finish(page);
            cairo_surface_destroy(page);
        } else if (DocumentSource() && !s_snapshotsFail) {
            png.emplace();
            // RGB24 has no alpha, so the picture is opaque and a red pixel of it reads back as
            // exactly 0xFFFF0000 once drawn, the value the printing test counts.
            cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
            cairo_t* cr = cairo_create(picture);
            cairo_set_source_rgb(cr, red, 0, blue);
            cairo_paint(cr);
            cairo_destroy(cr);
            cairo_surface_write_to_png_stream(picture, [](void* closure, const unsigned char* data, unsigned int length) {
                auto* out = static_cast<Vireo::WebBytes*>(closure);
                out->insert(out->end(), data, data + length);
                return CAIRO_STATUS_SUCCESS;
            }, &*png);
            cairo_surface_destroy(picture);
        }
        // Called before Snapshot returns and on each path, with or without a picture. A caller
        // that waits for the answer thus gets it at once and does not hang when pictures fail.
        done(png);
    }
    // Static, so a test can set it without holding the fake that the window made. The value is
    // shared by the fakes of the whole program and outlives a test, so a test that changes it sets
    // it back at its end.
    static inline bool s_snapshotsFail = false;
    static inline bool s_firstPictureUnsettled = false;
    // The number of loads there had been when the last picture was asked for. It is kept per fake,
    // so viewers in different rows settle independently of each other.
    size_t m_loadsPictured = 0;
    // Whether the engine shows PDFs itself.
    bool CanShowMIMEType(const std::string& mimeType) const override
    {
        // The flag decides for PDFs alone; other types get the base fake's answer, so switching it
        // does not change how pictures or movies are shown.
        return mimeType == "application/pdf" ? s_showsPDF : FakeWebView::CanShowMIMEType(mimeType);
    }
    static inline bool s_showsPDF = true;
};

// The view drawn into a Cairo surface of its size (printing or not); its pixels as 0xAARRGGBB.
std::vector<uint32_t> DrawnPixels(IView& view, bool printing, int& width)
{
    const Vireo::CoordRect bounds = view.GetBounds();
    const int w = int(bounds.width), h = int(bounds.height);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    {
        // The graphics lives in its own block so that it is destroyed before the surface is
        // flushed and its memory read; anything it does to the context at its end is then already
        // in the pixels.
        IGraphics g(cr, w, h);
        g.SetPrinting(printing);
        view.DrawView(g, bounds);
    }
    cairo_surface_flush(surface);
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    // Copied row by row because Cairo's stride may be larger than four bytes times the width. The
    // result is packed: pixel (x, y) is at y * w + x, and callers index it that way with the width
    // handed back.
    for (int y = 0; y < h; ++y)
        std::memcpy(&pixels[size_t(y) * size_t(w)], cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface),
            size_t(w) * 4);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    width = w;
    return pixels;
}

// Fixture that gives a browse window scripted engine views in place of real ones. SetUp swaps the
// viewer factory, the helpers find the viewer, its fake and its widget's place in the window, and
// Settle lets queued work run. A test usually goes to a layout, updates the window, waits with
// DownloadWait and then checks what the fake recorded.
class WebViewerWindowTest : public tn::test::BrowseWindowTest {
protected:
    void SetUp() override
    {
        // Saved and replaced before the base fixture's SetUp runs, so a viewer made while the
        // window is being set up gets a fake as well.
        m_savedFactory = PlatformWebViewerMac::Factory();
        // The factory captures this fixture, so TearDown must replace it before the fixture is
        // destroyed. The view itself belongs to whoever called the factory.
        PlatformWebViewerMac::Factory() = [this] {
            auto view = std::make_unique<WidgetFakeWebView>();
            m_fakes.push_back(view.get());
            return view;
        };
        tn::test::BrowseWindowTest::SetUp();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the base fixture is taken down first, while the scripted factory
        // is still in place, and the saved factory comes back last.
        tn::test::BrowseWindowTest::TearDown();
        PlatformWebViewerMac::Factory() = m_savedFactory;
    }
    // The patient's photo shows interactive content.
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        auto* photo = dynamic_cast<Vireo::FieldLayoutObject*>(form.GetObjectStore().GetObject(kPhoto));
        ASSERT_NE(photo, nullptr);
        // The flag is added to those the field already has, so the photo keeps its other settings.
        // Without it the photo would not be an interactive container, and the tests that enter it
        // as one depend on that.
        photo->SetFieldFlags(photo->GetFieldFlags() | Vireo::FieldLayoutObject::kInteractiveContent);
    }
    PlatformWebViewerMac* Viewer()
    {
        // Starts from the view the window shows now, because instances are kept per window, row
        // and object key. Null when the current layout has no such view or when the instance is
        // not a platform viewer, so the tests check it before use.
        auto* view = dynamic_cast<ExternalLayoutObjectView*>(ViewOf(kWebViewer));
        if (!view)
            return nullptr;
        return dynamic_cast<PlatformWebViewerMac*>(Vireo::ELOManager::GetInstance(*m_w, view->GetMainRow(), kWebViewer));
    }

    // The scripted engine view of an instance (the window's containers have theirs too).
    static Vireo::FakeWebView& Fake(PlatformWebViewerMac& viewer)
    {
        // A cast to a reference: if the platform view were not a fake, it would throw
        // std::bad_cast instead of giving a null pointer to be followed later.
        return dynamic_cast<Vireo::FakeWebView&>(viewer.GetWebView().Platform());
    }
    NovaWebViewerView* ViewerView()
    {
        // The layout object's view is the owner and the viewer view is its content. Both can be
        // replaced when the layout or the mode changes, so tests fetch this again after such a
        // change.
        auto* owner = dynamic_cast<ExternalLayoutObjectView*>(ViewOf(kWebViewer));
        return owner ? dynamic_cast<NovaWebViewerView*>(owner->GetContentView()) : nullptr;
    }
    // Where the window shows the widget now, when it shows it at all.
    std::optional<NSWindowNativeChildren::Placement> Placed(void* widget)
    {
        // Walks the native children of this window. A hidden widget still has a placement, with
        // visible false; an empty result means the window does not hold the widget at all. The
        // tests rely on that difference.
        for (const auto& [shown, placement] : NSWindowNativeChildren::place(Native().windowNumber()))
            if (shown == widget)
                return placement;
        return std::nullopt;
    }

    // Queued messages delivered and the window brought up to date.
    void Settle()
    {
        // Several rounds, because a message handled in one run can ask for an update whose drawing
        // posts further messages. Three rounds of 0.05 give about 0.15 seconds, and the update
        // after the loop shows what the last run left.
        for (int i = 0; i < 3; ++i) {
            m_w->UpdateWindow();
            m_app.runFor(0.05);
        }
        m_w->UpdateWindow();
    }

    // The factory in place before the test, put back by TearDown.
    PlatformWebViewerMac::ViewFactory m_savedFactory;
    std::vector<Vireo::FakeWebView*> m_fakes;
};

// Checks where the engine's widget is placed over the viewer: above the status bar, hidden and
// shown with its view, and gone from the window once a layout without a viewer is shown.
TEST_F(WebViewerWindowTest, TheEnginesWidgetLiesOverTheViewerAboveItsStatusBar)
{
    auto layout = m_fu->GetLayoutCatalog().FindLayoutByName(u"Therapists");
    ASSERT_TRUE(layout);
    auto* object = dynamic_cast<Vireo::ExternalLayoutObject*>(layout->GetObjectStore().GetObject(kWebViewer));
    ASSERT_NE(object, nullptr);
    // Set on the catalog's layout before the window goes there, so the viewer is made with its
    // status bar from the start. SetOptions gets the whole option value, so the two flags are
    // combined in one call.
    object->SetOptions(WVStatusBar::kOptionProgress | WVStatusBar::kOptionMessageAndIcon);
    // Calls of this kind return an error that converts to false when all went well, so
    // ASSERT_FALSE around them is the check for success.
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    PlatformWebViewerMac* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    // Runs the waiting load to its end. The update before it only asks for the load, so without
    // this call the page would not be there yet.
    ASSERT_TRUE(viewer->DownloadWait());
    m_w->UpdateWindow();
    NovaWebViewerView* view = ViewerView();
    ASSERT_NE(view, nullptr);
    void* widget = viewer->GetWebView().Platform().NativeWidget();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(view->GetHostedWidget(), widget);
    auto* bar = dynamic_cast<WVStatusBar*>(viewer->GetWVStatusBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(bar->StatusBarHeight(), 0);

    // The page fills the viewer but for the status bar along its bottom.
    const Vireo::CoordRect bounds = view->GetBounds();
    // The page's lower edge is the view's bottom less the bar: with a bottom of 200 and a bar of
    // 22 it lies at 178. View coordinates grow downward and window coordinates upward, so this
    // point becomes the origin of the widget's frame.
    const CGPoint bottomLeft = PointIn(*view, { bounds.left, bounds.Bottom() - bar->StatusBarHeight() });
    const CGPoint topRight = PointIn(*view, { bounds.Right(), bounds.top });
    std::optional<NSWindowNativeChildren::Placement> placed = Placed(widget);
    ASSERT_TRUE(placed.has_value());
    EXPECT_TRUE(placed->visible);
    EXPECT_DOUBLE_EQ(placed->frame.origin.x, bottomLeft.x);
    EXPECT_DOUBLE_EQ(placed->frame.origin.y, bottomLeft.y);
    // Both corners are already in window coordinates, so their difference is the expected size.
    // Checking the height as top minus bottom also shows that the vertical axis was turned over
    // the right way.
    EXPECT_DOUBLE_EQ(placed->frame.size.width, topRight.x - bottomLeft.x);
    EXPECT_DOUBLE_EQ(placed->frame.size.height, topRight.y - bottomLeft.y);
    EXPECT_GT(placed->frame.size.height, 0);
    EXPECT_DOUBLE_EQ(placed->clip.size.height, placed->frame.size.height) << "the whole viewer shows";

    // Hidden with its view, and back.
    view->SetVisible(false);
    // Looked up with no window update in between: hiding the view has to reach the widget at once
    // and must not wait for the next drawing.
    placed = Placed(widget);
    ASSERT_TRUE(placed.has_value());
    EXPECT_FALSE(placed->visible);
    view->SetVisible(true);
    placed = Placed(widget);
    ASSERT_TRUE(placed.has_value());
    EXPECT_TRUE(placed->visible);

    // Another layout has no viewer: the window lets the widget go.
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Patient Form")));
    m_w->UpdateWindow();
    // Two separate questions: no placement is listed for the widget, and the window no longer has
    // it as a child even if asked directly.
    EXPECT_FALSE(Placed(widget).has_value());
    EXPECT_FALSE(NSWindowNativeChildren::has(Native().windowNumber(), widget));
}

// A widget hosted by a second view is taken over: it lies where the new
// host puts it, and the former host letting it go changes nothing.
TEST_F(WebViewerWindowTest, AWidgetHostedAgainIsTakenOverByTheNewHost)
{
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    IView* outer = ViewOf(kWebViewer);
    NovaWebViewerView* inner = ViewerView();
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    // The widget is nothing but an address here. Hosting moves the token about without looking
    // behind it, so an int on the stack will do, as long as it is let go before the test returns.
    int token = 0;
    void* widget = &token;
    // Tells hosting which part of the host the widget covers, here its whole bounds.
    const auto whole = [](IView& host) -> std::optional<Vireo::CoordRect> { return host.GetBounds(); };
    // The same conversion as for the viewer's page: the lower left corner of the view, in window
    // coordinates, is where a widget covering the whole view has its origin.
    const auto bottomLeftOf = [&](IView& view) {
        const Vireo::CoordRect b = view.GetBounds();
        return PointIn(view, { b.left, b.Bottom() });
    };

    NativeWidgetHosting::Host(widget, *outer, whole);
    std::optional<NSWindowNativeChildren::Placement> placed = Placed(widget);
    ASSERT_TRUE(placed.has_value());
    EXPECT_DOUBLE_EQ(placed->frame.origin.x, bottomLeftOf(*outer).x);

    // The order is the point of the test. The new host takes the widget first and the former one
    // lets go afterwards, as happens when views are rebuilt; Unhost names its host, so the late
    // call can be told apart from one by the present host.
    NativeWidgetHosting::Host(widget, *inner, whole);
    NativeWidgetHosting::Unhost(widget, *outer);
    placed = Placed(widget);
    ASSERT_TRUE(placed.has_value()) << "the former host let go of a widget it no longer hosts";
    EXPECT_DOUBLE_EQ(placed->frame.origin.x, bottomLeftOf(*inner).x);
    EXPECT_DOUBLE_EQ(placed->frame.origin.y, bottomLeftOf(*inner).y);
    // Guards the checks above: if both views had the same left edge, a widget still lying over the
    // old host would pass as well.
    EXPECT_NE(placed->frame.origin.x, bottomLeftOf(*outer).x) << "the two hosts lie apart";

    NativeWidgetHosting::Unhost(widget, *inner);
    EXPECT_FALSE(Placed(widget).has_value());
}

// Follows one viewer from its first drawing: one load of the formula's address however often the
// window is updated, then the answers to two commands, one refused and one that reloads.
TEST_F(WebViewerWindowTest, TheWindowsViewerLoadsItsAddressOnce)
{
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    // Two updates before any load has run. Both ask for the same address, and the single entry in
    // fake.loads below shows that the second request adds nothing.
    m_w->UpdateWindow();
    m_w->UpdateWindow();
    PlatformWebViewerMac* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    Vireo::FakeWebView& fake = Fake(*viewer);
    EXPECT_TRUE(fake.loads.empty()) << "loads wait for the next pass";
    ASSERT_TRUE(viewer->DownloadWait());
    const std::string address = "data:text/plain,Therapists%20of%20the%20practice";
    EXPECT_EQ(fake.loads, std::vector<std::string> { address });
    EXPECT_EQ(viewer->GetSourceText().ToUTF8(), address);
    EXPECT_EQ(viewer->GetDocWindow(), m_w);
    EXPECT_NE(dynamic_cast<WVStatusBar*>(viewer->GetWVStatusBar()), nullptr) << "a web viewer gets a status bar";

    // Drawn again with the same address: nothing loads.
    m_w->UpdateWindow();
    ASSERT_TRUE(viewer->DownloadWait());
    EXPECT_EQ(fake.loads.size(), 1u);

    // Command 9 is refused with 4 and has status 3, while command 1 has status 0 and answers 0.
    // The refused one comes first, so the reload counted at the end can be put down to command 1.
    EXPECT_EQ(viewer->SendCommand(9, {}, nullptr), 4);
    EXPECT_EQ(viewer->GetCommandStatus(9), 3);
    EXPECT_EQ(viewer->GetCommandStatus(1), 0);
    EXPECT_EQ(viewer->SendCommand(1, {}, nullptr), 0);
    // The command, too, only queues its work; the reload is counted by the fake after this wait.
    ASSERT_TRUE(viewer->DownloadWait());
    EXPECT_EQ(fake.reloads, 1) << "a viewer with history reloads";
}

// Checks both halves of the status bar: the text shown while an address loads, and the progress
// bar, which is drawn into a bitmap and measured by colour.
TEST_F(WebViewerWindowTest, TheStatusBarShowsTheViewersProgressAndMessage)
{
    auto layout = m_fu->GetLayoutCatalog().FindLayoutByName(u"Therapists");
    ASSERT_TRUE(layout);
    auto* object = dynamic_cast<Vireo::ExternalLayoutObject*>(layout->GetObjectStore().GetObject(kWebViewer));
    ASSERT_NE(object, nullptr);
    object->SetOptions(WVStatusBar::kOptionProgress | WVStatusBar::kOptionMessageAndIcon);
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    PlatformWebViewerMac* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->DownloadWait());
    auto* bar = dynamic_cast<WVStatusBar*>(viewer->GetWVStatusBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->StatusBarHeight(), 22) << "a message line of 15 and a progress bar";
    auto* content = dynamic_cast<NovaWebViewerView*>(dynamic_cast<ExternalLayoutObjectView*>(ViewOf(kWebViewer))->GetContentView());
    ASSERT_NE(content, nullptr);

    // The message is delivered through the event loop, hence the short run before the text is
    // read.
    viewer->DisplayUrlLoading(u"http://example.test/");
    m_app.runFor(0.1);
    // The expected text is put together from the same string resource the program uses, so the
    // check holds whatever language the resources are in.
    EXPECT_EQ(content->GetStatusText().ToUTF8(), Vireo::DBResource::GetResourceString(329, 2674).ToUTF8() + " (http://example.test/)");

    // Half the progress bar is filled in the progress colour.
    viewer->SetProgress(0.5f, true);
    const Vireo::CoordRect bounds = content->GetBounds();
    const int w = int(bounds.width), h = int(bounds.height);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    {
        IGraphics g(cr, w, h);
        content->DrawView(g, bounds);
    }
    cairo_surface_flush(surface);
    // Two pixels below the top of the progress bar, so the measured row lies inside the bar and
    // not on its edge.
    const int row = int(bar->GetProgressRect().top) + 2;
    const auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) + row * cairo_image_surface_get_stride(surface));
    int filled = 0;
    // Counts the pixels with much blue and little red. In an ARGB32 pixel the low byte is blue and
    // bits 16 to 23 are red. For a bar 300 wide at progress 0.5 the count must be between 148 and
    // 152; the two pixels of slack are for blended edges.
    for (int x = 0; x < w; ++x)
        filled += (pixels[x] & 0xFF) > 200 && ((pixels[x] >> 16) & 0xFF) < 80;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    EXPECT_NEAR(filled, bar->GetProgressRect().width / 2, 2);
}

// Covers the path of the first press: the viewer is not entered, so HitTest refuses the press but
// keeps it, and entering the object hands it to the page as a click.
TEST_F(WebViewerWindowTest, APressOnTheViewerIsReplayedOnceTheWindowEntersIt)
{
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    PlatformWebViewerMac* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->DownloadWait());
    Vireo::FakeWebView& fake = Fake(*viewer);
    EXPECT_FALSE(viewer->GetWebView().HitTest({ 1, 12, 8, 1, 0 })) << "the layout takes the first press";
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kWebViewer));
    EXPECT_TRUE(viewer->HasFocus());
    // One kept press gives two events at the same point, 1 for the press and 2 for its release,
    // because the real release went to the layout while the page was not active.
    EXPECT_EQ(fake.mouse, (std::vector<Vireo::WebMouseEvent> { { 1, 12, 8, 1, 0 }, { 2, 12, 8, 1, 0 } }));
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
    EXPECT_FALSE(viewer->HasFocus()) << "leaving the viewer takes its focus";
}

// A viewer entered while its page loads gets the kept press once the page
// has loaded, once; a load that fails drops it.
TEST_F(WebViewerWindowTest, APressOnAViewerEnteredWhileItLoadsReachesThePageOnceLoaded)
{
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    PlatformWebViewerMac* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->DownloadWait());
    Vireo::FakeWebView& fake = Fake(*viewer);
    const std::vector<Vireo::WebMouseEvent> click { { 1, 12, 8, 1, 0 }, { 2, 12, 8, 1, 0 } };
    // The same steps run twice on one viewer, first with a load that ends well and then with one
    // that fails. The recorded events are therefore cleared and the page script restored each time
    // round.
    for (const bool fails : { false, true }) {
        SCOPED_TRACE(fails ? "the load fails" : "the load ends");
        fake.mouse.clear();
        // The address loaded last. It is the key under which the fake's script is changed so that
        // just this page fails.
        const std::string shown = fake.loads.back();
        // A copy of the whole script. Writing pages[shown] may add an entry as well as change one,
        // so the map is put back as a whole at the end of the round.
        const auto saved = fake.pages;
        if (fails)
            fake.pages[shown].fails = true;
        EXPECT_FALSE(viewer->GetWebView().HitTest({ 1, 12, 8, 1, 0 })) << "the layout takes the first press";
        // The reload starts before the object is entered, so that entering happens in the middle
        // of a load. The assertion after it makes sure of that; with the page already loaded this
        // would repeat the plain replay test.
        viewer->Reload();
        ASSERT_TRUE(viewer->GetWebView().IsLoading());
        ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kWebViewer));
        EXPECT_TRUE(fake.mouse.empty()) << "nothing reaches a page that is loading";
        // The result is not checked here, unlike elsewhere, because in the second round the load
        // is meant to fail.
        viewer->DownloadWait();
        Settle();
        EXPECT_EQ(fake.mouse, fails ? std::vector<Vireo::WebMouseEvent> {} : click);
        // A second settling with nothing new to do: a press that was not dropped after its replay
        // would show up here as four events instead of two.
        Settle();
        EXPECT_EQ(fake.mouse.size(), fails ? 0u : 2u) << "replayed once";
        ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
        fake.pages = saved;
    }
}

// A press kept while the viewer was not active is replayed as a click only
// when it was released inside the viewer without a drag.
TEST_F(WebViewerWindowTest, APressThatBecameADragOrWasReleasedOutsideIsNoClickOfThePage)
{
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    PlatformWebViewerMac* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->DownloadWait());
    Vireo::FakeWebView& fake = Fake(*viewer);
    auto* view = dynamic_cast<ExternalLayoutObjectView*>(ViewOf(kWebViewer));
    ASSERT_NE(view, nullptr);
    auto* behavior = dynamic_cast<ExternalBrowseLayoutObjectBehavior*>(view->GetBehavior());
    ASSERT_NE(behavior, nullptr);
    const Vireo::CoordRect bounds = view->GetBounds();
    // The same point as the press of (12, 8) given to HitTest, but in the coordinates of the
    // layout object's view, which the behaviour's mouse events use.
    const Vireo::CoordPoint inside { bounds.left + 12, bounds.top + 8 };
    using Events = std::vector<Vireo::WebMouseEvent>;
    const Events click { { 1, 12, 8, 1, 0 }, { 2, 12, 8, 1, 0 } };
    // Each row says what the mouse does after the kept press and which events the page should get
    // once the viewer is entered. Only the release inside counts as a click; the other two leave
    // the page with nothing.
    const struct {
        const char* name;
        std::function<void()> after;
        Events replayed;
    } rows[] = {
        { "released inside", [&] {
             IMouseButtonUpEvent up;
             up.location = inside;
             behavior->OnMouseUp(&up);
         }, click },
        { "released outside", [&] {
             IMouseButtonUpEvent up;
             up.location = { bounds.Right() + 20, bounds.top + 8 };
             behavior->OnMouseUp(&up);
         }, {} },
        { "dragged", [&] {
             IMouseDragEvent drag(IEvent::kMouseDragBegin);
             drag.downLocation = inside;
             drag.location = { inside.x + 30, inside.y };
             // The drag's own loop waits for a release that never comes here.
             ExternalBrowseLayoutObjectBehavior::SetDragOutHandler(nullptr);
             // The drag starts at the point of the press and has moved 30 to the right by now.
             // This call tells the behaviour that the press became a drag, and there is no
             // mouse-up after it.
             behavior->OnMouseDragBegin(&drag);
             // The drag handler is shared by the behaviours and not part of this viewer, so it is
             // put back right after the call and not left empty for later tests.
             ExternalBrowseLayoutObjectBehavior::SetDragOutHandler(&ContainerDragSource::DragOutContent);
         }, {} },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fake.mouse.clear();
        EXPECT_FALSE(viewer->GetWebView().HitTest({ 1, 12, 8, 1, 0 })) << "the layout takes the first press";
        // Has to run between the refused press and entering the viewer, since entering is the
        // moment at which the kept press is either replayed or not.
        row.after();
        ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kWebViewer));
        EXPECT_TRUE(viewer->HasFocus());
        EXPECT_EQ(fake.mouse, row.replayed);
        ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
    }
}

namespace {

// What the paused step asks while its script is paused.
std::function<void()> gWhilePaused;

Vireo::Error PausingStep(DSScriptRuntimeBase& runtime, const Vireo::TNScriptStep&)
{
    // Runs the test's question while the script is really paused, on the same call stack, and
    // resumes before returning. The script thus ends normally and CallScript returns with the
    // answer already stored.
    runtime.PauseScript();
    // Calling an empty std::function throws, so the step does nothing between pause and resume
    // when no test has set a question.
    if (gWhilePaused)
        gWhilePaused();
    runtime.ResumeScript();
    return {};
}

}

// While a script is paused the entered viewer takes presses only where the
// script acts on its window; a script paused over another window holds it.
TEST_F(WebViewerWindowTest, WhileAScriptIsPausedOnlyTheViewerOfItsWindowTakesPresses)
{
    // The step number under which PausingStep is registered. The script's step and the handler
    // must use the same number, and the handler is removed at the end of the test.
    constexpr int16_t kPausingStep = 997;
    TNDocWindow* other = Open();
    ASSERT_NE(other, nullptr);
    // A second window has just been opened, so the viewer's window is made the key window before
    // the viewer is entered.
    Native().makeKeyAndOrderFront(nullptr);
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    PlatformWebViewerMac* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->DownloadWait());
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kWebViewer));
    const Vireo::WebMouseEvent press { 1, 12, 8, 1, 0 };
    // A starting point for the table below: since the entered viewer takes the press without a
    // script, a refusal later on can only come from the paused script.
    ASSERT_TRUE(viewer->GetWebView().HitTest(press)) << "no script: the entered viewer takes the press";

    auto* runtime = dynamic_cast<DSScriptRuntimeBase*>(m_w->GetScriptRuntime());
    ASSERT_NE(runtime, nullptr);
    auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
    script->SetName(u"Pause in place");
    script->GetSteps() = { Vireo::TNScriptStep(kPausingStep, true) };
    // The script has to be in the catalog before it runs, because CallScript gets its key and not
    // the script itself.
    ASSERT_FALSE(m_fu->GetScriptCatalog().AddScript(script));
    DSScriptRuntimeBase::SetStepHandler(kPausingStep, PausingStep);
    const struct {
        const char* name;
        TNDocWindow* window;
        bool takes;
    } rows[] = {
        { "paused over the viewer's window", m_w, true },
        { "paused over another window", other, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Optional so that a step that did not run is told apart from a press that was refused.
        // With a plain bool starting as false, the second row would pass even if the script had
        // not run.
        std::optional<bool> taken;
        gWhilePaused = [&] { taken = viewer->GetWebView().HitTest(press); };
        // Returns after the script has ended, so the local captured by reference above is still
        // alive when the step writes to it.
        EXPECT_FALSE(runtime->CallScript(row.window, script->GetKey(), {}, 0, false, nullptr, nullptr, false));
        ASSERT_TRUE(taken.has_value()) << "the step did not run";
        EXPECT_EQ(*taken, row.takes);
        EXPECT_TRUE(viewer->GetWebView().HitTest(press)) << "after the script";
    }
    // The stored function refers to locals of this test and would dangle after it returns, so it
    // is emptied before the step handler is taken away.
    gWhilePaused = nullptr;
    DSScriptRuntimeBase::SetStepHandler(kPausingStep, nullptr);
}

// Sends the edit commands through the active object, the way the Edit menu does, and checks that
// they arrive at the engine's page in the same order.
TEST_F(WebViewerWindowTest, EditCommandsOfTheEnteredViewerReachItsPage)
{
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    PlatformWebViewerMac* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->DownloadWait());
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kWebViewer));
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetActiveKind(), Vireo::ActiveObjectBase::kActiveExternal);
    Vireo::FakeWebView& fake = Fake(*viewer);
    EXPECT_FALSE(Active()->DoCopy());
    EXPECT_FALSE(Active()->DoSelectAll());
    EXPECT_FALSE(Active()->DoCut());
    EXPECT_FALSE(Active()->DoPaste(false));
    // The scripted page is told that it can cut before the clear is asked for. The second DoPaste
    // brings its own text and reaches the page as kDelete, where the first, with no text, reached
    // it as kPaste.
    fake.editState.cut = true;
    static const Vireo::unistring kNothing;
    EXPECT_FALSE(Active()->DoPaste(true, &kNothing)) << "clear";
    using E = Vireo::WebEditCommand;
    EXPECT_EQ(fake.edits, (std::vector<E> { E::kCopy, E::kSelectAll, E::kCut, E::kPaste, E::kDelete }));
}

// Checks that the flag set by PrepareLayout takes effect: the photo is entered as a web container
// and not as an ordinary field, the insert commands are allowed for it, and its instance is marked
// as showing a container.
TEST_F(WebViewerWindowTest, AnInteractiveContainerIsEnteredAsOneAndTakesPDFsAndMedia)
{
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kPhoto));
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetActiveKind(), Vireo::ActiveObjectBase::kActiveWebContainer);
    // Insert PDF and Insert Audio/Video take an interactive container that may change.
    EXPECT_TRUE(Allow_Insert_Image(m_w));
    // Its window made it an instance that shows a container.
    Vireo::ELO_Instance* instance = Vireo::ELOManager::CreateInstance(*m_w, m_w->GetCurrentRecordID(), kPhoto);
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->HasExtendedFlag(Vireo::ELO_Instance::kShowsContainer));
    EXPECT_EQ(instance->GetWVStatusBar(), nullptr) << "containers have no status bar";
}

// The photo's instance with the container of the current record.
PlatformWebViewerMac* PhotoViewer(TNDocWindow& window, Vireo::TNFileUser& user, uint64_t field)
{
    // Makes the viewer ready for storing without going through the view: the context tells it
    // which record, table alias and field it stands for. CreateInstance gets the same window,
    // record and key as the view's own, and null is returned when the result is not a platform
    // viewer.
    auto* viewer = dynamic_cast<PlatformWebViewerMac*>(
        Vireo::ELOManager::CreateInstance(window, window.GetCurrentRecordID(), kPhoto));
    if (!viewer)
        return nullptr;
    Vireo::DBSchema& schema = user.GetSchema();
    auto context = std::make_unique<Vireo::WebContainerContext>();
    context->rowKey = window.GetCurrentRecordID();
    // The alias is that of the layout shown now, or 0 when the window has no layout.
    context->field.alias = window.GetLayout() ? schema.FindTableAlias(window.GetLayout()->GetTableAliasKey()) : 0;
    // A field of 0 stands for the Photo field of Patients. A number other than 0 is used as it is,
    // so a test can name a field that does not exist.
    context->field.field = field ? field : schema.FindField(schema.FindTable(u"Patients"), u"Photo");
    context->objectKey = kPhoto;
    // The context moves into the viewer, which owns it from here on; a later call for the same
    // instance hands it a new one.
    viewer->SetWebContainerContext(std::move(context));
    return viewer;
}

// A press on an interactive container that is not entered goes to the
// layout; the page gets it as a click once the field is entered.
TEST_F(WebViewerWindowTest, APressOnAnInteractiveContainerIsReplayedOnceItIsEntered)
{
    PlatformWebViewerMac* viewer = PhotoViewer(*m_w, *m_fu, 0);
    ASSERT_NE(viewer, nullptr);
    m_w->UpdateWindow();
    ASSERT_TRUE(viewer->DownloadWait());
    Vireo::FakeWebView& fake = Fake(*viewer);
    // The page may have had events before, so the record is emptied and the comparison below sees
    // just the replayed click.
    fake.mouse.clear();
    EXPECT_FALSE(viewer->GetWebView().HitTest({ 1, 12, 8, 1, 0 })) << "the layout takes the first press";
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kPhoto));
    ASSERT_EQ(m_w->GetDataEntryModel().GetActiveObject()->GetActiveKind(), Vireo::ActiveObjectBase::kActiveWebContainer);
    EXPECT_EQ(fake.mouse, (std::vector<Vireo::WebMouseEvent> { { 1, 12, 8, 1, 0 }, { 2, 12, 8, 1, 0 } }));
    EXPECT_TRUE(viewer->GetWebView().HitTest({ 1, 12, 8, 1, 0 })) << "the entered container's page takes presses";
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
}

bool s_commandDown = true;

// Fetches dropped links straight into the photo's field. A small local server offers a picture and
// an HTML page, and the database is read after the attempts to see what was stored, not just what
// the calls returned.
TEST_F(WebViewerWindowTest, ACommandDroppedPictureLinkIsStoredIntoTheContainer)
{
    tn::test::TempDir served;
    ASSERT_EQ(std::system(("convert -size 30x20 xc:red '" + (served / "photo.jpg").string() + "'").c_str()), 0);
    std::ofstream(served / "notes.html") << "<p>a page</p>";
    tn::test::LoopbackWebServer server(served.path());
    ASSERT_TRUE(server.Started());
    // The hook that tells whether the Command key is held is replaced for the test, since there is
    // no keyboard state to read, and put back as its last step.
    auto saved = WebViewerCommon::s_commandKeyDown;
    WebViewerCommon::s_commandKeyDown = [] { return s_commandDown; };

    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t photo = schema.FindField(schema.FindTable(u"Patients"), u"Photo");
    // Reads the value from the window's row set with a cursor of its own, past views and pages. An
    // empty type means that the row or the field could not be read or that the container holds
    // nothing.
    auto stored = [&] {
        Vireo::DBCursor cursor(dynamic_cast<Vireo::TNEngineRowSet*>(m_w->GetRowSet().get())->GetDBRowSetPtr());
        Vireo::DBData value;
        if (!cursor.Set(Vireo::DBRowKey(m_w->GetCurrentRecordID())) || cursor.GetField(photo, 1, value))
            return Vireo::QuadChar();
        return value.GetBinary().GetMasterType();
    };
    PlatformWebViewerMac* viewer = PhotoViewer(*m_w, *m_fu, 0);
    ASSERT_NE(viewer, nullptr);
    // The scheme is passed as an argument of its own, so the first five characters, "http:", are
    // cut off and the rest starts with the two slashes.
    const std::string link = server.URL("/photo.jpg").substr(5);
    // The attempts that store nothing come first: 3 for a page that is no picture, 2 for a file
    // the server does not have. The field is then still empty, and the check of it means something
    // only before the picture is stored with result 0.
    EXPECT_EQ(viewer->FetchContentIntoWebContainerData(u"http", Vireo::unistring::FromUTF8(server.URL("/notes.html").substr(5))), 3);
    EXPECT_EQ(viewer->FetchContentIntoWebContainerData(u"http", Vireo::unistring::FromUTF8(server.URL("/missing.jpg").substr(5))), 2);
    EXPECT_EQ(stored(), Vireo::QuadChar()) << "nothing written";
    EXPECT_EQ(viewer->FetchContentIntoWebContainerData(u"http", Vireo::unistring::FromUTF8(link)), 0);
    EXPECT_EQ(stored(), Vireo::QuadChar::kType_JPEG) << "stored as a picture";

    // A field that is gone is an error, and nothing changes.
    PlatformWebViewerMac* gone = PhotoViewer(*m_w, *m_fu, 987654);
    // Here the file is there and readable but the field number belongs to no field, so the error
    // comes from storing and not from reading.
    EXPECT_EQ(gone->LoadContentIntoWebContainerData(Vireo::unistring::FromUTF8((served / "photo.jpg").string())), 102);
    WebViewerCommon::s_commandKeyDown = saved;
}

// The photo's viewer shows the page of its value: a PDF put there shows as
// itself where the engine shows PDFs, else as its type's icon with its whole
// name, the file served from the cache either way.
TEST_F(WebViewerWindowTest, TheContainersViewerShowsThePageOfItsValue)
{
    tn::test::TempDir dir;
    // A name with quotes, spaces, a number sign and a percent sign, which have meanings of their
    // own in HTML and in addresses. It has to come out of the page unchanged, so the escaping is
    // tested along with the display.
    const std::string name = "Report \"final\" #3 100%.pdf";
    const std::string pdf = (dir / name).string();
    // Ghostscript reads "%" in its output name as a format: the file is named afterwards.
    ASSERT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -o '" + (dir / "a.pdf").string()
                              + "' -c '0 0 1 setrgbcolor 10 10 50 50 rectfill showpage' >/dev/null 2>&1").c_str()),
        0);
    std::filesystem::rename(dir / "a.pdf", pdf);
    PlatformWebViewerMac* viewer = PhotoViewer(*m_w, *m_fu, 0);
    ASSERT_NE(viewer, nullptr);
    // The photo has a tooltip.
    m_fu->GetLayoutCatalog().FindLayoutByName(m_w->GetLayout()->GetName())->GetObjectStore().GetObject(kPhoto)->SetTooltip(u"\"Scan of <Ada> & co\"");
    ASSERT_EQ(viewer->LoadContentIntoWebContainerData(Vireo::unistring::FromUTF8(pdf)), 0);
    // The value is stored once and shown twice: first by an engine that cannot show PDFs, then by
    // one that can. The viewer and its fake stay the same, so the checks look at the last load.
    for (const bool reader : { false, true }) {
        SCOPED_TRACE(reader ? "the engine shows PDFs" : "the engine shows no PDF");
        WidgetFakeWebView::s_showsPDF = reader;
        // Changing the flag alone rebuilds nothing. Reporting the row as changed makes the view
        // work out its page again under the new setting.
        m_w->RowDataChange(m_w->GetCurrentRecordID());
        m_w->UpdateWindow();
        ASSERT_TRUE(viewer->DownloadWait());
        Vireo::FakeWebView& fake = Fake(*viewer);
        ASSERT_FALSE(fake.loads.empty());
        uint64_t shown = 0;
        // The attribute says that the stored value is a PDF, so it is 1 in both rounds, whether
        // the page shows the file itself or its icon.
        EXPECT_TRUE(viewer->GetExtendedAttribute(NovaWebViewerView::kAttrPDFFile, shown));
        EXPECT_EQ(shown, 1u) << "a stored PDF is shown";
        Vireo::WebBytes served;
        std::string mime;
        if (reader) {
            // The PDF's own file, by the program's scheme: the one stored, read back by poppler.
            const std::string address = fake.loads.back();
            ASSERT_TRUE(address.starts_with("tn-content:///tn_") && address.ends_with(".pdf")) << address;
            ASSERT_TRUE(viewer->GetWebView().ProvideContent(address.substr(std::string("tn-content:///").size()), served, mime));
            EXPECT_EQ(mime, "application/pdf");
            const auto file = dir / "served.pdf";
            std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(served.data()), std::streamsize(served.size()));
            EXPECT_EQ(tn::test::CommandOutput("pdfinfo '" + file.string() + "' | grep -c '^Pages: *1$'"), "1\n");
            // Byte for byte the file that was stored. CommandOutput keeps the line end of the
            // command, hence the newline in the expected text.
            EXPECT_EQ(tn::test::CommandOutput("cmp '" + file.string() + "' '" + pdf + "' && echo same"), "same\n");
            continue;
        }
        EXPECT_EQ(fake.loads.back(), "data:text/html") << "loaded as content, not as an address";
        const std::optional<std::string> page = fake.DocumentSource();
        ASSERT_TRUE(page);
        const auto file = dir / "page.html";
        std::ofstream(file) << *page;
        // Reads the page with an HTML parser, so entities are decoded before the comparison. Names
        // and tooltips can be compared as plain text, which shows that they were escaped properly.
        auto xpath = [&](const std::string& path) {
            return tn::test::CommandOutput("xmllint --html --xpath '" + path + "' '" + file.string() + "' 2>/dev/null");
        };
        EXPECT_EQ(xpath("string(//span)"), name + "\n");
        EXPECT_EQ(xpath("string(//body/@title)"), "Scan of <Ada> & co\n") << "the tooltip worked out, as text";
        std::string src = xpath("string(//img/@src)");
        ASSERT_TRUE(src.starts_with("tn-content:///tn_")) << src;
        // The output is the 14 characters of the prefix, the name and a newline, so the name is 15
        // shorter than the whole. An output of 40 characters gives a name of 25.
        src = src.substr(std::string("tn-content:///").size(), src.size() - 15);
        EXPECT_TRUE(src.ends_with("_pdf.png")) << src;
        EXPECT_TRUE(viewer->GetWebView().ProvideContent(src, served, mime));
        EXPECT_EQ(mime, "image/png");
    }
    // The flag is static, so it goes back to its default for the tests that follow.
    WidgetFakeWebView::s_showsPDF = true;
}

// The entered photo gives its viewer the menu of the value it edits; once
// left, the viewer has no container menu of its own.
TEST_F(WebViewerWindowTest, TheEnteredContainerGivesItsViewerItsMenu)
{
    tn::test::TempDir dir;
    const std::string jpeg = (dir / "photo.jpg").string();
    ASSERT_EQ(std::system(("convert -size 30x20 xc:red '" + jpeg + "'").c_str()), 0);
    PlatformWebViewerMac* viewer = PhotoViewer(*m_w, *m_fu, 0);
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(viewer->LoadContentIntoWebContainerData(Vireo::unistring::FromUTF8(jpeg)), 0);
    m_w->RowDataChange(m_w->GetCurrentRecordID());
    m_w->UpdateWindow();
    using Menu = TNWebDelegate::ContextMenu;
    // Filled by ChooseContextMenu; this test looks at which menu is chosen, not at the items.
    std::vector<TNWebDelegate::MenuItem> items;
    EXPECT_EQ(viewer->GetDelegate().ChooseContextMenu(items), Menu::kEngine) << "not entered";
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kPhoto));
    ASSERT_EQ(Active()->GetActiveKind(), Vireo::ActiveObjectBase::kActiveWebContainer);
    // The menu depends on the entered value, so it is asked for after GotoObject. The cast checks
    // that the builder is the one for containers; after leaving the field the same call gives
    // null.
    auto* builder = dynamic_cast<TNContainerContextMenuBuilder*>(viewer->PrepareContextMenu());
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->GetContentKind(), TNContainerContextMenuBuilder::kNone) << "a picture";
    EXPECT_EQ(viewer->GetDelegate().ChooseContextMenu(items), Menu::kContainer);
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
    EXPECT_EQ(viewer->PrepareContextMenu(), nullptr);
    EXPECT_EQ(viewer->GetDelegate().ChooseContextMenu(items), Menu::kEngine);
}

// In layout mode the viewer shows a globe, centred at its size rule, and
// its URL formula; its engine's widget is hidden.
TEST_F(WebViewerWindowTest, InLayoutModeTheViewerShowsAGlobeAndItsFormula)
{
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    ASSERT_NE(Viewer(), nullptr);
    ASSERT_TRUE(Viewer()->DownloadWait());
    // Taken while the page is still shown in browse mode, because the check further down is about
    // this same widget after the change of mode.
    void* widget = Viewer()->GetWebView().Platform().NativeWidget();
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
    m_w->UpdateWindow();
    // Fetched after the change of mode, since the views are made anew for it; a pointer from
    // before could belong to a view that is gone.
    NovaWebViewerView* view = ViewerView();
    ASSERT_NE(view, nullptr);
    const auto* object = dynamic_cast<const Vireo::ExternalLayoutObject*>(
        m_fu->GetLayoutCatalog().FindLayoutByName(u"Therapists")->GetObjectStore().GetObject(kWebViewer));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(view->GetShownText().ToUTF8(), object->GetURLFormula().ToUTF8());
    // Either outcome is right: the window may have let the widget go, or may still hold it hidden.
    // It must just not be visible.
    if (const auto placed = Placed(widget))
        EXPECT_FALSE(placed->visible) << "the page is not shown";

    const Vireo::CoordRect bounds = view->GetBounds();
    // A third of the shorter side, at most 64, rounded down to an even number. A view of 300 by
    // 160 gives 160 / 3 = 53, then 53 / 2 = 26, and a side of 52; with a shorter side of 192 or
    // more it is 64.
    const long side = 2 * (std::min(std::min(long(bounds.width), long(bounds.height)) / 3, 64L) / 2);
    const Vireo::CoordRect globe = NovaWebViewerView::GlobeRect(bounds);
    EXPECT_EQ(long(globe.width), side);
    EXPECT_EQ(globe.left + globe.width / 2, bounds.left + double(long(bounds.width) / 2));
    int w = 0;
    const std::vector<uint32_t> pixels = DrawnPixels(*view, false, w);
    // Turns view coordinates into an index of the packed pixels. It uses the width that
    // DrawnPixels stored in w, so it can be used only after that call.
    auto at = [&](double x, double y) { return pixels[size_t(y - bounds.top) * size_t(w) + size_t(x - bounds.left)]; };
    const double cx = globe.left + globe.width / 2, cy = globe.top + globe.height / 2;
    // A point halfway from the centre to the lower edge of the globe, where the disc is filled.
    // The colour is checked by ranges and not by one value, so shading of the globe is allowed.
    const uint32_t disc = at(cx, cy + globe.height / 4);
    EXPECT_GT(disc & 0xFF, 200u) << std::hex << disc << ": the globe's blue inside";
    EXPECT_LT((disc >> 16) & 0xFF, 180u) << std::hex << disc;
    EXPECT_EQ(at(globe.left - 3, cy + globe.height / 4), 0xFFFFFFFFu) << "white beside the globe";
}

// A printed viewer draws a picture of its page over its inside, and the
// last picture when no new one comes; on screen it does not.
TEST_F(WebViewerWindowTest, APrintedViewerDrawsAPictureOfItsPage)
{
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    ASSERT_NE(Viewer(), nullptr);
    ASSERT_TRUE(Viewer()->DownloadWait());
    NovaWebViewerView* view = ViewerView();
    ASSERT_NE(view, nullptr);
    const Vireo::CoordRect inside = view->CalcWebViewerContentBounds();
    // Draws the view afresh and counts the pixels that are exactly opaque red, the colour the fake
    // paints its page in. Blended or scaled edges would not count, so equality with the whole area
    // means the picture covers it exactly.
    auto red = [&](bool printing) {
        int w = 0;
        const std::vector<uint32_t> pixels = DrawnPixels(*view, printing, w);
        size_t count = 0;
        for (const uint32_t p : pixels)
            count += p == 0xFFFF0000u;
        return count;
    };
    const size_t whole = size_t(inside.width) * size_t(inside.height);
    // The screen is drawn first, while no picture has been taken yet. Then comes a printed
    // drawing, which leaves a picture behind, and then one where the engine gives none and that
    // picture has to be used again.
    EXPECT_EQ(red(false), 0u) << "the screen shows the live page";
    EXPECT_EQ(red(true), whole) << "the picture fills the inside";
    EXPECT_FALSE(view->GetLastSnapshot().empty());
    WidgetFakeWebView::s_snapshotsFail = true;
    EXPECT_EQ(red(true), whole) << "the last picture";
    WidgetFakeWebView::s_snapshotsFail = false;
}

// A print device draws the page's picture as PDF, so a printed page stays
// drawn in vectors; a table view's rows and a container's player get a bitmap.
TEST_F(WebViewerWindowTest, APrintedPageIsPDFButInTableViewAndForPlayers)
{
    tn::test::TempDir dir;
    const std::string jpeg = (dir / "photo.jpg").string(), movie = (dir / "clip.mp4").string();
    ASSERT_EQ(std::system(("convert -size 30x20 xc:red '" + jpeg + "'").c_str()), 0);
    // Just the first box of an MP4 file, 24 bytes long as its leading 0x18 says. The literal is
    // split after \x18 because the f that follows would otherwise be read as part of the hex
    // number, and the length is given because the text holds zero bytes.
    std::ofstream(movie, std::ios::binary) << std::string("\0\0\0\x18" "ftypmp42\0\0\0\0mp42isom", 24);
    // The view drawn for printing into a PDF file: how many raster images that holds (pdfimages).
    auto imagesPrinted = [&](NovaWebViewerView& view) {
        const Vireo::CoordRect bounds = view.GetBounds();
        const std::string file = (dir / "printed.pdf").string();
        cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), bounds.width, bounds.height);
        cairo_t* cr = cairo_create(surface);
        {
            IGraphics g(cr, bounds.width, bounds.height);
            g.SetPrinting(true);
            // Moves the view's corner to the corner of the page, which is exactly as large as the
            // view, so nothing is cut off that could hold an image.
            g.Translate(-bounds.left, -bounds.top);
            view.DrawView(g, bounds);
        }
        cairo_destroy(cr);
        // Finishing writes the file out; pdfimages would otherwise read an incomplete PDF.
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
        // The list starts with two heading lines, so counting begins at the third. A page kept in
        // vectors gives "0" and one drawn as a bitmap gives "1".
        return tn::test::CommandOutput("pdfimages -list '" + file + "' | tail -n +3 | wc -l");
    };
    // One way of printing a page: the object to print, the file put into it first, the view style,
    // and whether the picture is expected as PDF.
    struct Case {
        const char* what;
        Vireo::LayoutObject::Key object;
        std::string file;
        int16_t viewStyle;
        bool pdf;
    };
    // The first and second case differ in the view style alone, the first and third in the stored
    // file alone, so each of the two reasons for a bitmap is tested by itself. The web viewer
    // comes last because it leaves Patient Form for another layout.
    for (const Case& c : {
             Case { "a picture's page on the form", kPhoto, jpeg, Vireo::DataEntryView::kFormView, true },
             Case { "a picture's page in table view", kPhoto, jpeg, Vireo::DataEntryView::kTableView, false },
             Case { "a player's page on the form", kPhoto, movie, Vireo::DataEntryView::kFormView, false },
             Case { "the viewer on its form", kWebViewer, "", Vireo::DataEntryView::kFormView, true },
         }) {
        SCOPED_TRACE(c.what);
        // The window shows the patient's form first.
        if (c.object == kWebViewer) {
            ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
        } else {
            PlatformWebViewerMac* viewer = PhotoViewer(*m_w, *m_fu, 0);
            ASSERT_NE(viewer, nullptr);
            ASSERT_EQ(viewer->LoadContentIntoWebContainerData(Vireo::unistring::FromUTF8(c.file)), 0);
            m_w->RowDataChange(m_w->GetCurrentRecordID());
        }
        ASSERT_FALSE(m_w->SetViewStyle(c.viewStyle));
        Settle();
        NovaWebViewerView* view = nullptr;
        // In table view there can be several views with the same key, some of them not shown, so
        // the tree is searched for the first one that is really visible instead of asking for the
        // object's view.
        IView::TraverseViewAndDescendants(TopLevel().backEnd(), [&](IView* v) {
            auto* owner = dynamic_cast<ExternalLayoutObjectView*>(v);
            if (!view && owner && owner->IsVisibleInHierarchy() && owner->GetLayoutObject() && owner->GetLayoutObject()->GetKey() == c.object)
                view = dynamic_cast<NovaWebViewerView*>(owner->GetContentView());
        });
        ASSERT_NE(view, nullptr);
        auto* viewer = dynamic_cast<PlatformWebViewerMac*>(view->GetELOInstance());
        ASSERT_NE(viewer, nullptr);
        ASSERT_TRUE(viewer->DownloadWait());
        EXPECT_EQ(imagesPrinted(*view), c.pdf ? "0\n" : "1\n");
        // The view's own record of the last picture must agree with what was found in the printed
        // file.
        EXPECT_EQ(view->LastSnapshotIsPDF(), c.pdf);
        // Back to the form, so the next case starts from the same view style as the first.
        ASSERT_FALSE(m_w->SetViewStyle(Vireo::DataEntryView::kFormView));
    }
}

// A printed player is pictured again once its page, loaded before the first
// picture, has been brought up to date: the picture printed is the later
// one. A picture's page is pictured once.
TEST_F(WebViewerWindowTest, APrintedPlayerIsPicturedAgainAfterItsPageIsUpToDate)
{
    tn::test::TempDir dir;
    const std::string jpeg = (dir / "photo.jpg").string(), movie = (dir / "clip.mp4").string();
    ASSERT_EQ(std::system(("convert -size 30x20 xc:red '" + jpeg + "'").c_str()), 0);
    std::ofstream(movie, std::ios::binary) << std::string("\0\0\0\x18" "ftypmp42\0\0\0\0mp42isom", 24);
    // From here the first picture after a load is blue and later ones are red, so the colour
    // printed tells which picture was used.
    WidgetFakeWebView::s_firstPictureUnsettled = true;
    // The player must print red, the second picture, and the still picture blue, its first and
    // only one. A second picture taken for both would show up as red in the second case.
    for (const auto& [what, file, printed] : { std::tuple { "a player's page", movie, 0xFF0000u },
             std::tuple { "a picture's page", jpeg, 0x0000FFu } }) {
        SCOPED_TRACE(what);
        PlatformWebViewerMac* viewer = PhotoViewer(*m_w, *m_fu, 0);
        ASSERT_NE(viewer, nullptr);
        ASSERT_EQ(viewer->LoadContentIntoWebContainerData(Vireo::unistring::FromUTF8(file)), 0);
        m_w->RowDataChange(m_w->GetCurrentRecordID());
        Settle();
        auto* owner = dynamic_cast<ExternalLayoutObjectView*>(ViewOf(kPhoto));
        auto* view = owner ? dynamic_cast<NovaWebViewerView*>(owner->GetContentView()) : nullptr;
        ASSERT_NE(view, nullptr);
        // Taken before printing and compared after it: the player's page is to be brought up to
        // date in place, and loading it again would raise this count.
        const int loads = view->GetPageLoads();
        int width = 0;
        const std::vector<uint32_t> pixels = DrawnPixels(*view, true, width);
        ASSERT_FALSE(pixels.empty());
        // The mask drops the alpha byte, so the pixel is compared by colour alone.
        EXPECT_EQ(pixels[pixels.size() / 2 + size_t(width) / 2] & 0xFFFFFF, printed);
        EXPECT_EQ(view->GetPageLoads(), loads) << "the page is not loaded again for its picture";
    }
    WidgetFakeWebView::s_firstPictureUnsettled = false;
}

// Messages to the view: pressed and hover states, a forced update, and the
// status area of a PDF address.
TEST_F(WebViewerWindowTest, TheViewTakesItsMessages)
{
    auto layout = m_fu->GetLayoutCatalog().FindLayoutByName(u"Therapists");
    auto* object = dynamic_cast<Vireo::ExternalLayoutObject*>(layout->GetObjectStore().GetObject(kWebViewer));
    ASSERT_NE(object, nullptr);
    // The extension is in capitals and the formula ends in spaces. The address must still be
    // recognised as that of a PDF, so the test does not depend on a neatly written formula.
    object->SetURLFormula(u"\"http://example.test/Report.PDF\"  ");
    int statusAreas = 0;
    // The hooks are shared, and the replacement refers to a local counter, so the saved ones have
    // to come back before the test ends.
    const NovaWebViewerView::Hooks saved = NovaWebViewerView::GetHooks();
    NovaWebViewerView::GetHooks().invalidateStatusArea = [&](Vireo::TNWindowModel&) { ++statusAreas; };
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    PlatformWebViewerMac* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->DownloadWait());
    // Runs the event loop until the condition holds, at most 400 times 0.05, so about 20 seconds.
    // It returns early when it can, and asks once more at the end so that a change in the last run
    // still counts.
    auto waitFor = [&](const std::function<bool()>& condition) {
        for (int i = 0; i < 400 && !condition(); ++i)
            m_app.runFor(0.05);
        return condition();
    };
    EXPECT_TRUE(waitFor([&] { return statusAreas > 0; })) << "a PDF address refreshes the status area";

    NovaWebViewerView* view = ViewerView();
    ASSERT_NE(view, nullptr);
    auto* owner = dynamic_cast<ExternalLayoutObjectView*>(ViewOf(kWebViewer));
    // The number of loads before the message. Page and address stay the same, so only a forced
    // update can make it grow.
    const size_t loads = Fake(*viewer).loads.size();
    IView::PostMessage(view->GetViewID(), {}, NovaWebViewerView::kMessageUpdate);
    EXPECT_TRUE(waitFor([&] {
        viewer->RunEventsOnce();
        return Fake(*viewer).loads.size() > loads;
    })) << "a forced update loads again";
    // Two messages with two values each. The state is switched on before it is switched off, so
    // the second check needs a real change and does not pass on the starting state.
    for (const int32_t message : { NovaWebViewerView::kMessagePressed, NovaWebViewerView::kMessageHover }) {
        const auto state = message == NovaWebViewerView::kMessagePressed ? Vireo::TNStyle::kPressed : Vireo::TNStyle::kHover;
        for (const uint64_t on : { 1ull, 0ull }) {
            // The message carries its value as the eight raw bytes of a 64-bit number, 1 for on
            // and 0 for off.
            std::vector<uint8_t> data(sizeof on);
            std::memcpy(data.data(), &on, sizeof on);
            IView::PostMessage(view->GetViewID(), data, message);
            EXPECT_TRUE(waitFor([&] { return owner->GetBehavior()->HasStateOn(state) == (on == 1); })) << message << " " << on;
        }
    }
    NovaWebViewerView::GetHooks() = saved;
}

// A reference in the photo shows its file while it is there and says it
// is missing once it is gone; the instance's attribute follows.
TEST_F(WebViewerWindowTest, AReferencedFileShowsUntilItIsGone)
{
    tn::test::TempDir dir;
    const std::string file = (dir / "scan.dat").string();
    std::ofstream(file) << "data";
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t alias = schema.FindTableAlias(u"Patients");
    // Stores the reference, lets the window rebuild the page and returns the attribute and the
    // text found in one string, such as "0 scan.dat". It writes the same reference each time, so
    // what changes between the two calls is the file alone.
    auto shown = [&](const std::string& xpath) {
        Vireo::DBTableProxy proxy(*m_fu, alias);
        EXPECT_FALSE(proxy.SetField(m_w->GetCurrentRecordID(), schema.FindField(schema.GetAliasTable(alias), u"Photo"), 1,
            Vireo::DBData::Text(Vireo::unistring::FromUTF8("file:" + file))));
        m_w->RowDataChange(m_w->GetCurrentRecordID());
        m_w->UpdateWindow();
        auto* viewer = dynamic_cast<PlatformWebViewerMac*>(
            Vireo::ELOManager::GetInstance(*m_w, m_w->GetCurrentRecordID(), kPhoto));
        if (!viewer || !viewer->DownloadWait())
            return std::string("(no viewer)");
        // Starts at 9, a value the checks do not expect, so an attribute that was not filled in
        // shows up and does not pass for "resolved".
        uint64_t unresolved = 9;
        viewer->GetExtendedAttribute(Vireo::ELO_Instance::kUnresolvedReference, unresolved);
        const auto page = dir / "page.html";
        std::ofstream(page, std::ios::trunc) << Fake(*viewer).DocumentSource().value_or("");
        return std::to_string(unresolved) + " "
            + tn::test::CommandOutput("xmllint --html --xpath '" + xpath + "' '" + page.string() + "' 2>/dev/null");
    };
    EXPECT_EQ(shown("string(//span)"), "0 scan.dat\n");
    std::filesystem::remove(file);
    // The attribute has turned to 1, and the body holds the message from the resources followed by
    // the name of the file without its folder.
    EXPECT_EQ(shown("string(//body)"), "1 " + Vireo::DBResource::GetResourceString(129, 1223).ToUTF8() + "scan.dat\n");
}

// A container's page made at one size is made again at another: a text
// page's width follows its view.
TEST_F(WebViewerWindowTest, AContainersPageFollowsItsViewsSize)
{
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t alias = schema.FindTableAlias(u"Patients");
    Vireo::DBTableProxy proxy(*m_fu, alias);
    ASSERT_FALSE(proxy.SetField(m_w->GetCurrentRecordID(), schema.FindField(schema.GetAliasTable(alias), u"Photo"), 1,
        Vireo::DBData::Text(u"just words")));
    m_w->RowDataChange(m_w->GetCurrentRecordID());
    m_w->UpdateWindow();
    auto* owner = dynamic_cast<ExternalLayoutObjectView*>(ViewOf(kPhoto));
    ASSERT_NE(owner, nullptr);
    auto* view = dynamic_cast<NovaWebViewerView*>(owner->GetContentView());
    ASSERT_NE(view, nullptr);
    auto waitFor = [&](const std::function<bool()>& condition) {
        for (int i = 0; i < 400 && !condition(); ++i)
            m_app.runFor(0.05);
        return condition();
    };
    // The width as the page writes it, cut to whole pixels: 120.7 becomes "width: 120px;".
    auto width = [](double w) { return "width: " + std::to_string(long(w)) + "px;"; };
    // Waits for the page of the new text. The width is looked for only after this, because an
    // earlier page could still be held until then.
    ASSERT_TRUE(waitFor([&] { return view->GetPage().find("just words") != std::string::npos; })) << view->GetPage();
    const Vireo::CoordRect frame = view->GetFrame();
    EXPECT_NE(view->GetPage().find(width(frame.width)), std::string::npos) << view->GetPage();
    // Only the width changes, by 40, and nothing tells the view that its value changed. The page
    // with the new width must come from the change of size itself.
    view->SetFrame({ frame.left, frame.top, frame.width + 40, frame.height });
    EXPECT_TRUE(waitFor([&] { return view->GetPage().find(width(frame.width + 40)) != std::string::npos; })) << view->GetPage();
    auto* viewer = dynamic_cast<PlatformWebViewerMac*>(Vireo::ELOManager::GetInstance(*m_w, m_w->GetCurrentRecordID(), kPhoto));
    ASSERT_NE(viewer, nullptr);
    // Up to here the page the view holds was checked; after this wait the engine's document is
    // compared too, so a page made but not loaded would be found.
    ASSERT_TRUE(viewer->DownloadWait());
    EXPECT_NE(Fake(*viewer).DocumentSource().value_or("").find(width(frame.width + 40)), std::string::npos)
        << "the engine shows the new page";
}

}

namespace {

using S = Vireo::TNStyle;

// The background colour a container page's style block gives its body.
std::string PageBackground(const std::string& page)
{
    // Expects the block exactly as the page writes it. For "<style>body
    // {background-color:red;}</style>" the result is "red"; without such a block, or without its
    // end, it is empty.
    const std::string open = "<style>body {background-color:";
    const size_t at = page.find(open);
    if (at == std::string::npos)
        return {};
    const size_t end = page.find(";}</style>", at);
    return end == std::string::npos ? std::string() : page.substr(at + open.size(), end - at - open.size());
}

// Every shown photo page with its row: (row offset, current row, view).
std::vector<std::tuple<int64_t, bool, NovaWebViewerView*>> PhotoPages(IView& root)
{
    std::vector<std::tuple<int64_t, bool, NovaWebViewerView*>> pages;
    // Hidden rows are skipped, since a list may hold views it does not show at the moment. A page
    // counts only if it also belongs to a row, as the row gives the offset and tells whether it is
    // current.
    IView::TraverseViewAndDescendants(&root, [&](IView* v) {
        auto* owner = dynamic_cast<ExternalLayoutObjectView*>(v);
        if (!owner || !owner->IsVisibleInHierarchy() || !owner->GetLayoutObject() || owner->GetLayoutObject()->GetKey() != kPhoto)
            return;
        auto* view = dynamic_cast<NovaWebViewerView*>(owner->GetContentView());
        const PartsView* row = owner->GetPartsView();
        if (view && row)
            pages.emplace_back(row->GetRecOffset(), row->IsCurrentRow(), view);
    });
    return pages;
}

}

// Behind a container's page is what the object shows there: its own fill
// where it draws it (the form, the current row of a list), else the body's
// fill, its alternate fill on the alternate rows.
TEST_F(WebViewerWindowTest, AContainersPageTakesTheFillBehindIt)
{
    // Three clearly different colours, so the colour found in a page says which of the fills was
    // used.
    const S::Color own { 0, 0.5f, 0, 1 }, body { 0, 0, 1, 1 }, alternate { 1, 1, 0, 1 };
    // Both the layout the window holds now and the catalog's one are changed, because the window
    // shows the first already and reads the second when it goes to the layout again.
    for (Vireo::TNLayout* layout : { m_w->GetLayout().get(), m_fu->GetLayoutCatalog().FindLayoutByName(u"Patient Form").get() }) {
        ASSERT_NE(layout, nullptr);
        layout->GetObjectStore().GetObject(kPhoto)->GetStyle().local.Set(S::kSelf, S::kNormal, S::kBackgroundColor, own);
        auto& parts = layout->GetPartList();
        for (size_t i = 0; i < parts.Count(); ++i) {
            Vireo::LayoutPart& part = parts.GetPart(i);
            if (part.GetType() != Vireo::LayoutPart::kBody)
                continue;
            part.GetStyle().local.Set(S::kSelf, S::kNormal, S::kBackgroundColor, body);
            part.GetAlternateStyle().local.Set(S::kSelf, S::kNormal, S::kBackgroundColor, alternate);
            // Without this switch the alternate style would be stored but not used, and the even
            // rows would show the body's fill.
            part.SetUseAltStyling(true);
        }
    }
    // Tall enough for several rows of the list to be visible at once; the checks need at least
    // three pages.
    Native().setContentSize(CGSize { 900, 3000 });
    FindFirstPatients(4);
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Patient Form")));
    m_w->UpdateWindow();
    std::vector<std::tuple<int64_t, bool, NovaWebViewerView*>> pages = PhotoPages(*TopLevel().backEnd());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(PageBackground(std::get<2>(pages[0])->GetPage()), own.GetCSS()) << "a form shows the object's own fill";

    ASSERT_FALSE(m_w->SetViewStyle(Vireo::DataEntryView::kListView));
    Settle();
    pages = PhotoPages(*TopLevel().backEnd());
    ASSERT_GE(pages.size(), 3u);
    auto expected = [&](int64_t offset, bool current) {
        // The current row comes first, whatever its number. Among the others, offset 2 is even and
        // takes the alternate fill, and offset 3 takes the body's.
        return (current ? own : offset % 2 == 0 ? alternate : body).GetCSS();
    };
    for (const auto& [offset, current, view] : pages) {
        EXPECT_EQ(PageBackground(view->GetPage()), expected(offset, current)) << "row " << offset << (current ? ", current" : "");
        auto* viewer = dynamic_cast<PlatformWebViewerMac*>(view->GetELOInstance());
        ASSERT_NE(viewer, nullptr);
        // Each row's load is finished before the counts are taken below, so a load still under way
        // is not mistaken for one caused by the change of row.
        ASSERT_TRUE(viewer->DownloadWait());
    }

    // Another current row: the rows' pages take their new fills without loading again.
    std::map<NovaWebViewerView*, int> loads;
    // Counts are kept per view, not per row offset, since a view may serve another row later.
    // Views made after this point have no entry and are left out of the comparison.
    for (const auto& [offset, current, view] : pages)
        loads[view] = view->GetPageLoads();
    ASSERT_FALSE(m_w->GotoRecord(2));
    Settle();
    pages = PhotoPages(*TopLevel().backEnd());
    int renewed = 0;
    for (const auto& [offset, current, view] : pages) {
        EXPECT_EQ(PageBackground(view->GetPage()), expected(offset, current)) << "row " << offset << (current ? ", current" : "");
        if (loads.count(view)) {
            EXPECT_EQ(view->GetPageLoads(), loads[view]) << "row " << offset << " was loaded again";
            renewed += view->GetStyleRenewals();
        }
        // The engine's document is the page the view holds.
        auto* viewer = dynamic_cast<PlatformWebViewerMac*>(view->GetELOInstance());
        ASSERT_NE(viewer, nullptr);
        // The view's page and the engine's document are separate copies. A renewal of the style
        // that reached only the first would pass the check above and fail here.
        EXPECT_EQ(PageBackground(Fake(*viewer).DocumentSource().value_or("")), expected(offset, current)) << "row " << offset;
    }
    // A sum over the views that were there before: at least the row that lost the current state
    // and the one that gained it.
    EXPECT_GE(renewed, 2) << "the rows that were and are current renew their style";
}

// A player set to start by itself does so on the page a rebuild for a new
// layout or mode makes, not on one a rebuild of the same layout makes.
TEST_F(WebViewerWindowTest, APlayerStartsItselfOnlyAfterANewLayoutOrMode)
{
    for (Vireo::TNLayout* layout : { m_w->GetLayout().get(), m_fu->GetLayoutCatalog().FindLayoutByName(u"Patient Form").get() }) {
        auto* photo = dynamic_cast<Vireo::FieldLayoutObject*>(layout->GetObjectStore().GetObject(kPhoto));
        ASSERT_NE(photo, nullptr);
        // Set in both the window's layout and the catalog's, so the setting is still there when
        // the layout is read anew after a change of mode.
        photo->SetPictFormat(uint16_t(photo->GetPictFormat() | Vireo::IPictFormat::kAutoPlay));
    }
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t alias = schema.FindTableAlias(u"Patients");
    Vireo::DBBinaryData clip;
    // The bytes are no real movie. The stream's type and the name stored beside it are enough for
    // the page to show a player, and nothing here plays it.
    clip.SetStream(Vireo::DBBinaryData::Type(Vireo::QuadChar::kType_MP4), std::vector<uint8_t>(64, 7));
    const std::string name = "clip.mp4";
    clip.SetStream(Vireo::DBBinaryData::Type("FNAM"), { name.begin(), name.end() });
    Vireo::DBTableProxy proxy(*m_fu, alias);
    ASSERT_FALSE(proxy.SetField(m_w->GetCurrentRecordID(), schema.FindField(schema.GetAliasTable(alias), u"Photo"), 1,
        Vireo::DBData::Container(clip)));
    // Looks the view up each time, because the steps below rebuild the layout and with it the
    // views.
    auto page = [&] {
        auto* owner = dynamic_cast<ExternalLayoutObjectView*>(ViewOf(kPhoto));
        auto* view = owner ? dynamic_cast<NovaWebViewerView*>(owner->GetContentView()) : nullptr;
        return view ? view->GetPage() : std::string();
    };
    // The order of the steps matters, as each starts from what the one before left. The value is
    // read twice: first in the freshly shown layout, where the player starts, then after a rebuild
    // of the same layout, where it does not.
    const struct {
        const char* step;
        std::function<void()> apply;
        bool autoplay;
    } steps[] = {
        { "the value read in the layout the window opened with", [&] { m_w->RowDataChange(m_w->GetCurrentRecordID()); }, true },
        { "the same layout rebuilt", [&] { m_w->GetDocViewController()->LayoutViewNeedsUpdate(true); }, false },
        { "the value read again", [&] { m_w->RowDataChange(m_w->GetCurrentRecordID()); }, false },
        { "back from layout mode", [&] {
             ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
             Settle();
             ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
         }, true },
    };
    for (const auto& s : steps) {
        s.apply();
        Settle();
        const std::string shown = page();
        // Made sure of first, since a page with no player has no autoplay either and would pass
        // the steps that expect none.
        ASSERT_NE(shown.find("<video id=\"tn-player\""), std::string::npos) << s.step << ": " << shown;
        EXPECT_EQ(shown.find("autoplay=\"true\"") != std::string::npos, s.autoplay) << s.step;
    }
}

// A file's page lies inside the object's paddings, its name's line is as
// high as a line of the object's font.
TEST_F(WebViewerWindowTest, AFilesPageFillsTheObjectsInsideAndItsNameALineOfItsFont)
{
    double objectWidth = 0;
    for (Vireo::TNLayout* layout : { m_w->GetLayout().get(), m_fu->GetLayoutCatalog().FindLayoutByName(u"Patient Form").get() }) {
        Vireo::LayoutObject* photo = layout->GetObjectStore().GetObject(kPhoto);
        ASSERT_NE(photo, nullptr);
        S& style = photo->GetStyle().local;
        // With the borders at 0 only the paddings take away from the width, so the expected inside
        // can be worked out exactly.
        for (S::Property p : { S::kBorderWidth, S::kBorderLeftWidth, S::kBorderRightWidth, S::kBorderTopWidth, S::kBorderBottomWidth })
            style.Set(S::kSelf, S::kNormal, p, S::Length { 0 });
        style.Set(S::kSelf, S::kNormal, S::kPaddingLeft, S::Length { 10 });
        style.Set(S::kSelf, S::kNormal, S::kPaddingRight, S::Length { 4 });
        style.Set(S::kSelf, S::kNormal, S::kFontSize, S::Length { 19 });
        objectWidth = photo->GetBounds().Width();
    }
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t alias = schema.FindTableAlias(u"Patients");
    Vireo::DBBinaryData file;
    // A stream of type FILE with three bytes, so the value is shown as a file with its icon and
    // name and not as a picture or a player.
    file.SetStream(Vireo::DBBinaryData::Type("FILE"), { 1, 2, 3 });
    const std::string name = "notes.dat";
    file.SetStream(Vireo::DBBinaryData::Type("FNAM"), { name.begin(), name.end() });
    Vireo::DBTableProxy proxy(*m_fu, alias);
    ASSERT_FALSE(proxy.SetField(m_w->GetCurrentRecordID(), schema.FindField(schema.GetAliasTable(alias), u"Photo"), 1,
        Vireo::DBData::Container(file)));
    // The styles were changed behind the window's back, so the layout view has to be rebuilt
    // before the page can reflect them.
    m_w->GetDocViewController()->LayoutViewNeedsUpdate(true);
    Settle();
    auto* owner = dynamic_cast<ExternalLayoutObjectView*>(ViewOf(kPhoto));
    ASSERT_NE(owner, nullptr);
    auto* view = dynamic_cast<NovaWebViewerView*>(owner->GetContentView());
    ASSERT_NE(view, nullptr);
    ASSERT_GE(view->GetBounds().height, 64) << "a large file page";
    const std::string page = view->GetPage();
    tn::test::TempDir dir;
    const auto html = dir / "page.html";
    std::ofstream(html) << page;
    // Line ends are taken off here, so the results can be compared and cut up without regard to
    // the newline that xmllint adds.
    auto xpath = [&](const std::string& path) {
        std::string out = tn::test::CommandOutput("xmllint --html --xpath '" + path + "' '" + html.string() + "' 2>/dev/null");
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    };
    // The paddings of 10 and 4 take 14 from the object: an object 200 wide needs "width:186px;".
    EXPECT_NE(xpath("string(//div/@style)").find("width:" + std::to_string(long(objectWidth - 14)) + "px;"), std::string::npos)
        << page;

    // The line a font of the family and size takes, by the font's own metrics.
    const std::string declarations = xpath("string(//span/@style)");
    const size_t sizeAt = declarations.find("font-size: "), familyAt = declarations.find("font-family: \"");
    ASSERT_NE(sizeAt, std::string::npos) << declarations;
    ASSERT_NE(familyAt, std::string::npos) << declarations;
    // Eleven characters is the length of "font-size: ", and stod stops at the unit after the
    // number. The size of 19 set on the style must come through to the page.
    const double points = std::stod(declarations.substr(sizeAt + 11));
    EXPECT_EQ(points, 19) << declarations;
    // The family name stands between quotes: 14 characters is the length of the search text with
    // its opening quote, and the name ends before the next quote.
    const std::string family = declarations.substr(familyAt + 14, declarations.find('"', familyAt + 14) - familyAt - 14);
    // A surface of one pixel is enough, as the font is only measured and nothing is drawn.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, points);
    // The font's design metrics, unhinted.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    // The parts are rounded one by one before they are added. With an ascent of 17.6, a descent of
    // 4.4 and a height of 22.9 the leading is 0.9, and the line is 18 + 4 + 1 = 23. The maximum
    // with 0 keeps a font whose height is less than both parts from shrinking the line.
    const long line = long(std::ceil(std::round(extents.ascent) + std::round(extents.descent)
        + std::round(std::max(0.0, extents.height - extents.ascent - extents.descent))));
    EXPECT_EQ(xpath("string(//tr[2]/td/@height)"), std::to_string(line) + "px") << family << " at " << points;
}

// A picture not made at its shown size yet: the page shows the deferred
// picture at once, and the picture when a later pass made it.
TEST_F(WebViewerWindowTest, APictureIsMadeAtItsSizeAfterThePageShowedThatItComes)
{
    tn::test::TempDir dir;
    const auto jpeg = dir / "big.jpg";
    // Much larger than the view and 4 to 3, so it has to be scaled down; the expected size below
    // depends on this shape.
    ASSERT_EQ(std::system(("convert -size 1600x1200 xc:red '" + jpeg.string() + "'").c_str()), 0);
    Vireo::DBBinaryData picture;
    ASSERT_FALSE(picture.LoadFromFile(jpeg.string(), false));
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t alias = schema.FindTableAlias(u"Patients");
    Vireo::DBTableProxy proxy(*m_fu, alias);
    ASSERT_FALSE(proxy.SetField(m_w->GetCurrentRecordID(), schema.FindField(schema.GetAliasTable(alias), u"Photo"), 1,
        Vireo::DBData::Container(picture)));
    // The cache is shared by the program. Emptying it makes sure the picture is not there yet at
    // its shown size, which is the case under test.
    WebContainerPictureCache::Shared().Clear();
    auto* owner = dynamic_cast<ExternalLayoutObjectView*>(ViewOf(kPhoto));
    ASSERT_NE(owner, nullptr);
    auto* view = dynamic_cast<NovaWebViewerView*>(owner->GetContentView());
    ASSERT_NE(view, nullptr);
    // Makes the page by a direct call, without running the event loop. The later pass that makes
    // the picture has had no chance to run, so the page is seen in its first state.
    view->UpdateContent(true);
    // The address in the page's first picture tag, whose opening part is ten characters long. It
    // is empty when the page has no such tag.
    auto source = [&](const std::string& page) {
        const size_t at = page.find("<img src=\"");
        return at == std::string::npos ? std::string() : page.substr(at + 10, page.find('"', at + 10) - at - 10);
    };
    EXPECT_TRUE(source(view->GetPage()).ends_with("_deferred.png")) << view->GetPage();
    EXPECT_EQ(WebContainerPictureCache::Shared().MadeCount(), 0) << "nothing made while the page was made";

    Settle();
    const std::string shown = source(view->GetPage());
    ASSERT_TRUE(shown.ends_with("_picture.jpg")) << view->GetPage();
    EXPECT_EQ(WebContainerPictureCache::Shared().MadeCount(), 1);
    std::filesystem::path folder;
    ASSERT_FALSE(Vireo::DiskCache::SharedFolder(folder));
    const Vireo::CoordRect bounds = view->GetBounds();
    // The largest 4 to 3 size that fits the view. In a view of 200 by 100 the width is min(200,
    // 133.3), so 133, and the height min(100, 150), so 100.
    const auto [w, h] = std::pair { long(std::lround(std::min(bounds.width, bounds.height * 4 / 3))),
        long(std::lround(std::min(bounds.height, bounds.width * 3 / 4))) };
    // The page names the file by the program's scheme; without those 14 characters the name is
    // that of a file in the shared cache folder, which is read here directly.
    EXPECT_EQ(tn::test::CommandOutput("identify -format '%m %wx%h' '" + (folder / shown.substr(14)).string() + "'"),
        "JPEG " + std::to_string(w) + "x" + std::to_string(h)) << "made to fit the view";
    auto* viewer = dynamic_cast<PlatformWebViewerMac*>(view->GetELOInstance());
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->DownloadWait());
    EXPECT_NE(Fake(*viewer).DocumentSource().value_or("").find(shown), std::string::npos) << "the engine shows it";

    // Made again, the page finds it: nothing is made.
    m_w->RowDataChange(m_w->GetCurrentRecordID());
    Settle();
    EXPECT_EQ(source(view->GetPage()), shown);
    // Still 1 after the page was rebuilt: it went straight to the finished picture, without the
    // deferred one and without making it again.
    EXPECT_EQ(WebContainerPictureCache::Shared().MadeCount(), 1);
}

// The entered container's own menu, shown by its page, is the click's menu:
// its view reports it handled once, so the object shows no second menu.
TEST_F(WebViewerWindowTest, TheContainersOwnMenuIsTheOnlyMenuOfTheClick)
{
    tn::test::TempDir dir;
    const std::string jpeg = (dir / "photo.jpg").string();
    ASSERT_EQ(std::system(("convert -size 30x20 xc:red '" + jpeg + "'").c_str()), 0);
    PlatformWebViewerMac* viewer = PhotoViewer(*m_w, *m_fu, 0);
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(viewer->LoadContentIntoWebContainerData(Vireo::unistring::FromUTF8(jpeg)), 0);
    m_w->RowDataChange(m_w->GetCurrentRecordID());
    Settle();
    auto* owner = dynamic_cast<ExternalLayoutObjectView*>(ViewOf(kPhoto));
    ASSERT_NE(owner, nullptr);
    // A counted reference, so the view stays alive for the checks even if entering or leaving the
    // field makes the window drop it.
    Vireo::RefCountedObjPtr<NovaWebViewerView> view(dynamic_cast<NovaWebViewerView*>(owner->GetContentView()));
    ASSERT_NE(view.get(), nullptr);
    // No menu is put up: the fixture's window has no menu bar to take the titles from.
    const TNWebDelegate::Hooks saved = TNWebDelegate::DefaultHooks();
    // Stands for a menu that is shown and closed without a choice. The click still counts as
    // handled, which is what the view has to report.
    TNWebDelegate::DefaultHooks().showMenu = [](TNWebDelegate&, const std::vector<TNWebDelegate::MenuItem>&) {
        return std::optional<uint32_t>();
    };
    EXPECT_FALSE(viewer->GetDelegate().RunContextMenu()) << "not entered: the engine's menu";
    EXPECT_FALSE(view->ContextMenuHandled());
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kPhoto));
    EXPECT_TRUE(viewer->GetDelegate().RunContextMenu()) << "the container's menu";
    EXPECT_TRUE(view->ContextMenuHandled());
    // Asking clears the answer, so the next click starts from "not handled". A second question
    // about the same click therefore gives false.
    EXPECT_FALSE(view->ContextMenuHandled()) << "told once";
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
    TNWebDelegate::DefaultHooks() = saved;
}

// The entered viewer's page has the keyboard focus (a Tab into the page
// is a desktop case: the engine's own document).
TEST_F(WebViewerWindowTest, TheEnteredViewersPageHasTheKeyboardFocusUntilItResigns)
{
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    PlatformWebViewerMac* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->DownloadWait());
    Vireo::FakeWebView& fake = Fake(*viewer);
    // Emptied before entering, so the single 0 below comes from entering the viewer and not from
    // the load.
    fake.focusMoves.clear();
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kWebViewer));
    EXPECT_EQ(fake.focusMoves, std::vector<int> { 0 }) << "the page itself, not an element of it";
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
    // Unchanged after leaving: giving up the focus does not send the page another focus move.
    EXPECT_EQ(fake.focusMoves, std::vector<int> { 0 });

    // The object resigning (its active view torn down) takes the page's focus too.
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kWebViewer));
    ASSERT_TRUE(viewer->HasFocus());
    LayoutObjectView* object = ViewOf(kWebViewer);
    ASSERT_NE(object, nullptr);
    // Called on the view directly, without leaving the object first, as happens when an active
    // view is torn down. ExitObject afterwards must still work.
    object->ResignActive(nullptr);
    EXPECT_FALSE(viewer->HasFocus());
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
}

// Tab reaches the Therapists layout's viewer where the stored tab order
// numbers it, and goes on into its page: to its first element going
// forward, its last going back. Unnumbered, the viewer is no stop.
TEST_F(WebViewerWindowTest, TabReachesTheViewerWhereTheTabOrderNumbersIt)
{
    using Key = Vireo::LayoutObject::Key;
    // Two fields of the Therapists layout that come before and after the viewer in the tab order,
    // used as starting points and as goals.
    constexpr Key kName = 2, kQualification = 4;
    // One press of Tab: the stored tab numbers of the three objects, where it starts and in which
    // direction, the object it must reach, and the focus moves the page must have recorded.
    struct Case {
        const char* what;
        Vireo::IndexList name, web, qualification;
        Key from;
        bool back;
        Key to;
        std::vector<int> focus;
    };
    // A 1 means the page's first element gets the focus, -1 its last, and an empty list that the
    // page is not entered. In the fourth case Tab goes on from number 3, the last, round to number
    // 1, the viewer. An empty list of numbers and the number 0 both leave the viewer out.
    for (const Case& c : {
             Case { "the viewer second", { 1 }, { 2 }, { 3 }, kName, false, kWebViewer, { 1 } },
             Case { "back from the third", { 1 }, { 2 }, { 3 }, kQualification, true, kWebViewer, { -1 } },
             Case { "on from the viewer", { 1 }, { 2 }, { 3 }, kWebViewer, false, kQualification, {} },
             Case { "the viewer first, round from the last", { 2 }, { 1 }, { 3 }, kQualification, false, kWebViewer, { 1 } },
             Case { "the viewer numbered 0", { 1 }, { 0 }, { 2 }, kName, false, kQualification, {} },
             Case { "no stored order", {}, {}, {}, kName, false, kQualification, {} },
         }) {
        SCOPED_TRACE(c.what);
        // The stored layout's order, which the window reads when it shows the layout.
        Vireo::LayoutObjectStore& store = m_fu->GetLayoutCatalog().FindLayoutByName(u"Therapists")->GetObjectStore();
        store.GetObject(kName)->SaveTabOrderList(c.name);
        store.GetObject(kWebViewer)->SaveTabOrderList(c.web);
        store.GetObject(kQualification)->SaveTabOrderList(c.qualification);
        // The layout may be on show already, with the order of the case before. Going away and
        // back makes the window read the numbers just stored.
        ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Patient Form")));
        ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
        m_w->UpdateWindow();
        PlatformWebViewerMac* viewer = Viewer();
        ASSERT_NE(viewer, nullptr);
        ASSERT_TRUE(viewer->DownloadWait());
        ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(c.from));
        Vireo::FakeWebView& fake = Fake(*viewer);
        // Cleared after the starting object is entered: in the case that starts in the viewer,
        // entering it makes a focus move of its own, which is not the one asked about.
        fake.focusMoves.clear();
        m_app.keyDown("\t", 48, c.back ? NSEventModifierFlagShift : 0);
        m_app.runFor(0.05);
        ASSERT_NE(Active(), nullptr);
        EXPECT_EQ(Active()->GetObjectKey(), c.to);
        EXPECT_EQ(fake.focusMoves, c.focus);
        ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
    }
}

// A list shows each row's page once per change: building the list gives
// each row's view the empty page before it has a size and then its page at
// its size, however often the view is sized; the engine loads the page once.
// A change of one record's value loads that row's page once more and no other.
TEST_F(WebViewerWindowTest, AListLoadsEachRowsPageOncePerChange)
{
    // Tall enough to show the rows of all four patients together, since rows out of sight would
    // not be among the pages counted below.
    Native().setContentSize(CGSize { 900, 3000 });
    FindFirstPatients(4);
    ASSERT_FALSE(m_w->SetViewStyle(Vireo::DataEntryView::kListView));
    Settle();
    // Loads by the view and by its engine, per row.
    auto loads = [&] {
        // Keyed by row offset, with the view's count first and the engine's second. The two differ
        // on purpose: the view counts its empty page as well, the engine only what it was really
        // given to load.
        std::map<int64_t, std::pair<int, size_t>> out;
        for (const auto& [offset, current, view] : PhotoPages(*TopLevel().backEnd())) {
            auto* viewer = dynamic_cast<PlatformWebViewerMac*>(view->GetELOInstance());
            EXPECT_NE(viewer, nullptr) << "row " << offset;
            if (viewer)
                out[offset] = { view->GetPageLoads(), Fake(*viewer).loads.size() };
        }
        return out;
    };
    // Taken after the list has settled. The number of rows is checked first, because a loop over
    // an empty map would pass without checking anything.
    const std::map<int64_t, std::pair<int, size_t>> built = loads();
    ASSERT_EQ(built.size(), 4u);
    for (const auto& [offset, count] : built)
        EXPECT_EQ(count, std::make_pair(2, size_t(1))) << "row " << offset;

    tn::test::TempDir dir;
    const std::string notes = (dir / "notes.txt").string();
    std::ofstream(notes) << "seen on Monday\n";
    // Stores into the current record, which is the row at offset 1 in this list.
    PlatformWebViewerMac* viewer = PhotoViewer(*m_w, *m_fu, 0);
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(viewer->LoadContentIntoWebContainerData(Vireo::unistring::FromUTF8(notes)), 0);
    m_w->RowDataChange(m_w->GetCurrentRecordID());
    Settle();
    // Only the changed row moves on: from 2 and 1 to 3 and 2. The others must keep exactly the
    // counts they were built with, so a list that reloads all its rows for one record is found
    // here.
    for (const auto& [offset, count] : loads()) {
        const bool changed = offset == 1;
        EXPECT_EQ(count, std::make_pair(changed ? 3 : 2, size_t(changed ? 2 : 1))) << "row " << offset;
    }
}

namespace {

// Lower-case hex with two digits a byte, so {10, 255} gives "0aff". That is the form in which the
// database server's encode returns bytes, so the two can be compared as text.
std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes)
        out += { digits[b >> 4], digits[b & 15] };
    return out;
}

// A 200 KB movie of no pattern, named visit.mp4, as a container value.
std::vector<uint8_t> MovieBytes()
{
    std::vector<uint8_t> movie(200000);
    // A fixed start value gives the same bytes in each run. It must not be 0, since this generator
    // made of shifts and exclusive-ors would then give nothing but zeros.
    uint32_t x = 88172645u;
    for (uint8_t& b : movie) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        b = uint8_t(x >> 8);
    }
    // The start of the movie is overwritten with a 24-byte file type box, so the bytes begin as an
    // MP4 file does. What follows has no pattern, so a range read from a wrong place does not
    // match by accident.
    const std::string head("\0\0\0\x18" "ftypmp42\0\0\0\0mp42isom", 24);
    std::copy(head.begin(), head.end(), movie.begin());
    return movie;
}

// Wraps the bytes as a container with two streams, the movie and its file name. The name ends in
// .mp4, as do the addresses the pages give it.
Vireo::DBData MovieValue(const std::vector<uint8_t>& movie)
{
    Vireo::DBBinaryData clip;
    clip.SetStream(Vireo::DBBinaryData::Type(Vireo::QuadChar::kType_MP4), movie);
    const std::string name = "visit.mp4";
    clip.SetStream(Vireo::DBBinaryData::Type("FNAM"), { name.begin(), name.end() });
    return Vireo::DBData::Container(std::move(clip));
}

int CachedMovies()
{
    std::filesystem::path cache;
    // -1 when there is no shared folder. Tests compare the count before and after, so the number
    // itself does not matter to them.
    if (Vireo::DiskCache::SharedFolder(cache))
        return -1;
    int n = 0;
    std::error_code ec;
    // The form with an error code gives an empty range instead of throwing when the folder cannot
    // be opened, and the count is then 0.
    for (const auto& entry : std::filesystem::directory_iterator(cache, ec))
        n += entry.path().extension() == ".mp4";
    return n;
}

// The name the player's page gives its movie by the program's scheme.
std::string MovieSource(const NovaWebViewerView& view)
{
    tn::test::TempDir dir;
    const auto file = dir / "page.html";
    std::ofstream(file) << view.GetPage();
    const std::string src
        = tn::test::CommandOutput("xmllint --html --xpath 'string(//video/@src)' '" + file.string() + "' 2>/dev/null");
    // Empty when the page has no player or names its movie in another way. The newline is part of
    // the output of xmllint and is cut off together with the prefix below.
    if (!src.starts_with("tn-content:///") || !src.ends_with(".mp4\n"))
        return {};
    return src.substr(14, src.size() - 15);
}

// Ranges of the movie the viewer serves under the name, each equal to what
// held gives for it (the offset from 1 and the length), then the whole.
void ExpectRangesServed(TNWebView& web, const std::string& src, uint64_t size,
    const std::function<std::string(uint64_t from, uint64_t length)>& held)
{
    // Chosen for their edges: the very start, two neighbouring pieces that meet at 65536, one byte
    // in the middle, and a range that runs past the end. For 200000 bytes the one from 199990 has
    // only 10 left, so fewer bytes come back than were asked for.
    const struct {
        uint64_t offset, length;
    } ranges[] = { { 0, 2 }, { 0, 65536 }, { 65536, 100000 }, { 199990, 65536 }, { 123457, 1 } };
    for (const auto& range : ranges) {
        SCOPED_TRACE(std::to_string(range.offset) + "+" + std::to_string(range.length));
        Vireo::WebBytes bytes;
        std::string mime;
        uint64_t total = 0;
        ASSERT_TRUE(web.ProvideContentRange(src, range.offset, range.length, bytes, mime, total));
        EXPECT_EQ(mime, "video/mp4");
        // The total is the size of the whole movie for each range, not the length of the piece,
        // even where the piece is cut short at the end.
        EXPECT_EQ(total, size);
        // The viewer counts offsets from 0 while held counts from 1, as substring does in SQL,
        // hence the 1 added here.
        EXPECT_EQ(Hex(bytes), held(range.offset + 1, range.length));
    }
    Vireo::WebBytes whole;
    std::string mime;
    ASSERT_TRUE(web.ProvideContent(src, whole, mime));
    EXPECT_EQ(Hex(whole), held(1, size)) << "the whole movie";
    // The name is close to the real one but keeps only a short part of it, so a name that merely
    // looks right must be refused.
    EXPECT_FALSE(web.ProvideContent("hosted" + src.substr(6, 10) + ".mp4", whole, mime)) << "only the stream the page names";
}

// The primary file hosted on a server of the test's own, its window over it.
class HostedContainerPageTest : public WebViewerWindowTest {
protected:
    Vireo::DBError OpenFile(const std::filesystem::path& copy) override
    {
        const TestHost* host = m_server.Get();
        // Without a server the failure is recorded with its reason and an error is returned, so
        // the test stops here and does not go on with a file that was not opened.
        if (!host) {
            ADD_FAILURE() << "the test's own database server did not start (TN_PGSERVER)";
            return Vireo::DBError(Vireo::DBErr::kFileMissing);
        }
        const Vireo::DBAuthenticationInfo admin(u"Admin", u"pr4xis");
        {
            // The account gets its password in the local copy, before the upload, so the hosted
            // file is opened with it later. The session ends with this block, so the file is
            // closed by the time it is sent to the server.
            Vireo::DBSession local;
            Vireo::DBFileUserPtr l;
            if (Vireo::DBError e = local.OpenFileUser(l, { copy }, nullptr, Vireo::DBAuthenticationInfo(u"Admin", u"")))
                return e;
            if (Vireo::DBError e = Vireo::DBUserAccountCatalog(l->GetFile()).SetPassword(u"Admin", admin.GetPassword()))
                return e;
            local.CloseFileUser(l);
        }
        // A name of its own for each upload, so tests on the same server do not meet each other's
        // databases. OnServer uses it to reach the same database.
        m_name = TestHost::UniqueName();
        if (Vireo::DBError e = Vireo::DBHostTransfer::Upload(copy, host->adminAddress, host->admin, m_name, admin))
            return e;
        return m_session.OpenHostedFileUser(m_file, host->address, Vireo::unistring::FromUTF8(m_name), admin);
    }
    // The SQL's one value, as the server's administrator reads it.
    std::string OnServer(const std::string& sql)
    {
        // Goes round the program: psql prints the bare value with a newline after it. The
        // statement stands in double quotes for the shell, so it may contain single quotes but no
        // double ones.
        const TestHost* host = m_server.Get();
        return tn::test::CommandOutput("psql -h '" + host->adminAddress.host + "' -p " + std::to_string(host->address.port)
            + " -U postgres -d '" + m_name + "' -qAt -c \"" + sql + "\"");
    }

    // Where the server keeps the movie of the field of the record.
    static std::string Where(uint64_t table, uint64_t rid, uint64_t field)
    {
        // The end of a statement, shared by the checks, that picks the one stored stream: the
        // record and field, the first repetition and the movie stream, not the one with the file
        // name.
        return " FROM container WHERE tbl = " + std::to_string(table) + " AND rid = " + std::to_string(rid)
            + " AND field = " + std::to_string(field) + " AND rep = 1 AND stream = 'MPG4'";
    }
    // Bytes of the stored movie (from 1) in hex, as the server reads them.
    std::function<std::string(uint64_t, uint64_t)> AsStored(uint64_t table, uint64_t rid, uint64_t field)
    {
        // The condition is copied into the function, so it can be used after the arguments are
        // gone. The fixture is captured by pointer, so the function may not outlive the test.
        return [this, where = Where(table, rid, field)](uint64_t from, uint64_t length) {
            const std::string out = OnServer("SELECT encode(substring(data from " + std::to_string(from) + " for "
                + std::to_string(length) + "), 'hex')" + where);
            // Takes off the newline psql prints. An empty output, as from a failed command, stays
            // empty and then fails the comparison.
            return out.empty() ? out : out.substr(0, out.size() - 1);
        };
    }

    // The patient of the window's appointment.
    uint64_t PatientOfTheAppointment()
    {
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t appointments = schema.FindTableAlias(u"Appointments");
        // The related record is found through the file's own relationship, the same way the layout
        // finds it, so the test does not build in a record number.
        const std::vector<uint64_t> through = schema.FindRelationships(appointments, schema.FindTableAlias(u"Patients"));
        EXPECT_FALSE(through.empty());
        Vireo::DBTableProxy shown(*m_fu, appointments);
        Vireo::DBRowSetPtr related;
        Vireo::DBRowKey first;
        // 0 when there is no relationship, no related set or no row in it; the callers check for
        // it before going on.
        if (through.empty() || Vireo::DBRowSet::Related(shown, m_w->GetCurrentRecordID(), through.front(), related) || !related
            || !related->GetRowAt(0, first))
            return 0;
        return first.Value();
    }
    // A movie put into the patient's photo, the appointments layout shown
    // again: the player of the object reads it from the host as the server
    // holds it, with no copy in the cache.
    void ExpectThePatientsMovieReadFromTheHost(Vireo::LayoutObject::Key photo, uint64_t patient)
    {
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t alias = schema.FindTableAlias(u"Patients");
        const uint64_t table = schema.GetAliasTable(alias), field = schema.FindField(table, u"Photo");
        const std::vector<uint8_t> movie = MovieBytes();
        Vireo::DBTableProxy proxy(*m_fu, alias);
        ASSERT_FALSE(proxy.SetField(patient, field, 1, MovieValue(movie)));
        // Counted after the movie is stored and before a page with it is shown, so a copy made for
        // the player would raise the count.
        const int before = CachedMovies();
        // The layout shown again, its related values read anew.
        ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Patient Form")));
        Settle();
        ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Appointments")));
        Settle();

        auto* owner = dynamic_cast<ExternalLayoutObjectView*>(ViewOf(photo));
        auto* view = owner ? dynamic_cast<NovaWebViewerView*>(owner->GetContentView()) : nullptr;
        ASSERT_NE(view, nullptr);
        const std::string src = MovieSource(*view);
        ASSERT_FALSE(src.empty()) << view->GetPage();
        // Names starting with "tn_" are those of files in the shared cache, so this name must be
        // of the other kind.
        EXPECT_FALSE(src.starts_with("tn_")) << "not a file of the cache: " << src;
        EXPECT_EQ(CachedMovies(), before) << "no copy of the movie in the cache";
        auto* viewer = dynamic_cast<PlatformWebViewerMac*>(view->GetELOInstance());
        ASSERT_NE(viewer, nullptr);
        // First makes sure that the server holds the whole movie under this condition. Otherwise
        // the ranges below would be compared with nothing.
        ASSERT_EQ(OnServer("SELECT length(data)" + Where(table, patient, field)), std::to_string(movie.size()) + "\n");
        ExpectRangesServed(viewer->GetWebView(), src, movie.size(), AsStored(table, patient, field));
    }

    PrivateHost m_server;
    std::string m_name;
};

}

// On a hosted file a player's page names the stored movie by the program's
// scheme, and the viewer reads it from the host as the engine asks, range
// by range: each range is what the server holds there, the whole too, and
// no copy of it is made in the cache.
TEST_F(HostedContainerPageTest, APlayersMovieIsReadFromTheHostInTheRangesAsked)
{
    ASSERT_TRUE(m_fu->IsRemote());
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t alias = schema.FindTableAlias(u"Patients");
    const uint64_t table = schema.GetAliasTable(alias), field = schema.FindField(table, u"Photo");
    const uint64_t rid = m_w->GetCurrentRecordID();
    const std::vector<uint8_t> movie = MovieBytes();
    Vireo::DBTableProxy proxy(*m_fu, alias);
    // Written through a table proxy and not through the window, so the window has to be told of
    // the change before it shows the movie.
    ASSERT_FALSE(proxy.SetField(rid, field, 1, MovieValue(movie)));
    const int before = CachedMovies();
    m_w->RowDataChange(rid);
    Settle();

    auto* owner = dynamic_cast<ExternalLayoutObjectView*>(ViewOf(kPhoto));
    auto* view = owner ? dynamic_cast<NovaWebViewerView*>(owner->GetContentView()) : nullptr;
    ASSERT_NE(view, nullptr);
    const std::string src = MovieSource(*view);
    ASSERT_FALSE(src.empty()) << view->GetPage();
    EXPECT_FALSE(src.starts_with("tn_")) << "not a file of the cache: " << src;
    EXPECT_EQ(CachedMovies(), before) << "no copy of the movie in the cache";

    PlatformWebViewerMac* viewer = PhotoViewer(*m_w, *m_fu, 0);
    ASSERT_NE(viewer, nullptr);
    // The length on the server must match the movie before its bytes serve as the measure for what
    // the viewer returns.
    ASSERT_EQ(OnServer("SELECT length(data)" + Where(table, rid, field)), std::to_string(movie.size()) + "\n");
    ExpectRangesServed(viewer->GetWebView(), src, movie.size(), AsStored(table, rid, field));
}

// A player's page on a hosted file is built from the movie's outline: the
// statements the server logs meanwhile read no container's bytes whole, and
// the page names the movie by its digest all the same.
TEST_F(HostedContainerPageTest, APlayersPageIsBuiltWithoutReadingItsMovie)
{
    ASSERT_TRUE(m_fu->IsRemote());
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t alias = schema.FindTableAlias(u"Patients");
    const uint64_t table = schema.GetAliasTable(alias), field = schema.FindField(table, u"Photo");
    const uint64_t rid = m_w->GetCurrentRecordID();
    const std::vector<uint8_t> movie = MovieBytes();
    Vireo::DBTableProxy proxy(*m_fu, alias);
    ASSERT_FALSE(proxy.SetField(rid, field, 1, MovieValue(movie)));
    const std::filesystem::path log = m_server.Get()->logFile;
    // The log's size before the page is built. Reading starts there, so the statement that stored
    // the movie is not among those checked.
    const uintmax_t logged = std::filesystem::file_size(log);
    m_w->RowDataChange(rid);
    Settle();

    auto* owner = dynamic_cast<ExternalLayoutObjectView*>(ViewOf(kPhoto));
    auto* view = owner ? dynamic_cast<NovaWebViewerView*>(owner->GetContentView()) : nullptr;
    ASSERT_NE(view, nullptr);
    const std::string src = MovieSource(*view);
    tn::test::TempDir dir;
    std::ofstream(dir / "movie", std::ios::binary).write(reinterpret_cast<const char*>(movie.data()), std::streamsize(movie.size()));
    // The tool prints the digest as 64 hex digits followed by the file name, so the first 64
    // characters are the digest. It is worked out from the bytes in memory, independently of what
    // the page was built from.
    const std::string digest = tn::test::CommandOutput("sha256sum '" + (dir / "movie").string() + "'").substr(0, 64);
    EXPECT_EQ(src, "hosted_" + digest + "_file.mp4") << view->GetPage();

    std::ifstream in(log);
    in.seekg(std::streamoff(logged));
    std::string line;
    int read = 0;
    // Matches a statement that has the bare column data among those it selects, such as "SELECT
    // rid, data FROM container". A statement with "length(data)" or "substring(data from 1 for 2)"
    // does not match, so asking for sizes or pieces is allowed.
    const std::regex whole(R"(SELECT (.*, )?data(, .*)? FROM container)");
    while (std::getline(in, line)) {
        if (line.find("FROM container") == std::string::npos)
            continue;
        ++read;
        EXPECT_FALSE(std::regex_search(line, whole)) << "a stored value read whole: " << line;
    }
    // If the log held no statement about containers, the loop above would have checked nothing and
    // the test would pass without meaning.
    EXPECT_GT(read, 0) << "the page asked the host";
}

// A player of a related record's movie (a field of another table, here the
// appointment's patient) reads it from the host as well, never from a copy
// in the cache.
TEST_F(HostedContainerPageTest, ARelatedRecordsPlayerReadsItsMovieFromTheHost)
{
    ASSERT_TRUE(m_fu->IsRemote());
    auto layout = m_fu->GetLayoutCatalog().FindLayoutByName(u"Appointments");
    ASSERT_NE(layout, nullptr);
    Vireo::LayoutObject::Key photo = Vireo::LayoutObject::kNoObjectKey;
    {
        auto field = std::make_unique<Vireo::FieldLayoutObject>();
        field->SetFieldName(u"Patients::Photo");
        field->SetBounds({ 30, 805, 54, 895 });
        field->SetFieldFlags(field->GetFieldFlags() | Vireo::FieldLayoutObject::kInteractiveContent);
        // The object is added to the catalog's layout before the window goes there. Its key is
        // given out by the store and handed back in photo, by which the view is found later.
        ASSERT_FALSE(layout->GetObjectStore().AddObject(std::move(field), Vireo::LayoutObject::kNoObjectKey, &photo));
    }
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Appointments")));
    Settle();
    // Asked for after the window shows Appointments, since its current record is an appointment
    // only from then on.
    const uint64_t patient = PatientOfTheAppointment();
    ASSERT_NE(patient, 0u) << "the appointment's patient";
    ExpectThePatientsMovieReadFromTheHost(photo, patient);
}

// A player in a portal row (a portal of the appointment's patient on the
// appointments list) reads the row's movie from the host as well, never from
// a copy in the cache.
TEST_F(HostedContainerPageTest, APortalRowsPlayerReadsItsMovieFromTheHost)
{
    ASSERT_TRUE(m_fu->IsRemote());
    auto layout = m_fu->GetLayoutCatalog().FindLayoutByName(u"Appointments");
    ASSERT_NE(layout, nullptr);
    Vireo::LayoutObject::Key portal = Vireo::LayoutObject::kNoObjectKey, photo = Vireo::LayoutObject::kNoObjectKey;
    {
        auto rows = std::make_unique<Vireo::PortalLayoutObject>();
        rows->SetRelatedTable(u"Patients");
        rows->SetRowCount(1);
        rows->SetBounds({ 30, 800, 54, 900 });
        // The portal goes in first, because the photo is added as its child and needs the portal's
        // key. The photo's bounds lie inside those of the portal.
        ASSERT_FALSE(layout->GetObjectStore().AddObject(std::move(rows), Vireo::LayoutObject::kNoObjectKey, &portal));
        auto field = std::make_unique<Vireo::FieldLayoutObject>();
        field->SetFieldName(u"Patients::Photo");
        field->SetBounds({ 30, 805, 54, 895 });
        field->SetFieldFlags(field->GetFieldFlags() | Vireo::FieldLayoutObject::kInteractiveContent);
        ASSERT_FALSE(layout->GetObjectStore().AddObject(std::move(field), portal, &photo));
    }
    // The window wider than the layout: a portal out of sight reads its rows
    // only once it is scrolled into sight.
    Native().setContentSize(CGSize { 1000, 700 });
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Appointments")));
    Settle();
    const uint64_t patient = PatientOfTheAppointment();
    ASSERT_NE(patient, 0u) << "the appointment's patient";
    ExpectThePatientsMovieReadFromTheHost(photo, patient);
    auto* owner = dynamic_cast<ExternalLayoutObjectView*>(ViewOf(photo));
    ASSERT_NE(owner, nullptr);
    // The row the view reports is the key of the related record, which shows that the movie was
    // reached through the portal's row and not through the appointment itself.
    EXPECT_EQ(owner->GetPortalRow(), patient) << "the photo of the portal's row";
}

// A movie put into the entered photo and not yet stored: its player's page
// names it by the program's scheme too, and the viewer serves it from the
// value being edited; nothing is written to the cache or to the host.
TEST_F(HostedContainerPageTest, AnEditedMovieIsServedFromTheEditNotFromACopy)
{
    ASSERT_TRUE(m_fu->IsRemote());
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t table = schema.FindTable(u"Patients"), field = schema.FindField(table, u"Photo");
    const uint64_t rid = m_w->GetCurrentRecordID();
    const std::vector<uint8_t> movie = MovieBytes();
    const int before = CachedMovies();
    // The field is entered first, because only then is there an active object whose value can be
    // replaced. Nothing in this test commits the edit.
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kPhoto));
    ASSERT_NE(Active(), nullptr);
    ASSERT_EQ(Active()->GetActiveKind(), Vireo::ActiveObjectBase::kActiveWebContainer);
    Active()->GetData() = MovieValue(movie);
    // The edit was changed directly, past the field's own commands, so the window is told to make
    // the page again.
    m_w->RowDataChange(rid);
    Settle();

    auto* owner = dynamic_cast<ExternalLayoutObjectView*>(ViewOf(kPhoto));
    auto* view = owner ? dynamic_cast<NovaWebViewerView*>(owner->GetContentView()) : nullptr;
    ASSERT_NE(view, nullptr);
    const std::string src = MovieSource(*view);
    ASSERT_FALSE(src.empty()) << view->GetPage();
    EXPECT_FALSE(src.starts_with("tn_")) << "not a file of the cache: " << src;
    EXPECT_EQ(CachedMovies(), before) << "no copy of the movie in the cache";
    auto* viewer = dynamic_cast<PlatformWebViewerMac*>(view->GetELOInstance());
    ASSERT_NE(viewer, nullptr);
    ExpectRangesServed(viewer->GetWebView(), src, movie.size(), [&](uint64_t from, uint64_t length) {
        // Cuts the expected range out of the movie in memory, with from counted from 1 and both
        // ends held inside the movie. For 199991 and a length of 65536 it starts at 199990 and
        // ends at 200000, so 10 bytes, as a server would give.
        const size_t at = std::min<size_t>(from - 1, movie.size());
        return Hex({ movie.begin() + std::ptrdiff_t(at), movie.begin() + std::ptrdiff_t(std::min<size_t>(at + length, movie.size())) });
    });
    // Asked last, after the page was made and the movie served, so neither of them has stored the
    // edit along the way.
    EXPECT_EQ(OnServer("SELECT count(*)" + Where(table, rid, field)), "0\n") << "nothing stored on the host";
}

// In layout mode an interactive container shows no page but its field's
// name, at the top, the bottom or the middle of the object as its format
// says, drawn in the object's text colour over the white of the layout.
TEST_F(WebViewerWindowTest, InLayoutModeAnInteractiveContainerShowsItsFieldsNameWhereItsFormatPutsIt)
{
    // A format and the part of the object's height in which the name must lie, as fractions from
    // the top.
    struct Row {
        const char* where;
        uint16_t format;
        double from, to;
    };
    // In an object 90 pixels high the name must lie in rows 0 to 30 at the top, 60 to 90 at the
    // bottom and 22.5 to 67.5 in the middle. The middle has no flag of its own: it is what remains
    // when neither of the two is set.
    for (const Row& row : { Row { "at the top", Vireo::IPictFormat::kAlignTop, 0, 1.0 / 3 },
             Row { "at the bottom", Vireo::IPictFormat::kAlignBottom, 2.0 / 3, 1 },
             Row { "in the middle", 0, 1.0 / 4, 3.0 / 4 } }) {
        SCOPED_TRACE(row.where);
        auto* photo = dynamic_cast<Vireo::FieldLayoutObject*>(
            m_fu->GetLayoutCatalog().FindLayoutByName(m_w->GetLayout()->GetName())->GetObjectStore().GetObject(kPhoto));
        ASSERT_NE(photo, nullptr);
        // Both alignment flags are cleared before the new one is set, since the round before left
        // its own behind. The rest of the format stays as it was.
        photo->SetPictFormat(uint16_t((photo->GetPictFormat() & ~(Vireo::IPictFormat::kAlignTop | Vireo::IPictFormat::kAlignBottom)) | row.format));
        ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
        Settle();
        LayoutObjectView* view = ViewOf(kPhoto);
        ASSERT_NE(view, nullptr);
        const Vireo::CoordRect b = view->GetBounds();
        auto image = IImage::CreateWithSize({ 0, 0, b.width, b.height }, true, false, 1);
        // Declared outside the drawing block, so it outlives the graphics that uses it.
        XGraphicsTextEmulation text;
        {
            auto g = image->CreateGraphics();
            g->SetTextImplementation(&text);
            // The image is painted white first, as the layout would be behind the object. What is
            // not drawn then counts as light and not as dark.
            g->SetFillColor(igColor::kWhite);
            g->FillRect({ 0, 0, b.width, b.height });
            g->Translate(-b.left, -b.top);
            view->DrawTree(*g, b);
            g->SetTextImplementation(nullptr);
        }
        cairo_surface_t* s = image->GetSurface();
        cairo_surface_flush(s);
        // Rows holding dark pixels inside the borders: the name's lines.
        int first = -1, last = -1;
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        // Three pixels are left out at each edge, so the object's border is not taken for text.
        for (int y = 3; y < h - 3; ++y)
            for (int x = 3; x < w - 3; ++x) {
                const uint32_t p = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x];
                // Dark means that the three colours add up to less than 384, an average below 128.
                // A grey of 96 gives 288 and counts, one of 160 gives 480 and does not.
                if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128) {
                    first = first < 0 ? y : first;
                    last = y;
                    // One dark pixel is enough to mark the row, and the search goes on with the
                    // next one. In the end first and last hold the top and bottom row of the text.
                    break;
                }
            }
        ASSERT_GE(first, 0) << "the name is drawn";
        EXPECT_GE(first, row.from * h) << first << ".." << last << " of " << h;
        EXPECT_LE(last, row.to * h) << first << ".." << last << " of " << h;
        // Back to browse mode, so the next round changes the format and then enters layout mode
        // anew, which builds the view with it.
        ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
        Settle();
    }
}
