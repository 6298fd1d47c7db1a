/*
 * Drives the toolbar customization palette with mouse and key events and checks the item list, the
 * display mode and what is drawn. Letters supplies the items, and Palette ties together a toolbar,
 * the palette that holds the edits and the view that turns events into edits. The first two tests
 * call the view directly, without a window. The last lets the toolbar run its own modal window and
 * works it from a block scheduled beforehand. Edits stay in the palette until it is done, and then
 * go to the toolbar.
 */
#include "AppKit/NSEvent.h"
#include "AppKit/NSToolbar.h"
#include "AppKit/NSToolbarCustomizationPalette.h"
#include "AppKit/NSToolbarPaletteView.h"
#include "AppKit/CGWindowCapture.h"
#include "AppKit/NSApplication.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

namespace {

using Ids = std::vector<std::string>;
// The one allowed identifier that may stand in the row more than once.
constexpr const char* kSpace = NSToolbar::kSpaceItemIdentifier;

// Allows "A" to "E" and spaces; shows "A", "B", "C" by default.
class Letters : public NSToolbarDelegate {
public:
    // Makes an item for whatever identifier it is asked for and ignores the flag. The palette
    // label differs from the plain one.
    NSRef<NSToolbarItem> toolbarItemForItemIdentifier(NSToolbar&, const std::string& identifier, bool) override
    {
        auto item = NSMake<NSToolbarItem>(identifier);
        item->setLabel(identifier);
        item->setPaletteLabel("Item " + identifier);
        return item;
    }
    Ids toolbarDefaultItemIdentifiers(NSToolbar&) override { return { "A", "B", "C" }; }
    // D and E are allowed but not in the default set, which gives the tests something new to drag
    // in.
    Ids toolbarAllowedItemIdentifiers(NSToolbar&) override { return { "A", "B", "C", "D", "E", kSpace }; }
};

// The order of the members matters: the view works on the palette, the palette on the toolbar, and
// the toolbar asks the delegate. Members are destroyed in reverse, so each goes before what it
// depends on.
struct Palette {
    Letters letters;
    NSRef<NSToolbar> toolbar = NSMake<NSToolbar>();
    std::unique_ptr<NSToolbarCustomizationPalette> palette;
    NSRef<NSToolbarPaletteView> view;

    Palette()
    {
        // The delegate has to be set before the palette is built, since the items the palette
        // starts from are the ones it names.
        toolbar->setDelegate(&letters);
        palette = std::make_unique<NSToolbarCustomizationPalette>(*toolbar);
        view = NSMake<NSToolbarPaletteView>(*palette);
    }
    static CGPoint Middle(CGRect r) { return { r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2 }; }
    // A press at one point, a move and the release at another.
    void drag(CGPoint from, CGPoint to) const
    {
        // The events go straight to the view's handlers, so the points are in view coordinates and
        // no window takes part.
        view->mouseDown(*NSEvent::mouseEvent(NSEventTypeLeftMouseDown, from, 0, 0, 0, 1));
        view->mouseDragged(*NSEvent::mouseEvent(NSEventTypeLeftMouseDragged, to, 0, 0, 0, 1));
        view->mouseUp(*NSEvent::mouseEvent(NSEventTypeLeftMouseUp, to, 0, 0, 0, 1));
    }
    // A click is a drag that ends where it began, so it takes the same path through all three
    // handlers.
    void click(CGRect r) const { drag(Middle(r), Middle(r)); }
    // 0xRRGGBB at a point of the view (y up).
    uint32_t pixel(CGPoint p) const
    {
        // Draws the whole view afresh for each sample, so the pixel shows the state at the time of
        // the call.
        const CGRect b = view->bounds();
        CGContextRef image = CGContext::CreateImage(int(b.size.width), int(b.size.height));
        view->displayInContext(*image);
        // Image rows count down from the top while the view's y goes up, hence the flip: in a view
        // 100 high, y = 0 is row 99. The mask drops the top byte and leaves the colour.
        return image->PixelAt(int(p.x), int(b.size.height - p.y - 1)) & 0xFFFFFF;
    }
};

// The point just left of the shown item, or right of the last.
CGPoint Before(const Palette& p, size_t index)
{
    const CGRect r = p.view->rectOfShownItem(index);
    // Two units in from the item's left edge, at mid-height; a drop there puts the dragged item in
    // front of this one.
    return { r.origin.x + 2, r.origin.y + r.size.height / 2 };
}
CGPoint AfterLast(const Palette& p)
{
    // Needs at least one item in the row, as the last index is the size less one.
    const CGRect r = p.view->rectOfShownItem(p.palette->itemIdentifiers().size() - 1);
    return { r.maxX() + 2, r.origin.y + r.size.height / 2 };
}

}

// Allowed items dragged into the row are added where they are let go; row
// items dragged along it move, dragged out of it leave; what the toolbar
// holds already or a drop outside the row changes nothing.
TEST(NSToolbarPaletteViewTest, DragsAddMoveAndRemoveItems)
{
    enum From { kAllowed, kRow };
    enum To { kBeforeIndex, kAfterLast, kOutside, kGrid };
    // Not every field counts in each row: allowed is read for kAllowed, row for kRow, and index
    // for kBeforeIndex. The rest are fillers.
    struct Case {
        const char* what;
        From from;
        std::string allowed;
        size_t row;
        To to;
        size_t index;
        Ids expected;
    } cases[] = {
        { "added at the front", kAllowed, "D", 0, kBeforeIndex, 0, { "D", "A", "B", "C" } },
        { "added in the middle", kAllowed, "E", 0, kBeforeIndex, 2, { "A", "B", "E", "C" } },
        { "added at the end", kAllowed, "D", 0, kAfterLast, 0, { "A", "B", "C", "D" } },
        { "spaces repeat", kAllowed, kSpace, 0, kBeforeIndex, 1, { "A", kSpace, "B", "C" } },
        { "shown already", kAllowed, "B", 0, kBeforeIndex, 0, { "A", "B", "C" } },
        { "let go outside the row", kAllowed, "D", 0, kGrid, 0, { "A", "B", "C" } },
        { "moved right", kRow, "", 0, kAfterLast, 0, { "B", "C", "A" } },
        { "moved left", kRow, "", 2, kBeforeIndex, 0, { "C", "A", "B" } },
        { "let go where it was", kRow, "", 1, kBeforeIndex, 1, { "A", "B", "C" } },
        { "dragged out", kRow, "", 1, kOutside, 0, { "A", "C" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new palette per case, so each drag starts from A, B, C.
        Palette p;
        ASSERT_EQ(p.palette->itemIdentifiers(), (Ids { "A", "B", "C" }));
        const CGPoint from = c.from == kAllowed ? Palette::Middle(p.view->rectOfAllowedItem(c.allowed))
                                                : Palette::Middle(p.view->rectOfShownItem(c.row));
        CGPoint to {};
        switch (c.to) {
        case kBeforeIndex: to = Before(p, c.index); break;
        case kAfterLast: to = AfterLast(p); break;
        // The view's y goes up, so subtracting 20 from the row's origin lands below the row.
        case kOutside: to = { p.view->bounds().size.width / 2, p.view->rowRect().origin.y - 20 }; break;
        // Lets go over E's cell in the grid. D is what was dragged, so neither D nor E may appear
        // in the row.
        case kGrid: to = Palette::Middle(p.view->rectOfAllowedItem("E")); break;
        }
        p.drag(from, to);
        EXPECT_EQ(p.palette->itemIdentifiers(), c.expected);
        // finished() is an optional, and EXPECT_FALSE asks whether it holds a value at all. Empty
        // means that neither Done nor Cancel has been chosen; a held false would fail here.
        EXPECT_FALSE(p.view->finished());
    }
}

TEST(NSToolbarPaletteViewTest, TheFootChoosesTheModeTheDefaultSetAndEnds)
{
    Palette p;
    EXPECT_EQ(p.palette->displayMode(), NSUInteger(NSToolbar::kDisplayModeIconAndLabel)) << "as the toolbar shows";
    // The chosen mode is drawn filled, the others as plain buttons.
    const CGRect textOnly = p.view->rectOfDisplayMode(NSToolbar::kDisplayModeLabelOnly);
    const CGRect both = p.view->rectOfDisplayMode(NSToolbar::kDisplayModeIconAndLabel);
    // Sampled 3 units in from a corner, so as to hit the button's fill rather than anything drawn
    // in its middle.
    const CGPoint corner { textOnly.origin.x + 3, textOnly.origin.y + 3 };
    const CGPoint bothCorner { both.origin.x + 3, both.origin.y + 3 };
    EXPECT_EQ(p.pixel(bothCorner), 0x3366D9u);
    EXPECT_NE(p.pixel(corner), 0x3366D9u);
    p.click(textOnly);
    EXPECT_EQ(p.palette->displayMode(), NSUInteger(NSToolbar::kDisplayModeLabelOnly));
    EXPECT_EQ(p.pixel(corner), 0x3366D9u);
    EXPECT_NE(p.pixel(bothCorner), 0x3366D9u);
    // Both values are turned down with false: the default mode is no choice in the palette, and 7
    // is none of the modes used here.
    EXPECT_FALSE(p.palette->setDisplayMode(NSToolbar::kDisplayModeDefault));
    EXPECT_FALSE(p.palette->setDisplayMode(7));

    // An item's label in the row and in the grid is drawn: dark pixels inside its cell.
    auto inked = [&](CGRect r) {
        const CGRect b = p.view->bounds();
        CGContextRef image = CGContext::CreateImage(int(b.size.width), int(b.size.height));
        p.view->displayInContext(*image);
        int dark = 0;
        // Two units are left off on each side to keep the cell's edge out of the count. Only the
        // lowest byte, blue, is tested against 0x60, so the fill 0x3366D9 with its blue of 0xD9
        // does not count as dark.
        for (int x = int(r.origin.x) + 2; x < int(r.maxX()) - 2; ++x)
            for (int y = int(r.origin.y) + 2; y < int(r.maxY()) - 2; ++y)
                dark += (image->PixelAt(x, int(b.size.height) - y - 1) & 0xFF) < 0x60;
        return dark;
    };
    EXPECT_GT(inked(p.view->rectOfShownItem(0)), 0);
    EXPECT_GT(inked(p.view->rectOfAllowedItem("E")), 0);
    EXPECT_EQ(inked(p.view->rectOfShownItem(3)), 0) << "no fourth item";

    // The point (5, 5) lies outside the row, so A leaves and B, C remain; E dropped in front of
    // index 0 then gives E, B, C.
    p.drag(Palette::Middle(p.view->rectOfShownItem(0)), { 5, 5 });
    p.drag(Palette::Middle(p.view->rectOfAllowedItem("E")), Before(p, 0));
    EXPECT_EQ(p.palette->itemIdentifiers(), (Ids { "E", "B", "C" }));
    p.click(p.view->defaultSetButtonRect());
    EXPECT_EQ(p.palette->itemIdentifiers(), (Ids { "A", "B", "C" }));
    // Restoring the default set is an edit like the others and does not end the customization.
    EXPECT_FALSE(p.view->finished());
    // Takes C out again, so the row handed over at the end, A and B, differs from the default set.
    p.drag(Palette::Middle(p.view->rectOfShownItem(2)), { 5, 5 });

    // Done hands the items and the mode to the toolbar; Cancel leaves it.
    Palette cancelled;
    cancelled.click(cancelled.view->rectOfDisplayMode(NSToolbar::kDisplayModeIconOnly));
    cancelled.click(cancelled.view->cancelButtonRect());
    // The optional now holds false: ended, with the edits dropped. Still running would be an empty
    // optional.
    EXPECT_EQ(cancelled.view->finished(), std::optional<bool>(false));
    p.click(p.view->doneButtonRect());
    ASSERT_EQ(p.view->finished(), std::optional<bool>(true));
    // The view just records that Done was pressed; this call is what carries the items and the
    // mode over to the toolbar.
    p.palette->done();
    EXPECT_EQ(p.toolbar->visibleItemIdentifiers(), (Ids { "A", "B" }));
    EXPECT_EQ(p.toolbar->displayMode(), NSUInteger(NSToolbar::kDisplayModeLabelOnly));
}

// Without a presenter or a script the kit shows the palette in a modal
// window of its own, worked by the events it is sent.
TEST(NSToolbarPaletteViewTest, TheKitShowsThePaletteInAModalWindow)
{
    // With a key given, the block sends that key and returns, so done is read only in the rows
    // where key is null.
    struct Case {
        const char* what;
        bool done;
        const char* key;
        Ids expected;
    } cases[] = {
        { "Done keeps the drag", true, nullptr, { "D", "A", "B", "C" } },
        { "Cancel drops it", false, nullptr, { "A", "B", "C" } },
        { "Return keeps it", true, "\r", { "D", "A", "B", "C" } },
        { "Escape drops it", false, "\x1b", { "A", "B", "C" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tn::test::HeadlessApp app(60);
        NSApplication::sharedApplication();
        Letters letters;
        auto toolbar = NSMake<NSToolbar>();
        toolbar->setDelegate(&letters);
        // Both are filled in by the block below. An ASSERT that fails in there leaves just the
        // block, and these starting values then make the checks after the modal run fail too.
        bool shown = false;
        uint32_t modePixel = 0;
        // Has to be scheduled before the palette is run, because that call does not return until
        // the modal session ends; the block runs from inside it.
        app.at(0.1, [&] {
            NSWindow* window = NSApp->modalWindow();
            ASSERT_NE(window, nullptr);
            auto* view = dynamic_cast<NSToolbarPaletteView*>(window->contentView());
            ASSERT_NE(view, nullptr);
            shown = window->isVisible() && window->title() == NSToolbarPaletteView::kTitle;
            // What the screen shows: the chosen display mode filled.
            const CGRect mode = view->rectOfDisplayMode(NSToolbar::kDisplayModeIconAndLabel);
            const CGRect frame = window->frame();
            CGContextRef screen = CGWindowListCreateImage(frame);
            ASSERT_NE(screen, nullptr);
            // The same spot as the corner in the test above: 3 units up from the button's lower
            // edge, flipped into image rows, is height - (y + 3) - 1, or height - y - 4. View and
            // frame coordinates are used as one here, which needs the content view to fill the
            // window's frame.
            modePixel = screen->PixelAt(int(mode.origin.x) + 3, int(frame.size.height - mode.origin.y) - 4) & 0xFFFFFF;

            const CGPoint from = Palette::Middle(view->rectOfAllowedItem("D"));
            const CGRect front = view->rectOfShownItem(0);
            // Near the left edge of the first shown item, so D goes in front of A.
            const CGPoint to { front.origin.x + 2, front.origin.y + front.size.height / 2 };
            app.mouseDown(*window, from);
            app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseDragged, to, 0, 0, window->windowNumber(), 1));
            app.mouseUp(*window, to);
            if (c.key) {
                app.keyDown(c.key);
                return;
            }
            // Reached by the two rows without a key, which end the session by pressing a button.
            const CGPoint end = Palette::Middle(c.done ? view->doneButtonRect() : view->cancelButtonRect());
            app.mouseDown(*window, end);
            app.mouseUp(*window, end);
        });
        toolbar->runCustomizationPalette();
        EXPECT_TRUE(shown);
        EXPECT_EQ(modePixel, 0x3366D9u);
        // The session must end through the key or button it was sent, not because the application
        // ran out of its time.
        EXPECT_FALSE(app.horizonReached()) << "ended by its button";
        EXPECT_EQ(NSApp->modalWindow(), nullptr);
        EXPECT_FALSE(toolbar->customizationPaletteIsRunning());
        // The drag was made in all four rows, so an unchanged A, B, C after Cancel or Escape shows
        // that the edit did not reach the toolbar.
        EXPECT_EQ(toolbar->visibleItemIdentifiers(), c.expected);
    }
}
