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
    std::vector<NSObject*> senders;
};
void ClicksActions(NSClass& cls) { cls.addMethod<Clicks>("clicked:", &Clicks::clicked); }
NS_DEFINE_CLASS(Clicks, NSResponder, ClicksActions)

// A window with one control at (10, 10) 80 × 20, clicked through the
// application's one event entry.
class SmallControls : public ::testing::Test {
protected:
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
        return NSEvent::keyEvent(NSEventTypeKeyDown, {}, modifiers, m_app.now(), m_window->windowNumber(), characters,
            characters, false, 0);
    }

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
    m_app.inject(Mouse(NSEventTypeLeftMouseDragged, { 30, 15 }));
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 150, 80 }));
    EXPECT_EQ(m_clicks.senders.size(), 2u);

    // Pressed outside and released: nothing.
    m_app.inject(Mouse(NSEventTypeLeftMouseUp, { 150, 80 }));
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 150, 80 }));
    EXPECT_EQ(m_clicks.senders.size(), 2u);

    button->setEnabled(false);
    m_app.inject(Mouse(NSEventTypeLeftMouseUp, { 20, 20 }));
    button->mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 }));
    EXPECT_EQ(m_clicks.senders.size(), 2u) << "a disabled button never acts";
}

TEST_F(SmallControls, KeyEquivalentButtonAnswersToItsListOfKeys)
{
    TNXKeyEquivalentButton* button = Place<TNXKeyEquivalentButton>();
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
    button->awakeFromNib();
    ASSERT_TRUE(button->popUpCell() && button->popUpCell()->pullsDown());

    struct Open {
        std::function<void(TNXPopupMenuButton&)> open;
        NSModalResponse choice; // the item chosen; -1 dismisses
        size_t clicks;
    };
    const Open cases[] = {
        { [&](TNXPopupMenuButton& b) { b.mouseDown(*Mouse(NSEventTypeLeftMouseDown, { 20, 20 })); }, 1, 1 },
        { [&](TNXPopupMenuButton& b) { b.keyDown(*Key(" ")); }, -1, 1 },
        { [](TNXPopupMenuButton& b) { b.cell().accessibilityPerformAction(NSAccessibilityPressAction); }, 0, 2 },
    };
    for (const Open& c : cases) {
        bool highlightedWhileOpen = false;
        NSModalAnswers::push({ c.choice, 0, [&](NSWindow*) { highlightedWhileOpen = button->isHighlighted(); } });
        c.open(*button);
        EXPECT_TRUE(highlightedWhileOpen);
        EXPECT_FALSE(button->isHighlighted()) << "the highlight goes when the menu closes, chosen or not";
        EXPECT_EQ(m_clicks.senders.size(), c.clicks);
    }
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
