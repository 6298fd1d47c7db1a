/*
 * Drives the GTK presenter on an X server and checks both directions: input sent by xdotool must
 * reach the AppKit objects, and what those objects hold must reach GTK's widgets and the screen's
 * pixels. The first two tests call plain functions and need no window. The PresenterTest cases
 * build windows, wait for them to be mapped before asking for their X id or menu bar height, send
 * input, then let runUntil serve events until a condition holds. Calls that block in a loop of
 * their own, such as runModal or popUpMenu, need their answers queued with answerWhenShown
 * beforehand. Pictures are taken by an outside program and compared with the window's own image,
 * so they show what the server holds.
 */
#include "PresenterFixture.h"
#include "WindowStacking.h"

#include "AppKitGtk/GtkKeys.h"
#include "AppKitGtk/GtkPresenter.h"
#include "AppKitGtk/PresenterChoice.h"

#include "AppKit/CGWindowCapture.h"
#include "AppKit/NSAlert.h"
#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSColorPanel.h"
#include "AppKit/NSColorWell.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSNib.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSPanel.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSSavePanel.h"
#include "AppKit/NSScreen.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSTimer.h"
#include "AppKit/NSRunLoop.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"

#include "TempDir.h"

#include <cairo.h>
#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

using namespace tn::test;

namespace {

// One row of the table: the three inputs in the order PRESENTER_Choose takes them, and the
// presenter they should give. A null pointer stands for a variable that is not set, which the rows
// keep apart from one set to an empty string.
struct ChoiceCase {
    const char* setting;
    const char* x11;
    const char* wayland;
    PresenterKind expected;
};

// The rows fix the precedence. A known setting wins outright: "headless" even with both displays
// present, "gtk" even with none. An empty or unknown setting falls through to the displays, where
// one non-empty name of either kind is enough for Gtk. Display names that are set but empty count
// as absent, so the second row is headless.
TEST(PresenterChoiceTest, TheSettingDecidesThenADisplay)
{
    const ChoiceCase cases[] = {
        { nullptr, nullptr, nullptr, PresenterKind::Headless },
        { nullptr, "", "", PresenterKind::Headless },
        { nullptr, ":0", nullptr, PresenterKind::Gtk },
        { nullptr, nullptr, "wayland-0", PresenterKind::Gtk },
        { "headless", ":0", "wayland-0", PresenterKind::Headless },
        { "gtk", nullptr, nullptr, PresenterKind::Gtk },
        { "", ":1", nullptr, PresenterKind::Gtk },
        { "bogus", nullptr, nullptr, PresenterKind::Headless },
        { "bogus", ":1", nullptr, PresenterKind::Gtk },
    };
    for (const ChoiceCase& c : cases) {
        // The message replaces null by "(unset)", as streaming a null char pointer is undefined.
        EXPECT_EQ(PRESENTER_Choose(c.setting, c.x11, c.wayland), c.expected)
            << (c.setting ? c.setting : "(unset)") << " " << (c.x11 ? c.x11 : "(unset)");
    }
}

// Checks the translation of a GDK key value and modifier state into the strings and key code that
// a key event carries. Ctrl leaves the letter as it is: Ctrl+S gives "s" with code 1, not a
// control character. A bare Shift gives empty strings, so it types nothing.
TEST(GtkKeysTest, KeysBecomeTheCharactersAndCodesOfKeyEvents)
{
    // The strings are UTF-8. BackSpace gives 0x7f and Return a carriage return, as key events on
    // the Mac have them, and the arrow and F1 rows give three-byte characters from the private
    // range AppKit uses for function keys. A key code of 0 is both the code of the A key and what
    // é and Shift yield here, so a code of 0 alone does not identify a key.
    struct Case {
        unsigned keyval;
        unsigned state;
        const char* characters;
        const char* ignoring;
        unsigned short keyCode;
    } cases[] = {
        { GDK_KEY_a, 0, "a", "a", 0 },
        { GDK_KEY_A, GDK_SHIFT_MASK, "A", "A", 0 },
        { GDK_KEY_s, GDK_CONTROL_MASK, "s", "s", 1 },
        { GDK_KEY_Return, 0, "\r", "\r", 36 },
        { GDK_KEY_Tab, 0, "\t", "\t", 48 },
        { GDK_KEY_BackSpace, 0, "\x7f", "\x7f", 51 },
        { GDK_KEY_Escape, 0, "\x1b", "\x1b", 53 },
        { GDK_KEY_Left, 0, "\xEF\x9C\x82", "\xEF\x9C\x82", 123 },
        { GDK_KEY_F1, 0, "\xEF\x9C\x84", "\xEF\x9C\x84", 122 },
        { GDK_KEY_eacute, 0, "\xC3\xA9", "\xC3\xA9", 0 },
        { GDK_KEY_Shift_L, GDK_SHIFT_MASK, "", "", 0 },
    };
    for (const Case& c : cases) {
        GtkKeyTranslation key = GTKKEY_Translate(c.keyval, c.state);
        EXPECT_EQ(key.characters, c.characters) << c.keyval;
        EXPECT_EQ(key.charactersIgnoringModifiers, c.ignoring) << c.keyval;
        EXPECT_EQ(key.keyCode, c.keyCode) << c.keyval;
    }
    EXPECT_EQ(GTKKEY_Translate(GDK_KEY_a, 0).keyCode, 0);
    EXPECT_EQ(GTKKEY_Translate(GDK_KEY_z, 0).keyCode, 6);
    // The desktop's Ctrl plays the part of Command, Alt (Mod1) that of Option, and Super that of
    // Control. The casts give both sides of the comparison one type.
    EXPECT_EQ(GTKKEY_ModifierFlags(GDK_CONTROL_MASK | GDK_SHIFT_MASK),
        NSUInteger(NSEventModifierFlagCommand | NSEventModifierFlagShift));
    EXPECT_EQ(GTKKEY_ModifierFlags(GDK_MOD1_MASK | GDK_SUPER_MASK),
        NSUInteger(NSEventModifierFlagOption | NSEventModifierFlagControl));
    // The caret's screen rectangle in the drawing area, from its top left.
    const CGRect frame = CGRectMake(100, 200, 400, 300);
    EXPECT_EQ(GTKKEY_InputCursorLocation(CGRectMake(150, 440, 0, 14), frame), (GtkInputCursor { 50, 46, 1, 14 }));
    EXPECT_EQ(GTKKEY_InputCursorLocation(CGRectMake(100.4, 486, 2, 14), frame), (GtkInputCursor { 0, 0, 2, 14 }));
}

// The screenshot's pixels against the window's own image, over the
// window's content below the menu bar: the share that differ by more than a
// little in any channel.
double DifferingShare(const std::string& png, NSWindow& window, int contentTop)
{
    // Cairo answers a missing or unreadable file with a surface in an error state, never with
    // null, so the status is what tells, and that surface is destroyed like any other. The result
    // 1 means wholly different: a caller that polls for a small share then takes another picture.
    cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(shot) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(shot);
        return 1;
    }
    // Cairo asks for a flush before a surface's bytes are read directly.
    cairo_surface_flush(shot);
    CGContext& image = window.display();
    // Only the area both pictures have is compared, with the screenshot shortened by the rows
    // above the content. A difference in size is therefore not counted here; tests that care about
    // size check it themselves.
    int width = std::min(image.Width(), cairo_image_surface_get_width(shot));
    int height = std::min(image.Height(), cairo_image_surface_get_height(shot) - contentTop);
    const unsigned char* data = cairo_image_surface_get_data(shot);
    int stride = cairo_image_surface_get_stride(shot);
    long differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Row y of the window's image is row y + contentTop of the screenshot. The stride
            // counts bytes, so the row is found in bytes first and only then read as 32-bit
            // pixels.
            uint32_t a = reinterpret_cast<const uint32_t*>(data + size_t(y + contentTop) * stride)[x];
            uint32_t b = image.PixelAt(x, y);
            // The shifts 0, 8 and 16 take blue, green and red; the top byte, alpha, is left out. A
            // difference of 8 is still accepted, and the break counts a pixel once however many of
            // its channels differ.
            for (int shift = 0; shift < 24; shift += 8) {
                int d = int((a >> shift) & 0xff) - int((b >> shift) & 0xff);
                if (d > 8 || d < -8) {
                    ++differing;
                    break;
                }
            }
        }
    }
    cairo_surface_destroy(shot);
    // With no common area there is nothing to divide by, and the answer is 1 rather than 0/0.
    return width > 0 && height > 0 ? double(differing) / (double(width) * height) : 1;
}

// Writes the window's id in decimal, a form the window arguments of xdotool and import take.
std::string Hex(unsigned long id) { return std::to_string(id); }

// The whole way from the server to the field and back: a click gives the field the focus, the keys
// arrive as plain characters and as one composed character, and the screen must then show the
// window's own image.
TEST_F(PresenterTest, AClickAndTypingThroughTheXServerFillTheFieldAndTheWindowShowsIt)
{
    auto window = NSMake<NSWindow>(CGRectMake(80, 400, 320, 120));
    window->setTitle("Presenter field");
    auto field = NSMake<NSTextField>(CGRectMake(20, 48, 280, 24));
    window->contentView()->addSubview(field);
    window->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(waitForWindow(*window));

    unsigned long xid = presenter()->nativeWindowId(window->windowNumber());
    // The height of what lies above the content inside the X window. Pointer positions count down
    // from the X window's top and view frames up from the content's foot. The field spans 48 to
    // 72, so its middle is 60 up, which is 120 - 60 = 60 below the content's top; across, it is 20
    // + 280 / 2 = 160.
    int top = presenter()->contentTop(window->windowNumber());
    // The field's middle, from the top left of the X window.
    int x = 160, y = top + int(120 - 60);
    // A dead key composes through the input method: acute + e is one é.
    ASSERT_TRUE(xdotool({ "mousemove", "--window", Hex(xid), std::to_string(x), std::to_string(y), "click", "1" }));
    ASSERT_TRUE(xdotool({ "type", "--delay", "20", "Hello" }));
    ASSERT_TRUE(xdotool({ "key", "--delay", "20", "dead_acute", "e" }));
    // That xdotool has finished says only that the keys were sent. The field is read again on each
    // pass of the run loop until they have been handled.
    EXPECT_TRUE(runUntil([&] { return field->stringValue() == "Hello\xC3\xA9"; }, 20)) << field->stringValue();
    EXPECT_EQ(window->firstResponder(), field.get());
    EXPECT_EQ(NSApp->keyWindow(), window.get());

    // The screen shows the window's image once the typed text is painted.
    std::string shot = ScreenshotPath("PresenterField.png");
    // Starts at 1, so that a picture that could not be taken counts as a failure and not as a
    // match.
    double share = 1;
    EXPECT_TRUE(runUntil([&] {
        // Each pass takes a new picture, since the painting may come after the text is set. Below
        // 0.01 of 320 x 120 pixels means that fewer than 384 may differ.
        share = RunToEnd({ "import", "-window", Hex(xid), shot }, display()) == 0 ? DifferingShare(shot, *window, top) : 1;
        return share < 0.01;
    }, 20)) << share;
}

// The red of a screenshot's pixel, -1 when there is no such pixel.
int RedInShot(const std::string& png, int x, int y)
{
    // The result stays -1 when the file cannot be read or the point lies past the right or bottom
    // edge. Callers pass coordinates that are not negative, as just the upper bounds are tested.
    cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
    int red = -1;
    if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS && x < cairo_image_surface_get_width(shot)
        && y < cairo_image_surface_get_height(shot)) {
        cairo_surface_flush(shot);
        const unsigned char* row = cairo_image_surface_get_data(shot) + size_t(y) * cairo_image_surface_get_stride(shot);
        // The shift binds before the mask, so this takes bits 16 to 23, the red of a 32-bit cairo
        // pixel.
        red = int(reinterpret_cast<const uint32_t*>(row)[x] >> 16 & 0xff);
    }
    cairo_surface_destroy(shot);
    return red;
}

// Blue, or red once switched; it marks nothing itself.
class ShadeView : public NSView {
public:
    using NSView::NSView;
    // Fills the whole bounds and ignores the rectangle it is given. If part of the view keeps its
    // old colour on the screen, the limit was set outside the view, and that is what the marked
    // areas test looks for.
    void drawRect(CGContext& cg, CGRect) override
    {
        cg.SetRGBFillColor(red ? 1 : 0, 0.3, red ? 0 : 1);
        cg.FillRect(bounds());
    }
    bool red = false;
};

// The view's colour changes everywhere at once, but its halves are marked one after the other. A
// half that turns red before it was marked shows that more was drawn than was asked for.
TEST_F(PresenterTest, OnlyTheAreasTheViewsMarkAreDrawnAgainOnTheScreen)
{
    auto window = NSMake<NSWindow>(CGRectMake(80, 400, 200, 100));
    window->setTitle("Marked areas");
    auto box = NSMake<ShadeView>(CGRectMake(0, 0, 200, 100));
    window->contentView()->addSubview(box);
    window->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(waitForWindow(*window));
    // Focus and activation settle first: they draw the whole window.
    runUntil([] { return false; }, 1);
    const unsigned long xid = presenter()->nativeWindowId(window->windowNumber());
    const int top = presenter()->contentTop(window->windowNumber());
    const std::string shot = ScreenshotPath("PresenterMarkedAreas.png");
    int left = -1, right = -1;
    // Takes a picture and samples the middle of each half, 50 and 150 across a view 200 wide. A
    // failed capture returns false and leaves the earlier values in place, so they are to be used
    // only after a true result.
    auto look = [&] {
        if (RunToEnd({ "import", "-window", Hex(xid), shot }, display()) != 0)
            return false;
        left = RedInShot(shot, 50, top + 50);
        right = RedInShot(shot, 150, top + 50);
        return true;
    };
    // The starting point: both halves are blue, with a red of 0. Without it the later checks could
    // pass on a window that was never painted.
    ASSERT_TRUE(runUntil([&] { return look() && left < 50 && right < 50; }, 20)) << left << " " << right;

    // Red everywhere, but only the left half marked: the right half stays blue.
    box->red = true;
    // The left 100 of 200 points. The colour flag by itself asks for no drawing; this call does.
    box->setNeedsDisplayInRect(CGRectMake(0, 0, 100, 100));
    EXPECT_TRUE(runUntil([&] { return look() && left > 200; }, 20)) << left;
    // The condition never holds, so this simply runs the loop for 0.6 seconds. Refreshes that were
    // still due get their chance to spoil the right half before it is looked at.
    runUntil([] { return false; }, 0.6);
    ASSERT_TRUE(look());
    EXPECT_LT(right, 50) << "a quiet refresh draws nothing that was not marked";
    // Marking the other half turns it red too, which shows that it stayed blue above for want of a
    // mark and not because the view could not draw it.
    box->setNeedsDisplayInRect(CGRectMake(100, 0, 100, 100));
    EXPECT_TRUE(runUntil([&] { return look() && right > 200; }, 20)) << right;
}

namespace {

// A window that can be key but not main, which sets the two roles apart when the desktop moves the
// focus.
class NeverMainPanel : public NSWindow {
public:
    using NSWindow::NSWindow;
    bool canBecomeMainWindow() const override { return false; }
};

}

// Each step changes a window from one side and reads the result on the other: size, place and
// focus from the desktop into the NSWindow, then a frame from the program into GTK, and last a
// close request from the desktop.
TEST_F(PresenterTest, MovesResizesFocusAndCloseGoBackToTheWindows)
{
    auto first = NSMake<NSWindow>(CGRectMake(40, 500, 300, 200));
    first->setTitle("First");
    auto second = NSMake<NSWindow>(CGRectMake(420, 500, 300, 200));
    second->setTitle("Second");
    first->makeKeyAndOrderFront(nullptr);
    second->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(waitForWindow(*first));
    ASSERT_TRUE(waitForWindow(*second));
    unsigned long xid = presenter()->nativeWindowId(first->windowNumber());
    int top = presenter()->contentTop(first->windowNumber());

    // The X window holds the menu bar as well, so it is asked for 250 + top to leave a content 250
    // high. The NSWindow's frame counts the content alone and must read 400 x 250.
    ASSERT_TRUE(xdotool({ "windowsize", Hex(xid), "400", std::to_string(250 + top) }));
    EXPECT_TRUE(runUntil([&] { return first->frame().size == CGSizeMake(400, 250); }, 10))
        << first->frame().size.width << "x" << first->frame().size.height;

    // The X position is the window's top left corner, while a frame's origin is its bottom left.
    // With the height of 250 set above, y becomes 1024 - 60 - top - 250 = 714 - top, so this step
    // relies on the resize having arrived.
    ASSERT_TRUE(xdotool({ "windowmove", Hex(xid), "30", "60" }));
    // AppKit's frames run up from the bottom of the primary screen (1024
    // high here): the content's top is the window's top plus the menu bar.
    CGPoint expected { 30, double(1024 - (60 + top + 250)) };
    EXPECT_TRUE(runUntil([&] { return first->frame().origin == expected; }, 10))
        << first->frame().origin.x << "," << first->frame().origin.y;

    ASSERT_TRUE(xdotool({ "windowfocus", Hex(xid) }));
    EXPECT_TRUE(runUntil([&] { return NSApp->keyWindow() == first.get() && NSApp->mainWindow() == first.get(); }, 10));
    // A panel that never becomes main takes the keys from the desktop's
    // focus; the main window stays the one it was.
    auto panel = NSMake<NeverMainPanel>(CGRectMake(420, 200, 200, 120));
    // Ordered front without being made key, so that it can become key just through the focus that
    // the desktop gives it below.
    panel->orderFront(nullptr);
    ASSERT_TRUE(waitForWindow(*panel));
    ASSERT_TRUE(xdotool({ "windowfocus", Hex(presenter()->nativeWindowId(panel->windowNumber())) }));
    EXPECT_TRUE(runUntil([&] { return NSApp->keyWindow() == panel.get(); }, 10));
    EXPECT_EQ(NSApp->mainWindow(), first.get());
    panel->close();

    // The application changes the frame: the GTK window follows.
    second->setFrame(CGRectMake(420, 500, 260, 180));
    // The result is not checked here, as the assertions after it tell more. The GTK window is
    // fetched anew on each pass and tested for null before its width is read.
    runUntil([&] {
        auto* w = static_cast<GtkWidget*>(presenter()->gtkWindow(second->windowNumber()));
        return w && gtk_widget_get_allocated_width(w) == 260;
    }, 10);
    auto* gtkSecond = static_cast<GtkWindow*>(presenter()->gtkWindow(second->windowNumber()));
    ASSERT_NE(gtkSecond, nullptr);
    EXPECT_EQ(gtk_widget_get_allocated_width(GTK_WIDGET(gtkSecond)), 260);

    // A close request from the desktop: a window without its own close
    // action closes.
    gtk_window_close(gtkSecond);
    EXPECT_TRUE(runUntil([&] { return !second->isVisible(); }, 10));
    // The pointer was taken before the close and is still used here: closing hides the GTK window
    // and does not destroy it while the NSWindow lives.
    EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(gtkSecond)));
}

// First the program switches full screen on and off by itself, then the desktop reports the state
// through GDK events. In the first case the window must change its own frame; in the second it
// must change nothing but its style.
TEST_F(PresenterTest, FullScreenCoversTheScreenAndTheDesktopsStateEventSetsIt)
{
    const CGRect frame = CGRectMake(40, 500, 300, 200);
    auto window = NSMake<NSWindow>(frame);
    window->setCollectionBehavior(NSWindowCollectionBehaviorFullScreenPrimary);
    window->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(waitForWindow(*window));
    auto* gtk = static_cast<GtkWidget*>(presenter()->gtkWindow(window->windowNumber()));
    ASSERT_NE(gtk, nullptr);
    // Full screen is read from the style mask, the same bit for both ways of setting it.
    auto fullScreen = [&] { return (window->styleMask() & NSWindowStyleMaskFullScreen) != 0; };

    // No window manager runs on this server: the window takes its screen itself.
    const CGRect screen = NSScreen::screens().front()->frame();
    // Style and frame change within the call, so they are checked at once. GTK's allocation
    // follows in the run loop and has to be waited for.
    window->toggleFullScreen();
    EXPECT_TRUE(fullScreen());
    EXPECT_EQ(window->frame(), screen);
    EXPECT_TRUE(runUntil([&] { return gtk_widget_get_allocated_width(gtk) == int(screen.size.width); }, 10))
        << gtk_widget_get_allocated_width(gtk);
    // Leaving full screen must bring back the exact frame from before, 300 wide at (40, 500), and
    // not merely some smaller one.
    window->toggleFullScreen();
    EXPECT_FALSE(fullScreen());
    EXPECT_TRUE(runUntil([&] { return gtk_widget_get_allocated_width(gtk) == 300; }, 10));
    EXPECT_EQ(window->frame(), frame);

    // The desktop's word on the window's state is what the window goes by.
    for (bool on : { true, false }) {
        // A state event made by hand, as the server has no window manager to send one.
        // changed_mask names the bit that changed and new_window_state its value, so the second
        // pass, with 0, reports that full screen has ended.
        GdkEvent* event = gdk_event_new(GDK_WINDOW_STATE);
        // gdk_event_free drops a reference to the event's window, so the event needs one of its
        // own. Without it the widget's window would lose a reference on each pass.
        event->window_state.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(gtk)));
        event->window_state.changed_mask = GDK_WINDOW_STATE_FULLSCREEN;
        event->window_state.new_window_state = on ? GDK_WINDOW_STATE_FULLSCREEN : GdkWindowState(0);
        gtk_widget_event(gtk, event);
        gdk_event_free(event);
        EXPECT_TRUE(runUntil([&] { return fullScreen() == on; }, 10)) << on;
        EXPECT_EQ(window->frame(), frame) << "the desktop places the window";
    }
}

// Nothing here calls runUntil while the session is open: the short looks of runModalSession are
// the only thing that serves GTK, both to show the window and to deliver the keys.
TEST_F(PresenterTest, AModalSessionThatOnlyPollsStillShowsItsWindowAndTakesInput)
{
    // A progress dialog's loop: work, then one look at the events, never a
    // wait. GTK is served in those looks.
    auto window = NSMake<NSWindow>(CGRectMake(200, 400, 240, 100));
    window->setTitle("Working");
    auto field = NSMake<NSTextField>(CGRectMake(20, 40, 200, 24));
    window->contentView()->addSubview(field);
    // Beginning the session is what brings the window up; the test never orders it front itself.
    NSModalSession session = NSApp->beginModalSessionForWindow(window.get());
    // A deadline, not a count of looks: each look is quick, the server
    // on a loaded machine is not.
    auto poll = [&](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Each turn is one look at the events that does not wait. The condition is tested before
        // the first look, and once more after the loop, so one that comes true in the last look
        // still counts.
        while (!done() && std::chrono::steady_clock::now() < deadline)
            NSApp->runModalSession(session);
        return done();
    };
    NSInteger number = window->windowNumber();
    // The window number is known at once, but the GTK window and its X id come later. Both are
    // needed before xdotool can be pointed at the window.
    EXPECT_TRUE(poll([&] {
        auto* w = static_cast<GtkWidget*>(presenter()->gtkWindow(number));
        return w && gtk_widget_get_mapped(w) && presenter()->nativeWindowId(number) != 0;
    }));
    window->makeFirstResponder(field.get());
    // Run as a child process and not through the fixture's xdotool, which would serve the display
    // from the run loop and hide whether the polling alone is enough. The click goes to the
    // field's middle: it spans 40 to 64 from the foot, so 100 - 52 = 48 below the content's top.
    ChildProcess typist({ "xdotool", "mousemove", "--window", std::to_string(presenter()->nativeWindowId(number)),
                            "120", std::to_string(presenter()->contentTop(number) + 48), "click", "1", "type", "ok" },
        display());
    EXPECT_TRUE(poll([&] { return field->stringValue() == "ok"; })) << field->stringValue();
    // Stopped halfway, xdotool would leave its last key held down.
    EXPECT_TRUE(poll([&] { return typist.poll(); }));
    // The session ends only after the typist has exited, since the polls were what served the
    // display for it.
    NSApp->endModalSession(session);
}

// Receives the menu items' actions. It counts them and keeps the last sender as a plain pointer,
// which is not owned and is there to be compared with the item expected.
class MenuTarget : public NSObject {
    NS_DECLARE_CLASS(MenuTarget)
public:
    void greet(NSObject* sender)
    {
        ++greetings;
        last = sender;
    }
    int greetings = 0;
    NSObject* last = nullptr;
};

// Ties the selector "greet:" to the method. Items and buttons hold just the selector, so without
// this entry their action would find nothing to call. NS_DEFINE_CLASS takes the function below.
void AddMenuTargetActions(NSClass& cls) { cls.addMethod<MenuTarget>("greet:", &MenuTarget::greet); }

NS_DEFINE_CLASS(MenuTarget, NSObject, AddMenuTargetActions)

GtkWidget* FindMenuItem(GtkWidget* shell, const std::string& label)
{
    // Searches depth first: an item's own label is tried before its submenu, and the first match
    // wins when labels repeat. GTK hands out a new list but keeps the widgets, so the list is
    // freed and the items are not. The result lives only as long as the menu as built, so look it
    // up again after the menus change.
    GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
    GtkWidget* found = nullptr;
    for (GList* c = children; c && !found; c = c->next) {
        auto* item = GTK_WIDGET(c->data);
        if (!GTK_IS_MENU_ITEM(item))
            continue;
        // An item may have no label, as a separator does. The null test comes first because
        // comparing a string with a null pointer is undefined.
        if (const char* text = gtk_menu_item_get_label(GTK_MENU_ITEM(item)); text && label == text)
            found = item;
        else if (GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(item)))
            found = FindMenuItem(sub, label);
    }
    g_list_free(children);
    return found;
}

GtkWidget* FindMenuBar(GtkWidget* widget)
{
    // Walks down from any widget and returns the first menu bar, the widget itself included, or
    // null when there is none. The type is tested before the children are listed, since a menu bar
    // is a container too and must not be searched past.
    if (GTK_IS_MENU_BAR(widget))
        return widget;
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* c = children; c && !found; c = c->next)
        found = FindMenuBar(GTK_WIDGET(c->data));
    g_list_free(children);
    return found;
}

// Follows one menu through its life in GTK: built with the right keys and sensitivity, sending its
// action, updated in place when an item changes, built anew when a title is added, and showing a
// check mark.
TEST_F(PresenterTest, TheMainMenuIsEachWindowsMenuBarAndItsItemsSendTheirActions)
{
    auto target = NSMake<MenuTarget>();
    auto menu = NSMake<NSMenu>("Main");
    auto fileItem = NSMake<NSMenuItem>("File", SEL(), "");
    auto file = NSMake<NSMenu>("File");
    // The lower-case "g" here and the upper-case "G" of the third item differ in Shift alone,
    // which the accelerator checks further down tell apart.
    auto greet = NSMake<NSMenuItem>("Greet", SEL("greet:"), "g");
    greet->setTarget(target.get());
    auto off = NSMake<NSMenuItem>("Not now", SEL("greet:"), "");
    // An item with a target and an action but switched off. The GTK item has to follow the enabled
    // flag and not the mere presence of an action.
    off->setTarget(target.get());
    off->setEnabled(false);
    auto greetAll = NSMake<NSMenuItem>("Greet all", SEL("greet:"), "G");
    greetAll->setTarget(target.get());
    file->addItem(greet);
    file->addItem(greetAll);
    file->addItem(NSMenuItem::separatorItem());
    file->addItem(off);
    fileItem->setSubmenu(file);
    menu->addItem(fileItem);
    NSApp->setMainMenu(menu);

    auto window = NSMake<NSWindow>(CGRectMake(100, 400, 300, 150));
    window->setTitle("Menus");
    window->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(waitForWindow(*window));
    GtkWidget* bar = FindMenuBar(static_cast<GtkWidget*>(presenter()->gtkWindow(window->windowNumber())));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(gtk_widget_get_visible(bar));
    // A height above 0 shows that the bar takes up room over the content, which the pointer
    // positions of the other tests count on.
    EXPECT_GT(presenter()->contentTop(window->windowNumber()), 0);
    GtkWidget* shownGreet = FindMenuItem(bar, "Greet");
    GtkWidget* shownOff = FindMenuItem(bar, "Not now");
    ASSERT_NE(shownGreet, nullptr);
    ASSERT_NE(shownOff, nullptr);
    EXPECT_TRUE(gtk_widget_get_sensitive(shownGreet));
    EXPECT_FALSE(gtk_widget_get_sensitive(shownOff));
    // The labels show the keys the items answer: Command is Ctrl, and an
    // upper-case key equivalent asks for Shift.
    struct Accel {
        const char* title;
        guint keyval;
        GdkModifierType mods;
    };
    // Both items carry the same key value: the upper case of "G" goes into the Shift modifier and
    // does not make a key value of its own.
    for (const Accel& a : { Accel { "Greet", GDK_KEY_g, GDK_CONTROL_MASK },
             Accel { "Greet all", GDK_KEY_g, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK) } }) {
        GtkWidget* item = FindMenuItem(bar, a.title);
        ASSERT_NE(item, nullptr) << a.title;
        GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
        ASSERT_TRUE(GTK_IS_ACCEL_LABEL(label)) << a.title;
        guint keyval = 0;
        GdkModifierType mods {};
        gtk_accel_label_get_accel(GTK_ACCEL_LABEL(label), &keyval, &mods);
        EXPECT_EQ(keyval, a.keyval) << a.title;
        EXPECT_EQ(mods, a.mods) << a.title;
    }

    // Activates the GTK item directly. The sender that arrives must be the NSMenuItem, not the
    // widget, hence the comparison with the item made above.
    gtk_menu_item_activate(GTK_MENU_ITEM(shownGreet));
    EXPECT_TRUE(runUntil([&] { return target->greetings == 1; }, 10));
    EXPECT_EQ(target->last, greet.get());

    // The program enables the item: the menu bar follows at the next pass,
    // keeping its title in place (a click on it as the menus change still
    // finds it).
    GtkWidget* title = FindMenuItem(bar, "File");
    ASSERT_NE(title, nullptr);
    // The handler is turned into a C function pointer and so cannot capture anything; the flag is
    // static for that reason. It is reset apart from its declaration because a static keeps its
    // value if the test runs again in one process.
    static bool titleDestroyed;
    titleDestroyed = false;
    const gulong destroyed = g_signal_connect(title, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { titleDestroyed = true; }), nullptr);
    off->setEnabled(true);
    // The item is looked up on each pass, as its widget may be replaced when the menu is updated
    // and an older pointer would then be stale.
    EXPECT_TRUE(runUntil([&] {
        GtkWidget* item = FindMenuItem(bar, "Not now");
        return item && gtk_widget_get_sensitive(item);
    }, 10));
    EXPECT_FALSE(titleDestroyed) << "the bar's title is built anew for a change inside its menu";
    // Once destroyed, the title must not be touched, and its handlers are gone with it. While it
    // lives, it should still be on the screen and the handler is taken off.
    if (!titleDestroyed) {
        EXPECT_TRUE(gtk_widget_get_mapped(title));
        g_signal_handler_disconnect(title, destroyed);
    }
    // A menu added is a bar of other titles: built anew, it shows both.
    auto editItem = NSMake<NSMenuItem>("Edit", SEL(), "");
    auto edit = NSMake<NSMenu>("Edit");
    edit->addItem(NSMake<NSMenuItem>("Greet here", SEL("greet:"), ""));
    editItem->setSubmenu(edit);
    menu->addItem(editItem);
    // Finding "Greet" as well shows that the rebuilt bar kept the first menu. The bar widget
    // itself is the one found at the start: its content changes, not the bar.
    EXPECT_TRUE(runUntil([&] { return FindMenuItem(bar, "Edit") && FindMenuItem(bar, "Greet here") && FindMenuItem(bar, "Greet"); }, 10));
    // A check mark shows as one.
    off->setState(1);
    // A checked item is a widget of another GTK type, so the update replaces it; hence the new
    // lookup and the type test before its state is read.
    EXPECT_TRUE(runUntil([&] {
        GtkWidget* item = FindMenuItem(bar, "Not now");
        return item && GTK_IS_CHECK_MENU_ITEM(item) && gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item));
    }, 10));
}

// A menu of the bar opened with a click tells the program that its menus
// are tracked, with the menu as the notice's object; so does the menu of a
// bar the program has since rebuilt.
TEST_F(PresenterTest, AMenuOfTheBarOpeningPostsTheBeginTrackingNotice)
{
    auto menu = NSMake<NSMenu>("Main");
    auto fileItem = NSMake<NSMenuItem>("File", SEL(), "");
    auto file = NSMake<NSMenu>("File");
    auto later = NSMake<NSMenuItem>("Later", SEL("greet:"), "");
    // Starts disabled, so that enabling it at the end of the first pass is a change that makes the
    // presenter update its menus.
    later->setEnabled(false);
    file->addItem(NSMake<NSMenuItem>("Greet", SEL("greet:"), ""));
    file->addItem(later);
    fileItem->setSubmenu(file);
    menu->addItem(fileItem);
    NSApp->setMainMenu(menu);
    std::vector<NSObject*> tracked;
    // The notice's object is recorded as it comes, for menus of any kind, since the filter is
    // null. The block holds a reference to the local vector, which is why the observer is removed
    // at the end of the test.
    NSRef<NSObject> token = NSNotificationCenter::defaultCenter().addObserverForName(NSMenuDidBeginTrackingNotification,
        nullptr, [&](NSNotification& note) { tracked.push_back(note.object()); });

    auto window = NSMake<NSWindow>(CGRectMake(100, 400, 300, 150));
    window->setTitle("Tracking");
    window->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(waitForWindow(*window));
    const std::string xid = Hex(presenter()->nativeWindowId(window->windowNumber()));
    auto* shown = static_cast<GtkWidget*>(presenter()->gtkWindow(window->windowNumber()));
    GtkWidget* bar = FindMenuBar(shown);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", xid }));
    // The second pass runs the same steps on the menus the first one changed. Its own setEnabled
    // changes nothing, and its wait ends at once.
    for (const char* pass : { "as first built", "rebuilt by the program" }) {
        SCOPED_TRACE(pass);
        EXPECT_TRUE(tracked.empty()) << "nothing before the click";
        GtkWidget* title = FindMenuItem(bar, "File");
        ASSERT_NE(title, nullptr);
        GtkAllocation a;
        gtk_widget_get_allocation(title, &a);
        int x = 0, y = 0;
        // Turns the middle of the title into the toplevel's coordinates, which are the ones
        // xdotool counts from the X window's top left. Measuring it keeps the test free of the
        // theme's font and padding.
        ASSERT_TRUE(gtk_widget_translate_coordinates(title, shown, a.width / 2, a.height / 2, &x, &y));
        ASSERT_TRUE(xdotool({ "mousemove", "--window", xid, std::to_string(x), std::to_string(y), "click", "1" }));
        EXPECT_TRUE(runUntil([&] { return !tracked.empty(); }, 20));
        // Exactly one notice, and its object is the File menu that opened, not the main menu that
        // holds it.
        ASSERT_EQ(tracked.size(), 1u);
        EXPECT_EQ(tracked.front(), file.get());
        ASSERT_TRUE(xdotool({ "key", "Escape" }));
        // Waits until no title is selected. If the menu were still open, the next pass's click
        // would close it and no second notice would come.
        EXPECT_TRUE(runUntil([&] { return !gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(bar)); }, 20));
        tracked.clear();
        // The program changes an item: the bar's menus are built anew.
        later->setEnabled(true);
        EXPECT_TRUE(runUntil([&] {
            GtkWidget* item = FindMenuItem(bar, "Later");
            return item && gtk_widget_get_sensitive(item);
        }, 20));
    }
    NSNotificationCenter::defaultCenter().removeObserver(token.get());
}

// Reads the bytes as they are. A file that cannot be opened gives an empty string, which callers
// see as a failed comparison or test for.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The stream closes when the function returns, so a child process
// started afterwards reads the complete content.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Goes through both directions with xclip as the other program: first it reads the three forms the
// pasteboard offers, then it offers one form at a time, and last the pasteboard is read at the
// very moment the clipboard changes hands.
TEST_F(PresenterTest, TheGeneralPasteboardAndTheDesktopsClipboardExchangeTextRtfAndImages)
{
    TempDir dir;
    // Makes a real PNG from the image of an empty window of that size. The sizes 8 and 4 give
    // different files, so the picture pasted cannot be taken for the one copied before.
    auto pngOf = [&](int size) {
        std::string path = (dir / ("image" + std::to_string(size) + ".png")).string();
        auto window = NSMake<NSWindow>(CGRectMake(0, 0, size, size));
        window->display().WritePNG(path);
        return path;
    };
    const std::string image = ReadFile(pngOf(8));
    const std::string text = "copied \xE2\x9C\x93";
    const std::string rtf = "{\\rtf1\\ansi {\\b copied} \\u10003?}";

    // The program copies all three forms: another program reads each.
    NSPasteboard& board = NSPasteboard::pasteboardWithName(NSGeneralPboard);
    // Declaring the types comes first and clears what the pasteboard held; each form's data is
    // then added to that declaration.
    board.declareTypes({ NSStringPboardType, NSRTFPboardType, NSPNGPboardType });
    board.setDataForType(text, NSStringPboardType);
    board.setDataForType(rtf, NSRTFPboardType);
    board.setDataForType(image, NSPNGPboardType);
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    // GTK names an owner only while this process holds the clipboard, so this waits until the
    // pasteboard's content has been offered. Starting xclip earlier could read what another
    // program had left there.
    ASSERT_TRUE(runUntil([&] { return gtk_clipboard_get_owner(clipboard) != nullptr; }, 10));
    // RTF is offered under two names, as programs ask for either, and both must yield the same
    // bytes.
    const struct {
        const char* mime;
        const std::string& bytes;
    } out[] = { { "UTF8_STRING", text }, { "text/rtf", rtf }, { "application/rtf", rtf }, { "image/png", image } };
    for (const auto& c : out) {
        std::string path = (dir / "out").string();
        // The child's output goes to a file and its exit is polled for. This process has to answer
        // the child's request from its run loop, so a plain wait for the child would leave each
        // waiting for the other.
        ChildProcess reader({ "xclip", "-o", "-selection", "clipboard", "-t", c.mime }, display(), {}, path);
        ASSERT_TRUE(runUntil([&] { return reader.poll(); }, 20)) << c.mime;
        EXPECT_EQ(reader.exitStatus(), 0) << c.mime;
        EXPECT_EQ(ReadFile(path), c.bytes) << c.mime;
    }

    // Another program copies one form: the pasteboard holds it alone.
    std::string png = pngOf(4);
    const std::string pastedImage = ReadFile(png);
    const std::string pastedText = "pasted \xE2\x9C\x97";
    const std::string pastedRtf = "{\\rtf1\\ansi pasted}";
    WriteFile((dir / "in.txt").string(), pastedText);
    WriteFile((dir / "in.rtf").string(), pastedRtf);
    const struct {
        const char* mime;
        std::string path;
        const char* type;
        const std::string& bytes;
    } in[] = {
        { "image/png", png, NSPNGPboardType, pastedImage },
        { "text/rtf", (dir / "in.rtf").string(), NSRTFPboardType, pastedRtf },
        { "UTF8_STRING", (dir / "in.txt").string(), NSStringPboardType, pastedText },
    };
    for (const auto& c : in) {
        ChildProcess writer({ "xclip", "-i", "-selection", "clipboard", "-t", c.mime, c.path }, display());
        // The data may be null until the other program's content has been fetched, and may still
        // be the last round's, so both are tested.
        EXPECT_TRUE(runUntil([&] {
            const std::string* data = board.dataForType(c.type);
            return data && *data == c.bytes;
        }, 20)) << c.mime;
        // The list must hold this one type: forms left from an earlier copy would let a program
        // paste the wrong content.
        EXPECT_EQ(board.types(), std::vector<std::string> { c.type }) << c.mime;
    }
    // Taking the clipboard back ends the last xclip.
    board.declareTypes({ NSStringPboardType });
    board.setDataForType("done", NSStringPboardType);
    EXPECT_TRUE(runUntil([&] { return gtk_clipboard_get_owner(clipboard) != nullptr; }, 10));

    // A paste at once after another program copies gets what it copied,
    // not what the pasteboard held before: read as soon as the clipboard
    // is taken, before its data can have come.
    std::optional<std::string> pasted;
    auto paste = +[](GtkClipboard* taker, GdkEvent*, gpointer out) {
        auto& result = *static_cast<std::optional<std::string>*>(out);
        // Skips changes made by this process, for which GTK names an owner, and any that come
        // after the first result.
        if (gtk_clipboard_get_owner(taker) || result)
            return;
        const std::string* data = NSPasteboard::pasteboardWithName(NSGeneralPboard).dataForType(NSStringPboardType);
        // An empty string is stored when there is no data. The optional then has a value either
        // way, so the wait below ends and the comparison reports what was missing.
        result = data ? *data : "";
    };
    gulong handler = g_signal_connect(clipboard, "owner-change", G_CALLBACK(paste), &pasted);
    ChildProcess writer({ "xclip", "-i", "-selection", "clipboard", "-t", "UTF8_STRING", in[2].path }, display());
    EXPECT_TRUE(runUntil([&] { return pasted.has_value(); }, 20));
    // The handler writes to the local optional, so it is taken off before more changes of owner
    // can call it.
    g_signal_handler_disconnect(clipboard, handler);
    EXPECT_EQ(pasted.value_or(""), pastedText);
    board.declareTypes({ NSStringPboardType });
    board.setDataForType("done", NSStringPboardType);
    EXPECT_TRUE(runUntil([&] { return gtk_clipboard_get_owner(clipboard) != nullptr; }, 10));
}

// A file list another program copies reaches the pasteboard as the file
// URL of its first local regular file; a copy with nothing usable leaves
// the pasteboard empty rather than holding what came before.
TEST_F(PresenterTest, AFileListOnTheClipboardBecomesAFileUrlAndAnUnusableCopyEmptiesThePasteboard)
{
    TempDir dir;
    // The expected URL is built from the resolved path. A temporary folder reached through a
    // symbolic link would otherwise have two spellings, and the comparison could fail on that
    // alone.
    const std::string folder = std::filesystem::canonical(dir.path()).string();
    WriteFile(folder + "/copied photo.png", "png");
    std::filesystem::create_directory(folder + "/sub");
    const std::string photo = "file://" + folder + "/copied%20photo.png";
    NSPasteboard& board = NSPasteboard::pasteboardWithName(NSGeneralPboard);
    // The first row passes over a comment and another host's file, and takes the localhost entry,
    // whose URL comes out without the host. A file on another host, a folder and an unknown type
    // each leave no types at all, and they stand among usable rows, so a result cannot simply be
    // carried over from the row before.
    const struct {
        const char* mime;
        std::string offered;
        std::vector<std::string> types;
    } cases[] = {
        { "text/uri-list", "# copied\r\nfile://otherhost/x.png\r\nfile://localhost" + folder + "/copied%20photo.png\r\n",
            { "public.file-url" } },
        { "text/uri-list", "file://otherhost" + folder + "/copied%20photo.png\r\n", {} },
        { "text/uri-list", photo + "\r\n", { "public.file-url" } },
        { "text/uri-list", "file://" + folder + "/sub\r\n", {} },
        { "text/uri-list", photo + "\r\n", { "public.file-url" } },
        { "application/x-unknown", "x", {} },
    };
    int step = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered);
        // A marker first, so each copy is seen to replace what the program wrote.
        board.declareTypes({ NSStringPboardType });
        // The number makes each marker different. Setting it takes the clipboard back from the
        // last xclip, and the wait that follows makes sure of that before the next one starts.
        board.setDataForType("marker " + std::to_string(++step), NSStringPboardType);
        GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
        ASSERT_TRUE(runUntil([&] { return gtk_clipboard_get_owner(clipboard) != nullptr; }, 10));
        const std::string path = (dir / "offered").string();
        WriteFile(path, c.offered);
        ChildProcess writer({ "xclip", "-i", "-selection", "clipboard", "-t", c.mime, path }, display());
        // Waits for the marker's type to go, which happens for usable and unusable copies alike:
        // the first leave a file URL in its place, the second an empty list.
        EXPECT_TRUE(runUntil([&] { return board.types() != std::vector<std::string> { NSStringPboardType }; }, 20));
        EXPECT_EQ(board.types(), c.types);
        if (!c.types.empty()) {
            const std::string* url = board.dataForType("public.file-url");
            EXPECT_EQ(url ? *url : "", photo);
        }
    }
    board.declareTypes({ NSStringPboardType });
    board.setDataForType("done", NSStringPboardType);
    EXPECT_TRUE(runUntil([&] { return gtk_clipboard_get_owner(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD)) != nullptr; }, 10));
}

// The text entry that has the focus inside a toplevel, or null when the focus is on another kind
// of widget or on none. In a file chooser the tests recognise the name field this way, by its
// focus and its text.
GtkWidget* FocusedEntry(GtkWidget* window)
{
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    return focus && GTK_IS_ENTRY(focus) ? focus : nullptr;
}

// Two answers are queued before the panel runs, because runModal returns only once the chooser is
// closed.
TEST_F(PresenterTest, TheUserAnswersASavePanelInAFileChooser)
{
    TempDir dir;
    auto panel = NSMake<NSSavePanel>();
    panel->setTitle("Export records");
    panel->setDirectoryURL(dir.path());
    panel->setNameFieldStringValue("records");
    panel->setAllowedFileTypes({ "csv" });
    // The chooser runs its own loop; the user types a name over the one
    // proposed, then confirms once the name is in.
    auto chooserWithName = [](const char* name) {
        // Builds a finder for a chooser whose focused entry holds exactly this name. The pointer
        // is copied into both lambdas and the finder runs after this function has returned, so the
        // name must outlive the panel's run, as string literals do.
        return [name] {
            return FindShownToplevel([name](GtkWidget* w) {
                GtkWidget* entry = GTK_IS_FILE_CHOOSER_DIALOG(w) ? FocusedEntry(w) : nullptr;
                return entry && std::string(gtk_entry_get_text(GTK_ENTRY(entry))) == name;
            });
        };
    };
    // Replaces the proposed name but does not press Return. The second answer waits until the
    // entry reads "visits", so a name still being typed cannot be confirmed.
    answerWhenShown(chooserWithName("records"),
        { "windowfocus", "--sync", "{window}", "key", "ctrl+a", "type", "--delay", "20", "visits" });
    answerWhenShown(chooserWithName("visits"), { "key", "Return" });
    NSModalResponse response = panel->runModal();
    EXPECT_EQ(response, NSModalResponseOK);
    // The user typed no extension; ".csv" comes from the allowed file types.
    EXPECT_EQ(panel->URL(), dir.path() / "visits.csv");
}

// An open panel's type pop-up becomes the chooser's filters, each asking
// the panel's delegate with its type chosen; a check box becomes a choice.
TEST_F(PresenterTest, AnOpenPanelsAccessoryBecomesTheChoosersFiltersAndChoices)
{
    TempDir dir;
    // The stream is a temporary and closes at the end of the statement, so both files are complete
    // before the chooser lists the folder.
    std::ofstream(dir / "a.csv") << "x\n";
    std::ofstream(dir / "b.xlsx") << "y";
    auto view = NSMake<NSView>(CGRectMake(0, 0, 300, 60));
    auto popup = NSMake<NSPopUpButton>();
    popup->addItemWithTitle("Text Files");
    popup->addItemWithTitle("Workbooks");
    popup->selectItemAtIndex(0);
    view->addSubview(popup);
    auto box = NSMake<NSCheckBoxButton>();
    box->setTitle("Open automatically");
    view->addSubview(box);
    // Accepts files by the pop-up's current choice: ".csv" for its first item, ".xlsx" otherwise.
    // It has no type of its own, so each chooser filter gives the right answer only if the pop-up
    // is set to that filter's type while the delegate is asked.
    struct ByType : NSOpenSavePanelDelegate {
        NSPopUpButton* popup = nullptr;
        bool panelShouldEnableURL(NSSavePanel&, const std::filesystem::path& url) override
        {
            return url.extension() == (popup->indexOfSelectedItem() == 0 ? ".csv" : ".xlsx");
        }
    } byType;
    byType.popup = popup.get();
    auto panel = NSMake<NSOpenPanel>();
    panel->setDirectoryURL(dir.path());
    panel->setAccessoryView(view);
    // The panel gets the address of a local object, which was declared before the panel and so
    // outlives it.
    panel->setDelegate(&byType);

    std::vector<std::string> filters;
    const std::string target = (dir / "b.xlsx").string();
    // The user picks the second type, ticks the box and the file (once the
    // folder's items are listed), then confirms.
    answerWhenShown(
        [&]() -> GtkWidget* {
            // This finder also acts as the user. It is called again and again until it returns the
            // dialog, so every step in it must bear repeating.
            GtkWidget* w = FindShownToplevel([](GtkWidget* w) { return GTK_IS_FILE_CHOOSER_DIALOG(w); });
            if (!w)
                return nullptr;
            GtkFileChooser* chooser = GTK_FILE_CHOOSER(w);
            // Cleared because each call fills the list again; otherwise two calls would leave four
            // names.
            filters.clear();
            GSList* list = gtk_file_chooser_list_filters(chooser);
            for (GSList* f = list; f; f = f->next)
                filters.emplace_back(gtk_file_filter_get_name(GTK_FILE_FILTER(f->data)));
            // Chooses the second filter, unless it is already chosen, so that repeated calls do
            // not keep changing it.
            if (list && list->next && gtk_file_chooser_get_filter(chooser) != list->next->data)
                gtk_file_chooser_set_filter(chooser, GTK_FILE_FILTER(list->next->data));
            // Frees the list's cells alone; the filters belong to the chooser.
            g_slist_free(list);
            gtk_file_chooser_set_choice(chooser, "choice0", "true");
            // Selecting may not take while the folder is still being listed. The name is therefore
            // read back, and Return is sent only once the chooser reports the target as selected.
            // The string read back is the caller's to free.
            gtk_file_chooser_select_filename(chooser, target.c_str());
            char* selected = gtk_file_chooser_get_filename(chooser);
            bool ready = selected && target == selected;
            g_free(selected);
            return ready ? w : nullptr;
        },
        { "windowfocus", "--sync", "{window}", "key", "Return" });
    EXPECT_EQ(panel->runModal(), NSModalResponseOK);
    EXPECT_EQ(filters, (std::vector<std::string> { "Text Files", "Workbooks" }));
    EXPECT_EQ(panel->URL(), dir.path() / "b.xlsx");
    EXPECT_EQ(popup->indexOfSelectedItem(), 1) << "the chooser's filter is the pop-up's choice";
    // The tick was made on the chooser's choice and must be found on the panel's own check box
    // after the run.
    EXPECT_EQ(box->state(), 1);
}

// A save panel's type pop-up renames the proposed file when the user picks
// another type in the chooser: the name as typed keeps its stem and takes
// the new type's extension.
class RenamingTarget : public NSObject {
    NS_DECLARE_CLASS(RenamingTarget)
public:
    // Runs as the pop-up's action. It takes the name from the panel and puts the new one back:
    // with the second item chosen, "visits.tab" keeps its stem and becomes "visits.csv". Another
    // kind of sender, or no panel set yet, leaves everything as it is.
    void selectType(NSObject* sender)
    {
        auto* popup = NSDynamicCast<NSPopUpButton>(sender);
        if (!popup || !panel)
            return;
        std::filesystem::path name(panel->nameFieldStringValue());
        name.replace_extension(popup->indexOfSelectedItem() == 0 ? ".tab" : ".csv");
        panel->setNameFieldStringValue(name.string());
    }
    // Set by the test and not owned; it has to stay valid for as long as the pop-up can send its
    // action.
    NSSavePanel* panel = nullptr;
};

// Gives the selector "selectType:" its method, so that the pop-up's action finds it.
void AddRenamingTargetActions(NSClass& cls) { cls.addMethod<RenamingTarget>("selectType:", &RenamingTarget::selectType); }

NS_DEFINE_CLASS(RenamingTarget, NSObject, AddRenamingTargetActions)

TEST_F(PresenterTest, ASavePanelsTypeChosenInTheChooserRenamesTheFile)
{
    TempDir dir;
    auto panel = NSMake<NSSavePanel>();
    panel->setDirectoryURL(dir.path());
    // The name starts with the first type's extension and the pop-up on its first item, so a
    // ".csv" name can only come from a change of type.
    panel->setNameFieldStringValue("records.tab");
    auto target = NSMake<RenamingTarget>();
    target->panel = panel.get();
    auto view = NSMake<NSView>(CGRectMake(0, 0, 300, 30));
    auto popup = NSMake<NSPopUpButton>();
    popup->addItemWithTitle("Tab-Separated Text");
    popup->addItemWithTitle("Comma-Separated Text");
    popup->selectItemAtIndex(0);
    popup->setTarget(target.get());
    popup->setAction(SEL("selectType:"));
    view->addSubview(popup);
    panel->setAccessoryView(view);
    // The user types a name of their own, then picks the second type.
    answerWhenShown(
        [] {
            // The first answer waits for the proposed name and types another in its place, still
            // with the old extension. That shows whether the renaming starts from what the user
            // typed or from what the program proposed.
            return FindShownToplevel([](GtkWidget* w) {
                GtkWidget* entry = GTK_IS_FILE_CHOOSER_DIALOG(w) ? FocusedEntry(w) : nullptr;
                return entry && std::string(gtk_entry_get_text(GTK_ENTRY(entry))) == "records.tab";
            });
        },
        { "windowfocus", "--sync", "{window}", "key", "ctrl+a", "type", "--delay", "20", "visits.tab" });
    std::string shown;
    // Counts the calls that found the dialog without the new name. After 100 the dialog is
    // confirmed all the same, so a missing rename ends in a failed check and not in an endless
    // modal run.
    int tries = 0;
    answerWhenShown(
        [&]() -> GtkWidget* {
            // Matches the entry while it still reads "visits.tab". The filter is set and the name
            // read back in the same call, since after a rename this test would no longer find the
            // dialog.
            GtkWidget* w = FindShownToplevel([](GtkWidget* w) {
                GtkWidget* entry = GTK_IS_FILE_CHOOSER_DIALOG(w) ? FocusedEntry(w) : nullptr;
                return entry && std::string(gtk_entry_get_text(GTK_ENTRY(entry))) == "visits.tab";
            });
            if (!w)
                return nullptr;
            GtkFileChooser* chooser = GTK_FILE_CHOOSER(w);
            GSList* list = gtk_file_chooser_list_filters(chooser);
            if (list && list->next)
                gtk_file_chooser_set_filter(chooser, GTK_FILE_FILTER(list->next->data));
            g_slist_free(list);
            // The chooser's current name is a new string that the caller frees. It is copied into
            // shown first, which the checks after the run compare.
            gchar* name = gtk_file_chooser_get_current_name(chooser);
            shown = name ? name : "";
            g_free(name);
            // Not renamed after a while: confirm anyway, and the checks below tell.
            return shown == "visits.csv" || ++tries > 100 ? w : nullptr;
        },
        { "windowfocus", "--sync", "{window}", "key", "Return" });
    EXPECT_EQ(panel->runModal(), NSModalResponseOK);
    EXPECT_EQ(shown, "visits.csv");
    EXPECT_EQ(panel->URL(), dir.path() / "visits.csv");
}

// Return must press the first button, and Escape the one titled Cancel, which is the second of
// three here and not the last.
TEST_F(PresenterTest, TheUserAnswersAnAlertWithTheKeysOfItsButtons)
{
    auto window = NSMake<NSWindow>(CGRectMake(100, 400, 300, 150));
    window->setTitle("Visits");
    window->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(waitForWindow(*window));
    const struct {
        const char* key;
        NSModalResponse expected;
    } cases[] = {
        { "Return", NSAlertFirstButtonReturn },
        { "Escape", NSAlertSecondButtonReturn },
    };
    for (const auto& c : cases) {
        // A new alert for each key, so the second run starts with nothing of the first one's
        // answer.
        auto alert = NSMake<NSAlert>();
        alert->setMessageText("Save the changes to \"Visits_2\"?");
        alert->setInformativeText("Your changes are lost when you don't save them.");
        alert->addButtonWithTitle("Save");
        alert->addButtonWithTitle("Cancel");
        alert->addButtonWithTitle("Don't Save");
        // Queued before runModal, which blocks until a button is pressed. Any message dialog will
        // do, as no other is open.
        answerWhenShown([] { return FindShownToplevel([](GtkWidget* w) { return GTK_IS_MESSAGE_DIALOG(w); }); },
            { "windowfocus", "--sync", "{window}", "key", c.key });
        EXPECT_EQ(alert->runModal(), c.expected) << c.key;
    }
}

// The pop-up menu's own window while it is shown.
GtkWidget* ShownMenu()
{
    // GTK shows a pop-up menu in a toplevel of its own whose single child is the menu, so the
    // child's type is what tells it from the other windows. The result is that toplevel, not the
    // menu inside it, and null once the menu is closed.
    return FindShownToplevel([](GtkWidget* w) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(w));
        return child && GTK_IS_MENU(child);
    });
}

TEST_F(PresenterTest, APopUpButtonsMenuOpensUnderItAndTheItemChosenIsSelected)
{
    auto target = NSMake<MenuTarget>();
    auto window = NSMake<NSWindow>(CGRectMake(100, 400, 300, 150));
    window->setTitle("Colours");
    auto button = NSMake<NSPopUpButton>();
    button->setFrame(CGRectMake(20, 60, 160, 24));
    button->addItemWithTitle("Red");
    button->addItemWithTitle("Green");
    // The separator takes an index of its own: Red is 0, Green 1, the separator 2 and Blue 3. That
    // is why End and Return are expected to select 3.
    button->addSeparator();
    button->addItemWithTitle("Blue");
    button->setTarget(target.get());
    button->setAction(SEL("greet:"));
    window->contentView()->addSubview(button);
    window->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(waitForWindow(*window));
    NSInteger number = window->windowNumber();
    std::string xid = std::to_string(presenter()->nativeWindowId(number));
    // The button spans 60 to 84 from the content's foot, so its middle is 72 up, or 150 - 72 = 78
    // below the content's top, and its lower edge 150 - 60 = 90 below. Across, the middle is 20 +
    // 160 / 2 = 100.
    int top = presenter()->contentTop(number);
    // The button's middle from the X window's top left, and its bottom.
    int x = 100, y = top + 150 - 72, bottom = top + 150 - 60;
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", xid }));

    // Escape dismisses the menu; End and Return choose its last item.
    const struct {
        std::vector<std::string> keys;
        NSInteger selected;
        // A running total, as both cases share one target: none after Escape, one after the
        // choice.
        int actions;
    } cases[] = {
        { { "Escape" }, 0, 0 },
        { { "End", "Return" }, 3, 1 },
    };
    int menuX = -1, menuY = -1;
    for (const auto& c : cases) {
        // Set back to -1 for each case, so that a place left from the first menu cannot pass for
        // the second one's.
        menuX = menuY = -1;
        answerWhenShown([&] {
            GtkWidget* menu = ShownMenu();
            // The place is noted while the menu is on the screen, since its window is gone by the
            // time the checks run.
            if (menu)
                gdk_window_get_origin(gtk_widget_get_window(menu), &menuX, &menuY);
            return menu;
        }, [&] {
            // Puts xdotool's key command in front of the case's keys; the lambda is called on the
            // spot and its result passed as the commands.
            std::vector<std::string> commands { "key" };
            commands.insert(commands.end(), c.keys.begin(), c.keys.end());
            return commands;
        }());
        ASSERT_TRUE(xdotool({ "mousemove", "--window", xid, std::to_string(x), std::to_string(y), "click", "1" }));
        // Both halves are needed. That no menu is shown is also true before the click has opened
        // one; a place noted proves that it was there and has closed.
        EXPECT_TRUE(runUntil([&] { return menuX >= 0 && !ShownMenu(); }, 20)) << c.keys.front();
        EXPECT_EQ(button->indexOfSelectedItem(), c.selected) << c.keys.front();
        EXPECT_EQ(target->greetings, c.actions) << c.keys.front();
        // Under the button, at its left edge.
        int windowX = 0, windowY = 0;
        gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(presenter()->gtkWindow(number))), &windowX, &windowY);
        // The menu should start at the button's left edge, 20 from the window's, and just under
        // its lower edge. The 12 points of leeway leave room for the theme's border and padding.
        EXPECT_NEAR(menuX - windowX, 20, 12) << c.keys.front();
        EXPECT_NEAR(menuY - windowY, bottom, 12) << c.keys.front();
    }
    EXPECT_EQ(button->stringValue(), "Blue");
}

// A pop-up's disabled item shows in its menu but cannot be chosen: the
// keys pass over it to the next item.
TEST_F(PresenterTest, APopUpButtonsDisabledItemCannotBeChosen)
{
    auto target = NSMake<MenuTarget>();
    auto window = NSMake<NSWindow>(CGRectMake(100, 400, 300, 150));
    auto button = NSMake<NSPopUpButton>();
    button->setFrame(CGRectMake(20, 60, 160, 24));
    for (const char* title : { "All Scripts", "No Folders", "Last" })
        button->addItemWithTitle(title);
    // Item 1 is switched off; the call's result tells that the index was accepted.
    ASSERT_TRUE(button->setItemEnabled(1, false));
    button->setTarget(target.get());
    button->setAction(SEL("greet:"));
    window->contentView()->addSubview(button);
    window->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(waitForWindow(*window));
    NSInteger number = window->windowNumber();
    std::string xid = std::to_string(presenter()->nativeWindowId(number));
    int top = presenter()->contentTop(number);
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", xid }));
    std::vector<std::pair<std::string, bool>> items;
    answerWhenShown(
        [&] {
            GtkWidget* menu = ShownMenu();
            if (!menu)
                return menu;
            // The finder may run more than once, so the list is started afresh each time.
            items.clear();
            GList* children = gtk_container_get_children(GTK_CONTAINER(gtk_bin_get_child(GTK_BIN(menu))));
            for (GList* c = children; c; c = c->next)
                if (GTK_IS_MENU_ITEM(c->data) && !GTK_IS_SEPARATOR_MENU_ITEM(c->data))
                    items.emplace_back(gtk_menu_item_get_label(GTK_MENU_ITEM(c->data)),
                        gtk_widget_get_sensitive(GTK_WIDGET(c->data)));
            g_list_free(children);
            return menu;
        },
        { "key", "Home", "Down", "Return" });
    // The same button frame and window height as in the test before, hence the same point: 100
    // across and 78 below the content's top.
    ASSERT_TRUE(xdotool({ "mousemove", "--window", xid, "100", std::to_string(top + 150 - 72), "click", "1" }));
    // Items seen means that the menu was open; no menu shown means that the choice is complete.
    EXPECT_TRUE(runUntil([&] { return !items.empty() && !ShownMenu(); }, 20));
    EXPECT_EQ(items,
        (std::vector<std::pair<std::string, bool>> { { "All Scripts", true }, { "No Folders", false },
            { "Last", true } }));
    // Home goes to item 0, and Down moves on to 2 because 1 is off. Landing on 1 would have left
    // Return with nothing to choose.
    EXPECT_EQ(button->indexOfSelectedItem(), 2) << "Down passes over the disabled item";
    EXPECT_EQ(target->greetings, 1);
}

// Calls the presenter's menu directly, without a button. The call blocks until the menu closes, so
// each answer is queued before it.
TEST_F(PresenterTest, AMenuAtThePointerAnswersTheItemChosen)
{
    auto window = NSMake<NSWindow>(CGRectMake(100, 400, 300, 150));
    window->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(waitForWindow(*window));
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(presenter()->nativeWindowId(window->windowNumber())) }));
    auto menu = NSMake<NSMenu>();
    for (const char* title : { "Copy", "Paste", "Clear" }) {
        auto item = NSMake<NSMenuItem>(title, SEL(), "");
        menu->addItem(item);
    }
    // A check mark makes the middle item a different kind of widget, which must not disturb which
    // item the answer names.
    menu->itemAtIndex(1)->setState(1);
    answerWhenShown(&ShownMenu, { "key", "End", "Return" });
    // The result has two layers: the optional says whether the presenter showed the menu at all,
    // and the pointer inside says which item was chosen, null when it was dismissed, as with
    // Escape further down.
    std::optional<NSMenuItem*> chosen = presenter()->popUpMenu(*menu, nullptr, {});
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, menu->itemAtIndex(2));

    answerWhenShown(&ShownMenu, { "key", "Escape" });
    chosen = presenter()->popUpMenu(*menu, nullptr, {});
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, nullptr);
}


// A view in a menu item, as a colour palette is: green, and a click on it
// performs the item's action itself and closes the menu.
class MenuItemView : public NSView {
public:
    using NSView::NSView;
    void drawRect(CGContext& context, CGRect) override
    {
        context.SetRGBFillColor(0, 0.5, 0, 1);
        context.FillRect(bounds());
    }
    // Notes the place of the click before anything else, so it is known even if the view is in no
    // menu. In a menu it performs the action first and then ends the tracking, which is what makes
    // popUpMenu return.
    void mouseUp(NSEvent& event) override
    {
        clicked = event.locationInWindow();
        NSMenuItem* item = enclosingMenuItem();
        if (!item || !item->menu())
            return;
        item->menu()->performActionForItemAtIndex(0);
        item->menu()->cancelTracking();
    }
    std::optional<CGPoint> clicked;
};

// Shows the view's pixels in the open menu and then clicks on them. The item has no action of its
// own, so what is checked is the drawing, the place of the click and that the menu names no item
// as chosen.
TEST_F(PresenterTest, AViewInAMenuShowsItselfAndTakesTheClickOverIt)
{
    auto window = NSMake<NSWindow>(CGRectMake(100, 400, 300, 150));
    window->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(waitForWindow(*window));
    auto menu = NSMake<NSMenu>();
    auto item = NSMake<NSMenuItem>("", SEL(), "");
    auto view = NSMake<MenuItemView>(CGRectMake(0, 0, 160, 80));
    item->setView(view);
    menu->addItem(item);
    menu->addItem(NSMake<NSMenuItem>("Other", SEL(), ""));
    EXPECT_EQ(view->enclosingMenuItem(), item.get());
    bool green = false;
    // The first three looks that find the menu are let go by, so that it has had time to draw
    // before its pixels are read.
    int ticks = 0;
    answerWhenShown(
        [&]() -> GtkWidget* {
            GtkWidget* top = ShownMenu();
            if (!top || ++ticks < 4)
                return nullptr;
            GdkWindow* gdk = gtk_widget_get_window(top);
            // Reading the window back can fail and give null; green then stays false and the check
            // after the run reports it.
            if (GdkPixbuf* image = gdk_pixbuf_get_from_window(gdk, 0, 0, gdk_window_get_width(gdk), gdk_window_get_height(gdk))) {
                // The pixel at (80, 40), the middle of the view's 160 x 80 and the point the click
                // goes to. Rows are found by the rowstride, which may be longer than the pixels
                // need.
                const guchar* p = gdk_pixbuf_get_pixels(image) + 40 * gdk_pixbuf_get_rowstride(image)
                    + 80 * gdk_pixbuf_get_n_channels(image);
                // The view fills with a green of 0.5, about 128 of 255. The bounds of 100 and 160
                // allow for rounding, and the low red and blue rule out a menu's grey or white.
                green = p[0] < 30 && p[1] > 100 && p[1] < 160 && p[2] < 30;
                gdk_pixbuf_save(image, ScreenshotPath("MenuItemView.png").c_str(), "png", nullptr, nullptr);
                g_object_unref(image);
            }
            return top;
        },
        { "mousemove", "--window", "{window}", "80", "40", "click", "1" });
    std::optional<NSMenuItem*> chosen = presenter()->popUpMenu(*menu, nullptr, {});
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, nullptr) << "the view chose, not the menu";
    EXPECT_TRUE(green) << "the view draws in its item";
    ASSERT_TRUE(view->clicked.has_value());
    // The click was aimed at (80, 40) in the menu's window, and the menu's border shifts that a
    // little within the view. The wide limits take this in, yet still catch a place outside the
    // view or one in a wrong scale.
    EXPECT_GT(view->clicked->x, 40);
    EXPECT_LT(view->clicked->x, 120);
    EXPECT_GT(view->clicked->y, 10) << "upward from the view's foot";
    EXPECT_LT(view->clicked->y, 70);
}

// The longest run of darker pixels (ink, an underline) in any row of a
// rectangle of the image.
int LongestDarkRun(GdkPixbuf* image, int left, int top, int width, int height)
{
    // The rectangle is clamped to the image, so one that reaches past an edge, or misses the
    // image, reads no pixel outside it; with nothing to look at the result is 0.
    int channels = gdk_pixbuf_get_n_channels(image), stride = gdk_pixbuf_get_rowstride(image);
    const guchar* pixels = gdk_pixbuf_get_pixels(image);
    int longest = 0;
    for (int y = std::max(0, top); y < std::min(top + height, gdk_pixbuf_get_height(image)); ++y) {
        int run = 0;
        for (int x = std::max(0, left); x < std::min(left + width, gdk_pixbuf_get_width(image)); ++x) {
            const guchar* p = pixels + y * stride + x * channels;
            // A pixel counts as dark when its channels add up to less than 510, an average under
            // 170. A lighter one sets the run back to 0, so dark, dark, light, dark gives 2.
            // Letters make short runs and an underline a long one.
            run = (p[0] + p[1] + p[2]) < 3 * 170 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// Opens a menu with the same word twice, styled and plain. The styles are checked on the label's
// attributes, and the underline also in the pixels, with the plain item as the measure.
TEST_F(PresenterTest, AStyledItemShowsInItsFacesInThePopUp)
{
    auto window = NSMake<NSWindow>(CGRectMake(100, 400, 300, 150));
    window->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(waitForWindow(*window));
    auto menu = NSMake<NSMenu>();
    NSTitleAttributes faces;
    faces.pointSize = 16;
    faces.bold = true;
    faces.obliqueness = 0.2;
    faces.underline = true;
    auto styled = NSMake<NSMenuItem>("", SEL(), "");
    styled->setAttributedTitle("Monday", faces);
    menu->addItem(styled);
    menu->addItem(NSMake<NSMenuItem>("Monday", SEL(), ""));

    // Filled by the finder while the menu is open and checked after it has closed, when the
    // widgets can no longer be asked.
    struct Seen {
        bool bold = false, oblique = false, underline = false;
        int styledRun = 0, plainRun = 0, plainWidth = 0;
        int ticks = 0;
    } seen;
    answerWhenShown(
        [&]() -> GtkWidget* {
            GtkWidget* top = ShownMenu();
            // Looked at once it has had a few frames to draw.
            if (!top || ++seen.ticks < 4)
                return nullptr;
            GtkWidget* shell = gtk_bin_get_child(GTK_BIN(top));
            GList* items = gtk_container_get_children(GTK_CONTAINER(shell));
            GdkWindow* gdk = gtk_widget_get_window(top);
            GdkPixbuf* image = gdk_pixbuf_get_from_window(gdk, 0, 0, gdk_window_get_width(gdk), gdk_window_get_height(gdk));
            // The row tells the two items apart, as both read "Monday": 0 is the styled one. It is
            // advanced in the loop's head, so an item without a label is skipped and still
            // counted.
            int row = 0;
            for (GList* i = items; i && image; i = i->next, ++row) {
                GtkWidget* label = gtk_bin_get_child(GTK_BIN(i->data));
                if (!GTK_IS_LABEL(label))
                    continue;
                int x = 0, y = 0, width = 0, height = 0;
                // The label's place is turned into the menu window's coordinates, which are those
                // of the picture taken of that window.
                gtk_widget_translate_coordinates(label, top, 0, 0, &x, &y);
                pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(label)), &width, &height);
                int run = LongestDarkRun(image, x, y, gtk_widget_get_allocated_width(label),
                    gtk_widget_get_allocated_height(label));
                if (row == 0) {
                    seen.styledRun = run;
                    PangoAttrList* attributes = gtk_label_get_attributes(GTK_LABEL(label));
                    PangoAttrIterator* it = attributes ? pango_attr_list_get_iterator(attributes) : nullptr;
                    // Made even when the label has no attributes: it then holds the defaults, bold
                    // and oblique come out false, and there is one description to free in every
                    // case.
                    PangoFontDescription* font = pango_font_description_new();
                    if (it) {
                        pango_attr_iterator_get_font(it, font, nullptr, nullptr);
                        auto* underline = reinterpret_cast<PangoAttrInt*>(pango_attr_iterator_get(it, PANGO_ATTR_UNDERLINE));
                        seen.underline = underline && underline->value == PANGO_UNDERLINE_SINGLE;
                        pango_attr_iterator_destroy(it);
                    }
                    seen.bold = pango_font_description_get_weight(font) >= PANGO_WEIGHT_BOLD;
                    seen.oblique = pango_font_description_get_style(font) != PANGO_STYLE_NORMAL;
                    pango_font_description_free(font);
                } else {
                    seen.plainRun = run;
                    // The width of the plain text as laid out, without the room the label has
                    // around it. It is what both runs are measured against.
                    seen.plainWidth = width;
                }
            }
            if (image) {
                gdk_pixbuf_save(image, ScreenshotPath("StyledPopUpItems.png").c_str(), "png", nullptr, nullptr);
                g_object_unref(image);
            }
            g_list_free(items);
            return top;
        },
        { "key", "Escape" });
    std::optional<NSMenuItem*> chosen = presenter()->popUpMenu(*menu, nullptr, {});
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, nullptr);
    EXPECT_TRUE(seen.bold);
    EXPECT_TRUE(seen.oblique);
    EXPECT_TRUE(seen.underline);
    // Guards the two comparisons below: with a width of 0 any run would pass as an underline.
    ASSERT_GT(seen.plainWidth, 20);
    // The underline: a dark line nearly as long as the text; the plain
    // title has none.
    EXPECT_GE(seen.styledRun, seen.plainWidth * 8 / 10) << seen.styledRun;
    EXPECT_LT(seen.plainRun, seen.plainWidth / 2) << seen.plainRun;
}


// A drop-down list's window: it never takes the keys from its document.
class KeylessWindow : public NSWindow {
public:
    using NSWindow::NSWindow;
    bool canBecomeKeyWindow() const override { return false; }
};

// A list window opens over a document that is being typed in. Clicking the list must not move the
// keyboard, neither in GTK's focus nor in the application's key window.
TEST_F(PresenterTest, ABorderlessWindowThatNeverTakesTheKeysShowsBareAndLeavesTypingToTheKeyWindow)
{
    // A main menu is set so that there is a bar the list could wrongly be given.
    auto menu = NSMake<NSMenu>("Main");
    auto fileItem = NSMake<NSMenuItem>("File", SEL(), "");
    fileItem->setSubmenu(NSMake<NSMenu>("File"));
    menu->addItem(fileItem);
    NSApp->setMainMenu(menu);

    auto window = NSMake<NSWindow>(CGRectMake(80, 400, 320, 120));
    window->setTitle("Document");
    auto field = NSMake<NSTextField>(CGRectMake(20, 48, 280, 24));
    window->contentView()->addSubview(field);
    window->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(waitForWindow(*window));
    // The menu bar comes over the content, not out of it.
    EXPECT_EQ(window->frame().size, CGSizeMake(320, 120));
    unsigned long xid = presenter()->nativeWindowId(window->windowNumber());
    int top = presenter()->contentTop(window->windowNumber());
    // The click puts the document's field in charge of the keys before the list opens. The point
    // is the field's middle, 60 above the foot of a content 120 high and so 60 below its top.
    ASSERT_TRUE(xdotool({ "mousemove", "--window", Hex(xid), "160", std::to_string(top + 60), "click", "1" }));

    NSRef<NSWindow> list(new KeylessWindow(CGRectMake(100, 300, 150, 90)));
    list->setStyleMask(NSWindowStyleMaskBorderless);
    list->orderFront();
    ASSERT_TRUE(waitForWindow(*list));
    auto* shown = static_cast<GtkWindow*>(presenter()->gtkWindow(list->windowNumber()));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(presenter()->contentTop(list->windowNumber()), 0) << "no menu bar over the list";
    EXPECT_FALSE(gtk_window_get_decorated(shown));
    // GTK is told that the window takes no focus, which is how the desktop learns to leave the
    // keyboard where it is.
    EXPECT_FALSE(gtk_window_get_accept_focus(shown));
    GtkAllocation size;
    gtk_widget_get_allocation(GTK_WIDGET(shown), &size);
    EXPECT_EQ(size.width, 150) << "as wide as the window, not as its menu bar";

    // A click in the list and typing after it: the document keeps the keys.
    unsigned long listId = presenter()->nativeWindowId(list->windowNumber());
    ASSERT_TRUE(xdotool({ "mousemove", "--window", Hex(listId), "20", "20", "click", "1" }));
    ASSERT_TRUE(xdotool({ "type", "--delay", "20", "Ok" }));
    // The letters turn up in the document's field although the last click was in the list.
    EXPECT_TRUE(runUntil([&] { return field->stringValue() == "Ok"; }, 20)) << field->stringValue();
    EXPECT_EQ(NSApp->keyWindow(), window.get());
    list->orderOut();
}


// Stands in for the program's command handler and keeps the tag of each menu item that sends to
// it, in the order they arrive.
class CommandRecorder : public NSObject {
    NS_DECLARE_CLASS(CommandRecorder)
public:
    void dispatchMenuCommand(NSObject* sender)
    {
        // Senders that are not menu items are passed over, since they have no tag to record.
        if (auto* item = dynamic_cast<NSMenuItem*>(sender))
            tags.push_back(item->tag());
    }
    std::vector<NSInteger> tags;
};

// The selector registered here is the one the menu items of the nib send; the test changes their
// target, not their action.
void AddCommandRecorderActions(NSClass& cls)
{
    cls.addMethod<CommandRecorder>("dispatchMenuCommand:", &CommandRecorder::dispatchMenuCommand);
}

NS_DEFINE_CLASS(CommandRecorder, NSObject, AddCommandRecorderActions)

void CollectKeyedItems(NSMenu& menu, std::vector<NSMenuItem*>& out)
{
    // Collects the items with a key equivalent in menu order, going down into submenus. An item
    // that has a submenu is searched and not collected itself. The pointers are not owned: they
    // hold for as long as the menu does.
    for (const NSRef<NSMenuItem>& item : menu.itemArray()) {
        if (NSMenu* sub = item->submenu())
            CollectKeyedItems(*sub, out);
        else if (!item->keyEquivalent().empty())
            out.push_back(item.get());
    }
}

// Every item of the program's menu bars that has a key equivalent: the
// desktop's menu shows that key, and pressing it sends the item's command.
TEST_F(PresenterTest, TheProgramsMenuBarsShowAndAnswerTheKeysOfTheirMenuResource)
{
    // The nib's outlets name the program's delegate, which is not here.
    std::string xml = ReadFile(std::string(TN_RESOURCE_DIR) + "/nibs/TNApp_runtime.xml");
    // ReadFile gives an empty string for a missing file, so this is where a wrong resource path
    // shows.
    ASSERT_FALSE(xml.empty());
    // Removes one outlet attribute per turn, closing quote included, until none is found. The
    // searched text is 9 characters long and the closing quote is looked for after that: in '
    // outlet="ab"' it is found at 11 and 12 characters go.
    for (size_t at; (at = xml.find(" outlet=\"")) != std::string::npos;)
        xml.erase(at, xml.find('"', at + 10) + 1 - at);
    // Nor are the program's own views of colour items.
    for (size_t at; (at = xml.find("<view class=\"TNColorPalette")) != std::string::npos;)
        xml.erase(at, xml.find("/>", at) + 2 - at);
    NSNibContents nib;
    std::string error;
    ASSERT_TRUE(NSNib::loadNibData(xml, nullptr, nib, &error)) << error;
    auto recorder = NSMake<CommandRecorder>();
    auto window = NSMake<NSWindow>(CGRectMake(100, 400, 300, 150));
    window->setTitle("Menus");
    window->makeKeyAndOrderFront(nullptr);

    // The key as xdotool names it, and as GTK's label holds it.
    const struct {
        // Key equivalents whose name for xdotool is not the character itself. They replace the
        // values worked out from the key's first character in the loop below.
        const char* key;
        const char* pressed;
        guint keyval;
    } keys[] = { { ",", "ctrl+comma", GDK_KEY_comma }, { "\uF701", "ctrl+Down", GDK_KEY_Down },
        { "\uF700", "ctrl+Up", GDK_KEY_Up } };
    for (const char* name : { "MainMenu", "BrowseMenuBar", "FindMenuBar", "LayoutMenuBar" }) {
        NSMenu* bar = nib.menuNamed(name);
        ASSERT_NE(bar, nullptr) << name;
        std::vector<NSMenuItem*> items;
        CollectKeyedItems(*bar, items);
        ASSERT_FALSE(items.empty()) << name;
        for (NSMenuItem* item : items) {
            // Each item now reports to the recorder and is switched on, whatever the program would
            // have decided, so that its key can be pressed at any time.
            item->setTarget(recorder.get());
            item->setEnabled(true);
        }
        NSApp->setMainMenu(NSRef<NSMenu>(bar));
        GtkWidget* shown = nullptr;
        // The bar of the pass before may still be up. Waiting for the new menu's first item makes
        // sure that the lookups below read the new one.
        ASSERT_TRUE(runUntil([&] {
            shown = FindMenuBar(static_cast<GtkWidget*>(presenter()->gtkWindow(window->windowNumber())));
            return shown && FindMenuItem(shown, items.front()->title());
        }, 20)) << name;
        ASSERT_TRUE(waitForWindow(*window));
        for (NSMenuItem* item : items) {
            const std::string& key = item->keyEquivalent();
            const std::string what = std::string(name) + " " + item->title() + " " + key;
            // A single upper-case letter asks for Shift: "G" is pressed as "ctrl+shift+g", while
            // the label shows the lower-case key value with the Shift modifier beside it.
            const bool shifted = key.size() == 1 && std::isupper(static_cast<unsigned char>(key[0]));
            guint keyval = gdk_keyval_to_lower(gdk_unicode_to_keyval(gunichar(key[0])));
            std::string pressed = std::string("ctrl+") + (shifted ? "shift+" : "") + char(std::tolower(key[0]));
            for (const auto& k : keys) {
                if (key == k.key) {
                    keyval = k.keyval;
                    pressed = k.pressed;
                }
            }
            GtkWidget* entry = FindMenuItem(shown, item->title());
            ASSERT_NE(entry, nullptr) << what;
            GtkWidget* label = gtk_bin_get_child(GTK_BIN(entry));
            ASSERT_TRUE(GTK_IS_ACCEL_LABEL(label)) << what;
            guint shownKey = 0;
            GdkModifierType mods {};
            gtk_accel_label_get_accel(GTK_ACCEL_LABEL(label), &shownKey, &mods);
            EXPECT_EQ(shownKey, keyval) << what;
            EXPECT_EQ(mods, GdkModifierType(GDK_CONTROL_MASK | (shifted ? GDK_SHIFT_MASK : 0))) << what;

            // Cleared before each key, so the one tag expected must come from this key press.
            recorder->tags.clear();
            ASSERT_TRUE(xdotool({ "key", pressed }));
            EXPECT_TRUE(runUntil([&] { return !recorder->tags.empty(); }, 10)) << what << " does not answer " << pressed;
            // Compares the whole list, so a key that sends its command twice, or sends that of
            // another item too, fails here.
            EXPECT_EQ(recorder->tags, std::vector<NSInteger> { item->tag() }) << what;
        }
    }
}


// A text view of its own: the compositions and the characters it is sent.
class CompositionRecorder : public NSView {
public:
    using NSView::NSView;
    bool acceptsFirstResponder() const override { return true; }
    // Writes a composition as its text and caret in brackets and plain characters as they are, so
    // the two cannot be confused in one list. Events with neither, such as a modifier pressed
    // alone, leave no entry.
    void keyDown(NSEvent& event) override
    {
        if (event.composition())
            seen.push_back("[" + event.composition()->text + "|" + std::to_string(event.composition()->caret) + "]");
        else if (!event.characters().empty())
            seen.push_back(event.characters());
    }
    std::vector<std::string> seen;
};

TEST_F(PresenterTest, TheInputMethodsCompositionReachesTheKeyViewAsItChanges)
{
    auto window = NSMake<NSWindow>(CGRectMake(80, 400, 320, 120));
    window->setTitle("Composing");
    NSRef<CompositionRecorder> view(new CompositionRecorder(CGRectMake(0, 0, 320, 120)));
    window->contentView()->addSubview(view);
    window->makeKeyAndOrderFront(nullptr);
    window->makeFirstResponder(view.get());
    ASSERT_TRUE(waitForWindow(*window));
    // Keys go to whichever window has the focus, so the test waits until the presenter has an
    // active one before it types.
    ASSERT_TRUE(runUntil([&] { return presenter()->hasActiveWindow(); }, 10));
    // A character by its code: the input method shows "u" and the digits
    // as they come, then ends the composition and commits the character.
    ASSERT_TRUE(xdotool({ "key", "--delay", "40", "ctrl+shift+u", "e", "9", "space" }));
    // One entry for each change, with the caret after the last character; then the empty
    // composition that ends it, and only then the character. The order matters to a view, which
    // has to remove the provisional text before it inserts the final one.
    const std::vector<std::string> expected { "[u|1]", "[ue|2]", "[ue9|3]", "[|0]", "\xC3\xA9" };
    // Waits for at least that many entries, so a surplus does not stall the test but shows up in
    // the comparison.
    EXPECT_TRUE(runUntil([&] { return view->seen.size() >= expected.size(); }, 20));
    EXPECT_EQ(view->seen, expected);
}

}

// Remembers the clicks it gets, at their place on the screen.
class ClickCatcher : public NSWindow {
public:
    using NSWindow::NSWindow;
    // Takes the events and passes none on to NSWindow, so a click has no effect beyond being
    // noted. Places are converted to the screen, as the window's own coordinates would not show
    // where the click was made.
    void sendEvent(NSEvent& event) override
    {
        if (event.type() == NSEventTypeLeftMouseDown)
            clicks.push_back(convertBaseToScreen(event.locationInWindow()));
    }
    std::vector<CGPoint> clicks;
};

TEST_F(PresenterTest, TheScreensPixelsAreReadBackAndAClearWindowTakesClicksAnywhere)
{
    auto window = NSMake<NSWindow>(CGRectMake(300, 300, 200, 100));
    window->setTitle("Screen pixels");
    window->contentView()->addSubview(NSMake<ShadeView>(CGRectMake(0, 0, 200, 100)));
    window->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(waitForWindow(*window));
    // The window's content as the X server shows it, wherever the window
    // manager put it: its middle, found through the presented frame.
    uint32_t middle = 0;
    EXPECT_TRUE(runUntil([&] {
        const CGRect f = window->frame();
        // Captures 5 x 5 points around the content's middle and reads the centre one. The frame is
        // read anew on each pass, since the window may still be moved, and a capture that fails
        // counts as 0, which matches neither colour.
        CGContextRef shot = CGWindowListCreateImage(CGRectMake(f.origin.x + f.size.width / 2 - 2, f.origin.y + f.size.height / 2 - 2, 5, 5));
        middle = shot ? shot->PixelAt(2, 2) & 0xFFFFFF : 0;
        // Green 0.3 may round either way.
        return middle == 0x004DFFu || middle == 0x004CFFu;
    }, 10)) << std::hex << middle;

    // A clear window over the screen is not shown: a click beside every
    // window still reaches it.
    auto catcher = NSMake<ClickCatcher>(CGRectMake(0, 0, 1280, 900));
    // Fully clear, which makes the presenter treat the window as a catcher of clicks instead of
    // showing it.
    catcher->setAlphaValue(0);
    catcher->orderFront(nullptr);
    // Brings the presenter up to date at once, so its answers can be checked without running the
    // loop.
    presenter()->refresh();
    // An id of 0 means that the window has no X window, so the click below has to reach it by
    // another way.
    EXPECT_EQ(presenter()->nativeWindowId(catcher->windowNumber()), 0u);
    EXPECT_EQ(presenter()->catcherWindow(), catcher->windowNumber());
    // Without a window given, the point counts from the screen's top left. At 50 from the top of a
    // screen 1024 high it lies at 974, above the catcher's frame, which ends at 900.
    ASSERT_TRUE(xdotool({ "mousemove", "1200", "50", "click", "1" }));
    EXPECT_TRUE(runUntil([&] { return !catcher->clicks.empty(); }, 10));
    // A failed EXPECT does not stop the test, so the list is tested again before its first entry
    // is read.
    if (!catcher->clicks.empty()) {
        EXPECT_NEAR(catcher->clicks[0].x, 1200, 1);
    }
    // Once ordered out, the window must no longer be named as the catcher, or it would go on
    // taking clicks.
    catcher->orderOut(nullptr);
    presenter()->refresh();
    EXPECT_EQ(presenter()->catcherWindow(), 0);
}

// Shows the panel through a colour well, compares it with the screen, then runs it modally and
// types a colour. Three results are checked: the run ends by Escape, the panel is gone, and the
// well holds the colour typed.
TEST_F(PresenterTest, TheColourPanelRunModallyShowsItsFieldTakesTypedDigitsAndEndsOnEscape)
{
    auto window = NSMake<NSWindow>(CGRectMake(100, 400, 300, 150));
    window->setTitle("Well");
    auto well = NSMake<NSColorWell>();
    well->setFrame(CGRectMake(20, 40, 60, 30));
    window->contentView()->addSubview(well);
    window->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(waitForWindow(*window));

    // Shown over the window: the screen holds the panel's own image.
    NSColorPanel* panel = NSColorPanel::sharedColorPanel();
    // Without alpha the colour is six hexadecimal digits, the number typed below.
    panel->setShowsAlpha(false);
    // Makes the well the one the panel works for and brings the panel up, so the colour chosen
    // arrives in the well.
    well->activate(true);
    ASSERT_TRUE(waitForWindow(*panel));
    const NSInteger number = panel->windowNumber();
    const std::string shot = ScreenshotPath("PresenterColourPanel.png");
    double share = 1;
    EXPECT_TRUE(runUntil([&] {
        share = RunToEnd({ "import", "-window", Hex(presenter()->nativeWindowId(number)), shot }, display()) == 0
            ? DifferingShare(shot, *panel, presenter()->contentTop(number))
            : 1;
        return share < 0.01;
    }, 20)) << share;

    // Run modally, as a well's loop runs it: digits and Return give the
    // well the colour, Escape ends the run.
    auto panelShown = [number, this] {
        // The finder passes the panel on only once it is mapped, as xdotool needs a window on the
        // screen to give the focus to.
        auto* w = static_cast<GtkWidget*>(presenter()->gtkWindow(number));
        return w && gtk_widget_get_mapped(w) ? w : nullptr;
    };
    answerWhenShown(panelShown,
        { "windowfocus", "--sync", "{window}", "key", "--delay", "20", "1", "a", "2", "b", "3", "c", "Return", "Escape" });
    // A hang guard: a panel the keys never reach is stopped, not waited on.
    bool guarded = false;
    auto guard = NSTimer::timerWithTimeInterval(90, false, [&guarded](NSTimer&) {
        guarded = true;
        NSApp->abortModal();
    });
    // Added for the modal mode, the one the loop runs in during runModalForWindow; in the default
    // mode alone it would not fire there.
    NSRunLoop::currentRunLoop().addTimer(guard, NSModalPanelRunLoopMode);
    NSApp->runModalForWindow(panel);
    // The timer's block refers to a local flag, so it is stopped before that goes out of scope.
    guard->invalidate();
    EXPECT_FALSE(guarded) << "Escape closes the panel, ending the run";
    EXPECT_FALSE(panel->isVisible());
    // Rounds to the nearest byte, so a component such as 0x1A / 255 comes back as 0x1A even if it
    // is a hair below.
    auto byte = [](double c) { return unsigned(std::lround(c * 255)); };
    NSColor* chosen = well->color();
    EXPECT_EQ(byte(chosen->redComponent()) << 16 | byte(chosen->greenComponent()) << 8 | byte(chosen->blueComponent()),
        0x1A2B3Cu);
    // The panel is shared by the whole process, so the well lets go of it before it is destroyed.
    well->deactivate();
}

// A panel carries no menu bar: the menus are the document window's, which
// keeps its bar. A floating panel stays above a document window brought
// up after it (on the screen, and for a window manager as the main
// window's transient), by the program or by another client; a panel of
// the normal level goes under it.
TEST_F(PresenterTest, APanelShowsNoMenuBarAndAFloatingOneStaysAboveTheDocumentWindowRaised)
{
    auto menu = NSMake<NSMenu>("Main");
    auto fileItem = NSMake<NSMenuItem>("File", SEL(), "");
    fileItem->setSubmenu(NSMake<NSMenu>("File"));
    menu->addItem(fileItem);
    NSApp->setMainMenu(menu);

    auto document = NSMake<NSWindow>(CGRectMake(100, 300, 500, 400));
    document->setTitle("Document");
    // Document, floating and plain panel each have a colour of their own. A crop of the screen
    // then differs either hardly at all or almost everywhere from the panel's image, and that
    // tells which window is on top.
    document->setBackgroundColor(0, 0, 1);
    document->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(waitForWindow(*document));
    EXPECT_GT(presenter()->contentTop(document->windowNumber()), 0) << "the document window has the menu bar";
    auto* documentShown = static_cast<GtkWindow*>(presenter()->gtkWindow(document->windowNumber()));
    ASSERT_NE(documentShown, nullptr);

    auto floating = NSMake<NSPanel>(CGRectMake(200, 400, 220, 140));
    floating->setTitle("Floating");
    floating->setFloatingPanel(true);
    floating->setBackgroundColor(1, 0, 0);
    auto plain = NSMake<NSPanel>(CGRectMake(200, 400, 220, 140));
    plain->setTitle("Plain");
    plain->setBackgroundColor(0, 1, 0);
    NSColorPanel* colours = NSColorPanel::sharedColorPanel();
    colours->setFrame(CGRectMake(200, 400, 240, 90));
    struct Row {
        const char* name;
        NSWindow* panel;
        bool staysAbove;
    };
    // The rows share one document and one place on the screen, so each panel is ordered out at the
    // end of its turn before the next one opens.
    for (const Row& row : { Row { "floating panel", floating.get(), true }, Row { "colour panel", colours, true },
             Row { "panel of the normal level", plain.get(), false } }) {
        SCOPED_TRACE(row.name);
        NSWindow& panel = *row.panel;
        panel.makeKeyAndOrderFront(nullptr);
        ASSERT_TRUE(waitForWindow(panel));
        const NSInteger number = panel.windowNumber();
        auto* shown = static_cast<GtkWindow*>(presenter()->gtkWindow(number));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(presenter()->contentTop(number), 0) << "no menu bar over the panel";
        // Its screenshot is its own image from the first row down.
        const std::string shot = ScreenshotPath("PresenterPanel.png");
        double share = 1;
        EXPECT_TRUE(runUntil([&] {
            share = RunToEnd({ "import", "-window", Hex(presenter()->nativeWindowId(number)), shot }, display()) == 0
                ? DifferingShare(shot, panel, 0)
                : 1;
            return share < 0.01;
        }, 20)) << share;
        // The panel has to have the keyboard first; only then does the document becoming active
        // below show that it was brought up.
        EXPECT_TRUE(runUntil([&] { return gtk_window_is_active(shown); }, 20)) << "the panel has the keyboard";

        // The document window made key comes up over the others.
        document->makeKeyAndOrderFront(nullptr);
        EXPECT_TRUE(runUntil([&] { return gtk_window_is_active(documentShown); }, 20)) << "the document is raised";
        int x = 0, y = 0;
        // Where the panel really is on the screen, counted from the root window's top left, as the
        // crop needs it. A panel 220 x 140 at (x, y) gives "220x140+x+y".
        gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(shown)), &x, &y);
        const CGSize size = panel.frame().size;
        const std::string screen = ScreenshotPath("PresenterPanelOnScreen.png");
        const std::string crop = std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)) + "+"
            + std::to_string(x) + "+" + std::to_string(y);
        auto onScreen = [&] {
            // Photographs the root window, not the panel, so whatever covers the panel is in the
            // picture. A share under 0.01 means that the panel is fully visible, over 0.9 that the
            // document lies over it.
            share = RunToEnd({ "import", "-window", "root", "-crop", crop, "+repage", screen }, display()) == 0
                ? DifferingShare(screen, panel, 0)
                : 1;
            return row.staysAbove ? share < 0.01 : share > 0.9;
        };
        EXPECT_TRUE(runUntil(onScreen, 20)) << share;
        // The transient link tells a window manager to keep the panel above the document, for
        // desktops where the presenter does not order the windows itself.
        if (row.staysAbove)
            EXPECT_EQ(gtk_window_get_transient_for(shown), documentShown);

        // Raised by another client, as happens without a window manager:
        // once the server has the document over the panel, the panel comes
        // back on top.
        const unsigned long documentId = presenter()->nativeWindowId(document->windowNumber());
        // Runs to its end without serving the run loop, so the presenter cannot answer the raise
        // before the test has seen it.
        ASSERT_EQ(RunToEnd({ "xdotool", "windowraise", std::to_string(documentId) }, display()), 0);
        const auto raisedAt = std::chrono::steady_clock::now();
        // Asks the server again and again, up to 20 seconds, and leaves the run loop alone on
        // purpose: serving it here could put the panel back on top before the raise was ever
        // observed.
        while (!StackedAbove(display(), documentId, presenter()->nativeWindowId(number))
            && std::chrono::steady_clock::now() - raisedAt < std::chrono::seconds(20)) {
        }
        ASSERT_TRUE(StackedAbove(display(), documentId, presenter()->nativeWindowId(number))) << "the raise reached the server";
        // The screen may still show the panel's pixels where the document
        // has not drawn yet: the server's stacking decides too.
        bool stacked = false;
        EXPECT_TRUE(runUntil([&] {
            // For a panel that stays above, the server must have it over the document; for the
            // plain one it must not. The picture is taken only once the stacking is right.
            stacked = StackedAbove(display(), presenter()->nativeWindowId(number), documentId) == row.staysAbove;
            return stacked && onScreen();
        }, 20)) << "after the outside raise: stacked as expected " << stacked << ", share " << share;
        panel.orderOut(nullptr);
        presenter()->refresh();
    }
}

// While a dialog runs, a document window raised by another client goes
// back under the floating windows, and those that do not work with the
// dialog stay under it: a floating panel under the dialog, the colour
// panel, which works beside it, over it.
TEST_F(PresenterTest, ADocumentWindowRaisedFromOutsideDuringADialogGoesBackUnderItAndThePanels)
{
    // Sets up four windows that overlap, so that their order matters: the document, a floating
    // panel, the colour panel and, last, a dialog run as a modal session.
    auto document = NSMake<NSWindow>(CGRectMake(100, 300, 500, 400));
    document->setTitle("Document");
    document->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(waitForWindow(*document));
    auto floating = NSMake<NSPanel>(CGRectMake(150, 350, 200, 150));
    floating->setTitle("Floating");
    floating->setFloatingPanel(true);
    floating->orderFront(nullptr);
    ASSERT_TRUE(waitForWindow(*floating));
    NSColorPanel* colours = NSColorPanel::sharedColorPanel();
    colours->setFrame(CGRectMake(300, 420, 240, 90));
    colours->orderFront(nullptr);
    ASSERT_TRUE(waitForWindow(*colours));

    auto dialog = NSMake<NSWindow>(CGRectMake(250, 380, 200, 120));
    dialog->setTitle("Dialog");
    NSModalSession session = NSApp->beginModalSessionForWindow(dialog.get());
    auto poll = [&](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The session's looks are what serves the presenter while the dialog runs, so the wait
        // goes through them and not through runUntil.
        while (!done() && std::chrono::steady_clock::now() < deadline)
            NSApp->runModalSession(session);
        return done();
    };
    // Asks for the X id each time it is used; it is 0 until the window has been shown.
    auto id = [&](NSWindow& window) { return presenter()->nativeWindowId(window.windowNumber()); };
    EXPECT_TRUE(poll([&] {
        auto* w = static_cast<GtkWidget*>(presenter()->gtkWindow(dialog->windowNumber()));
        return w && gtk_widget_get_mapped(w) && id(*dialog) != 0;
    })) << "the dialog is shown";

    // The raise and the checks after it talk to the server without a turn of the session, so the
    // document is still on top when they look.
    ASSERT_TRUE(RaiseWindow(display(), id(*document)));
    ASSERT_TRUE(StackedAbove(display(), id(*document), id(*dialog))) << "the raise reached the server";
    ASSERT_TRUE(StackedAbove(display(), id(*document), id(*floating)));
    bool floatingOver = false, dialogOver = false, coloursOver = false;
    // The order wanted, from the top, is colour panel, dialog, floating panel, document. Three
    // neighbouring pairs settle it, and each has its own flag so that the message says which pair
    // was wrong.
    EXPECT_TRUE(poll([&] {
        floatingOver = StackedAbove(display(), id(*floating), id(*document));
        dialogOver = StackedAbove(display(), id(*dialog), id(*floating));
        coloursOver = StackedAbove(display(), id(*colours), id(*dialog));
        return floatingOver && dialogOver && coloursOver;
    })) << "floating panel over the document " << floatingOver << ", the dialog over the panel " << dialogOver
        << ", the colour panel over the dialog " << coloursOver;
    NSApp->endModalSession(session);
    // The colour panel is shared and outlives this test, so it is ordered out by hand.
    colours->orderOut(nullptr);
}
