/*
 * Checks how a toolbar's row places its items, moves those that do not fit into an overflow menu,
 * and lets its context menu change the display mode or run the customisation palette. Strip builds
 * a toolbar, its view and a receiver that records who sent an action. No menu waits for a user: a
 * test queues an answer first, and the call that shows the menu takes it as the choice. The answer
 * queues outlive a test, so what a test leaves in them would reach the next one. The last test
 * works through the shared user defaults and removes its keys.
 */
#include "AppKit/NSEvent.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSToolbar.h"
#include "AppKit/NSToolbarCustomizationPalette.h"
#include "AppKit/NSToolbarView.h"
#include "AppKit/NSUserDefaults.h"

#include <gtest/gtest.h>

namespace {

class ToolbarReceiver : public NSObject {
    NS_DECLARE_CLASS(ToolbarReceiver)
public:
    // Plain pointers for comparing identity and order; the receiver does not own the senders, so
    // they hold only while the strip's toolbar does.
    std::vector<NSObject*> senders;
    void act(NSObject* sender) { senders.push_back(sender); }
};

void AddReceiverActions(NSClass& cls)
{
    // Ties the selector to the method, since items and menu entries name their action by selector
    // and not by function.
    cls.addMethod(SEL("act:"), &ToolbarReceiver::act);
}

NS_DEFINE_CLASS(ToolbarReceiver, NSObject, AddReceiverActions)

NSModalAnswer Answer(NSModalResponse response)
{
    // For a menu the response is the tag of the chosen entry, so Answer(0) picks the first
    // overflow entry.
    NSModalAnswer answer;
    answer.response = response;
    return answer;
}

// Items "A" to "E" (32 points wide each) of the given priorities, a space
// after "A"; "B" acts through its menu form, "D" sends nothing.
struct Strip {
    // The strip holds references to all three, so the plain receiver pointer given to the items
    // stays valid for the strip's life.
    NSRef<ToolbarReceiver> receiver = NSMake<ToolbarReceiver>();
    NSRef<NSToolbar> toolbar = NSMake<NSToolbar>("test");
    NSRef<NSToolbarView> view;

    explicit Strip(double width) : view(NSMake<NSToolbarView>(CGRect { { 0, 0 }, { width, 32 } }))
    {
        // The order here is the order in the row, which decides between equal priorities: D stands
        // right of B, so D leaves first.
        const std::pair<const char*, NSInteger> items[] = { { "A", 10 }, { NSToolbar::kSpaceItemIdentifier, 0 },
            { "B", 0 }, { "C", 5 }, { "D", 0 }, { "E", 10 } };
        for (const auto& [identifier, priority] : items) {
            toolbar->insertItemWithItemIdentifier(identifier);
            // Relies on the insertion appending, so that the last item is the one just made.
            NSToolbarItem& item = *toolbar->items().back();
            item.setLabel(identifier);
            item.setVisibilityPriority(priority);
            // D gets neither target nor action, which is what later disables its entry in the
            // overflow menu.
            if (item.itemIdentifier() != "D") {
                item.setTarget(receiver.get());
                item.setAction(SEL("act:"));
            }
        }
        // The title differs from B's label so that a test can tell which of the two the menu
        // shows.
        auto form = NSMake<NSMenuItem>("B form", SEL("act:"), std::string());
        form->setTarget(receiver.get());
        item("B").setMenuFormRepresentation(form);
        // Attached last, when priorities, targets and the menu form are already set.
        view->setToolbar(toolbar);
    }
    // Throws on an unknown identifier, so a misspelt name ends the test there instead of giving a
    // null to dereference.
    NSToolbarItem& item(const std::string& identifier) const
    {
        for (const auto& i : toolbar->items())
            if (i->itemIdentifier() == identifier)
                return *i;
        throw std::runtime_error(identifier);
    }
    // Gives the identifiers in the view's own order. That is the order of the row, not of leaving:
    // D goes before B, yet the list reads B, D.
    std::vector<std::string> overflow() const
    {
        std::vector<std::string> ids;
        for (NSToolbarItem* i : view->overflowItems())
            ids.push_back(i->itemIdentifier());
        return ids;
    }
};

}

// Five items of 32 points need 160 without the space, so 154 is already too narrow and the two of
// priority 0 leave. At 120 C follows with its 5, while A and E stay with 10.
TEST(NSToolbarViewTest, ItemsThatDoNotFitLeaveByPriorityForTheOverflowMenu)
{
    struct Case {
        double width;
        std::vector<std::string> overflow;
    } cases[] = {
        { 300, {} },
        // The lowest priority goes first, the rightmost of equals; the space stays.
        { 154, { "B", "D" } },
        { 120, { "B", "C", "D" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Strip strip(c.width);
        EXPECT_EQ(strip.overflow(), c.overflow);
        const CGRect button = strip.view->overflowButtonRect();
        EXPECT_EQ(button.size.width > 0, !c.overflow.empty()) << "the button shows only for an overflow";
        for (const auto& item : strip.toolbar->items()) {
            // An item in the overflow keeps its place in the toolbar but has a rectangle of no
            // width, which is how the view tells it apart.
            const CGRect r = strip.view->rectOfItem(*item);
            const bool over = std::find(c.overflow.begin(), c.overflow.end(), item->itemIdentifier()) != c.overflow.end();
            EXPECT_EQ(r.size.width == 0, over) << item->itemIdentifier();
            if (!over && !c.overflow.empty()) {
                EXPECT_LE(r.origin.x + r.size.width, button.origin.x) << "left of the button";
            }
        }
    }
    // A wider strip takes them back.
    Strip strip(154);
    // The same strip is widened, not a new one, to show that leaving the row is undone by the next
    // tiling.
    strip.view->setFrame({ { 0, 0 }, { 300, 32 } });
    strip.view->tile();
    EXPECT_TRUE(strip.overflow().empty());
}

TEST(NSToolbarViewTest, TheOverflowMenuSendsTheChosenItemsAction)
{
    Strip strip(154);
    NSRef<NSMenu> menu = strip.view->overflowMenu();
    ASSERT_EQ(menu->numberOfItems(), 2);
    EXPECT_EQ(menu->itemAtIndex(0)->title(), "B form") << "the menu form's title";
    EXPECT_TRUE(menu->itemAtIndex(0)->isEnabled());
    EXPECT_EQ(menu->itemAtIndex(1)->title(), "D");
    EXPECT_FALSE(menu->itemAtIndex(1)->isEnabled()) << "an item that sends nothing";

    // A press on the button shows the menu; headless, the answer picks by tag.
    NSModalAnswers::clear();
    // Queued before the press because the menu is run inside mouseDown; the count of 0 afterwards
    // shows that the answer was taken.
    NSModalAnswers::push(Answer(0));
    const CGRect button = strip.view->overflowButtonRect();
    strip.view->mouseDown(*NSEvent::mouseEvent(NSEventTypeLeftMouseDown,
        { button.origin.x + button.size.width / 2, button.origin.y + button.size.height / 2 }, 0, 0, 0, 1));
    // The sender is the toolbar item B, not its menu form, though the entry carries the form's
    // title.
    EXPECT_EQ(strip.receiver->senders, (std::vector<NSObject*> { &strip.item("B") })) << "sent as the item would";
    EXPECT_EQ(NSModalAnswers::count(), 0u);

    // Tag 1 is D's entry, which is disabled. The count stays at the one sender from the press on
    // B.
    NSModalAnswers::push(Answer(1));
    strip.view->showOverflowMenu();
    EXPECT_EQ(strip.receiver->senders.size(), 1u) << "a disabled entry sends nothing";
    NSModalAnswers::push(Answer(7));
    strip.view->showOverflowMenu();
    EXPECT_EQ(strip.receiver->senders.size(), 1u) << "nor does an answer naming no entry";
    NSModalAnswers::clear();
}

// The row's own menu: the display modes with the shown one checked, and
// Customise Toolbar as the toolbar allows it.
TEST(NSToolbarViewTest, TheContextMenuChoosesTheDisplayModeAndCustomises)
{
    Strip strip(300);
    NSModalAnswers::clear();
    // Builds the menu anew at each call and lists the tags of the checked entries, so comparing
    // with a single tag also proves that no second entry is checked.
    auto checked = [&] {
        std::vector<NSInteger> on;
        NSRef<NSMenu> menu = strip.view->contextMenu();
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
            if (menu->itemAtIndex(i)->state() == NSControlStateValueOn)
                on.push_back(menu->itemAtIndex(i)->tag());
        return on;
    };
    EXPECT_EQ(checked(), (std::vector<NSInteger> { NSToolbar::kDisplayModeIconAndLabel })) << "the default shows both";
    struct Case {
        NSUInteger mode;
        bool labelsOnly;
    } cases[] = { { NSToolbar::kDisplayModeLabelOnly, true }, { NSToolbar::kDisplayModeIconOnly, false },
        { NSToolbar::kDisplayModeIconAndLabel, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The entries of the modes carry the mode as their tag, so the mode itself serves as the
        // answer.
        NSModalAnswers::push(Answer(NSModalResponse(c.mode)));
        strip.view->rightMouseDown(*NSEvent::mouseEvent(NSEventTypeRightMouseDown, { 10, 10 }, 0, 0, 0, 1));
        EXPECT_EQ(strip.toolbar->displayMode(), c.mode);
        EXPECT_EQ(checked(), (std::vector<NSInteger> { NSInteger(c.mode) }));
        // The row is placed again: in text only B is as wide as its menu form's title.
        const double width = strip.view->rectOfItem(strip.item("B")).size.width;
        EXPECT_EQ(width > 40, c.labelsOnly) << width;
    }

    // Customise runs the toolbar's palette, not while it may not be customised.
    bool ran = false;
    // The assignment both notes that the palette ran and gives true as its answer.
    NSToolbarCustomizationPalette::pushAnswer([&](NSToolbarCustomizationPalette&) { return ran = true; });
    NSModalAnswers::push(Answer(NSToolbarView::kCustomiseTag));
    strip.view->showContextMenu({ 10, 10 });
    EXPECT_TRUE(ran);
    strip.toolbar->setAllowsUserCustomization(false);
    EXPECT_FALSE(strip.view->contextMenu()->itemWithTag(NSToolbarView::kCustomiseTag)->isEnabled());
    ran = false;
    // This answer must stay in the queue. Taking it out at the end proves that the palette was not
    // run and keeps it from a later test.
    NSToolbarCustomizationPalette::pushAnswer([&](NSToolbarCustomizationPalette&) { return ran = true; });
    NSModalAnswers::push(Answer(NSToolbarView::kCustomiseTag));
    strip.view->showContextMenu({ 10, 10 });
    EXPECT_FALSE(ran);
    EXPECT_EQ(NSToolbarCustomizationPalette::popAnswer().has_value(), true) << "the palette's answer is left";
    NSModalAnswers::clear();
}

// An autosaving toolbar's display mode comes back in the next toolbar of its
// identifier; a stored value that names no mode is passed by.
TEST(NSToolbarViewTest, TheDisplayModeIsSavedWithTheToolbar)
{
    class Plain : public NSToolbarDelegate {
    public:
        NSRef<NSToolbarItem> toolbarItemForItemIdentifier(NSToolbar&, const std::string& identifier, bool) override
        {
            return NSMake<NSToolbarItem>(identifier);
        }
        std::vector<std::string> toolbarDefaultItemIdentifiers(NSToolbar&) override { return { "A" }; }
        std::vector<std::string> toolbarAllowedItemIdentifiers(NSToolbar&) override { return { "A" }; }
    } plain;
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    const std::string key = NSToolbar::DisplayModeKey("modeTest");
    // Each call makes a new toolbar of the same identifier, so a mode that comes back was read
    // from the defaults and not kept in the object that set it.
    auto make = [&](bool autosaves) {
        auto toolbar = NSMake<NSToolbar>("modeTest");
        toolbar->setAutosavesConfiguration(autosaves);
        toolbar->setDelegate(&plain);
        return toolbar;
    };
    make(true)->setDisplayMode(NSToolbar::kDisplayModeLabelOnly);
    EXPECT_EQ(make(true)->displayMode(), NSUInteger(NSToolbar::kDisplayModeLabelOnly));
    // Label only is still stored at this point, so the default shows that the stored value was not
    // read.
    EXPECT_EQ(make(false)->displayMode(), NSUInteger(NSToolbar::kDisplayModeDefault)) << "read only when autosaving";
    make(false)->setDisplayMode(NSToolbar::kDisplayModeIconOnly);
    EXPECT_EQ(make(true)->displayMode(), NSUInteger(NSToolbar::kDisplayModeLabelOnly)) << "saved only when autosaving";
    // Covers numbers that name no mode as well as text that is no number; each is stored straight
    // under the key, past the toolbar's own setter.
    for (const char* stored : { "9", "x", "12", "" }) {
        defaults.setStringForKey(stored, key);
        EXPECT_EQ(make(true)->displayMode(), NSUInteger(NSToolbar::kDisplayModeDefault)) << stored;
    }
    // The standard defaults are shared with other tests, so both keys of this identifier are
    // removed.
    defaults.removeObjectForKey(key);
    defaults.removeObjectForKey(NSToolbar::ConfigurationKey("modeTest"));
}
