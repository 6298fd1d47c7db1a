/*
 * Sends mouse and key events to four small Cocoa-style buttons and to a field's popup menu, and
 * checks when an action goes out and what the menu measures and returns. The button fixture puts
 * one control in a window and aims it at a recorder that stores each sender, so the recorder's
 * size is a running total of actions. Most events go straight to the control's handler, while
 * those its tracking loop has to read are injected into the application beforehand. Place must run
 * before Mouse or Key, because both take the window number from the window it makes.
 */
#include "cocoa/TNFieldPopupMenu_Mac.h"
#include "cocoa/TNXDragButton.h"
#include "cocoa/TNXFauxPopupButton.h"
#include "cocoa/TNXKeyEquivalentButton.h"
#include "cocoa/TNXPopupMenuButton.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSTextView.h"
#include "AppKit/NSWindow.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

namespace {

class Clicks : public NSResponder {
    NS_DECLARE_CLASS(Clicks)
public:
    void clicked(NSObject* sender) { senders.push_back(sender); }
    // Raw pointers in order of arrival, kept for identity checks. Nothing clears the list within a
    // test, so expected sizes add up from one step to the next.
    std::vector<NSObject*> senders;
};
// Registers clicked: as the one selector this class adds. The drag button test relies on that when
// it switches to a selector with no method here.
void ClicksActions(NSClass& cls) { cls.addMethod<Clicks>("clicked:", &Clicks::clicked); }
NS_DEFINE_CLASS(Clicks, NSResponder, ClicksActions)

// A window with one control at (10, 10) 80 × 20, clicked through the
// application's one event entry.
class SmallControls : public ::testing::Test {
protected:
    // The control spans x 10 to 90 and y 10 to 30, so (20, 20) is inside it and (150, 80) outside.
    // The returned pointer does not own the control; the content view keeps it alive as a subview.
    template <typename T> T* Place()
    {
        m_window = NSMake<NSWindow>();
        m_window->setContentView(NSMake<NSView>(CGRect { { 0, 0 }, { 200, 100 } }));
        auto control = NSMake<T>(CGRect { { 10, 10 }, { 80, 20 } });
        control->setTarget(&m_clicks);
        control->setAction("clicked:");
        m_window->contentView()->addSubview(control);
        return control.get();
    }
    NSRef<NSEvent> Mouse(NSEventType type, CGPoint p)
    {
        return NSEvent::mouseEvent(type, p, 0, m_app.now(), m_window->windowNumber(), 1);
    }
    NSRef<NSEvent> Key(const std::string& characters, NSUInteger modifiers = 0)
    {
        // The same string is passed twice, so a key sent with Command or Shift still carries the
        // plain letter and only the flags differ.
        return NSEvent::keyEvent(NSEventTypeKeyDown, {}, modifiers, m_app.now(), m_window->windowNumber(), characters,
            characters, false, 0);
    }

    // Declared first, so the application exists before the window is made and is destroyed last.
    // The window also goes before m_clicks, the target its control points to.
    tn::test::HeadlessApp m_app { 60 };
    Clicks m_clicks;
    NSRef<NSWindow> m_window;
};

TEST_F(SmallControls, DragButtonActsOnPressOnlyForATargetThatAnswers)
{
    TNXDragButton* button = Place<TNXDragButton>();
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 }));
    ASSERT_EQ(m_clicks.senders.size(), 1u);
    EXPECT_EQ(m_clicks.senders[0], button);
    EXPECT_FALSE(button->isHighlighted());
    // The target is still m_clicks, which has no such method, so the second press must leave the
    // count at 1.
    button->setAction("nobodyAnswers:");
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 }));
    EXPECT_EQ(m_clicks.senders.size(), 1u);
}

TEST_F(SmallControls, FauxPopupActsOnMouseDownOrWhenTheDragComesInside)
{
    TNXFauxPopupButton* button = Place<TNXFauxPopupButton>();
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 }));
    EXPECT_EQ(m_clicks.senders.size(), 1u) << "inside: at once, no mouse-up needed";

    // Pressed outside, dragged in: acts when the pointer arrives.
    m_app.inject(Mouse(NSEventTypeLeftMouseDragged, { 150, 50 }));
    // Both drags are queued before mouseDown, whose tracking reads them. (150, 50) is still
    // outside and (30, 15) is inside, so the count goes from 1 to 2 without a mouse-up.
    m_app.inject(Mouse(NSEventTypeLeftMouseDragged, { 30, 15 }));
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 150, 80 }));
    EXPECT_EQ(m_clicks.senders.size(), 2u);

    // Pressed outside and released: nothing.
    m_app.inject(Mouse(NSEventTypeLeftMouseUp, { 150, 80 }));
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 150, 80 }));
    EXPECT_EQ(m_clicks.senders.size(), 2u);

    button->setEnabled(false);
    m_app.inject(Mouse(NSEventTypeLeftMouseUp, { 20, 20 }));
    // This press lies inside, where the enabled button acted at once, so only the disabled state
    // explains the unchanged count.
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 }));
    EXPECT_EQ(m_clicks.senders.size(), 2u) << "a disabled button never acts";
}

TEST_F(SmallControls, KeyEquivalentButtonAnswersToItsListOfKeys)
{
    TNXKeyEquivalentButton* button = Place<TNXKeyEquivalentButton>();
    // The list holds code points, not bytes: U+00E9 has to match the two-byte UTF-8 string C3 A9
    // sent below.
    button->setKeyEquivalents({ U'y', U'j', U'\u00E9' });
    EXPECT_TRUE(button->performKeyEquivalent(*Key("j")));
    EXPECT_TRUE(button->performKeyEquivalent(*Key("\xC3\xA9")));
    EXPECT_FALSE(button->performKeyEquivalent(*Key("n")));
    EXPECT_FALSE(button->performKeyEquivalent(*Key("")));
    EXPECT_EQ(m_clicks.senders.size(), 2u);

    EXPECT_FALSE(button->performKeyEquivalent(*Key("y", NSEventModifierFlagCommand))) << "modifiers must match";
    button->setIgnoreKeyModifiers(true);
    EXPECT_TRUE(button->performKeyEquivalent(*Key("y", NSEventModifierFlagCommand | NSEventModifierFlagShift)));
    EXPECT_EQ(m_clicks.senders.size(), 3u);

    button->setEnabled(false);
    EXPECT_FALSE(button->performKeyEquivalent(*Key("y")));
    // Enabled again, so that the refusal below can come only from the text being edited.
    button->setEnabled(true);

    // While a text is being edited the keys are typing, not pressing.
    auto editor = NSMake<NSTextView>();
    m_window->contentView()->addSubview(editor);
    ASSERT_TRUE(m_window->makeFirstResponder(editor.get()));
    EXPECT_FALSE(button->performKeyEquivalent(*Key("y")));
    EXPECT_EQ(m_clicks.senders.size(), 3u);
}

TEST_F(SmallControls, PopupMenuButtonIsHighlightedWhileItsMenuIsOpen)
{
    TNXPopupMenuButton* button = Place<TNXPopupMenuButton>();
    auto menu = NSMake<NSMenu>();
    for (const char* title : { "One", "Two" }) {
        auto item = NSMake<NSMenuItem>(title, SEL("clicked:"), "");
        item->setTarget(&m_clicks);
        menu->addItem(item);
    }
    button->setPopUpMenu(menu);
    // Called by hand because no nib loads this button. The popup cell is looked at only after this
    // call.
    button->awakeFromNib();
    ASSERT_TRUE(button->popUpCell() && button->popUpCell()->pullsDown());

    struct Open {
        std::function<void(TNXPopupMenuButton&)> open;
        NSModalResponse choice; // the item chosen; -1 dismisses
        // The running total after the case: 1 for the first choice, still 1 after the dismissal, 2
        // after the second choice.
        size_t clicks;
    };
    const Open cases[] = {
        { [&](TNXPopupMenuButton& b) { b.mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 })); }, 1, 1 },
        { [&](TNXPopupMenuButton& b) { b.keyDown(*Key(" ")); }, -1, 1 },
        { [](TNXPopupMenuButton& b) { b.cell().accessibilityPerformAction(NSAccessibilityPressAction); }, 0, 2 },
    };
    for (const Open& c : cases) {
        bool highlightedWhileOpen = false;
        // Queued before the menu opens, since the opening call returns only once the menu has
        // closed. The callback runs in between and is the one place where the open state can be
        // seen.
        NSModalAnswers::push({ c.choice, 0, [&](NSWindow*) { highlightedWhileOpen = button->isHighlighted(); } });
        c.open(*button);
        EXPECT_TRUE(highlightedWhileOpen);
        EXPECT_FALSE(button->isHighlighted()) << "the highlight goes when the menu closes, chosen or not";
        EXPECT_EQ(m_clicks.senders.size(), c.clicks);
    }
    // The last case chose index 0, so the sender is the menu item itself and not the button.
    EXPECT_EQ(m_clicks.senders.back(), menu->itemAtIndex(0));

    // Other keys, a click outside and a disabled button open nothing.
    NSModalAnswers::push({ 0, 0, nullptr });
    button->keyDown(*Key("x"));
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 150, 80 }));
    button->setEnabled(false);
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 }));
    EXPECT_EQ(NSModalAnswers::count(), 1u);
    NSModalAnswers::clear();
}

} // namespace

namespace {

TEST(FieldPopupMenuTest, ItemsTakeTheFieldsStyleAtTheWindowsZoomAndTheButtonOnlyItsWidth)
{
    const Vireo::CoordRect field { 10, 20, 100, 18 };
    TNFieldPopupMenu_Mac plain(field, 1.0, 0, 12, 0);
    TNFieldPopupMenu_Mac zoomed(field, 2.0, 0, 12, 0);
    TNFieldPopupMenu_Mac styled(field, 1.0, 0, 12, 0x100 | 0x200 | 0x400 | 0x001 | 0x002 | 0x800);

    // Of the bits passed in, 0x100, 0x200, 0x400 and 0x001 remain and add up to 0x701; 0x002 and
    // 0x800 are dropped.
    EXPECT_EQ(styled.GetItemFace(), 0x701) << "bold, italic, underline and strikethrough only";
    EXPECT_DOUBLE_EQ(plain.GetPointSize(), 12);
    EXPECT_DOUBLE_EQ(zoomed.GetPointSize(), 24);
    // The zoom widens the button, 100 × 2 = 200, but leaves its height at 18.
    EXPECT_DOUBLE_EQ(zoomed.GetButtonFrame().width, 200);
    EXPECT_DOUBLE_EQ(zoomed.GetButtonFrame().height, 18) << "the height is the field's";

    // Ascent and descent of the font plus a zoomed pixel above and below.
    ASSERT_GT(plain.GetHeight(), 12);
    EXPECT_NEAR(zoomed.GetHeight(), 2 * plain.GetHeight(), 0.5);
    EXPECT_GT(plain.GetTextBaseLine(), 1);
    EXPECT_LT(plain.GetTextBaseLine(), plain.GetHeight());
    ASSERT_GT(plain.GetCheckMarkCharWidth(), 0);
    EXPECT_NEAR(zoomed.GetCheckMarkCharWidth(), 2 * plain.GetCheckMarkCharWidth(), 0.5);
}

TEST(FieldPopupMenuTest, ShowingAtAPointAnswersTheChosenItemOrNothing)
{
    tn::test::HeadlessApp app(10);
    TNFieldPopupMenu_Mac menu({ 10, 20, 100, 18 }, 2.0, 0, 12, 0);
    ASSERT_TRUE(menu.AddItem(1, Vireo::unistring(u"AOK")));
    menu.AddSeparator();
    ASSERT_TRUE(menu.AddItem(3, Vireo::unistring(u"TK")));
    // Positions count from zero and include the separator, so the count, 3, is one past the last
    // item, and -1 is one before the first.
    menu.CheckItemByPosition(menu.GetMenuItemCount());
    menu.CheckItemByPosition(-1);
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
        EXPECT_EQ(menu.GetMenu().itemAtIndex(i)->state(), 0) << "out-of-range positions change nothing";
    // Position 2 is the item with id 3, because the separator takes position 1.
    menu.CheckItemByPosition(2);
    EXPECT_TRUE(menu.IsItemMarked(3));

    // Dismissed, although an item was preselected.
    EXPECT_EQ(menu.PopupMenuSelect({ 50, 60 }, 2, { 10, 20, 100, 18 }), 0);
    EXPECT_EQ(menu.GetPreselectedItem(), 2);
    EXPECT_DOUBLE_EQ(menu.GetButtonFrame().left, 50);
    EXPECT_DOUBLE_EQ(menu.GetButtonFrame().top, 60);
    EXPECT_DOUBLE_EQ(menu.GetAnchorFrame().width, 100) << "the anchor is as wide as the field";
    EXPECT_DOUBLE_EQ(menu.GetAnchorFrame().height, 18);

    NSModalAnswer first;
    first.response = NSModalResponse(1);
    NSModalAnswers::push(first);
    // The result is the item's id, not its position: the first item has position 0 and id 1.
    EXPECT_EQ(menu.PopupMenuSelect({ 50, 60 }, 0, { 10, 20, 100, 18 }), 1);
}

}
