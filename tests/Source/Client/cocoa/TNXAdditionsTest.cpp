#include "cocoa/TNXEventAdditions.h"
#include "cocoa/TNXFoundationAdditions.h"
#include "cocoa/TNXWindowAdditions.h"

#include "AppKit/CFPreferences.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSScreen.h"
#include "AppKit/NSUserDefaults.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// An element that takes itself out of the array it is in when told.
class Leaver : public NSObject {
    NS_DECLARE_CLASS(Leaver)
public:
    void leave(NSObject*)
    {
        ++calls;
        auto it = std::find_if(array->begin(), array->end(), [this](const NSRef<NSObject>& o) { return o.get() == this; });
        if (it != array->end())
            array->erase(it);
    }
    std::vector<NSRef<NSObject>>* array = nullptr;
    int calls = 0;
};
void LeaverActions(NSClass& cls) { cls.addMethod<Leaver>("leave:", &Leaver::leave); }
NS_DEFINE_CLASS(Leaver, NSObject, LeaverActions)

TEST(TNXAdditionsTest, AMutatingSelectorReachesEveryElementWhileTheyLeaveTheArray)
{
    std::vector<NSRef<NSObject>> array;
    std::vector<NSRef<Leaver>> all;
    for (int i = 0; i < 200; ++i) {
        auto leaver = NSMake<Leaver>();
        leaver->array = &array;
        array.push_back(leaver);
        all.push_back(leaver);
    }
    makeObjectsPerformMutatingSelector(array, "leave:");
    EXPECT_TRUE(array.empty());
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](const NSRef<Leaver>& l) { return l->calls == 1; }));
}

TEST(TNXAdditionsTest, DisplayColoursFromHexTakeTheirChannelsFromTheHighByteDown)
{
    NSRef<NSColor> colour = displayColorWithSRGBHex(0xFF000080u);
    EXPECT_DOUBLE_EQ(colour->redComponent(), 1);
    EXPECT_DOUBLE_EQ(colour->greenComponent(), 0);
    EXPECT_DOUBLE_EQ(colour->blueComponent(), 0);
    EXPECT_DOUBLE_EQ(colour->alphaComponent(), 128.0 / 255.0);
}

TEST(TNXAdditionsTest, PreferencesAndKeyboardAccessReadTheUsersOwnValues)
{
    tn::test::HeadlessApp app(60);
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    defaults.registerDefaults({ { "OnlyRegistered", CFPropertyValue::Integer(1) } });
    EXPECT_FALSE(hasPreferenceForKey("OnlyRegistered")) << "a registered default is not the user's";
    ASSERT_TRUE(defaults.setIntegerForKey(3, "TNXStored"));
    EXPECT_TRUE(hasPreferenceForKey("TNXStored"));

    struct Case {
        NSInteger mode;
        bool full;
    };
    for (Case c : { Case { 0, false }, Case { 2, true }, Case { 3, true }, Case { 1, false } }) {
        ASSERT_TRUE(defaults.setIntegerForKey(c.mode, "AppleKeyboardUIMode"));
        EXPECT_EQ(isFullKeyboardAccessEnabled(), c.full) << c.mode;
    }
}

TEST(TNXAdditionsTest, AWindowGoesRightOfTheRectangleUnlessThatLeavesItsScreen)
{
    tn::test::HeadlessApp app(60);
    NSScreen::setScreens({ NSMake<NSScreen>(CGRectMake(0, 0, 1000, 800), CGRectMake(0, 0, 1000, 780), 1) });
    auto window = NSMake<NSWindow>(CGRectMake(100, 300, 200, 150));
    positionFrameToRightOfScreenRect(*window, CGRectMake(300, 500, 100, 40));
    EXPECT_EQ(window->frame(), CGRectMake(420, 350, 200, 150));
    // Near the right edge it goes to the left of the rectangle.
    positionFrameToRightOfScreenRect(*window, CGRectMake(850, 500, 100, 40));
    EXPECT_EQ(window->frame(), CGRectMake(630, 350, 200, 150));
    NSScreen::resetScreens();
}


TEST(TNXAdditionsTest, AnEventsLocationGoesToTheScreenAndIntoOtherWindowsAndViews)
{
    tn::test::HeadlessApp app(60);
    auto first = NSMake<NSWindow>(CGRectMake(100, 200, 300, 200));
    auto second = NSMake<NSWindow>(CGRectMake(400, 150, 200, 200));
    auto view = NSMake<NSView>(CGRectMake(20, 30, 50, 50));
    second->contentView()->addSubview(view);
    auto click = NSEvent::mouseEvent(NSEventTypeLeftMouseDown, { 10, 20 }, 0, 0, first->windowNumber(), 1);
    EXPECT_EQ(locationOnScreen(*click), CGPointMake(110, 220));
    EXPECT_EQ(locationInWindow(*click, *second), CGPointMake(-290, 70));
    EXPECT_EQ(locationInView(*click, *view), CGPointMake(-310, 40));
    auto windowless = NSEvent::mouseEvent(NSEventTypeLeftMouseDown, { 10, 20 }, 0, 0, 0, 1);
    EXPECT_EQ(locationOnScreen(*windowless), CGPointMake(10, 20));
}
}
