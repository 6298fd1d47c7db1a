// Popovers the program closes itself, and the number formatter of their
// fields.
#include "HeadlessApp.h"

#include "cocoa/PopoverNumberWithUnitsFormatter.h"
#include "cocoa/TNPopoverMac.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSApplicationDelegate.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSScreen.h"
#include "AppKit/NSWindow.h"
#include "Plinth/unistring.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Counts the clicks that reach it.
class ClickView : public NSView {
public:
    explicit ClickView(CGRect frame) : NSView(frame) {}
    void mouseDown(NSEvent&) override { ++clicks; }
    void rightMouseDown(NSEvent&) override { ++clicks; }
    int clicks = 0;
};

// Sets up a window whose lower half is a click target, and two menus of which only one belongs to
// the main menu, so that the cases can tell main menu activity from context menu activity.
class PopoverTest : public ::testing::Test {
public:
    void SetUp() override
    {
        NSApplication::sharedApplication();
        // A fixed screen keeps the popover's placement independent of the machine. The visible
        // area is 880 high out of 900, which leaves 20 at the top.
        NSScreen::setScreens({ NSMake<NSScreen>(CGRectMake(0, 0, 1280, 900), CGRectMake(0, 0, 1280, 880), 1) });
        m_window = NSMake<NSWindow>(CGRectMake(100, 300, 300, 200));
        m_target = NSMake<ClickView>(CGRectMake(0, 0, 300, 100));
        m_window->contentView()->addSubview(m_target);
        m_window->makeKeyAndOrderFront(nullptr);
        auto file = NSMake<NSMenu>("File");
        // The Close item sits in File, which hangs below Main through this holder, so it belongs
        // to the main menu only by way of its parents.
        auto holder = NSMake<NSMenuItem>("File", SEL(), "");
        holder->setSubmenu(file);
        m_main = NSMake<NSMenu>("Main");
        m_main->addItem(holder);
        m_mainItem = NSMake<NSMenuItem>("Close", "performClose:", "w");
        file->addItem(m_mainItem);
        NSApp->setMainMenu(m_main);
        m_context = NSMake<NSMenu>("Context");
        m_contextItem = NSMake<NSMenuItem>("Copy", "copy:", "");
        m_context->addItem(m_contextItem);
    }
    void TearDown() override
    {
        m_window->close();
        // Screens are shared by the whole process; without the reset the next test would inherit
        // this one.
        NSScreen::resetScreens();
    }
    NSRef<TNPopoverMac> Show()
    {
        auto popover = NSMake<TNPopoverMac>();
        popover->setContentView(NSMake<NSView>(CGRectMake(0, 0, 120, 80)));
        // The anchor spans y 150 to 170, clear of the click target, which ends at 100.
        popover->showRelativeToRect(CGRectMake(10, 150, 40, 20), *m_window->contentView());
        EXPECT_TRUE(popover->isShown());
        EXPECT_TRUE(popover->isMonitoring());
        return popover;
    }

    // Declared first, so it is created before the windows and menus and destroyed after them.
    tn::test::HeadlessApp m_app;
    NSRef<NSWindow> m_window;
    NSRef<ClickView> m_target;
    NSRef<NSMenu> m_main, m_context;
    NSRef<NSMenuItem> m_mainItem, m_contextItem;
};

TEST_F(PopoverTest, OutsideClicksMainMenusDeactivationAndEscapeCloseItButNotAContextMenu)
{
    // Baseline taken before a popover is shown. After a close the count must return to exactly
    // this number, which exposes an observation left behind.
    const size_t observers = NSNotificationCenter::defaultCenter().observerCount();
    // An outside click and Escape close the popover without animation, the main menu and
    // deactivation with it. Where the popover stays open, animated is not checked.
    const struct {
        const char* what;
        std::function<void(PopoverTest&, TNPopoverMac&)> act;
        bool closed, animated;
    } cases[] = {
        { "a click outside", [](PopoverTest& t, TNPopoverMac&) {
             // The point (150, 50) lies in the click target, which covers x 0 to 300 and y 0 to
             // 100, so one click has to close the popover and also be counted there.
             t.m_app.mouseDown(*t.m_window, { 150, 50 });
             t.m_app.mouseUp(*t.m_window, { 150, 50 });
         }, true, false },
        { "a click inside", [](PopoverTest& t, TNPopoverMac& p) {
             t.m_app.mouseDown(*p.window(), { 5, 5 });
             t.m_app.mouseUp(*p.window(), { 5, 5 });
         }, false, false },
        { "a main menu opening", [](PopoverTest& t, TNPopoverMac&) {
             // Posted directly, without opening a menu; the menu passed as the object is what
             // separates this case from the context menu one.
             NSNotificationCenter::defaultCenter().postNotificationName(NSMenuDidBeginTrackingNotification, t.m_main.get());
         }, true, true },
        { "a main menu item", [](PopoverTest& t, TNPopoverMac&) { NSMenu::postWillSendAction(*t.m_mainItem); }, true, true },
        { "a context menu opening", [](PopoverTest& t, TNPopoverMac&) {
             NSNotificationCenter::defaultCenter().postNotificationName(NSMenuDidBeginTrackingNotification, t.m_context.get());
         }, false, false },
        { "a context menu item", [](PopoverTest& t, TNPopoverMac&) { NSMenu::postWillSendAction(*t.m_contextItem); }, false, false },
        { "another application", [](PopoverTest&, TNPopoverMac&) { NSApp->deactivate(); }, true, true },
        { "Escape", [](PopoverTest& t, TNPopoverMac&) { t.m_app.keyDown("\x1b"); }, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The deactivation case leaves the application inactive, so each round activates it again
        // before showing a popover.
        NSApp->activateIgnoringOtherApps(true);
        m_target->clicks = 0;
        NSRef<TNPopoverMac> popover = Show();
        c.act(*this, *popover);
        // Lets the application run briefly, so that a close not carried out at once has taken
        // effect before the checks.
        m_app.runFor(0.01);
        EXPECT_EQ(!popover->isShown(), c.closed);
        if (!c.closed) {
            // Closed by hand so that its observations do not carry over into the next case.
            popover->close();
            continue;
        }
        EXPECT_EQ(popover->closedWithAnimation(), c.animated);
        EXPECT_FALSE(popover->isMonitoring());
        EXPECT_EQ(NSNotificationCenter::defaultCenter().observerCount(), observers) << "every observation removed";
        if (std::string(c.what) == "a click outside")
            EXPECT_EQ(m_target->clicks, 1) << "the click still reaches its target";
    }
    // Shown twice: one monitor, and one closing removes every observation.
    NSRef<TNPopoverMac> popover = Show();
    popover->showRelativeToView(*m_window->contentView());
    popover->performClose(nullptr);
    EXPECT_FALSE(popover->isMonitoring());
    EXPECT_EQ(NSNotificationCenter::defaultCenter().observerCount(), observers);
}

TEST(PopoverNumberFormatterTest, TextThatIsNoNumberEndsTheEditWithoutAValue)
{
    PopoverNumberWithUnitsFormatter popover;
    TNXNumberWithUnitsFormatter plain;
    // Both formatters get the range 0 to 100, so a different result can only come from their
    // classes.
    for (TNXNumberWithUnitsFormatter* f : { static_cast<TNXNumberWithUnitsFormatter*>(&popover), &plain }) {
        f->setMinimum(0);
        f->setMaximum(100);
    }
    // Text that is not a number as a whole, such as 12x, gives no value, while 250 is a number and
    // is brought down to the maximum of 100.
    const struct {
        std::u16string text;
        bool plainAccepts;
        double value; // -1: no value
    } cases[] = {
        { u"abc", false, -1 },
        { u"", false, -1 },
        { u"12x", false, -1 },
        { u"42", true, 42 },
        { u"250", true, 100 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Vireo::unistring(c.text).ToUTF8());
        // Starting from 7 tells a formatter that clears the value from one that leaves it
        // untouched.
        NSRef<NSNumber> number = NSNumber::numberWithDouble(7);
        std::u16string error;
        EXPECT_EQ(plain.getObjectValue(number, c.text, &error), c.plainAccepts);
        if (!c.plainAccepts)
            EXPECT_EQ(error, TNXNumberWithUnitsFormatterShouldCorrectError);
        // Both are reset because the plain formatter may have changed them.
        number = NSNumber::numberWithDouble(7);
        error.clear();
        // For abc the popover formatter answers true with a null number and no error text, so the
        // edit can end where the plain formatter would ask for a correction.
        EXPECT_TRUE(popover.getObjectValue(number, c.text, &error));
        if (c.value < 0)
            EXPECT_FALSE(number) << "no number, not 0 or what was there";
        else
            EXPECT_EQ(number ? number->doubleValue() : -1, c.value);
        EXPECT_TRUE(error.empty());
        // Without an error text the popover formatter refuses as the base does.
        number = nullptr;
        EXPECT_EQ(popover.getObjectValue(number, c.text, nullptr), c.plainAccepts);
    }
}

}
