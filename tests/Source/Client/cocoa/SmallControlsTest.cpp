/*
 * Drives small AppKit-style controls, cells and menus without a display and checks what they send,
 * draw or hand back. Most tests use a fixture that puts one control in a window, feeds it
 * synthetic mouse and key events and counts the actions its target recorded. An opened menu takes
 * its outcome from the NSModalAnswers queue, so answers are pushed before the menu opens, and one
 * left in the queue shows that nothing opened. Actions and timers that come later than the event
 * need the HeadlessApp to run for a moment before the counts are read.
 */
#include "cocoa/ColorSamplerWindow.h"
#include "cocoa/TNFieldPopupMenu_Mac.h"
#include "cocoa/TNXAutoValidatingToolbarItem.h"
#include "cocoa/TNXDelayedPopupMenuButton.h"
#include "cocoa/TNXDragButton.h"
#include "cocoa/TNXFauxPopupButton.h"
#include "cocoa/TNNavigationView.h"
#include "cocoa/TNXKeyEquivalentButton.h"
#include "cocoa/TNXRolloverImageButton.h"
#include "cocoa/TNXRolloverImageButtonCell.h"
#include "cocoa/TNXSeparatorMenu.h"
#include "cocoa/TNXSeparatorPopUpButtonCell.h"
#include "cocoa/TNXStyledButtonCell.h"
#include "cocoa/TNXSimpleColorWell.h"
#include "cocoa/TNXManagedFocusSearchField.h"
#include "cocoa/TNXPopupMenuButton.h"
#include "cocoa/TNXSplitMenuButton.h"
#include "cocoa/TNXManagedFocusTextField.h"
#include "cocoa/TNXMenuButton.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSDrawing.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTextView.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"
#include "GoldenImage.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Keeps the sender of each action in order of arrival, so a test can check how often an action
// came and from whom.
class Clicks : public NSResponder {
    NS_DECLARE_CLASS(Clicks)
public:
    void clicked(NSObject* sender) { senders.push_back(sender); }
    std::vector<NSObject*> senders;
};
// The action is looked up by this selector name. A name that is not registered, such as
// "nobodyAnswers:", gives a target that does not respond.
void ClicksActions(NSClass& cls) { cls.addMethod<Clicks>("clicked:", &Clicks::clicked); }
NS_DEFINE_CLASS(Clicks, NSResponder, ClicksActions)

// A window with one control at (10, 10) 80 × 20, clicked through the
// application's one event entry.
class SmallControls : public ::testing::Test {
protected:
    // The returned pointer is not owning: the content view holds the control, so it stays valid
    // until a further call replaces m_window or the fixture ends. T needs a constructor taking a
    // frame, and a target and action.
    template <typename T> T* Place()
    {
        m_window = NSMake<NSWindow>();
        // The content view starts at the window's origin, so window points and view points agree:
        // (20, 20) in the window is (10, 10) inside the control.
        m_window->setContentView(NSMake<NSView>(CGRect { { 0, 0 }, { 200, 100 } }));
        auto control = NSMake<T>(CGRect { { 10, 10 }, { 80, 20 } });
        control->setTarget(&m_clicks);
        control->setAction("clicked:");
        m_window->contentView()->addSubview(control);
        return control.get();
    }
    // Points are in window coordinates. The control spans x 10 to 90 and y 10 to 30, so { 20, 20 }
    // hits it and { 150, 80 } misses. The event carries the number of m_window, so a control must
    // have been placed first.
    NSRef<NSEvent> Mouse(NSEventType type, CGPoint p)
    {
        return NSEvent::mouseEvent(type, p, 0, m_app.now(), m_window->windowNumber(), 1);
    }
    // The same string serves as the characters with and without modifiers, and the key code is 0,
    // so a control can tell these keys only by their characters.
    NSRef<NSEvent> Key(const std::string& characters, NSUInteger modifiers = 0)
    {
        return NSEvent::keyEvent(NSEventTypeKeyDown, {}, modifiers, m_app.now(), m_window->windowNumber(), characters,
            characters, false, 0);
    }

    // Declared ahead of the target and the window because members are destroyed in reverse order:
    // the application is still there when the window goes.
    tn::test::HeadlessApp m_app { 60 };
    Clicks m_clicks;
    NSRef<NSWindow> m_window;
};

TEST_F(SmallControls, DragButtonActsOnPressOnlyForATargetThatAnswers)
{
    TNXDragButton* button = Place<TNXDragButton>();
    // No release is sent or queued, so an action counted here can come only from the press itself.
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 }));
    ASSERT_EQ(m_clicks.senders.size(), 1u);
    EXPECT_EQ(m_clicks.senders[0], button);
    EXPECT_FALSE(button->isHighlighted());
    // The target stays the same but has no method of this name, so the press must leave the count
    // at 1.
    button->setAction("nobodyAnswers:");
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 }));
    EXPECT_EQ(m_clicks.senders.size(), 1u);
}

// The faux pop-up button and the simple colour well act on mouse-down.
class PressControls : public SmallControls {
protected:
    // Shared body for the controls that act on mouse-down. The injected events have to be queued
    // before mouseDown is called, because the control reads them while it is still handling the
    // press and the count is checked as soon as it returns.
    template <typename T> void ActsOnPressOrWhenTheDragComesInside()
    {
        T* button = Place<T>();
        button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 }));
        EXPECT_EQ(m_clicks.senders.size(), 1u) << "inside: at once, no mouse-up needed";

        // Pressed outside, dragged in: acts when the pointer arrives.
        m_app.inject(Mouse(NSEventTypeLeftMouseDragged, { 150, 50 }));
        m_app.inject(Mouse(NSEventTypeLeftMouseDragged, { 30, 15 }));
        // The first queued drag, at (150, 50), is still outside; the second, at (30, 15), is
        // inside. One more action is due, making 2.
        button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 150, 80 }));
        EXPECT_EQ(m_clicks.senders.size(), 2u);

        // Pressed outside and released: nothing.
        m_app.inject(Mouse(NSEventTypeLeftMouseUp, { 150, 80 }));
        button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 150, 80 }));
        EXPECT_EQ(m_clicks.senders.size(), 2u);

        button->setEnabled(false);
        // Press and release both lie inside the control, so only its disabled state can explain
        // that no action comes.
        m_app.inject(Mouse(NSEventTypeLeftMouseUp, { 20, 20 }));
        button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 }));
        EXPECT_EQ(m_clicks.senders.size(), 2u) << "a disabled control never acts";
    }
};

TEST_F(PressControls, FauxPopupActsOnMouseDownOrWhenTheDragComesInside)
{
    ActsOnPressOrWhenTheDragComesInside<TNXFauxPopupButton>();
}

TEST_F(PressControls, SimpleColorWellActsOnMouseDownWithoutThePanel)
{
    ActsOnPressOrWhenTheDragComesInside<TNXSimpleColorWell>();
}

TEST_F(SmallControls, KeyEquivalentButtonAnswersToItsListOfKeys)
{
    TNXKeyEquivalentButton* button = Place<TNXKeyEquivalentButton>();
    // Keys are listed as code points. U+00E9 arrives in the event as the two UTF-8 bytes C3 A9, so
    // the match has to decode the string and cannot compare single bytes.
    button->setKeyEquivalents({ U'y', U'j', U'\u00E9' });
    EXPECT_TRUE(button->performKeyEquivalent(*Key("j")));
    EXPECT_TRUE(button->performKeyEquivalent(*Key("\xC3\xA9")));
    EXPECT_FALSE(button->performKeyEquivalent(*Key("n")));
    // An event without characters has no key to compare and must match nothing.
    EXPECT_FALSE(button->performKeyEquivalent(*Key("")));
    EXPECT_EQ(m_clicks.senders.size(), 2u);

    EXPECT_FALSE(button->performKeyEquivalent(*Key("y", NSEventModifierFlagCommand))) << "modifiers must match";
    button->setIgnoreKeyModifiers(true);
    // With modifiers ignored, even two of them together do not stop the y from matching.
    EXPECT_TRUE(button->performKeyEquivalent(*Key("y", NSEventModifierFlagCommand | NSEventModifierFlagShift)));
    EXPECT_EQ(m_clicks.senders.size(), 3u);

    button->setEnabled(false);
    EXPECT_FALSE(button->performKeyEquivalent(*Key("y")));
    // Enabled again so that the refusal below can come only from the text view that holds the
    // focus.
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
    // No nib is loaded in this test, so the call that normally follows loading is made by hand,
    // after the menu has been set.
    button->awakeFromNib();
    ASSERT_TRUE(button->popUpCell() && button->popUpCell()->pullsDown());

    // One way to open the menu, the answer it gets and the total of clicks expected afterwards.
    // The total runs on from case to case, as the recorder is not emptied in between.
    struct Open {
        std::function<void(TNXPopupMenuButton&)> open;
        NSModalResponse choice; // the item chosen; -1 dismisses
        size_t clicks;
    };
    // The mouse picks the second item, the space bar's menu is dismissed and the accessibility
    // press picks the first, so the totals are 1, 1 and 2. The last sender is then item 0.
    const Open cases[] = {
        { [&](TNXPopupMenuButton& b) { b.mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 })); }, 1, 1 },
        { [&](TNXPopupMenuButton& b) { b.keyDown(*Key(" ")); }, -1, 1 },
        { [](TNXPopupMenuButton& b) { b.cell().accessibilityPerformAction(NSAccessibilityPressAction); }, 0, 2 },
    };
    for (const Open& c : cases) {
        bool highlightedWhileOpen = false;
        // The callback runs while the menu is open. That is the one moment to look at the
        // highlight, since opening returns only when the menu has closed.
        NSModalAnswers::push({ c.choice, 0, [&](NSWindow*) { highlightedWhileOpen = button->isHighlighted(); } });
        c.open(*button);
        EXPECT_TRUE(highlightedWhileOpen);
        EXPECT_FALSE(button->isHighlighted()) << "the highlight goes when the menu closes, chosen or not";
        EXPECT_EQ(m_clicks.senders.size(), c.clicks);
    }
    // The sender is the chosen menu item, not the button the menu belongs to.
    EXPECT_EQ(m_clicks.senders.back(), menu->itemAtIndex(0));

    // Other keys, a click outside and a disabled button open nothing.
    NSModalAnswers::push({ 0, 0, nullptr });
    button->keyDown(*Key("x"));
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 150, 80 }));
    button->setEnabled(false);
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 }));
    // An opened menu would have used up the queued answer. It is still there, so none of the three
    // attempts opened one.
    EXPECT_EQ(NSModalAnswers::count(), 1u);
    // The queue is not part of the fixture, so a leftover answer would be taken by the next menu
    // that opens, even in another test.
    NSModalAnswers::clear();
}

TEST_F(SmallControls, DelayedPopupButtonClicksQuicklyAndOpensItsMenuWhenHeldOrDragged)
{
    TNXDelayedPopupMenuButton* button = Place<TNXDelayedPopupMenuButton>();
    auto menu = NSMake<NSMenu>();
    menu->addItem(NSMake<NSMenuItem>("One", SEL("clicked:"), ""));
    button->setPopupMenu(menu);
    // The program is activated before the window is ordered front, so that the window can become
    // key and main; the assertion ends the test early if it did not.
    NSApplication::sharedApplication().activateIgnoringOtherApps(true);
    m_window->makeKeyAndOrderFront();
    ASSERT_TRUE(m_window->isKeyWindow() && m_window->isMainWindow());
    int shown = 0;
    // Queues one dismissal that also counts the opening. It has to be called ahead of the press,
    // once for each menu expected.
    auto expectMenu = [&] { NSModalAnswers::push({ -1, 0, [&](NSWindow*) { ++shown; } }); };
    const CGPoint inside { 20, 20 };

    // A quick click sends the action once and never opens the menu.
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, inside));
    EXPECT_TRUE(button->isHighlighted());
    // 0.1 s is less than the quarter second, so the timer is still pending at the release. The 0.5
    // s run afterwards would expose a timer that had not been cancelled.
    m_app.runFor(0.1);
    button->mouseUp(*Mouse(NSEventTypeLeftMouseUp, inside));
    EXPECT_EQ(m_clicks.senders.size(), 1u);
    EXPECT_FALSE(button->isHighlighted());
    m_app.runFor(0.5);
    EXPECT_EQ(shown, 0);

    // Held: the menu opens at a quarter second, and the release sends nothing.
    expectMenu();
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, inside));
    // The runs of 0.2 s and 0.1 s bracket the delay of 0.25 s: nothing yet at 0.2, open by 0.3.
    m_app.runFor(0.2);
    EXPECT_EQ(shown, 0);
    m_app.runFor(0.1);
    EXPECT_EQ(shown, 1);
    button->mouseUp(*Mouse(NSEventTypeLeftMouseUp, inside));
    // Still the one click from the quick press: opening the menu has used up this press.
    EXPECT_EQ(m_clicks.senders.size(), 1u);

    // Dragging 4 points left opens it at once; 10 points up does not.
    expectMenu();
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, inside));
    button->mouseDragged(*Mouse(NSEventTypeLeftMouseDragged, { inside.x, inside.y + 10 }));
    EXPECT_EQ(shown, 1);
    button->mouseDragged(*Mouse(NSEventTypeLeftMouseDragged, { inside.x - 4, inside.y }));
    EXPECT_EQ(shown, 2);
    m_app.runFor(0.5);
    EXPECT_EQ(shown, 2) << "the pending timer went with the drag";
    NSModalAnswers::clear();
}

// Serves as the menu target, separate from the click target, so the list that grows tells a
// request for the menu from a click.
class MenuAsker : public NSObject {
    NS_DECLARE_CLASS(MenuAsker)
public:
    void showMenu(NSObject* sender) { senders.push_back(sender); }
    std::vector<NSObject*> senders;
};
void MenuAskerActions(NSClass& cls) { cls.addMethod<MenuAsker>("showMenu:", &MenuAsker::showMenu); }
NS_DEFINE_CLASS(MenuAsker, NSObject, MenuAskerActions)

TEST_F(SmallControls, SplitButtonClicksUpTo30PointsAndOpensItsMenuFurtherRight)
{
    TNXSplitMenuButton* button = Place<TNXSplitMenuButton>();
    // The control was placed with a width of 80, so the 45 comes from the button itself.
    EXPECT_EQ(button->frame().size.width, 45);
    EXPECT_TRUE(button->showsMenuIndicatorForSegment(1));
    auto asker = NSMake<MenuAsker>();
    button->setMenuTarget(asker.get());
    button->setMenuAction("showMenu:");
    // Position of the press and the totals expected after it; both counts run on through the
    // cases.
    struct Case {
        double x; // in the button
        size_t clicks, menus;
    };
    // 30 is the last point that clicks and 31 the first that asks for the menu. The press at 5
    // clicks again, which gives 2 clicks and 1 menu in all.
    for (Case c : { Case { 30, 1, 0 }, Case { 31, 1, 1 }, Case { 5, 2, 1 } }) {
        SCOPED_TRACE(c.x);
        button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 10 + c.x, 20 }));
        // Lets a request that was put off until after the event arrive before the counts are read.
        m_app.runFor(0.01);
        EXPECT_EQ(m_clicks.senders.size(), c.clicks);
        EXPECT_EQ(asker->senders.size(), c.menus);
    }
    EXPECT_EQ(asker->senders.back(), button);
    button->keyDown(*Key(" "));
    m_app.runFor(0.01);
    EXPECT_EQ(asker->senders.size(), 2u) << "the space bar opens the menu";
    button->setEnabled(false);
    // These presses are 5 and 40 points into the button, one on the click part and one on the menu
    // part. Neither may act while it is disabled.
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 15, 20 }));
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 50, 20 }));
    m_app.runFor(0.01);
    EXPECT_EQ(m_clicks.senders.size(), 2u);
    EXPECT_EQ(asker->senders.size(), 2u);
}

TEST_F(SmallControls, MenuButtonAsksForItsMenuOnPressAfterTheEventAndOnlyWhileEnabled)
{
    TNXMenuButton* button = Place<TNXMenuButton>();
    EXPECT_EQ(button->segmentCount(), 1);
    EXPECT_TRUE(button->showsMenuIndicatorForSegment(0));
    auto asker = NSMake<MenuAsker>();
    button->setMenuTarget(asker.get());
    button->setMenuAction("showMenu:");
    button->setImage("ImportTemplate");

    NSApplication& app = NSApplication::sharedApplication();
    // Sent through the application instead of straight to the button, so the event takes the
    // normal route through the window to the control under the point.
    app.sendEvent(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 }));
    EXPECT_TRUE(asker->senders.empty()) << "not while the press is handled";
    EXPECT_EQ(button->selectedSegment(), -1) << "the highlight ends once the menu is asked for";
    // The press only schedules the request; running the loop delivers it. Checking before and
    // after this line fixes that order.
    m_app.runFor(0.01);
    ASSERT_EQ(asker->senders.size(), 1u);
    EXPECT_EQ(asker->senders[0], button);
    button->mouseDragged(*Mouse(NSEventTypeLeftMouseDragged, { 200, 20 }));
    button->mouseUp(*Mouse(NSEventTypeLeftMouseUp, { 200, 20 }));
    m_app.runFor(0.01);
    EXPECT_EQ(asker->senders.size(), 1u) << "once per press, wherever it is let go";
    EXPECT_TRUE(m_clicks.senders.empty()) << "the press is no click";

    button->keyDown(*Key(" "));
    m_app.runFor(0.01);
    EXPECT_EQ(asker->senders.size(), 2u) << "the space bar opens the menu";
    button->setEnabled(false);
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 }));
    EXPECT_EQ(button->selectedSegment(), -1);
    m_app.runFor(0.01);
    EXPECT_EQ(asker->senders.size(), 2u) << "a disabled button opens nothing";
    // This name stays set on the button from here on, so the copy made below has to carry it too.
    button->setMenuAction("nobodyAnswers:");
    button->setEnabled(true);
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 }));
    m_app.runFor(0.01);
    EXPECT_EQ(asker->senders.size(), 2u);

    // A copy keeps its own settings but points to the same targets: the target and the menu target
    // are compared by address, so they must be shared and not duplicated.
    NSRef<TNXMenuButton> copy = button->copy();
    EXPECT_EQ(copy->frame().size.width, button->frame().size.width);
    EXPECT_EQ(copy->image(), "ImportTemplate");
    EXPECT_EQ(copy->target(), button->target());
    EXPECT_EQ(copy->action(), button->action());
    EXPECT_EQ(copy->menuTarget(), asker.get());
    EXPECT_EQ(copy->menuAction(), SEL("nobodyAnswers:"));
}

// Plays the owner of the field, which decides whether a click may give the field the keys. By
// default it refuses.
class NumberFieldOwner : public TNXManagedFocusTextFieldDelegate {
public:
    void fieldDoesWantFocus(TNXManagedFocusTextField& field) override
    {
        // Counted before the decision, so that refused requests show up as well.
        ++asked;
        if (grant) {
            // The permission has to come before selectText, which does not take the focus without
            // it.
            field.setAllowFocus(true);
            field.selectText();
        }
    }
    int asked = 0;
    bool grant = false;
};

TEST_F(SmallControls, TheNumberFieldTakesTheKeysOnlyWhenGrantedAndKeepsOnlyAReturnedNumber)
{
    auto* field = Place<TNXManagedFocusTextField>();
    NumberFieldOwner owner;
    field->setFocusDelegate(&owner);
    // Sets both the text shown and the number the field falls back to when an edit is dropped,
    // here 7.
    field->resetCachedValue(7);
    EXPECT_EQ(field->stringValue(), "7");
    EXPECT_FALSE(field->acceptsFirstResponder());

    // Refused: the click is no edit.
    field->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 }));
    EXPECT_EQ(owner.asked, 1);
    EXPECT_NE(m_window->firstResponder(), field);
    field->selectText();
    EXPECT_NE(m_window->firstResponder(), field) << "no grant, no focus";

    // Granted once: typed text without Return goes back when the edit ends.
    owner.grant = true;
    field->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 }));
    EXPECT_EQ(owner.asked, 2);
    EXPECT_EQ(m_window->firstResponder(), field);
    // A grant covers one edit only, so the next click has to go through the owner again.
    EXPECT_FALSE(field->allowFocus()) << "the grant is used up";
    EXPECT_TRUE(field->insertText(u"12"));
    // Escape drops the typed 12 and brings the cached 7 back without sending the action.
    field->keyDown(*Key("\x1b"));
    EXPECT_EQ(field->stringValue(), "7");
    EXPECT_NE(m_window->firstResponder(), field) << "Escape gives the keys up";
    EXPECT_TRUE(m_clicks.senders.empty());

    // Return sends the number and keeps it.
    field->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 }));
    // The owner's selectText selected the whole text, so typing replaces the 7: the result is 12
    // and not 712.
    EXPECT_TRUE(field->insertText(u"12"));
    field->keyDown(*Key("\r"));
    ASSERT_EQ(m_clicks.senders.size(), 1u);
    // Ending an edit puts back text that was never returned. After Return the 12 is the cached
    // value, so it has to survive this call.
    EXPECT_TRUE(field->endEditing());
    EXPECT_EQ(field->stringValue(), "12");

    // Record numbers past 32 bits come back whole.
    field->resetCachedValue(3000000000LL);
    // 3000000000 is larger than 2147483647, the highest signed 32-bit number, so it would change
    // if the value passed through an int on its way.
    EXPECT_EQ(field->stringValue(), "3000000000");
    // Gives up any focus left from the edit before, so that the click below starts a new one.
    m_window->makeFirstResponder(nullptr);
    field->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 }));
    EXPECT_TRUE(field->insertText(u"5"));
    field->keyDown(*Key("\x1b"));
    // Here the number makes the full trip: cached, replaced by a typed 5 and restored by Escape.
    EXPECT_EQ(field->stringValue(), "3000000000");
}

// Counts what the field asks of its bar and lets the test set the answers. It clears nothing
// itself, so the field's text shows only what the field did.
class QuickFindBar : public TNXManagedFocusSearchFieldDelegate {
public:
    void searchDoesWantFocus(TNXManagedFocusSearchField&) override { ++focusAsked; }
    bool canActivateQuickFind() override { return canActivate; }
    void clearQuickFindControlText() override { ++cleared; }
    size_t countOfQuickFindHistory() override { return history; }
    int focusAsked = 0, cleared = 0;
    bool canActivate = false;
    size_t history = 0;
};

TEST_F(SmallControls, TheQuickFindFieldHoldsAtMost1024CharactersAndLeavesFocusAndHistoryToItsBar)
{
    TNXManagedFocusSearchField* field = Place<TNXManagedFocusSearchField>();
    QuickFindBar bar;
    field->setSearchDelegate(&bar);
    EXPECT_FALSE(field->acceptsFirstResponder());

    EXPECT_TRUE(field->insertText(std::u16string(1023, u'a')));
    EXPECT_FALSE(field->insertText(u"bc")) << "a paste to 1025 characters";
    // The paste is refused as a whole. It is not cut to the one character that would still fit.
    EXPECT_EQ(field->text().size(), 1023u);
    EXPECT_TRUE(field->insertText(u"b")) << "to 1024";
    EXPECT_FALSE(field->insertText(u"c"));
    field->setSelectedRange({ 0, 2 });
    // The limit is on the resulting length: 1024 - 2 + 2 = 1024 fits, although the field was
    // already full.
    EXPECT_TRUE(field->insertText(u"xy")) << "replacing keeps the length";
    EXPECT_EQ(field->text().size(), 1024u);

    // Escape clears through the bar; the arrows open the history only when there is one.
    auto arrow = [&](unsigned short code) {
        // Arrow events are built without characters, so the field can recognise them only by their
        // key code.
        return NSEvent::keyEvent(NSEventTypeKeyDown, {}, 0, m_app.now(), m_window->windowNumber(), "", "", false, code);
    };
    // Escape is passed to the bar, which only counts the call, so all 1024 characters are still
    // there.
    field->keyDown(*Key("\x1b"));
    EXPECT_EQ(bar.cleared, 1);
    EXPECT_EQ(field->text().size(), 1024u) << "Escape types nothing";
    auto history = NSMake<NSMenu>();
    history->addItem(NSMake<NSMenuItem>("earlier", SEL("clicked:"), ""));
    field->setSearchMenu(history);
    // One answer for two arrow presses: the first must leave it in the queue because the history
    // is empty, the second must use it up.
    NSModalAnswers::push({ -1, 0, nullptr });
    field->keyDown(*arrow(126));
    EXPECT_EQ(NSModalAnswers::count(), 1u) << "an empty history passes the arrow on";
    bar.history = 1;
    field->keyDown(*arrow(125));
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "the history menu opened";

    // A click asks the bar for the focus and acts only when the bar allows it.
    field->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 }));
    // canActivate is still false, so the click gets as far as asking for the focus and is expected
    // to do no more.
    EXPECT_EQ(bar.focusAsked, 1);
    NSModalAnswers::clear();
}

TEST(NavigationView, AScrollAsksForThePreviousOrTheNextRecordAndNoneWithoutDeltas)
{
    auto view = NSMake<TNNavigationView>(CGRect { { 0, 0 }, { 60, 20 } });
    std::vector<std::string> posted;
    // Listens only to posts from this view and notes the name of each, so a wrong or doubled post
    // shows up in the list.
    auto watch = [&](const NSNotificationName& name) {
        return NSNotificationCenter::defaultCenter().addObserverForName(name, view.get(),
            [&posted, name](NSNotification&) { posted.push_back(name); });
    };
    // The returned observers have to be kept, as they are needed to unsubscribe at the end.
    NSRef<NSObject> prev = watch(TNNavigatePrevRecordNotification), next = watch(TNNavigateNextRecordNotification);
    struct Case {
        double dx, dy;
        const char* posts; // null: nothing
    };
    // A positive delta on either axis asks for the previous record and a negative vertical one for
    // the next. For (-1, 1) the sum is 0, yet the previous record is still expected, so the deltas
    // cannot simply be added.
    for (Case c : { Case { 0, 2, "NavigatePrevRecordNotification" }, Case { 1, 0, "NavigatePrevRecordNotification" },
             Case { 0, -3, "NavigateNextRecordNotification" }, Case { -1, 1, "NavigatePrevRecordNotification" },
             Case { 0, 0, nullptr } }) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        posted.clear();
        view->scrollWheel(*NSEvent::scrollEvent({ 10, 10 }, 0, 0, 0, c.dx, c.dy));
        if (c.posts) {
            EXPECT_EQ(posted, std::vector<std::string> { c.posts });
        } else {
            EXPECT_TRUE(posted.empty());
        }
    }
    // The blocks refer to the local list by reference, so they must be removed from the shared
    // centre before the list goes away.
    NSNotificationCenter::defaultCenter().removeObserver(prev.get());
    NSNotificationCenter::defaultCenter().removeObserver(next.get());
}

TEST(SeparatorMenu, ADashTitleInsertsASeparatorAndOtherTitlesAnItem)
{
    auto menu = NSMake<TNXSeparatorMenu>();
    // The calls go through the base type, so the separator must also appear for callers that know
    // only NSMenu.
    NSMenu& plain = *menu;
    ASSERT_NE(plain.insertItemWithTitleActionKeyEquivalentAtIndex("First", SEL("clicked:"), "", 0), nullptr);
    ASSERT_NE(plain.insertItemWithTitleActionKeyEquivalentAtIndex("Last", SEL("clicked:"), "", 1), nullptr);
    // Inserted at index 1, the separator moves Last from 1 to 2.
    NSMenuItem* separator = plain.insertItemWithTitleActionKeyEquivalentAtIndex("-", SEL(), "", 1);
    ASSERT_NE(separator, nullptr);
    EXPECT_TRUE(separator->isSeparatorItem());
    EXPECT_EQ(menu->itemAtIndex(1), separator);
    EXPECT_EQ(menu->itemAtIndex(2)->title(), "Last");
    // Index 9 is past the end of the three items: nothing is inserted, the result is null and the
    // count stays 3.
    EXPECT_EQ(plain.insertItemWithTitleActionKeyEquivalentAtIndex("-", SEL(), "", 9), nullptr);
    EXPECT_EQ(menu->numberOfItems(), 3);
}

// The selection of an inspector: one index, or mixed over several objects.
class Selection : public NSObject, public NSKeyValueCoding {
public:
    NSRef<NSObject> valueForKeyPath(const std::string& keyPath) const override
    {
        // Other key paths give an empty reference, so a value is seen only through the path used
        // in the test.
        if (keyPath != "selection.fillKind")
            return {};
        // The unmixed value is 1, the index the test selects, so binding to it must not change the
        // drawing. Both branches are converted to the same reference type because a conditional
        // expression needs one common type.
        return mixed ? NSRef<NSObject>(NSMultipleValuesMarker()) : NSRef<NSObject>(NSNumber::numberWithInt(1));
    }
    bool mixed = false;
};

// Draws the pop-up button into a bitmap and counts the dark pixels, those whose lowest byte is
// below 0x60. It leaves out 4 columns on the left and 20 on the right, so at a width of 160 it
// looks at x 4 to 139. An empty title must give exactly 0, so nothing else dark may fall into that
// area.
int TitleInk(NSPopUpButton& popUp)
{
    CGRect b = popUp.bounds();
    CGContextRef image = CGContext::CreateImage(int(b.size.width), int(b.size.height));
    popUp.drawRect(*image, b);
    int ink = 0;
    for (int y = 0; y < int(b.size.height); ++y)
        for (int x = 4; x < int(b.size.width) - 20; ++x)
            if ((image->PixelAt(x, y) & 0xFF) < 0x60)
                ++ink;
    return ink;
}

TEST(SeparatorPopUpButtonCell, AMixedSelectedIndexLeavesTheTitleEmpty)
{
    tn::test::HeadlessApp app(60);
    auto popUp = NSMake<NSPopUpButton>();
    popUp->setFrame(CGRectMake(0, 0, 160, 22));
    for (const char* title : { "None", "Solid", "Gradient" })
        popUp->addItemWithTitle(title);
    popUp->selectItemAtIndex(1);
    const int plain = TitleInk(*popUp);
    // Without this check a title that never left any ink would let the mixed case pass for the
    // wrong reason.
    ASSERT_GT(plain, 0);

    Selection selection;
    // The items and the selected index have to survive the change of cell, or the amount of ink
    // would differ.
    popUp->setCell(NSMake<TNXSeparatorPopUpButtonCell>());
    EXPECT_EQ(TitleInk(*popUp), plain) << "unbound it draws as usual";
    popUp->bind("selectedIndex", &selection, "selection.fillKind");
    EXPECT_EQ(TitleInk(*popUp), plain);
    // Only a plain field changes here and no notification is sent, so the cell has to read the
    // bound value when it draws.
    selection.mixed = true;
    EXPECT_EQ(TitleInk(*popUp), 0);
    // Another binding's mixed value does not count.
    popUp->unbind("selectedIndex");
    // The selection is still mixed, so the title comes back only if the cell looks at the
    // selectedIndex binding alone.
    popUp->bind("enabled", &selection, "selection.fillKind");
    EXPECT_EQ(TitleInk(*popUp), plain);
}

// Answers through the toolbar's own validation interface, while the next class answers through the
// general one. Each has just one of the two, so each route is tested alone.
class ItemJudge : public NSObject, public NSToolbarItemValidation {
public:
    bool validateToolbarItem(NSToolbarItem&) override { return answer; }
    bool answer = false;
};
class InterfaceJudge : public NSObject, public NSUserInterfaceValidations {
public:
    bool validateUserInterfaceItem(NSObject&) override { return answer; }
    bool answer = false;
};

TEST(AutoValidatingToolbarItem, TheTargetDecidesAndTheSegmentsFollow)
{
    auto item = NSMake<TNXAutoValidatingToolbarItem>("mode");
    auto segments = NSMake<NSSegmentedControl>(CGRect { { 0, 0 }, { 60, 20 } });
    segments->setSegmentCount(3);
    item->setView(segments);
    // An item without a target is switched off, and the state is passed on to the three segments
    // of its view.
    item->validate();
    EXPECT_FALSE(item->isEnabled()) << "no target";
    for (NSInteger i = 0; i < 3; ++i)
        EXPECT_FALSE(segments->isEnabledForSegment(i)) << i;

    ItemJudge items;
    InterfaceJudge interface;
    NSObject neither;
    // One target, the answer it is told to give and the state the item should have afterwards.
    struct Case {
        NSObject* target;
        bool* answer; // null: answers neither question
        bool value, enabled;
    };
    // A target with either interface decides. One with neither leaves the item enabled, unlike a
    // missing target. The false answer in the second case means that the third has to switch the
    // item back on.
    for (Case c : { Case { &items, &items.answer, true, true }, Case { &items, &items.answer, false, false },
             Case { &interface, &interface.answer, true, true }, Case { &neither, nullptr, false, true } }) {
        // The plain object has no answer to set, so its value is ignored.
        if (c.answer)
            *c.answer = c.value;
        item->setTarget(c.target);
        item->validate();
        EXPECT_EQ(item->isEnabled(), c.enabled);
        EXPECT_EQ(segments->isEnabledForSegment(2), c.enabled);
    }
}

TEST(ColorSampler, TheNextClickGoesToTheTargetAndTheWindowClosesAsItDoesWhenTheProgramResigns)
{
    tn::test::HeadlessApp app(60);
    NSApplication::sharedApplication().activateIgnoringOtherApps(true);
    auto target = NSMake<Clicks>();
    auto sampler = NSMake<ColorSamplerWindow>(CGRect { { 0, 0 }, { 300, 200 } }, target.get(), "clicked:");
    EXPECT_EQ(sampler->styleMask(), NSWindowStyleMaskBorderless);
    EXPECT_EQ(sampler->level(), CGShieldingWindowLevel());
    // Fully transparent but in front at the shielding level, the window lets the screen show
    // through and still receives the next click.
    EXPECT_EQ(sampler->alphaValue(), 0);
    EXPECT_FALSE(sampler->isOpaque());
    sampler->makeKeyAndOrderFront();
    auto click = NSEvent::mouseEvent(NSEventTypeLeftMouseDown, { 50, 50 }, 0, 0, sampler->windowNumber(), 1);
    sampler->sendEvent(*click);
    EXPECT_FALSE(sampler->isVisible());
    EXPECT_TRUE(target->senders.empty()) << "the action comes after a delay";
    app.runFor(0.01);
    // The action's sender is the click event itself, not the window, so the target can read the
    // position from it.
    EXPECT_EQ(target->senders, std::vector<NSObject*> { click.get() });

    auto other = NSMake<ColorSamplerWindow>(CGRect { { 0, 0 }, { 300, 200 } }, target.get(), "clicked:");
    other->makeKeyAndOrderFront();
    ASSERT_TRUE(other->isVisible());
    // Resigning closes the window without a click, so the count of 1 from the first window must
    // not rise.
    NSApplication::sharedApplication().deactivate();
    EXPECT_FALSE(other->isVisible());
    EXPECT_EQ(target->senders.size(), 1u);
}

TEST(RolloverCell, EnteringShowsTheOverImageLeavingRestoresItAndADisabledCellDropsOut)
{
    TNXRolloverImageButtonCell cell("lock");
    // The cell has a normal and an alternate image, and each gets its own over image. Both have to
    // change together on entering and return together on leaving.
    cell.setAlternateImage("unlock");
    cell.setLockedOverImageAndUnlockedImage("lock_over", "unlock_over");
    auto move = NSEvent::mouseEvent(NSEventTypeMouseMoved, { 5, 5 }, 0, 0, 0, 0);
    EXPECT_FALSE(cell.shouldDisplayRolloverImage());

    cell.mouseEntered(*move);
    EXPECT_EQ(cell.image(), "lock_over");
    EXPECT_EQ(cell.alternateImage(), "unlock_over");
    // A second enter without an exit in between must not take the over image for the normal one;
    // the exit below still has to restore "lock".
    cell.mouseEntered(*move);
    EXPECT_EQ(cell.redisplayCount(), 1) << "no change, no redraw";
    cell.mouseExited(*move);
    EXPECT_EQ(cell.image(), "lock");
    EXPECT_EQ(cell.alternateImage(), "unlock");

    cell.mouseEntered(*move);
    // No mouseExited is sent here or in the disabled case below: the cell has to end the rollover
    // and restore the image itself.
    cell.setState(1);
    EXPECT_FALSE(cell.shouldDisplayRolloverImage()) << "a click's state change ends it";
    EXPECT_EQ(cell.image(), "lock");

    cell.mouseEntered(*move);
    cell.setEnabled(false);
    EXPECT_FALSE(cell.shouldDisplayRolloverImage());
    EXPECT_EQ(cell.image(), "lock");

    // With no rollover showing, a newly set image becomes the cached one as well.
    cell.setImage("open");
    EXPECT_EQ(cell.cachedImage(), "open");
}

TEST(RolloverButton, ThePointerOverTheButtonShowsItsCellsOverImage)
{
    auto window = NSMake<NSWindow>(CGRectMake(0, 0, 200, 100));
    // The button covers x 20 to 60 and y 20 to 50 of the window.
    auto button = NSMake<TNXRolloverImageButton>(CGRectMake(20, 20, 40, 30));
    window->contentView()->addSubview(button);
    button->cell().setImage("lock");
    button->cell().setLockedOverImageAndUnlockedImage("lock_over", "unlock_over");
    // Only plain moves are sent, so entering and leaving have to be worked out from the pointer's
    // position.
    auto moveTo = [&](CGPoint p) {
        window->sendEvent(*NSEvent::mouseEvent(NSEventTypeMouseMoved, p, 0, 0, window->windowNumber(), 0));
    };
    moveTo({ 150, 80 });
    EXPECT_EQ(button->cell().image(), "lock");
    moveTo({ 30, 30 });
    EXPECT_EQ(button->cell().image(), "lock_over");
    // One point short of the far corner at (60, 50); x 61 in the next move is just past the right
    // edge.
    moveTo({ 59, 49 });
    EXPECT_EQ(button->cell().image(), "lock_over") << "still inside";
    moveTo({ 61, 30 });
    EXPECT_EQ(button->cell().image(), "lock");
}

TEST(StyledButtonCell, StartsImageOnlyAndCopiesKeepTheClassAndWhatTheCellWasMadeWith)
{
    auto text = TNXStyledButtonCell::initTextCell("Bold");
    // The text given at creation does not become the title. It is kept as the string value, which
    // the copy below must still have.
    EXPECT_TRUE(text->title().empty());
    EXPECT_TRUE(text->image().empty());
    EXPECT_EQ(text->imagePosition(), NSImageOnly);
    EXPECT_FALSE(text->isOpaque());
    EXPECT_EQ(text->style(), nullptr);
    NSRef<TNXStyledButtonCell> textCopy = text->copy();
    EXPECT_EQ(textCopy->stringValue(), "Bold");
    // Class objects are compared by address, which proves that the copy has the same class and is
    // not a plain base cell.
    EXPECT_EQ(&textCopy->objcClass(), &TNXStyledButtonCell::Class());

    auto image = TNXStyledButtonCell::initImageCell("IDB_ALIGN_LEFT");
    EXPECT_EQ(image->copy()->image(), "IDB_ALIGN_LEFT");

    auto inspector = NSMake<TNInspectorStyleButtonCell>();
    EXPECT_EQ(inspector->style(), static_cast<ITNXButtonStyle*>(inspector.get())) << "its own style";
    // The copy is held by a base reference but must remain an inspector cell, or it would lose the
    // style it supplies itself.
    NSRef<TNXStyledButtonCell> inspectorCopy = inspector->copy();
    EXPECT_EQ(&inspectorCopy->objcClass(), &TNInspectorStyleButtonCell::Class());
    // The one title is used for both the accessibility title and the help text.
    inspector->setTitle("Fill");
    EXPECT_EQ(inspector->accessibilityRole(), "AXButton");
    EXPECT_EQ(inspector->accessibilityTitle(), "Fill");
    EXPECT_EQ(inspector->accessibilityHelp(), "Fill");
}

} // namespace

namespace {

TEST(FieldPopupMenuTest, ItemsTakeTheFieldsStyleAtTheWindowsZoomAndTheButtonOnlyItsWidth)
{
    const Vireo::CoordRect field { 10, 20, 100, 18 };
    TNFieldPopupMenu_Mac plain(field, 1.0, 0, 12, 0);
    TNFieldPopupMenu_Mac zoomed(field, 2.0, 0, 12, 0);
    // The flags add up to 0xF03. Of these, 0x002 and 0x800 are dropped, which leaves 0x701.
    TNFieldPopupMenu_Mac styled(field, 1.0, 0, 12, 0x100 | 0x200 | 0x400 | 0x001 | 0x002 | 0x800);

    EXPECT_EQ(styled.GetItemFace(), 0x701) << "bold, italic, underline and strikethrough only";
    EXPECT_DOUBLE_EQ(plain.GetPointSize(), 12);
    // At zoom 2 the point size is 12 * 2 = 24 and the button's width 100 * 2 = 200, while its
    // height remains 18.
    EXPECT_DOUBLE_EQ(zoomed.GetPointSize(), 24);
    EXPECT_DOUBLE_EQ(zoomed.GetButtonFrame().width, 200);
    EXPECT_DOUBLE_EQ(zoomed.GetButtonFrame().height, 18) << "the height is the field's";

    // Ascent and descent of the font plus a zoomed pixel above and below.
    ASSERT_GT(plain.GetHeight(), 12);
    // The tolerance of half a unit allows for font measures that do not double exactly.
    EXPECT_NEAR(zoomed.GetHeight(), 2 * plain.GetHeight(), 0.5);
    EXPECT_GT(plain.GetTextBaseLine(), 1);
    EXPECT_LT(plain.GetTextBaseLine(), plain.GetHeight());
    ASSERT_GT(plain.GetCheckMarkCharWidth(), 0);
    EXPECT_NEAR(zoomed.GetCheckMarkCharWidth(), 2 * plain.GetCheckMarkCharWidth(), 0.5);
}

TEST(FieldPopupMenuTest, ABoldItalicUnderlinedFieldsItemsDrawInThoseFaces)
{
    const Vireo::CoordRect field { 10, 20, 120, 18 };
    TNFieldPopupMenu_Mac styled(field, 1.0, 0, 14, 0x100 | 0x200 | 0x400, 0xFFFFE0FF);
    NSTitleAttributes faces = styled.GetItemAttributes();
    EXPECT_TRUE(faces.bold);
    EXPECT_DOUBLE_EQ(faces.obliqueness, 0.2);
    EXPECT_TRUE(faces.underline);
    EXPECT_FALSE(faces.strikethrough);
    EXPECT_DOUBLE_EQ(faces.pointSize, 14);
    ASSERT_TRUE(styled.AddItem(1, Vireo::unistring(u"Monday")));
    styled.AddSeparator();
    ASSERT_TRUE(styled.AddItem(3, Vireo::unistring(u"Tuesday")));
    // Positions count from 0 and include the separator, so 2 is Tuesday.
    styled.CheckItemByPosition(2);
    ASSERT_TRUE(styled.GetMenu().itemAtIndex(0)->titleAttributes().has_value());
    EXPECT_EQ(*styled.GetMenu().itemAtIndex(0)->titleAttributes(), faces);

    // The menu as it shows, the checked item highlighted.
    NSMenuLook look = styled.GetMenuLook();
    // Rounded up so that a fractional row height does not cut off the last row.
    const int height = int(std::ceil(3 * look.itemHeight));
    CGContextRef image = CGContext::CreateImage(140, height);
    // Drawing starts at the top edge, y = height, and goes down. The last argument is the position
    // of the highlighted item, the same one that was checked above.
    NSDrawMenu(*image, styled.GetMenu(), { 0, double(height) }, 140, look, 2);
    EXPECT_TRUE(MatchesGolden(image->surface(), "FieldPopupStyledItems"));
}

TEST(FieldPopupMenuTest, ShowingAtAPointAnswersTheChosenItemOrNothing)
{
    tn::test::HeadlessApp app(10);
    TNFieldPopupMenu_Mac menu({ 10, 20, 100, 18 }, 2.0, 0, 12, 0);
    ASSERT_TRUE(menu.AddItem(1, Vireo::unistring(u"AOK")));
    menu.AddSeparator();
    ASSERT_TRUE(menu.AddItem(3, Vireo::unistring(u"TK")));
    // With three items the valid positions are 0 to 2, so 3 and -1 are the nearest values outside
    // on each side.
    menu.CheckItemByPosition(menu.GetMenuItemCount());
    menu.CheckItemByPosition(-1);
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
        EXPECT_EQ(menu.GetMenu().itemAtIndex(i)->state(), 0) << "out-of-range positions change nothing";
    menu.CheckItemByPosition(2);
    // The mark is set by position 2 but asked for by the item's number, 3; the two must not be
    // mixed up.
    EXPECT_TRUE(menu.IsItemMarked(3));

    // Dismissed, although an item was preselected.
    EXPECT_EQ(menu.PopupMenuSelect({ 50, 60 }, 2, { 10, 20, 100, 18 }), 0);
    // No answer was queued for the call above, so it ended as a dismissal and returned 0. An item
    // numbered 0 could not be told apart from that.
    EXPECT_EQ(menu.GetPreselectedItem(), 2);
    EXPECT_DOUBLE_EQ(menu.GetButtonFrame().left, 50);
    EXPECT_DOUBLE_EQ(menu.GetButtonFrame().top, 60);
    // The zoom of 2 does not apply to the anchor: it is 100 wide, where the button frame would be
    // 200.
    EXPECT_DOUBLE_EQ(menu.GetAnchorFrame().width, 100) << "the anchor is as wide as the field";
    EXPECT_DOUBLE_EQ(menu.GetAnchorFrame().height, 18);

    NSModalAnswer first;
    // With an answer in the queue the same call now reports an item number instead of 0.
    first.response = NSModalResponse(1);
    NSModalAnswers::push(first);
    EXPECT_EQ(menu.PopupMenuSelect({ 50, 60 }, 0, { 10, 20, 100, 18 }), 1);
}

}
