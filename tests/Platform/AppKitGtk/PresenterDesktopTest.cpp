// The desktop's side of pointing: the pointer's shapes, tooltips and
// touchpad gestures, as the X server and GTK show them.
#include "PresenterFixture.h"
#include "ProgramLaunch.h"
#include "ScreenshotRegion.h"

#include "TempDir.h"

#include "AppKitGtk/GtkDropData.h"
#include "AppKitGtk/GtkPresenter.h"

#include "AppKit/NSCursor.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSImage.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "AppKit/NSWindowNativeChildren.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>
#include <functional>
#include <string>
#include <vector>

using namespace tn::test;

namespace {

// The name the X server keeps for the cursor it shows now (XFixes), read
// by python-xlib; empty for a cursor without a name.
constexpr const char* kCursorNameScript = R"(
from Xlib import display
from Xlib.protocol import rq
d = display.Display()
d.xfixes_query_version()
class GetCursorImageAndName(rq.ReplyRequest):
    _request = rq.Struct(rq.Card8('opcode'), rq.Opcode(25), rq.RequestLength())
    _reply = rq.Struct(rq.ReplyCode(), rq.Pad(1), rq.Card16('sequence_number'), rq.ReplyLength(),
        rq.Int16('x'), rq.Int16('y'), rq.Card16('width'), rq.Card16('height'), rq.Card16('xhot'),
        rq.Card16('yhot'), rq.Card32('cursor_serial'), rq.Card32('cursor_atom'), rq.Card16('nbytes'), rq.Pad(2))
r = GetCursorImageAndName(display=d.display, opcode=d.display.get_extension_major('XFIXES'))
print(d.get_atom_name(r.cursor_atom) if r.cursor_atom else '', r.width, r.height)
)";

// What the server reports of the cursor it shows now. A default value, with an empty name and 0 by
// 0, is what a query that did not run leaves.
struct ShownCursor {
    std::string name;
    int width = 0, height = 0;
};

// Asks the X server itself rather than GTK, so the tests see the cursor as it is on the screen.
// Each call starts a Python process with the script above, so it is slow for a poll. If the script
// exits with anything but 0, the default ShownCursor comes back.
ShownCursor CursorShown(const std::string& display)
{
    std::string out;
    ShownCursor shown;
    if (RunToEnd({ "/usr/bin/python3", "-c", kCursorNameScript }, display, &out) != 0)
        return shown;
    // The width of 127 in the format below leaves room for the closing NUL in these 128 bytes; the
    // two numbers must change together.
    char name[128] = {};
    // The script prints the name, width and height on one line. An unnamed cursor gives " 13 11":
    // %s then takes 13 as the name and 11 lands in the width, so two fields are read instead of
    // three. The second sscanf reads the line again as two numbers, which overwrites that wrong
    // width, and the name stays empty.
    if (std::sscanf(out.c_str(), "%127s %d %d", name, &shown.width, &shown.height) == 3)
        shown.name = name;
    else
        std::sscanf(out.c_str(), "%d %d", &shown.width, &shown.height);
    return shown;
}

// Runs GTKDROP_FileFromUri over a table of URIs, each with the path expected or nullopt for a
// refusal, then gives GTKDROP_FilesFromUriList a list that mixes taken and refused entries.
TEST(GtkDropDataTest, OnlyFileUrisOfThisMachineNamingARegularFileAreTaken)
{
    TempDir dir;
    // The paths expected are resolved ones, as link.png coming back as photo.png shows. The folder
    // is resolved first, or a temporary directory reached through a symbolic link would make the
    // comparisons fail.
    const std::filesystem::path folder = std::filesystem::canonical(dir.path());
    std::ofstream(folder / "photo.png") << "png";
    std::ofstream(folder / "a b.png") << "png";
    std::filesystem::create_symlink(folder / "photo.png", folder / "link.png");
    std::filesystem::create_directory(folder / "sub");
    const std::string f = folder.string();
    const std::string photo = (folder / "photo.png").string();
    // The taken rows cover an empty host and localhost in either case, a URI without the two
    // slashes, an escaped space, a link and a path with "..". The refused ones cover other hosts,
    // among them one that merely starts with localhost, an escaped NUL at the end or inside,
    // directories, a missing file, broken escapes, a query, a fragment, a relative path, another
    // scheme and a bare path.
    const struct {
        std::string uri;
        std::optional<std::string> file;
    } cases[] = {
        { "file://" + photo, photo },
        { "file://localhost" + photo, photo },
        { "FILE://LocalHost" + photo, photo },
        { "file:" + photo, photo },
        { "file://" + f + "/a%20b.png", f + "/a b.png" },
        { "file://" + f + "/link.png", photo },
        { "file://" + f + "/sub/../photo.png", photo },
        { "file://otherhost/etc/passwd", std::nullopt },
        { "file://localhost.example" + photo, std::nullopt },
        { "file://" + photo + "%00.txt", std::nullopt },
        { "file://" + f + "/photo.png%00", std::nullopt },
        { "file://" + f + "/sub", std::nullopt },
        { "file://" + f + "/sub/", std::nullopt },
        { "file://" + f + "/missing.png", std::nullopt },
        { "file://" + f + "/%zz", std::nullopt },
        { "file://" + f + "/%4", std::nullopt },
        { "file://" + photo + "?x=1", std::nullopt },
        { "file://" + photo + "#top", std::nullopt },
        { "file:photo.png", std::nullopt },
        { "file://", std::nullopt },
        { "http://localhost" + photo, std::nullopt },
        { photo, std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GTKDROP_FileFromUri(c.uri), c.file) << c.uri;

    // A list keeps its files in order, past comments, line ends of either
    // kind and entries that are refused.
    const std::string list = "# dragged\r\nfile://" + photo + "\r\nfile://otherhost/etc/passwd\nfile://" + f
        + "/a%20b.png\n\nfile://" + f + "/sub\n";
    // The list has four URIs and two come out: the one on the other host and the directory are
    // dropped without ending the walk, and the blank line and the comment count for nothing.
    EXPECT_EQ(GTKDROP_FilesFromUriList(list), (std::vector<std::string> { photo, f + "/a b.png" }));
}

// A copied or dropped file list becomes one file URL: the first file taken,
// named again by its resolved path with its escapes made anew.
TEST(GtkDropDataTest, AFileListGivesTheUriOfItsFirstLocalRegularFile)
{
    TempDir dir;
    const std::filesystem::path folder = std::filesystem::canonical(dir.path());
    const std::string f = folder.string();
    // The name holds a percent sign, a space and a hash, which must all be escaped in a URI. It
    // becomes 50%25%20%231.png, and a percent sign left bare would read as the start of an escape.
    std::ofstream(folder / "50% #1.png") << "png";
    std::ofstream(folder / "photo.png") << "png";
    std::filesystem::create_symlink(folder / "photo.png", folder / "link.png");
    std::filesystem::create_directory(folder / "sub");
    // The second row shows that the URI names the link's target and drops the localhost host. The
    // third puts a comment and four refused entries ahead of the good one, so the first file taken
    // need not be the first entry listed. The remaining rows have nothing to take and give
    // nullopt.
    const struct {
        std::string list;
        std::optional<std::string> uri;
    } cases[] = {
        { "file://" + f + "/50%25%20%231.png\r\n", "file://" + f + "/50%25%20%231.png" },
        { "file://localhost" + f + "/link.png", "file://" + f + "/photo.png" },
        { "# copied\r\nfile://otherhost" + f + "/photo.png\r\nfile://" + f + "/sub\r\nfile://" + f
                + "/missing.png\r\nhttp://localhost" + f + "/photo.png\r\nfile://" + f + "/photo.png\r\n",
            "file://" + f + "/photo.png" },
        { "file://otherhost" + f + "/photo.png\r\n", std::nullopt },
        { "file://" + f + "/sub\r\n", std::nullopt },
        { "file://" + f + "/missing.png", std::nullopt },
        { "smb://localhost" + f + "/photo.png", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases) {
        const std::optional<std::string> uri = GTKDROP_FirstFileUri(c.list);
        EXPECT_EQ(uri, c.uri) << c.list;
        // Rows that expect nullopt have no URI to read back. For the others the two functions must
        // agree: what GTKDROP_FirstFileUri writes, GTKDROP_FileFromUri must take.
        if (uri) {
            EXPECT_TRUE(GTKDROP_FileFromUri(*uri).has_value()) << "the URI made names the file again: " << *uri;
        }
    }
}

// Checks GTKDROP_Text, which tells two outcomes apart: an empty string is accepted text with
// nothing in it or nothing left after the cut, while nullopt refuses the data as a whole.
TEST(GtkDropDataTest, DroppedTextIsValidUtf8WithoutNulCutAtACharacter)
{
    // The limit counts bytes. The u with two dots takes two bytes after the M, so a limit of 2
    // would split it and gives "M", while 3 keeps it whole. The emoji takes four bytes, so a limit
    // of 3 leaves nothing. The refused rows hold a stray byte, a sequence cut short, an overlong
    // form, a NUL and a surrogate. The NUL row passes its length of 10, because a string built
    // from the bare literal would end at the NUL.
    const struct {
        std::string data;
        size_t limit;
        std::optional<std::string> text;
    } cases[] = {
        { "Brandt", 100, "Brandt" },
        { "", 100, "" },
        { "M\xC3\xBCller", 100, "M\xC3\xBCller" },
        { "M\xC3\xBCller", 2, "M" },
        { "M\xC3\xBCller", 3, "M\xC3\xBC" },
        { "\xF0\x9F\x99\x82!", 3, "" },
        { "abc", 0, "" },
        { "bad \xFF byte", 100, std::nullopt },
        { "cut \xC3", 100, std::nullopt },
        { "over\xC0\xAFlong", 100, std::nullopt },
        { std::string("nul\0inside", 10), 100, std::nullopt },
        { "\xED\xA0\x80 surrogate", 100, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GTKDROP_Text(c.data, c.limit), c.text) << c.data << " / " << c.limit;
}

// A view that keeps the gesture and scroll events it hears.
class GestureRecorder : public NSView {
public:
    using NSView::NSView;
    // The values of one event, copied out while the handler runs, since the view is handed a
    // reference and the test looks later. The deltas come from different accessors depending on
    // the type, as note() chooses.
    struct Heard {
        NSEventType type;
        double magnification, deltaX, deltaY;
        NSUInteger phase;
    };
    // In order of arrival. Tests index into it, so it has to be cleared before each new group of
    // events.
    std::vector<Heard> heard;

    void beginGestureWithEvent(NSEvent& e) override { note(e); }
    void endGestureWithEvent(NSEvent& e) override { note(e); }
    void magnifyWithEvent(NSEvent& e) override { note(e); }
    void swipeWithEvent(NSEvent& e) override { note(e); }
    void scrollWheel(NSEvent& e) override { note(e); }

private:
    // The handlers all end here without calling the base class, so an event stops at this view.
    void note(NSEvent& e)
    {
        // A scroll event is read through its scrolling deltas, the other types through deltaX and
        // deltaY, where a swipe has its direction.
        const bool scroll = e.type() == NSEventTypeScrollWheel;
        heard.push_back({ e.type(), e.magnification(), scroll ? e.scrollingDeltaX() : e.deltaX(),
            scroll ? e.scrollingDeltaY() : e.deltaY(), e.phase() });
    }
};

// Adds to the presenter's fixture what these tests share: a window of known size, the real pointer
// moved by xdotool, and the cursor read back from the server. Points given to pointAt run down
// from the content's top, whereas view frames run up from the bottom, so with a content height of
// 200 a point at y 150 lies 50 up in view coordinates.
class PresenterDesktopTest : public PresenterTest {
protected:
    // Shows the view as the content of a 300 by 200 window and waits until the window is there.
    // The wait is an EXPECT, as a function that returns a value cannot use ASSERT; a window that
    // did not come fails the test but is still returned. The caller must hold the reference for as
    // long as it uses the window.
    NSRef<NSWindow> showWindow(NSRef<NSView> content)
    {
        auto window = NSMake<NSWindow>(CGRectMake(100, 300, 300, 200));
        window->setTitle("Pointing");
        content->setFrame(CGRectMake(0, 0, 300, 200));
        window->setContentView(content);
        window->makeKeyAndOrderFront(nullptr);
        EXPECT_TRUE(waitForWindow(*window));
        return window;
    }

    // The X window id, which xdotool needs, looked up through the presenter from the AppKit window
    // number.
    unsigned long xid(NSWindow& window) const { return presenter()->nativeWindowId(window.windowNumber()); }

    // The pointer to a point of the window's content, from its top left.
    bool pointAt(NSWindow& window, int x, int y)
    {
        // xdotool counts from the top of the native window, and the content starts some way below
        // it, so that offset is added to y.
        const int top = presenter()->contentTop(window.windowNumber());
        return xdotool({ "mousemove", "--window", std::to_string(xid(window)), std::to_string(x), std::to_string(top + y) });
    }

    // Polls for up to 20 seconds, refreshing the presenter before each reading so that a cursor
    // just set has a chance to reach the server. The last reading stays in *last even on failure,
    // for the caller's message.
    bool waitForCursor(const std::function<bool(const ShownCursor&)>& wanted, ShownCursor* last)
    {
        return runUntil([&] {
            presenter()->refresh();
            *last = CursorShown(display());
            return wanted(*last);
        }, 20);
    }

    // The drawing area that takes the window's input.
    static GtkWidget* InputArea(GtkWidget* widget)
    {
        // Searches depth first and returns the first drawing area met, or null when the branch has
        // none.
        if (GTK_IS_DRAWING_AREA(widget))
            return widget;
        if (!GTK_IS_CONTAINER(widget))
            return nullptr;
        // GTK hands over a new list whose widgets still belong to the container, so the list alone
        // is freed below and the widget found stays valid while its window lives.
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        GtkWidget* found = nullptr;
        for (GList* c = children; c && !found; c = c->next)
            found = InputArea(GTK_WIDGET(c->data));
        g_list_free(children);
        return found;
    }

    // Null when the window has no drawing area; the caller must check before sending events to it.
    GtkWidget* inputArea(NSWindow& window) const
    {
        return InputArea(GTK_WIDGET(presenter()->gtkWindow(window.windowNumber())));
    }
};

TEST_F(PresenterDesktopTest, TheCursorSetShowsOverTheWindowByItsDesktopName)
{
    auto window = showWindow(NSMake<NSView>());
    // The server shows the cursor of the window under the pointer, so the pointer has to be over
    // the window before any cursor is set.
    ASSERT_TRUE(pointAt(*window, 150, 100));
    // Each AppKit cursor with the CSS-style name that the server is expected to report for it. The
    // arrow comes last and has a name too, so it is told apart from an unnamed cursor.
    const struct {
        NSCursor* cursor;
        const char* name;
    } cases[] = {
        { NSCursor::IBeamCursor(), "text" },
        { NSCursor::resizeLeftRightCursor(), "col-resize" },
        { NSCursor::resizeUpDownCursor(), "row-resize" },
        { NSCursor::pointingHandCursor(), "pointer" },
        { NSCursor::crosshairCursor(), "crosshair" },
        { NSCursor::openHandCursor(), "grab" },
        { NSCursor::closedHandCursor(), "grabbing" },
        { NSCursor::dragCopyCursor(), "copy" },
        { NSCursor::arrowCursor(), "default" },
    };
    // The next cursor is set while the last one still shows. No two neighbouring rows share a
    // name, so a reading left over from the row before cannot pass.
    for (const auto& c : cases) {
        c.cursor->set();
        ShownCursor shown;
        EXPECT_TRUE(waitForCursor([&](const ShownCursor& s) { return s.name == c.name; }, &shown))
            << c.name << ": the server shows \"" << shown.name << "\"";
    }

    // An image cursor shows its own image; hidden, the pointer shows none.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 13, 11);
    // An image cursor is recognised by its size alone, so 13 by 11 is part of the check below and
    // must change with it.
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto image = NSImage::imageWithSurface(surface);
    ASSERT_TRUE(image);
    // The hot spot at 6, 5 lies inside the 13 by 11 image, at its middle pixel.
    auto own = NSMake<NSCursor>(image, CGPoint { 6, 5 });
    own->set();
    ShownCursor shown;
    EXPECT_TRUE(waitForCursor([](const ShownCursor& s) { return s.width == 13 && s.height == 11; }, &shown))
        << shown.width << " by " << shown.height;
    NSCursor::hide();
    // A hidden cursor may show up in two ways: an unnamed image of at most 1 by 1, or a cursor
    // named none. The second wait starts once the first has run out, so this step can take up to
    // 40 seconds.
    EXPECT_TRUE(waitForCursor([](const ShownCursor& s) { return s.width <= 1 && s.height <= 1 && s.name.empty(); }, &shown)
        || waitForCursor([](const ShownCursor& s) { return s.name == "none"; }, &shown))
        << "hidden, the server shows \"" << shown.name << "\" " << shown.width << " by " << shown.height;
    // The image cursor was never replaced while hidden, so unhide has to bring that same one back
    // without another set().
    NSCursor::unhide();
    EXPECT_TRUE(waitForCursor([](const ShownCursor& s) { return s.width == 13 && s.height == 11; }, &shown))
        << "unhidden, " << shown.width << " by " << shown.height;
    // set() is not tied to a window, so the arrow is put back instead of leaving the test's image
    // as the current cursor.
    NSCursor::arrowCursor()->set();
}

// The GTK tooltip window shown now and its text, or null.
GtkWidget* ShownTooltip(std::string* text)
{
    // Tooltips are found by their window type hint, which GTK gives its own tooltip windows, not
    // by title or size.
    GtkWidget* found = FindShownToplevel([](GtkWidget* w) {
        return gtk_window_get_type_hint(GTK_WINDOW(w)) == GDK_WINDOW_TYPE_HINT_TOOLTIP;
    });
    // Passing null for the text asks merely whether a tooltip shows, and skips the walk through
    // its widgets.
    if (!found || !text)
        return found;
    // A std::function, so that the lambda can call itself through the reference it captures. GTK's
    // foreach takes a plain C callback, so the inner lambda captures nothing and gets the address
    // of read as its user data; that is valid because foreach returns before read goes out of
    // scope.
    std::function<void(GtkWidget*)> read = [&](GtkWidget* w) {
        // gtk_label_get_text gives the text as displayed, with any markup taken out. A label that
        // had parsed the tags would therefore return a different string from the one set. With
        // several visible labels the last one visited wins, and without any the caller's text is
        // left as it was.
        if (GTK_IS_LABEL(w) && gtk_widget_get_visible(w))
            *text = gtk_label_get_text(GTK_LABEL(w));
        else if (GTK_IS_CONTAINER(w))
            gtk_container_foreach(GTK_CONTAINER(w), [](GtkWidget* c, gpointer f) {
                (*static_cast<std::function<void(GtkWidget*)>*>(f))(c);
            }, &read);
    };
    read(found);
    return found;
}

// Whether the X server, and not just GTK, has the widget's window on screen. It must be in the
// tree below the root and have the map state IsViewable, which means that its ancestors are mapped
// too.
bool ViewableOnServer(const std::string& display, GtkWidget* widget)
{
    // A null widget, one that is not realized and so has no GdkWindow, or a window of another
    // backend all count as not viewable.
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window || !GDK_IS_X11_WINDOW(window))
        return false;
    char id[32];
    // The same form in which xwininfo prints ids, lower-case hex after 0x, so that the id can be
    // found in its output as text.
    std::snprintf(id, sizeof id, "0x%lx", gdk_x11_window_get_xid(window));
    std::string tree, info;
    RunToEnd({ "xwininfo", "-root", "-tree" }, display, &tree);
    RunToEnd({ "xwininfo", "-id", id }, display, &info);
    return tree.find(id) != std::string::npos && info.find("IsViewable") != std::string::npos;
}

TEST_F(PresenterDesktopTest, ATooltipShowsItsTextPlainAtThePointerAndGoesWhenItEmptiesOrThePointerLeaves)
{
    auto content = NSMake<NSView>();
    // The frame runs up from the bottom: 20 to 100 there is 100 to 180 from the top in this 200
    // high content. So 60, 150 below is inside the view, and 200, 40 and 250, 20 are outside.
    auto tipped = NSMake<NSView>(CGRectMake(20, 20, 120, 80));
    // Texts come from files: markup shows as the characters it is.
    tipped->setToolTip("<b>x</b> & y");
    content->addSubview(tipped);
    auto window = showWindow(content);

    // First a point outside the view and then one inside, so that the pointer enters the view by a
    // real movement wherever it was before.
    ASSERT_TRUE(pointAt(*window, 200, 40));
    ASSERT_TRUE(pointAt(*window, 60, 150));
    std::string text;
    GtkWidget* tip = nullptr;
    ASSERT_TRUE(runUntil([&] {
        tip = ShownTooltip(&text);
        return tip && ViewableOnServer(display(), tip);
    }, 20)) << "no tooltip window on the server";
    EXPECT_EQ(text, "<b>x</b> & y");

    // Away from the view: no tooltip.
    ASSERT_TRUE(pointAt(*window, 250, 20));
    EXPECT_TRUE(runUntil([&] { return !ShownTooltip(nullptr); }, 20)) << "the tooltip stays outside its view";

    // Back over it, then its text empties while the pointer rests.
    ASSERT_TRUE(pointAt(*window, 70, 140));
    ASSERT_TRUE(runUntil([&] { return ShownTooltip(nullptr) != nullptr; }, 20));
    // The pointer rests, so no motion event tells of the change; the view is marked for display
    // along with it.
    tipped->setToolTip({});
    tipped->setNeedsDisplay(true);
    EXPECT_TRUE(runUntil([&] { return !ShownTooltip(nullptr); }, 20)) << "an emptied tooltip stays";

    // Out of the window altogether.
    tipped->setToolTip("again");
    // A few pixels from the last resting point at 70, 140. Moving to the same spot would give no
    // motion, and the tooltip would have nothing to start from.
    ASSERT_TRUE(pointAt(*window, 75, 145));
    ASSERT_TRUE(runUntil([&] { return ShownTooltip(nullptr) != nullptr; }, 20));
    // Without --window these are screen coordinates, well to the right of a window that starts at
    // x 100 and is 300 wide.
    ASSERT_TRUE(xdotool({ "mousemove", "1200", "1000" }));
    EXPECT_TRUE(runUntil([&] { return !ShownTooltip(nullptr); }, 20)) << "the tooltip stays after the pointer left";
}

// The pointer over a widget the window hosts is over the views below it:
// their tooltip shows there, and goes once the pointer leaves the window
// from the widget.
TEST_F(PresenterDesktopTest, OverAHostedWidgetTheViewsBelowItShowTheirTooltip)
{
    auto content = NSMake<NSView>();
    auto tipped = NSMake<NSView>(CGRectMake(20, 20, 160, 120));
    tipped->setToolTip("under the widget");
    content->addSubview(tipped);
    auto window = showWindow(content);
    GtkWidget* hosted = gtk_event_box_new();
    // A new widget has a floating reference. Sinking it gives the test a reference of its own, so
    // the widget outlives its time in the window until the unref at the end.
    g_object_ref_sink(hosted);
    // In the tipped view's middle; window coordinates run up from the bottom.
    const CGRect frame = CGRectMake(40, 40, 100, 60);
    // The placement is asked for through a callback that can run after this statement, so the
    // frame is captured by value.
    NSWindowNativeChildren::set(window->windowNumber(), hosted, [frame] {
        return std::optional<NSWindowNativeChildren::Placement>({ frame, frame, true });
    });
    content->setNeedsDisplay(true);
    // Setting the child does not show it at once. The presenter is refreshed until GTK has mapped
    // the widget; pointing earlier would test the bare view below.
    ASSERT_TRUE(runUntil([&] {
        presenter()->refresh();
        return gtk_widget_get_mapped(hosted);
    }, 20)) << "the widget is not shown";

    // Starts from a place without a tooltip, so that one seen later must come from the pointer
    // over the widget.
    ASSERT_TRUE(pointAt(*window, 250, 20));
    EXPECT_TRUE(runUntil([&] { return !ShownTooltip(nullptr); }, 20));
    // From the top: the widget spans 100 to 160, the view 60 to 180.
    ASSERT_TRUE(pointAt(*window, 80, 120));
    // A second move that stays inside the widget, which spans 40 to 140 across, so that there is
    // also motion within it and not just the entry.
    ASSERT_TRUE(pointAt(*window, 90, 130));
    std::string text;
    EXPECT_TRUE(runUntil([&] {
        GtkWidget* tip = ShownTooltip(&text);
        return tip && ViewableOnServer(display(), tip);
    }, 20)) << "no tooltip over the hosted widget";
    EXPECT_EQ(text, "under the widget");

    ASSERT_TRUE(xdotool({ "mousemove", "1200", "1000" }));
    EXPECT_TRUE(runUntil([&] { return !ShownTooltip(nullptr); }, 20)) << "the tooltip stays after the pointer left";
    // Removed first, then refreshed until GTK has taken the widget out of its parent, and released
    // last, so that the test's reference holds it through the whole removal.
    NSWindowNativeChildren::remove(window->windowNumber(), hosted);
    content->setNeedsDisplay(true);
    runUntil([&] {
        presenter()->refresh();
        return !gtk_widget_get_parent(hosted);
    }, 20);
    g_object_unref(hosted);
}

// A view that keeps the presses and releases it hears, in its coordinates.
class PressRecorder : public NSView {
public:
    using NSView::NSView;
    // The type of each press or release with its place in this view's own coordinates, origin at
    // the bottom left.
    std::vector<std::pair<NSEventType, CGPoint>> heard;

    void mouseDown(NSEvent& e) override { note(e); }
    void mouseUp(NSEvent& e) override { note(e); }
    void rightMouseDown(NSEvent& e) override { note(e); }
    void rightMouseUp(NSEvent& e) override { note(e); }

private:
    // A null view means window coordinates in AppKit, so this turns the event's place in the
    // window into the view's own.
    void note(NSEvent& e) { heard.emplace_back(e.type(), convertPointFromView(e.locationInWindow(), nullptr)); }
};

// A press over a hosted widget is asked of its filter first: the widget
// gets the press and its release only where the filter lets it; else the
// views below hear both, and the widget nothing.
TEST_F(PresenterDesktopTest, APressOverAHostedWidgetReachesItOnlyWhereItsFilterLetsIt)
{
    auto content = NSMake<NSView>();
    auto below = NSMake<PressRecorder>(CGRectMake(20, 20, 160, 120));
    content->addSubview(below);
    auto window = showWindow(content);
    GtkWidget* hosted = gtk_event_box_new();
    g_object_ref_sink(hosted);
    // GTK's side of the record, next to the recorder's heard: together they show which of the two
    // got a click. The signal handlers hold its address, so it has to outlive the widget's stay in
    // the window.
    std::vector<std::pair<GdkEventType, guint>> widgetHeard;
    // The plus sign turns the lambda into a plain function pointer, which G_CALLBACK can cast.
    // Returning TRUE marks the event as handled, so it does not go on to the widget's parents.
    const auto hear = +[](GtkWidget*, GdkEventButton* e, gpointer heard) {
        static_cast<std::vector<std::pair<GdkEventType, guint>>*>(heard)->emplace_back(e->type, e->button);
        return TRUE;
    };
    // Heard as the widget's own handling would, after what others connect.
    g_signal_connect_after(hosted, "button-press-event", G_CALLBACK(hear), &widgetHeard);
    g_signal_connect_after(hosted, "button-release-event", G_CALLBACK(hear), &widgetHeard);
    // Read by the filter through a reference, so each row can change the answer without installing
    // the child again.
    bool lets = false;
    std::vector<NSWindowNativeChildren::Press> asked;
    // In the recorder's middle; window coordinates run up from the bottom.
    const CGRect frame = CGRectMake(40, 40, 100, 60);
    NSWindowNativeChildren::set(window->windowNumber(), hosted, [frame] {
        return std::optional<NSWindowNativeChildren::Placement>({ frame, frame, true });
    }, [&](const NSWindowNativeChildren::Press& press) {
        asked.push_back(press);
        return lets;
    });
    content->setNeedsDisplay(true);
    ASSERT_TRUE(runUntil([&] {
        presenter()->refresh();
        return gtk_widget_get_mapped(hosted);
    }, 20)) << "the widget is not shown";

    using Widget = std::vector<std::pair<GdkEventType, guint>>;
    using Views = std::vector<NSEventType>;
    // Each row is one click, with what the filter answers and who is expected to hear it. The x
    // values 50, 80 and 110 all lie within the widget's 40 to 140.
    const struct {
        const char* what;
        bool lets;
        int button;
        int x; // apart, so that no two clicks make a double click
        Widget widget;
        Views views;
    } rows[] = {
        { "refused: the views", false, 1, 50, {}, { NSEventTypeLeftMouseDown, NSEventTypeLeftMouseUp } },
        { "let: the widget", true, 1, 80, { { GDK_BUTTON_PRESS, 1 }, { GDK_BUTTON_RELEASE, 1 } }, {} },
        { "a right press refused", false, 3, 110, {}, { NSEventTypeRightMouseDown, NSEventTypeRightMouseUp } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Set before the click, because the filter reads it at the moment of the press. The
        // records are emptied as well, so that the counts below belong to this row alone.
        lets = row.lets;
        asked.clear();
        widgetHeard.clear();
        below->heard.clear();
        // From the top: the widget spans 100 to 160 and 40 to 140.
        ASSERT_TRUE(pointAt(*window, row.x, 110));
        ASSERT_TRUE(xdotool({ "click", std::to_string(row.button) }));
        // A click makes two events, a press and a release, whichever side gets them, so the sum of
        // both records is awaited. Waiting for the expected side alone would hide a click that
        // went to the other one behind a timeout.
        ASSERT_TRUE(runUntil([&] {
            return widgetHeard.size() + below->heard.size() >= 2;
        }, 20)) << "the click reached nothing";
        // One question for two events: the release follows the answer given for the press and is
        // not put to the filter again.
        ASSERT_EQ(asked.size(), 1u) << "the filter is asked once, for the press";
        EXPECT_EQ(asked[0].button, row.button);
        EXPECT_TRUE(asked[0].down);
        // The widget's left edge is at 40, so a click at 50 is at 10 inside it. The click is 110
        // from the top and the widget's top edge is at 100, so y is 10: a Press counts down from
        // the widget's top, unlike the views' coordinates. The tolerance allows for a pixel of
        // rounding.
        EXPECT_NEAR(asked[0].location.x, row.x - 40, 1) << "in the widget's coordinates";
        EXPECT_NEAR(asked[0].location.y, 10, 1);
        EXPECT_EQ(widgetHeard, row.widget);
        Views views;
        // In the row that lets the press through, this loop has nothing to visit, and the
        // comparison after it checks that the views stayed silent.
        for (const auto& [type, at] : below->heard) {
            views.push_back(type);
            // The recorder's origin is at its bottom left (20, 20): the press
            // 90 up the window.
            EXPECT_NEAR(at.x, row.x - 20, 1);
            EXPECT_NEAR(at.y, 70, 1);
        }
        EXPECT_EQ(views, row.views);
    }
    NSWindowNativeChildren::remove(window->windowNumber(), hosted);
    content->setNeedsDisplay(true);
    runUntil([&] {
        presenter()->refresh();
        return !gtk_widget_get_parent(hosted);
    }, 20);
    g_object_unref(hosted);
}

// A touchpad of the test's own: the X server has none.
GdkDevice* Touchpad()
{
    // Made on the first call and kept for the rest of the process, so all events share one device.
    // The default display must already be open by then. The touchpad input source is what sets its
    // events apart from those of the real pointer.
    static GdkDevice* pad = GDK_DEVICE(g_object_new(gdk_x11_device_xi2_get_type(), "display", gdk_display_get_default(),
        "name", "test touchpad", "type",
        GDK_DEVICE_TYPE_SLAVE, "input-source", GDK_SOURCE_TOUCHPAD, "input-mode", GDK_MODE_SCREEN, "has-cursor", FALSE,
        "device-id", 4242, nullptr));
    return pad;
}

// Builds one step of a two-finger pinch at 150, 100. The caller owns the event and must free it
// with gdk_event_free.
GdkEvent* PinchEvent(GtkWidget* area, GdkTouchpadGesturePhase phase, double scale)
{
    GdkEvent* e = gdk_event_new(GDK_TOUCHPAD_PINCH);
    // gdk_event_free drops a reference to the event's window, so the event needs one of its own;
    // without this the area's window would lose a reference with each event.
    e->touchpad_pinch.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(area)));
    e->touchpad_pinch.phase = phase;
    e->touchpad_pinch.n_fingers = 2;
    e->touchpad_pinch.x = 150;
    e->touchpad_pinch.y = 100;
    // Measured against the start of the gesture and not against the step before, so successive
    // updates carry 1.25 and then 1.5.
    e->touchpad_pinch.scale = scale;
    gdk_event_set_device(e, Touchpad());
    // GDK keeps the device and the source device apart, and the kind of hardware is normally read
    // from the source, so both are set.
    gdk_event_set_source_device(e, Touchpad());
    return e;
}

// One step of a three-finger swipe, owned by the caller like a pinch event. Here dx and dy are the
// movement of this step alone, not a total.
GdkEvent* SwipeEvent(GtkWidget* area, GdkTouchpadGesturePhase phase, double dx, double dy)
{
    GdkEvent* e = gdk_event_new(GDK_TOUCHPAD_SWIPE);
    e->touchpad_swipe.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(area)));
    e->touchpad_swipe.phase = phase;
    e->touchpad_swipe.n_fingers = 3;
    e->touchpad_swipe.x = 150;
    e->touchpad_swipe.y = 100;
    e->touchpad_swipe.dx = dx;
    e->touchpad_swipe.dy = dy;
    gdk_event_set_device(e, Touchpad());
    gdk_event_set_source_device(e, Touchpad());
    return e;
}

// A smooth scroll event, owned by the caller. A stop event has no movement of its own and tells
// that the fingers have left the pad.
GdkEvent* ScrollEvent(GtkWidget* area, double dx, double dy, bool stop, bool fromTouchpad)
{
    GdkEvent* e = gdk_event_new(GDK_SCROLL);
    e->scroll.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(area)));
    e->scroll.direction = GDK_SCROLL_SMOOTH;
    e->scroll.x = 150;
    e->scroll.y = 100;
    e->scroll.delta_x = dx;
    e->scroll.delta_y = dy;
    e->scroll.is_stop = stop;
    // The same event from the seat's pointer stands for a mouse, so the device is the sole
    // difference between the two kinds of scroll.
    GdkDevice* device = fromTouchpad ? Touchpad() : gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    gdk_event_set_device(e, device);
    gdk_event_set_source_device(e, device);
    return e;
}

// Feeds made-up GDK events to the window's input area and compares what the view hears. GTK
// reports steps, while AppKit wants a beginning, changes and an end, so the number of events going
// in and coming out can differ.
TEST_F(PresenterDesktopTest, TouchpadPinchesSwipesAndScrollsArriveAsGestureEventsWithPhases)
{
    auto recorder = NSMake<GestureRecorder>();
    auto window = showWindow(recorder);
    GtkWidget* area = inputArea(*window);
    ASSERT_NE(area, nullptr);
    // Empties the record, sends the events straight to the widget and frees them, then runs the
    // loop until at least the expected number has been heard. More than expected also returns
    // true, which is why an exact count is asserted after each call.
    auto feed = [&](std::vector<GdkEvent*> events, size_t expected) {
        recorder->heard.clear();
        for (GdkEvent* e : events) {
            gtk_widget_event(area, e);
            gdk_event_free(e);
        }
        return runUntil([&] { return recorder->heard.size() >= expected; }, 20);
    };

    // A pinch: GTK's scale is the whole pinch's, each magnify its step.
    ASSERT_TRUE(feed({ PinchEvent(area, GDK_TOUCHPAD_GESTURE_PHASE_BEGIN, 1), PinchEvent(area, GDK_TOUCHPAD_GESTURE_PHASE_UPDATE, 1.25),
        PinchEvent(area, GDK_TOUCHPAD_GESTURE_PHASE_UPDATE, 1.5), PinchEvent(area, GDK_TOUCHPAD_GESTURE_PHASE_END, 1.5) }, 4));
    ASSERT_EQ(recorder->heard.size(), 4u);
    EXPECT_EQ(recorder->heard[0].type, NSEventTypeBeginGesture);
    EXPECT_EQ(recorder->heard[1].type, NSEventTypeMagnify);
    // Magnification is the difference between neighbouring scales: 1.25 less 1 and 1.5 less 1.25
    // both give 0.25. A ratio would give 0.2 for the second step.
    EXPECT_DOUBLE_EQ(recorder->heard[1].magnification, 0.25);
    EXPECT_DOUBLE_EQ(recorder->heard[2].magnification, 0.25);
    EXPECT_EQ(recorder->heard[3].type, NSEventTypeEndGesture);

    // A three-finger swipe to the left: one swipe event, as a scroll to the
    // left moves the content.
    ASSERT_TRUE(feed({ SwipeEvent(area, GDK_TOUCHPAD_GESTURE_PHASE_BEGIN, 0, 0), SwipeEvent(area, GDK_TOUCHPAD_GESTURE_PHASE_UPDATE, -30, 2),
        SwipeEvent(area, GDK_TOUCHPAD_GESTURE_PHASE_UPDATE, -25, -1), SwipeEvent(area, GDK_TOUCHPAD_GESTURE_PHASE_END, 0, 0) }, 3));
    ASSERT_EQ(recorder->heard.size(), 3u);
    EXPECT_EQ(recorder->heard[0].type, NSEventTypeBeginGesture);
    // Four GTK events become three: the two updates add up to -55 across and 1 down, and give a
    // single swipe between the begin and the end.
    EXPECT_EQ(recorder->heard[1].type, NSEventTypeSwipe);
    // Just the direction of the larger movement is kept, as a unit: leftward travel becomes 1
    // across, and the small vertical drift becomes 0.
    EXPECT_EQ(recorder->heard[1].deltaX, 1);
    EXPECT_EQ(recorder->heard[1].deltaY, 0);
    EXPECT_EQ(recorder->heard[2].type, NSEventTypeEndGesture);

    // A touchpad's scroll begins, changes and ends at GTK's stop event,
    // which carries the direction it last went.
    ASSERT_TRUE(feed({ ScrollEvent(area, 4, 0.5, false, true), ScrollEvent(area, 6, 0, false, true), ScrollEvent(area, 0, 0, true, true) }, 3));
    ASSERT_EQ(recorder->heard.size(), 3u);
    // The first event is the beginning and already carries movement; no separate empty event comes
    // before it.
    const NSUInteger phases[] = { NSEventPhaseBegan, NSEventPhaseChanged, NSEventPhaseEnded };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(recorder->heard[i].type, NSEventTypeScrollWheel) << i;
        EXPECT_EQ(recorder->heard[i].phase, phases[i]) << i;
    }
    // The sign turns over between GTK and AppKit: a GTK delta of 4 arrives as -4.
    EXPECT_DOUBLE_EQ(recorder->heard[0].deltaX, -4);
    // The stop event was fed with zero deltas, so the -6 is remembered from the scroll before it.
    EXPECT_DOUBLE_EQ(recorder->heard[2].deltaX, -6);

    // A mouse's smooth scroll has no phase.
    ASSERT_TRUE(feed({ ScrollEvent(area, 0, 1, false, false) }, 1));
    ASSERT_EQ(recorder->heard.size(), 1u);
    EXPECT_EQ(recorder->heard[0].phase, NSEventPhaseNone);
}


// A view taking drops of text and files, keeping what it was given.
class DropRecorder : public NSView {
public:
    using NSView::NSView;
    // Counted apart, because a drag can enter the view and still end without a drop being
    // performed on it.
    int entered = 0, performed = 0;
    std::string fileUrl, text;

    NSDragOperation draggingEntered(NSDraggingInfo&) override
    {
        // Accepts whatever drag comes, so a refusal seen by the test was not made by this view.
        ++entered;
        return NSDragOperationCopy;
    }
    bool performDragOperation(NSDraggingInfo& info) override
    {
        ++performed;
        // The pasteboard gives null for a type it does not hold, and the string then stays empty.
        // What is there is copied, as the drop is over by the time the test compares.
        if (const std::string* url = info.draggingPasteboard().dataForType("public.file-url"))
            fileUrl = *url;
        if (const std::string* t = info.draggingPasteboard().dataForType("public.utf8-plain-text"))
            text = *t;
        return true;
    }
};

// Runs a real drag for each row: another process offers the data, xdotool moves the pointer and
// holds the button, and the recorder keeps what gets through.
TEST_F(PresenterDesktopTest, DropsFromAnotherProgramReachTheViewsOnlyAsSafeFilesAndText)
{
    TempDir dir;
    const std::filesystem::path folder = std::filesystem::canonical(dir.path());
    std::ofstream(folder / "photo.png") << "\x89PNG";
    // Holds a byte that cannot occur in UTF-8. The last row names this file after an @ sign and
    // expects no text to arrive.
    std::ofstream(folder / "bad.txt") << "bad \xFF byte";
    std::filesystem::create_directory(folder / "sub");
    const std::string photo = (folder / "photo.png").string();
    auto recorder = NSMake<DropRecorder>();
    // A view hears of a drag if it has registered for a type the drag offers, so this must come
    // before the first one.
    recorder->registerForDraggedTypes({ NSStringPboardType, NSFilenamesPboardType });
    auto window = showWindow(recorder);
    const std::string id = std::to_string(xid(*window));

    // Files arrive as one resolved URL without a host, and text as it was sent. Where both
    // expected strings are empty, the data is to be refused before the view is asked to perform
    // the drop.
    const struct {
        const char* target;
        std::string data;
        std::string fileUrl, text;
    } cases[] = {
        { "text/uri-list", "file://" + photo + "\r\n", "file://" + photo, "" },
        { "text/uri-list", "file://localhost" + folder.string() + "/sub/../photo.png\r\n", "file://" + photo, "" },
        { "text/uri-list", "file://otherhost/etc/passwd\r\n", "", "" },
        { "text/uri-list", "file://" + photo + "%00.txt\r\n", "", "" },
        { "text/uri-list", "file://" + folder.string() + "\r\n", "", "" },
        { "UTF8_STRING", "Brandt", "", "Brandt" },
        { "text/plain;charset=utf-8", "@" + (folder / "bad.txt").string(), "", "" },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        // One recorder serves all the rows, so the counts and strings of the row before have to go
        // first.
        recorder->entered = recorder->performed = 0;
        recorder->fileUrl.clear();
        recorder->text.clear();
        // A new file for each peer; with a shared one, the word ready from the peer before could
        // be taken for this one's.
        const std::string output = (dir / ("peer" + std::to_string(n++) + ".txt")).string();
        // Reads the whole file again on each call, since the peer goes on writing while the test
        // polls.
        auto said = [&](const std::string& word) {
            std::ifstream in(output);
            std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            return all.find(word) != std::string::npos;
        };
        ChildProcess peer({ TN_DRAG_PEER, "800", "60", c.target, c.data }, display(), {}, output);
        ASSERT_TRUE(peer.started());
        ASSERT_TRUE(runUntil([&] { return said("ready"); }, 30)) << "the peer does not show";
        // The button goes down on the peer and the pointer carries the drag
        // over the view; it drops once the view has heard the drag come.
        ASSERT_TRUE(xdotool({ "mousemove", "850", "90", "mousedown", "1", "mousemove", "860", "100", "mousemove", "700", "300",
            "mousemove", "--window", id, "150", "100" }));
        // A single jump of the pointer may come before the drag is under way, so it is moved a
        // pixel away and back until the view hears it. The result is kept and checked later, so
        // that the button is released even when the drag never entered.
        const bool entered = runUntil([&] {
            if (!recorder->entered)
                xdotool({ "mousemove", "--window", id, "151", "101", "mousemove", "--window", id, "150", "100" });
            return recorder->entered > 0;
        }, 20);
        ASSERT_TRUE(xdotool({ "mouseup", "1" }));
        ASSERT_TRUE(runUntil([&] { return said("end"); }, 30)) << "the drag does not end";
        // What the drop runs has run once a later action has.
        bool passed = false;
        presenter()->defer([&] { passed = true; });
        ASSERT_TRUE(runUntil([&] { return passed; }, 10));
        EXPECT_TRUE(entered) << "the view never heard the drag";
        EXPECT_EQ(recorder->fileUrl, c.fileUrl);
        EXPECT_EQ(recorder->text, c.text);
        // Refused data must not merely arrive empty: performDragOperation must not have been
        // called at all.
        EXPECT_EQ(recorder->performed, c.fileUrl.empty() && c.text.empty() ? 0 : 1);
        peer.terminate();
    }
}

// Whether a region (as Region() returns it) holds a dark pixel: text.
bool HasInk(const std::string& pixels)
{
    // Walks four bytes to a pixel; a shorter rest at the end is ignored, and empty data has no
    // ink.
    for (size_t i = 0; i + 4 <= pixels.size(); i += 4) {
        const auto* p = reinterpret_cast<const unsigned char*>(pixels.data() + i);
        // Looks at the brightest of the three colour bytes and leaves the fourth out. A pixel is
        // ink when all three are below 100, so a strong blue at 0, 0, 255 does not count as text.
        if (std::max({ p[0], p[1], p[2] }) < 100)
            return true;
    }
    return false;
}

// The program on a private X server over a copy of its primary file.
class ProgramPointerTest : public testing::Test {
protected:
    // GTK's menu bar and the document window's toolbar and status area
    // above the layout.
    static constexpr int kLayoutTop = 25 + 78;

    // Starts the server first, as the program needs its display. The program's file is copied
    // beside it before the launch, so the test works on the copy.
    void SetUp() override
    {
        ASSERT_TRUE(m_server.running()) << m_server.error();
        const std::filesystem::path program = LinkProgram(m_dir.path());
        std::filesystem::copy_file(TN_PRIMARY_FILE, m_dir / std::filesystem::path(TN_PRIMARY_FILE).filename().string());
        // The display and the environment are passed to the child alone, which keeps it off the
        // display of whoever runs the tests.
        m_child = std::make_unique<ChildProcess>(std::vector<std::string> { program.string() }, m_server.display(),
            ProgramEnvironment(m_dir.path()));
        ASSERT_TRUE(m_child->started());
    }

    // Polls until the condition holds; false once the hang guard passes or
    // the program ends.
    bool waitFor(const std::function<bool()>& condition, double seconds = 60)
    {
        // Uses the steady clock, so a change of the system time neither shortens nor stretches the
        // wait. The time is looked at between calls, so a slow condition can run past the limit.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end && !m_child->poll()) {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // The program's visible windows as pairs of X id and area in pixels; the tests tell the
    // document from a tooltip by area.
    std::vector<std::pair<unsigned long, long>> visibleWindows()
    {
        std::string out;
        RunToEnd({ "xdotool", "search", "--onlyvisible", "--pid", std::to_string(m_child->pid()) }, m_server.display(), &out);
        std::istringstream in(out);
        std::vector<std::pair<unsigned long, long>> windows;
        // xdotool prints one decimal id to a line, and reading stops at the end of its output.
        // When it finds nothing the result is empty.
        for (unsigned long id = 0; in >> id;) {
            std::string geometry;
            RunToEnd({ "xdotool", "getwindowgeometry", "--shell", std::to_string(id) }, m_server.display(), &geometry);
            const size_t w = geometry.find("WIDTH="), h = geometry.find("HEIGHT=");
            // A window can go between the search and this question; it then has no geometry and is
            // left out. The 6 and 7 skip the lengths of "WIDTH=" and "HEIGHT=", and atol stops at
            // the end of the line.
            if (w != std::string::npos && h != std::string::npos)
                windows.push_back({ id, std::atol(geometry.c_str() + w + 6) * std::atol(geometry.c_str() + h + 7) });
        }
        return windows;
    }

    // The document window once its layout is drawn, 0 when it never is.
    unsigned long waitForDocument()
    {
        unsigned long window = 0;
        const std::string shot = (m_dir / "document.png").string();
        waitFor([&] {
            // A window of more than 120000 pixels is taken for the document, which leaves out
            // small ones such as tooltips.
            for (const auto& [id, area] : visibleWindows()) {
                if (area > 400 * 300)
                    window = id;
            }
            // A window can be visible before it is painted, so a shot is taken on each round until
            // dark pixels turn up in a strip of 240 by 20 inside the layout, 183 from the window's
            // top.
            return window && RunToEnd({ "import", "-window", std::to_string(window), shot }, m_server.display()) == 0
                && HasInk(tn::test::Region(shot, 160, kLayoutTop + 80, 240, 20));
        }, 120);
        return window;
    }

    bool pointAt(unsigned long window, int x, int y)
    {
        // Coordinates are the window's own from its top left, with nothing added for the menu bar
        // or toolbar; callers add kLayoutTop themselves.
        return RunToEnd({ "xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y) },
                   m_server.display())
            == 0;
    }

    XServer m_server;
    TempDir m_dir;
    // Declared last and so destroyed first: the child goes before the folder it works in and the
    // server it draws on.
    std::unique_ptr<ChildProcess> m_child;
};

TEST_F(ProgramPointerTest, TheZoomInButtonsTooltipShowsAtThePointerAndGoesOnceItLeaves)
{
    const unsigned long window = waitForDocument();
    ASSERT_NE(window, 0ul) << "no document window";
    std::string geometry;
    RunToEnd({ "xdotool", "getwindowgeometry", "--shell", std::to_string(window) }, m_server.display(), &geometry);
    const size_t h = geometry.find("HEIGHT=");
    ASSERT_NE(h, std::string::npos);
    // The bar hangs at the window's bottom, so the button is found by counting up from the height.
    // A fixed y would break with another window size.
    const int height = std::atoi(geometry.c_str() + h + 7);
    // The bottom bar's zoom in button lies at 46..62 of its 15 points.
    ASSERT_TRUE(pointAt(window, 53, height - 8));
    // A second move of one pixel that stays on the button, so that the pointer is seen to move
    // over it and not just to arrive.
    ASSERT_TRUE(pointAt(window, 54, height - 7));
    unsigned long tip = 0;
    ASSERT_TRUE(waitFor([&] {
        for (const auto& [id, area] : visibleWindows()) {
            // Any other visible window of the program below 18000 pixels is taken for the tooltip;
            // its text is checked afterwards.
            if (id != window && area > 0 && area < 300 * 60)
                tip = id;
        }
        return tip != 0;
    }, 30)) << "no tooltip window";
    std::string tree;
    RunToEnd({ "xwininfo", "-root", "-tree" }, m_server.display(), &tree);
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%lx", tip);
    EXPECT_NE(tree.find(hex), std::string::npos);
    // Its text, read off its pixels once it is drawn (a window shows some
    // time before it is painted).
    const std::string shot = (m_dir / "tip.png").string(), large = (m_dir / "tip-large.png").string();
    std::string text;
    EXPECT_TRUE(waitFor([&] {
        text.clear();
        // The shot is enlarged four times because small screen text is hard for tesseract to
        // recognise, and --psm 7 tells it to expect a single line. A shot that fails just leads to
        // another round. The text is cleared before each one, so a failure prints the last
        // reading.
        if (RunToEnd({ "import", "-window", std::to_string(tip), shot }, m_server.display()) != 0
            || RunToEnd({ "convert", shot, "-resize", "400%", large }, m_server.display()) != 0)
            return false;
        RunToEnd({ "tesseract", large, "-", "--psm", "7" }, m_server.display(), &text);
        return text.find("Zoom in") != std::string::npos;
    }, 30)) << text;

    // The pointer leaves the button: the tooltip goes.
    ASSERT_TRUE(pointAt(window, 600, kLayoutTop + 300));
    // Waits until the tooltip's id is missing from the visible windows. An ended program would
    // have no windows either, but waitFor checks that it still runs before each look and gives
    // false if it does not.
    EXPECT_TRUE(waitFor([&] {
        for (const auto& [id, area] : visibleWindows()) {
            if (id == tip)
                return false;
        }
        return true;
    }, 30)) << "the tooltip stays";
    m_child->terminate();
}

}
