// The web viewer on WebKitGTK on a private X server, against a loopback
// server: pages show, history and reload work, page functions answer, and
// what a page opens reaches the opener only where allowed.
#include "HeadlessApp.h"
#include "LoopbackWebServer.h"
#include "TempDir.h"
#include "XServer.h"

#include "browse/PlatformWebViewerMac.h"
#include "browse/TNWebDelegate.h"
#include "browse/TNWebView.h"

#include "Plinth/Task.h"
#include "DesignSurface/WebContainerContents.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DiskCache.h"
#include "WebKit/GtkWebView.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <gtk/gtk.h>
#include <gdk/gdkx.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>

// The engine's libraries keep no frame pointers: allocations are traced in
// full, so that what GLib allocates while it is loaded (its quark table,
// which it keeps when it outgrows it, as when the engine shows a PDF) is
// known by the loader's frame.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {

namespace fs = std::filesystem;

// Gives up a wait after a generous time, a guard against a hang only.
class HangGuard : public Vireo::TaskHandler {
public:
    // The task is not looked at, so the fixture's own loops can pass nullptr. A steady clock keeps
    // the limit right when the system time is changed.
    bool Continue(Vireo::Task*) override { return std::chrono::steady_clock::now() < m_limit; }
    // Gives the next wait its own 60 seconds. A wait that is not armed first would run on what an
    // earlier one left, or find the limit already passed.
    void Arm() { m_limit = std::chrono::steady_clock::now() + std::chrono::seconds(60); }

private:
    std::chrono::steady_clock::time_point m_limit;
};

// Shares one X server, one served folder and one web server among all tests of the suite, while
// each test gets its own viewer in its own 400 by 300 window. Pages load asynchronously: nothing
// moves unless events are run, which Wait, WaitFor, PixelsAt and Call do under m_guard's limit.
// The factory and the default hooks are shared state, so SetUp saves and replaces them and
// TearDown puts them back.
class WebViewerGtkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_server = new tn::test::XServer(800, 600);
        // s_served and s_web stay null then. The first assertion of SetUp stops each test before
        // they are used, and deleting null at the end does nothing.
        if (!s_server->running())
            return;
        // GTK reads DISPLAY when it opens its display, so this has to come before anything that
        // starts GTK.
        setenv("DISPLAY", s_server->display().c_str(), 1);
        // The engine's own settings draw pages without GL: the private server has none.
        unsetenv("WEBKIT_DISABLE_COMPOSITING_MODE");
        // No accessibility bus on the private server.
        setenv("NO_AT_BRIDGE", "1", 1);
        s_served = new tn::test::TempDir();
        // The functions here are the ones the tests call by name: greet answers text, count a
        // number, popup opens a window and go leaves the page. The stream closes with the
        // statement, so the file is whole before it is served.
        std::ofstream(*s_served / "red.html")
            << "<html><head><title>Red</title></head><body style='margin:0;background:#ff0000'>"
               "<script>function greet(n) { return 'Hello ' + n; } function count() { return 3; }"
               "function popup(url) { window.open(url); return 'asked'; }"
               "function go(url) { location.href = url; return 'going'; }</script></body></html>";
        std::ofstream(*s_served / "blue.html")
            << "<html><body style='margin:0;background:#0000ff'>Blue</body></html>";
        s_web = new tn::test::LoopbackWebServer(s_served->path());
    }
    static void TearDownTestSuite()
    {
        // In reverse order of their making: the web server goes before the folder it serves, and
        // the X server last.
        delete s_web;
        delete s_served;
        delete s_server;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_server->running()) << s_server->error();
        ASSERT_TRUE(s_web->Started());
        ASSERT_TRUE(Vireo::GtkWebView::Available());
        m_savedFactory = PlatformWebViewerMac::Factory();
        // Replaced before the viewer below is made, so that the viewer gets a WebKitGTK view.
        PlatformWebViewerMac::Factory() = [] { return std::make_unique<Vireo::GtkWebView>(); };
        m_savedHooks = TNWebDelegate::DefaultHooks();
        // Records the address instead of opening anything, and answers 0. The lambda holds this
        // fixture's address, so it must not stay in the default hooks after the test; TearDown
        // takes it out.
        TNWebDelegate::DefaultHooks().openOutside = [this](const std::string& url) {
            m_opened.push_back(url);
            return int16_t(0);
        };
        m_viewer = std::make_unique<PlatformWebViewerMac>();
        m_viewer->Init(Vireo::QuadChar('W', 'e', 'b', 'V'), 0, {});
        // The viewer keeps working with this pointer while it waits; m_guard is a member declared
        // before m_viewer and so outlives it.
        m_viewer->SetTaskHandler(&m_guard);
        m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(m_window), 400, 300);
        auto* widget = static_cast<GtkWidget*>(m_viewer->GetWebView().Platform().NativeWidget());
        ASSERT_NE(widget, nullptr);
        gtk_container_add(GTK_CONTAINER(m_window), widget);
        gtk_widget_show_all(m_window);
    }
    void TearDown() override
    {
        // The viewer goes while the window that holds its widget still exists; destroying the
        // window first would destroy the widget under the viewer.
        m_viewer.reset();
        if (m_window)
            gtk_widget_destroy(m_window);
        // Runs what the destruction left queued, so that no callback of this test fires in the
        // next one or after the hooks are put back.
        while (g_main_context_pending(nullptr))
            g_main_context_iteration(nullptr, FALSE);
        PlatformWebViewerMac::Factory() = m_savedFactory;
        TNWebDelegate::DefaultHooks() = m_savedHooks;
    }
    // Takes a path on the loopback server, such as /red.html, and sets the full address as the
    // source text before loading it. Answers whether the wait for the load ended well.
    bool Show(const std::string& path)
    {
        const std::string url = s_web->URL(path);
        m_viewer->SetSourceText(Vireo::unistring::FromUTF8(url));
        m_viewer->LoadSource(Vireo::unistring::FromUTF8(url));
        return Wait();
    }
    bool Wait()
    {
        m_guard.Arm();
        return m_viewer->DownloadWait();
    }
    // Runs the engine's events step by step until the condition holds, for effects that come after
    // a call has returned. The closing Wait has a new time limit and lets a load that the
    // condition noticed come to its end.
    bool WaitFor(const std::function<bool()>& condition)
    {
        m_guard.Arm();
        while (!condition()) {
            if (!m_guard.Continue(nullptr))
                return false;
            m_viewer->RunEventsOnce();
        }
        return Wait();
    }
    std::string URL() const { return m_viewer->GetWebView().Platform().MainFrameURL(); }
    // The pixel at the middle of the page's snapshot, as 0xAARRGGBB.
    uint32_t MiddlePixel() { return PixelsAt({ { -1, -1 } }).at(0); }
    // Pixels of the page's 400 by 300 snapshot (-1, -1: the middle); none when it failed.
    std::vector<uint32_t> PixelsAt(const std::vector<std::pair<int, int>>& points)
    {
        std::optional<Vireo::WebBytes> png;
        bool answered = false;
        // The answer comes through the callback, during the event loop below, so the picture and
        // the flag are captured by reference.
        m_viewer->GetWebView().Platform().Snapshot(false, 400, 300, [&](std::optional<Vireo::WebBytes> bytes) {
            png = std::move(bytes);
            answered = true;
        });
        m_guard.Arm();
        while (!answered && m_guard.Continue(nullptr))
            m_viewer->RunEventsOnce();
        // One entry for each point, whatever happens: a failed snapshot or a point outside the
        // picture leaves 0. That is fully transparent and so equals none of the opaque colours the
        // tests expect, and at(0) stays valid.
        std::vector<uint32_t> pixels(points.size(), 0);
        if (!png)
            return pixels;
        struct Reader {
            const Vireo::WebBytes* bytes;
            size_t at = 0;
        } reader { &*png };
        // Cairo pulls the PNG in pieces through a plain function pointer. The lambda can therefore
        // capture nothing, and its place in the bytes travels in the Reader.
        cairo_surface_t* image = cairo_image_surface_create_from_png_stream(
            [](void* closure, unsigned char* data, unsigned int length) {
                auto* r = static_cast<Reader*>(closure);
                // Without this check a PNG that was cut short would be read past its end; with it,
                // cairo gives back a surface in an error state.
                if (r->at + length > r->bytes->size())
                    return CAIRO_STATUS_READ_ERROR;
                std::memcpy(data, r->bytes->data() + r->at, length);
                r->at += length;
                return CAIRO_STATUS_SUCCESS;
            }, &reader);
        // Cairo returns a surface object even on failure, so the status tells whether there are
        // pixels, and the destroy below is right in both cases.
        if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
            const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
            for (size_t i = 0; i < points.size(); ++i) {
                // A negative coordinate means the middle: in a picture of 400 by 300, (-1, -1)
                // becomes (200, 150).
                const int x = points[i].first < 0 ? w / 2 : points[i].first;
                const int y = points[i].second < 0 ? h / 2 : points[i].second;
                if (x >= w || y >= h)
                    continue;
                // The stride counts bytes and may be larger than the width needs, so it is added
                // to the byte pointer before the cast; x then counts whole 32-bit pixels.
                const auto* row = reinterpret_cast<const uint32_t*>(
                    cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image));
                pixels[i] = row[x];
            }
        }
        cairo_surface_destroy(image);
        return pixels;
    }
    // A solid red PNG of the size.
    static Vireo::WebBytes RedPNG(int width, int height)
    {
        Vireo::WebBytes png;
        // RGB24 has no alpha, so the picture is opaque and the page behind it cannot tint the red.
        cairo_surface_t* red = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cr = cairo_create(red);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        // Cairo may hand over the PNG in several pieces, so each is appended.
        cairo_surface_write_to_png_stream(red, [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<Vireo::WebBytes*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        }, &png);
        cairo_surface_destroy(red);
        return png;
    }
    // The first argument names the page's function and the others are its parameters. The code of
    // the call goes to result, the answer comes back as text. The tests also pass "eval", itself a
    // global function, to evaluate any expression.
    std::string Call(std::vector<Vireo::DBData> args, int& result)
    {
        Vireo::DBData out;
        m_guard.Arm();
        result = m_viewer->RunJavaScript(args, &out);
        // No answer gives an empty string, so a failed call can be compared like any other and
        // result tells the reason.
        return out.IsEmpty() ? std::string() : out.GetAsText().ToUTF8();
    }

    static tn::test::XServer* s_server;
    static tn::test::TempDir* s_served;
    static tn::test::LoopbackWebServer* s_web;
    // Declared first, so it is constructed before the viewer and the other members and destroyed
    // after them.
    tn::test::HeadlessApp m_app;
    HangGuard m_guard;
    PlatformWebViewerMac::ViewFactory m_savedFactory;
    TNWebDelegate::Hooks m_savedHooks;
    std::unique_ptr<PlatformWebViewerMac> m_viewer;
    // Null until SetUp has made the window; TearDown checks it because an assertion may stop SetUp
    // earlier.
    GtkWidget* m_window = nullptr;
    // The addresses handed to the openOutside hook, in the order they came.
    std::vector<std::string> m_opened;
};

tn::test::XServer* WebViewerGtkTest::s_server = nullptr;
tn::test::TempDir* WebViewerGtkTest::s_served = nullptr;
tn::test::LoopbackWebServer* WebViewerGtkTest::s_web = nullptr;

TEST_F(WebViewerGtkTest, PagesShowAndHistoryAndReloadWork)
{
    ASSERT_TRUE(Show("/red.html"));
    EXPECT_EQ(URL(), s_web->URL("/red.html"));
    // The address alone would not prove that anything was drawn, hence the pixel: full alpha, full
    // red, no green or blue.
    EXPECT_EQ(MiddlePixel(), 0xFFFF0000u) << "the red page shows";
    Vireo::DBData content;
    m_viewer->GetContent(content);
    EXPECT_NE(content.GetAsText().ToUTF8().find("function greet"), std::string::npos);

    ASSERT_TRUE(Show("/blue.html"));
    EXPECT_EQ(MiddlePixel(), 0xFF0000FFu) << "the blue page shows";
    // Command 3 goes back and command 2 goes forward. With red and then blue loaded, back has a
    // page to go to and answers 0; forward has none and answers 3.
    EXPECT_EQ(m_viewer->GetCommandStatus(3), 0);
    EXPECT_EQ(m_viewer->GetCommandStatus(2), 3);
    m_viewer->SendCommand(3, {}, nullptr);
    ASSERT_TRUE(Wait());
    EXPECT_EQ(URL(), s_web->URL("/red.html"));
    EXPECT_EQ(MiddlePixel(), 0xFFFF0000u) << "back on the red page";
    // Having gone back, there is now a page ahead, so the same question that answered 3 before
    // answers 0.
    EXPECT_EQ(m_viewer->GetCommandStatus(2), 0);
    m_viewer->SendCommand(2, {}, nullptr);
    ASSERT_TRUE(Wait());
    EXPECT_EQ(URL(), s_web->URL("/blue.html"));
    // Command 1 reloads: the address stays the blue page's, where a step in the history would have
    // changed it.
    m_viewer->SendCommand(1, {}, nullptr);
    ASSERT_TRUE(Wait());
    EXPECT_EQ(URL(), s_web->URL("/blue.html"));

    // A page that is not there: the server's answer, and a message of its own
    // for an address that resolves nowhere.
    m_viewer->SetSourceText(u"http://unresolvable.invalid/");
    // The .invalid domain is reserved and resolves nowhere. A failed load still ends the wait
    // normally, so the failure has to be asked for separately.
    m_viewer->LoadSource(u"http://unresolvable.invalid/");
    ASSERT_TRUE(Wait());
    EXPECT_TRUE(m_viewer->GetWebView().LastLoadFailed());
}

TEST_F(WebViewerGtkTest, PageFunctionsAnswerTextOrTheirError)
{
    ASSERT_TRUE(Show("/red.html"));
    int result = -1;
    EXPECT_EQ(Call({ Vireo::DBData::Text(u"greet"), Vireo::DBData::Text(u"Ada") }, result), "Hello Ada");
    EXPECT_EQ(result, 0);
    Call({ Vireo::DBData::Text(u"count") }, result);
    EXPECT_EQ(result, 22) << "a number is no text";
    // The page has no function of this name, which gives another code than a function whose answer
    // is of the wrong type.
    Call({ Vireo::DBData::Text(u"missing") }, result);
    EXPECT_EQ(result, 5);
}

TEST_F(WebViewerGtkTest, OpenedWindowsAndUnknownSchemesGoToTheOpenersRules)
{
    ASSERT_TRUE(Show("/red.html"));
    int result = -1;
    const std::string popup = s_web->URL("/blue.html");
    // The page answers "asked" as soon as window.open has returned; the hook may hear of the
    // address later, hence the wait below.
    EXPECT_EQ(Call({ Vireo::DBData::Text(u"popup"), Vireo::DBData::Text(Vireo::unistring::FromUTF8(popup)) }, result), "asked");
    ASSERT_TRUE(WaitFor([&] { return !m_opened.empty(); }));
    EXPECT_EQ(m_opened.front(), popup);
    EXPECT_EQ(URL(), s_web->URL("/red.html")) << "the viewer stays on its page";

    // Emptied before each step, so that what is found afterwards can come from that step only.
    m_opened.clear();
    Call({ Vireo::DBData::Text(u"go"), Vireo::DBData::Text(u"ssh://example.test/") }, result);
    ASSERT_TRUE(WaitFor([&] { return !m_opened.empty(); }));
    EXPECT_EQ(m_opened, std::vector<std::string> { "ssh://example.test/" }) << "handed on, where the opener asks first";
    m_opened.clear();
    Call({ Vireo::DBData::Text(u"go"), Vireo::DBData::Text(u"tnp://$/Praxis?script=Wipe") }, result);
    // That nothing happens gives no event to wait for. Fifty rounds of events give a wrong
    // hand-over the chance to show itself.
    for (int i = 0; i < 50; ++i)
        m_viewer->RunEventsOnce();
    EXPECT_TRUE(m_opened.empty()) << "the product's own addresses never leave a page";
    EXPECT_EQ(URL(), s_web->URL("/red.html"));
}

TEST_F(WebViewerGtkTest, ContentPagesShowStoredPicturesThroughTheProgramsScheme)
{
    tn::test::TempDir cache;
    // Set before the picture is stored and kept until the page has shown it, because the program's
    // scheme has to find the file in the same folder.
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    Vireo::WebBytes png;
    {
        cairo_surface_t* red = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 30);
        cairo_t* cr = cairo_create(red);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png_stream(red, [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<Vireo::WebBytes*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        }, &png);
        cairo_surface_destroy(red);
    }
    fs::path stored;
    ASSERT_FALSE(Vireo::DiskCache::StoreByteBuffer(png, "picture.png", stored));
    // The picture, 40 by 30, is stretched to cover the whole view over a blue body. The middle is
    // therefore blue while the picture is missing and red once it has been served.
    const std::string page = "<html><body style='margin:0;background:#0000ff'><p>100% of #1</p><img src='tn-content:///"
        + stored.filename().string() + "' style='position:fixed;left:0;top:0;width:400px;height:300px'></body></html>";
    m_viewer->SetSourceText(u"about:content");
    m_viewer->LoadContent(reinterpret_cast<const uint8_t*>(page.data()), page.size(), "text/html", "utf-8", false);
    ASSERT_TRUE(Wait());
    // Polled, since the end of the load does not promise that the picture has been painted.
    EXPECT_TRUE(WaitFor([&] { return MiddlePixel() == 0xFFFF0000u; })) << "the stored picture shows";
    Vireo::DBData content;
    m_viewer->GetContent(content);
    EXPECT_NE(content.GetAsText().ToUTF8().find("100% of #1"), std::string::npos) << "'%' and '#' survive";
    unsetenv("XDG_CACHE_HOME");
}

// A file of the program's scheme is answered in the ranges a page asks of
// it (as players ask): 206 with the range and the whole size and only those
// bytes; without a range the whole file, saying that ranges may be asked.
TEST_F(WebViewerGtkTest, TheProgramsSchemeAnswersTheRangesAskedOfIt)
{
    tn::test::TempDir cache;
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    Vireo::WebBytes data(1000);
    // The pattern does not repeat within 251 bytes, so a wrong offset shows in the first bytes.
    // Bytes 2 to 5 are 14, 21, 28 and 35, or 0e151c23 in hex.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 7 % 251);
    fs::path stored;
    ASSERT_FALSE(Vireo::DiskCache::StoreByteBuffer(data, "clip.bin", stored));
    // ask starts a fetch and returns at once; result gives back what has been seen, "none" until
    // the answer is in. An answer is written as status, Content-Range, Accept-Ranges, length and
    // the first four bytes in hex.
    const std::string script = "<html><head><script>var seen = 'none';"
        "function ask(range) { seen = 'none'; var h = range ? { Range: range } : {};"
        " fetch('" + stored.filename().string() + "', { headers: h }).then(function (r) { return r.arrayBuffer().then(function (b) {"
        " var a = new Uint8Array(b), hex = ''; for (var i = 0; i < a.length && i < 4; ++i) hex += ('0' + a[i].toString(16)).slice(-2);"
        " seen = r.status + ' ' + r.headers.get('Content-Range') + ' ' + r.headers.get('Accept-Ranges') + ' ' + a.length + ' ' + hex; }); },"
        " function (e) { seen = 'failed ' + e; }); return 'asked'; }"
        "function result() { return seen; }</script></head><body></body></html>";
    const std::vector<uint8_t> pageBytes(script.begin(), script.end());
    fs::path page;
    // The page is stored beside the clip and loaded through the same scheme, so the bare file name
    // in its fetch resolves to the clip and both have one origin.
    ASSERT_FALSE(Vireo::DiskCache::StoreByteBuffer(pageBytes, "ranges.html", page));
    const Vireo::unistring address = Vireo::unistring::FromUTF8("tn-content:///" + page.filename().string());
    m_viewer->SetSourceText(address);
    m_viewer->LoadSource(address);
    ASSERT_TRUE(Wait());
    // Writes bytes the way the page's script does, two lower-case digits each; b holds the two
    // digits and the closing zero.
    auto hex = [&](size_t from, size_t n) {
        std::string out;
        char b[3];
        for (size_t i = from; i < from + n; ++i) {
            std::snprintf(b, sizeof b, "%02x", data[i]);
            out += b;
        }
        return out;
    };
    const struct {
        const char* range;
        std::string answer;
    } rows[] = {
        { "bytes=2-5", "206 bytes 2-5/1000 bytes 4 " + hex(2, 4) },
        { "bytes=990-", "206 bytes 990-999/1000 bytes 10 " + hex(990, 4) },
        { "bytes=0-4999", "206 bytes 0-999/1000 bytes 1000 " + hex(0, 4) },
        { "", "200 null bytes 1000 " + hex(0, 4) },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.range);
        int result = -1;
        ASSERT_EQ(Call({ Vireo::DBData::Text(u"ask"), Vireo::DBData::Text(Vireo::unistring::FromUTF8(row.range)) }, result), "asked");
        std::string seen;
        // Asks again and again, keeping the last answer in seen. A failed fetch also ends the
        // wait, as its text begins with "failed", and then shows up in the comparison.
        EXPECT_TRUE(WaitFor([&] { return (seen = Call({ Vireo::DBData::Text(u"result") }, result)) != "none"; }));
        EXPECT_EQ(seen, row.answer);
    }
    unsetenv("XDG_CACHE_HOME");
}

// A container's pages, loaded the way its window loads them: a picture
// exactly at its place over the object's background, a file's name whole
// as text of the document.
TEST_F(WebViewerGtkTest, AContainersPagesShowThePictureInPlaceAndTheNameWhole)
{
    tn::test::TempDir cache;
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    const Vireo::WebBytes png = RedPNG(40, 30);
    Vireo::DBBinaryData binary;
    // The name holds quotes, '#' and '%', which have meanings of their own in HTML attributes and
    // in addresses.
    ASSERT_FALSE(binary.LoadImageFromMemory(png.data(), png.size(), Vireo::QuadChar::kType_PNG, "/x/photo \"1\" #2 100%.png"));
    WebContainerLook look;
    look.bounds = { 0, 0, 400, 300 };
    look.contentWidth = 400;
    look.background = "rgb(0, 0, 255)";
    const WebContainerPage page = GenerateWebContainerContents(Vireo::DBData::Container(binary), look);
    ASSERT_EQ(page.kind, WebContainerPage::Kind::kDocument);
    Vireo::DBBinaryData source;
    // The page's text travels as a stream of a container, the form in which SetSource takes a
    // finished document.
    source.SetStream(Vireo::DBBinaryData::Type(WebContainerPage::kDocumentStream), { page.text.begin(), page.text.end() });
    m_viewer->SetSource(Vireo::DBData::Container(source), true);
    ASSERT_TRUE(Wait());
    // Centred: 180 to 220 across, 135 to 165 down.
    const std::vector<std::pair<int, int>> points { { 181, 136 }, { 218, 163 }, { 178, 150 }, { 200, 167 }, { 5, 5 } };
    // The first two points lie just inside opposite corners of the picture, the next two just
    // beyond its left and lower edges. A shift of a few pixels or any scaling therefore changes
    // the colour of at least one.
    const std::vector<uint32_t> expected { 0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu };
    EXPECT_TRUE(WaitFor([&] { return PixelsAt(points) == expected; })) << "the picture in its place, the background around it";

    // A file's page: the engine's document holds its name whole, as text.
    const std::string name = "Report \"final\" #3 100% <b>x<b>.dat";
    Vireo::DBBinaryData file;
    // Three bytes that are no picture, with the name in a stream of its own, so the page has to
    // fall back to an icon and the name.
    file.SetStream(Vireo::DBBinaryData::Type("FILE"), { 1, 2, 3 });
    file.SetStream(Vireo::DBBinaryData::Type("FNAM"), { name.begin(), name.end() });
    const WebContainerPage named = GenerateWebContainerContents(Vireo::DBData::Container(file), look);
    Vireo::DBBinaryData named_source;
    named_source.SetStream(Vireo::DBBinaryData::Type(WebContainerPage::kDocumentStream), { named.text.begin(), named.text.end() });
    m_viewer->SetSource(Vireo::DBData::Container(named_source), true);
    ASSERT_TRUE(Wait());
    int result = -1;
    // The expressions are wrapped in String() because an answer that is no text, such as a number
    // or a boolean, is refused with code 22.
    auto dom = [&](const char16_t* expression) {
        return Call({ Vireo::DBData::Text(u"eval"), Vireo::DBData::Text(expression) }, result);
    };
    // textContent gives the name after the engine has parsed the markup, so equality shows that it
    // was escaped and read back whole. The check for the span first makes a missing one read
    // "null" instead of throwing.
    EXPECT_EQ(dom(u"String(document.querySelector('span') && document.querySelector('span').textContent)"), name)
        << result << " " << dom(u"document.body.innerHTML");
    // Had the <b> in the name been taken as markup, the document would hold such elements.
    EXPECT_EQ(dom(u"String(document.querySelectorAll('b, script').length)"), "0") << "no markup from the name";
    // naturalWidth is 0 for a picture that could not be loaded, even though its element exists.
    EXPECT_EQ(dom(u"String(document.querySelector('img').naturalWidth > 0)"), "true") << "the type's icon shows";
    unsetenv("XDG_CACHE_HOME");
}

}

namespace {

// A container page of the text over the background, loaded as its window loads it.
void ShowContainerPage(PlatformWebViewerMac& viewer, const std::string& page)
{
    // Starts the load without waiting for it: callers wait themselves, or use the time while the
    // page is still on its way.
    Vireo::DBBinaryData source;
    source.SetStream(Vireo::DBBinaryData::Type(WebContainerPage::kDocumentStream), { page.begin(), page.end() });
    viewer.SetSource(Vireo::DBData::Container(source), true);
}

}

// A page that takes only a new background keeps its document: what its
// scripts hold stays, and the new colour shows.
TEST_F(WebViewerGtkTest, ANewBackgroundKeepsThePageShown)
{
    WebContainerLook look;
    look.bounds = { 0, 0, 400, 300 };
    look.contentWidth = 400;
    look.background = "rgba(0,0,255,1)";
    const WebContainerPage blue = GenerateWebContainerContents(Vireo::DBData::Text(u"words"), look);
    ShowContainerPage(*m_viewer, blue.text);
    ASSERT_TRUE(Wait());
    ASSERT_TRUE(WaitFor([&] { return PixelsAt({ { 5, 5 } }).at(0) == 0xFF0000FFu; })) << "the blue page shows";
    int result = -1;
    auto dom = [&](const char16_t* expression) {
        return Call({ Vireo::DBData::Text(u"eval"), Vireo::DBData::Text(expression) }, result);
    };
    // A mark on the page's global object, which lives as long as the document; a newly loaded page
    // would not have it. The assignment's own value is the answer.
    ASSERT_EQ(dom(u"String(window.kept = 'still here')"), "still here");

    look.background = "rgba(255,0,0,1)";
    // Made from the same words and from the page now shown, so the two differ in the look alone.
    const WebContainerPage red = GenerateWebContainerContents(Vireo::DBData::Text(u"words"), look, blue);
    ASSERT_TRUE(m_viewer->RenewContentStyle(red.text));
    EXPECT_TRUE(WaitFor([&] { return PixelsAt({ { 5, 5 } }).at(0) == 0xFFFF0000u; })) << "the new background shows";
    EXPECT_EQ(dom(u"String(window.kept)"), "still here") << "the page was not loaded again";
    // The style was replaced in place; adding a second one would also show red, but would pile up
    // with every change.
    EXPECT_EQ(dom(u"String(document.querySelectorAll('style').length)"), "1");

    // Shown again on a reload: the page as it is now.
    m_viewer->Reload();
    // The mark has to be gone after this, which proves a real reload, while the red proves that
    // the viewer kept the renewed text and not the blue page it was first given.
    ASSERT_TRUE(Wait());
    EXPECT_TRUE(WaitFor([&] { return PixelsAt({ { 5, 5 } }).at(0) == 0xFFFF0000u; })) << "reloaded with its new background";
    EXPECT_EQ(dom(u"String(window.kept)"), "undefined");

    // Not while a page is on its way.
    ShowContainerPage(*m_viewer, blue.text);
    // No events have run since the load began, so it cannot have ended: the style would go to a
    // document about to be replaced, and the call answers false.
    EXPECT_FALSE(m_viewer->RenewContentStyle(red.text));
    ASSERT_TRUE(Wait());
}

// Tab into the viewer reaches the page's first element, Shift-Tab its last.
TEST_F(WebViewerGtkTest, TabIntoTheViewerReachesThePagesFirstOrLastElement)
{
    // The link in the middle sets the ends apart: entering forward has to pick the first of three
    // elements, entering backward the last.
    const std::string page = "<html><body><input id='first'><a href='#x' id='middle'>x</a><input id='last'></body></html>";
    m_viewer->SetSourceText(u"about:content");
    m_viewer->LoadContent(reinterpret_cast<const uint8_t*>(page.data()), page.size(), "text/html", "utf-8", false);
    ASSERT_TRUE(Wait());
    gtk_window_present(GTK_WINDOW(m_window));
    int result = -1;
    auto focused = [&] {
        return Call({ Vireo::DBData::Text(u"eval"), Vireo::DBData::Text(u"String(document.activeElement && document.activeElement.id)") },
            result);
    };
    // The third round enters forward while the last element still has the focus from the second,
    // so it has to start at the first element again and not move on from where the focus was.
    for (const auto& [forward, id] : { std::pair { true, "first" }, std::pair { false, "last" }, std::pair { true, "first" } }) {
        m_viewer->TabIntoWebViewer(forward);
        const std::string expected = id;
        // Each question runs the engine's events; a generous number of them.
        bool reached = false;
        // The focus reaches the page some time after the call, so it is asked for until it fits,
        // at most 400 times.
        for (int i = 0; i < 400 && !reached; ++i)
            reached = focused() == expected;
        EXPECT_TRUE(reached) << (forward ? "Tab" : "Shift-Tab") << ": " << focused();
    }
}

// Mouse events sent to the engine (a kept press replayed) reach the page as
// the user's would: a press and its release make one click.
TEST_F(WebViewerGtkTest, APressAndReleaseSentToTheEngineAreOneClickOfThePage)
{
    // The page keeps the count in two ways, as a number and as a colour: red before a click, green
    // after one, blue after more.
    const std::string page = "<html><body style='margin:0;background:#ff0000'><script>var clicks = 0;"
                             "document.addEventListener('click', function () { ++clicks;"
                             " document.body.style.background = clicks > 1 ? '#0000ff' : '#00ff00'; });</script></body></html>";
    m_viewer->SetSourceText(u"about:content");
    m_viewer->LoadContent(reinterpret_cast<const uint8_t*>(page.data()), page.size(), "text/html", "utf-8", false);
    ASSERT_TRUE(Wait());
    gtk_window_present(GTK_WINDOW(m_window));
    // The mask drops the alpha and leaves the colour. Red here shows that the page is drawn and
    // not yet clicked.
    ASSERT_EQ(MiddlePixel() & 0xFFFFFF, 0xFF0000u);
    Vireo::IPlatformWebView& web = m_viewer->GetWebView().Platform();
    // Press and release share the point (200, 150), the middle of the view, and differ in the
    // first field alone: 1 for the press, 2 for the release.
    web.SendMouse({ 1, 200, 150, 1, 0 });
    web.SendMouse({ 2, 200, 150, 1, 0 });
    int result = -1;
    bool clicked = false;
    // Stops at the first "1", so a second click that came later would be missed here; the green
    // checked below would then have turned blue.
    for (int i = 0; i < 400 && !clicked; ++i)
        clicked = Call({ Vireo::DBData::Text(u"eval"), Vireo::DBData::Text(u"String(clicks)") }, result) == "1";
    EXPECT_TRUE(clicked) << Call({ Vireo::DBData::Text(u"eval"), Vireo::DBData::Text(u"String(clicks)") }, result);
    EXPECT_EQ(MiddlePixel() & 0xFFFFFF, 0x00FF00u) << "the page shows its one click";
}

// A stored PDF in a container shows as itself where the engine shows PDFs
// (else as its icon): the PDF's red fills the view, read from the file the
// program's scheme serves.
TEST_F(WebViewerGtkTest, AStoredPDFShowsAsItselfWhereTheEngineShowsPDFs)
{
    tn::test::TempDir cache;
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    // Asked of the engine itself, as the answer decides through look.pdfReader which kind of page
    // is made below.
    const bool reader = m_viewer->GetWebView().Platform().CanShowMIMEType("application/pdf");
    const std::string pdf = (cache / "red.pdf").string();
    // Ghostscript makes a page of 400 by 300 points filled with red, the size of the view. Its
    // exit code has to be 0, so a machine without gs fails here and not later at the colour.
    ASSERT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -dDEVICEWIDTHPOINTS=400 -dDEVICEHEIGHTPOINTS=300 -o '"
                              + pdf + "' -c '1 0 0 setrgbcolor 0 0 400 300 rectfill showpage' >/dev/null 2>&1").c_str()),
        0);
    Vireo::DBBinaryData binary;
    ASSERT_FALSE(binary.LoadFromFile(pdf, false));
    WebContainerLook look;
    look.bounds = { 0, 0, 400, 300 };
    look.contentWidth = 400;
    look.pdfReader = reader;
    const WebContainerPage page = GenerateWebContainerContents(Vireo::DBData::Container(binary), look);
    // Without a reader the container still gets a page, the document with the icon. That much is
    // checked before the rest is skipped.
    if (!reader) {
        EXPECT_EQ(page.kind, WebContainerPage::Kind::kDocument) << "the icon's page";
        GTEST_SKIP() << "this engine shows no PDF";
    }
    // With a reader the page's text is an address and not markup, so it is loaded with LoadSource
    // like any other address.
    ASSERT_EQ(page.kind, WebContainerPage::Kind::kAddress);
    m_viewer->SetSourceText(Vireo::unistring::FromUTF8(page.text));
    m_viewer->LoadSource(Vireo::unistring::FromUTF8(page.text));
    ASSERT_TRUE(Wait());
    EXPECT_TRUE(WaitFor([&] { return MiddlePixel() == 0xFFFF0000u; })) << std::hex << MiddlePixel();
    unsetenv("XDG_CACHE_HOME");
}

// At a window scale of 2 the engine's widget still fills its frame in
// points, and its pictures are at device pixels: a PNG of twice the size,
// a PDF of the frame's size in points holding that picture (pdfinfo,
// pdfimages).
TEST_F(WebViewerGtkTest, PicturesOfThePageAreAtTheWindowsDevicePixels)
{
    tn::test::TempDir out;
    GdkDisplay* display = gdk_display_get_default();
    // The call that sets the window scale works on an X11 display only.
    ASSERT_TRUE(GDK_IS_X11_DISPLAY(display));
    auto* widget = static_cast<GtkWidget*>(m_viewer->GetWebView().Platform().NativeWidget());
    ASSERT_TRUE(Show("/red.html"));
    // Going to 2 and back to 1 shows that pictures follow the scale in both directions, and leaves
    // the shared display at 1 for the tests after this one.
    for (const int scale : { 2, 1 }) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        gdk_x11_display_set_window_scale(display, scale);
        m_guard.Arm();
        // The widget learns of its new scale through events, so they are run until it reports it.
        while (gtk_widget_get_scale_factor(widget) != scale && m_guard.Continue(nullptr))
            m_viewer->RunEventsOnce();
        ASSERT_EQ(gtk_widget_get_scale_factor(widget), scale);
        GtkAllocation shown {};
        gtk_widget_get_allocation(widget, &shown);
        // Allocations are in logical units, so the same 400 by 300 is expected at both scales.
        EXPECT_EQ(shown.width, 400);
        EXPECT_EQ(shown.height, 300);

        // The PNG: every pixel of the device's red, none outside.
        std::optional<std::vector<uint8_t>> png;
        ASSERT_TRUE(WaitFor([&] {
            png = m_viewer->DrawToImage(400, 300);
            // A PNG holds its width big-endian in bytes 16 to 19, so byte 19 is the low one: 0x90
            // for 400 and 0x20 for 800. A picture still at the old scale is thus told apart and
            // asked for again. The size check keeps the index within the data.
            return png && png->size() > 24 && (*png)[19] == uint8_t((400 * scale) & 0xFF);
        })) << "no picture at " << 400 * scale << " pixels wide";
        const fs::path pngFile = out / ("page" + std::to_string(scale) + ".png");
        std::ofstream(pngFile, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
        cairo_surface_t* image = cairo_image_surface_create_from_png(pngFile.c_str());
        ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
        const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
        EXPECT_EQ(w, 400 * scale);
        EXPECT_EQ(h, 300 * scale);
        // Counts every pixel that is not pure red, alpha left out: 480,000 are looked at for scale
        // 2. A margin left unfilled or a blended edge would be counted.
        long notRed = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                notRed += (reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image)
                               + size_t(y) * cairo_image_surface_get_stride(image))[x] & 0xFFFFFF) != 0xFF0000;
        EXPECT_EQ(notRed, 0) << "the page does not fill the picture";
        cairo_surface_destroy(image);

        // The PDF: a page of the frame in points, its picture at device pixels.
        std::optional<std::vector<uint8_t>> pdf = m_viewer->DrawToImage(400, 300, true);
        ASSERT_TRUE(pdf);
        const fs::path pdfFile = out / ("page" + std::to_string(scale) + ".pdf");
        std::ofstream(pdfFile, std::ios::binary).write(reinterpret_cast<const char*>(pdf->data()), std::streamsize(pdf->size()));
        // Gives back what the command prints, or an empty string when it cannot be started. The
        // commands send their errors to the same place, so a failed check can print the reason.
        auto run = [](const std::string& command) {
            std::string text;
            if (FILE* pipe = popen(command.c_str(), "r")) {
                char buffer[512];
                while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
                    text.append(buffer, n);
                pclose(pipe);
            }
            return text;
        };
        const std::string info = run("pdfinfo '" + pdfFile.string() + "' 2>&1");
        // The page's size is in points and so does not follow the scale; what does is the picture
        // inside, checked next.
        EXPECT_NE(info.find("Page size:       400 x 300 pts"), std::string::npos) << info;
        // pdfimages -list: page num type width height ...
        std::istringstream images(run("pdfimages -list '" + pdfFile.string() + "' 2>&1"));
        std::string line, header, rule;
        // The first two lines of the listing are its column titles and a rule of dashes; the first
        // picture comes on the third.
        std::getline(images, header);
        std::getline(images, rule);
        int page = 0, number = 0, width = 0, height = 0;
        std::string type;
        ASSERT_TRUE(std::getline(images, line)) << header;
        // The first five columns are enough. A line that cannot be read leaves width and height
        // without the expected values, and the checks below print it.
        std::istringstream(line) >> page >> number >> type >> width >> height;
        EXPECT_EQ(width, 400 * scale) << line;
        EXPECT_EQ(height, 300 * scale) << line;
    }
}
