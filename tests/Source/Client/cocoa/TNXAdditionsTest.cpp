/*
 * Checks free helper functions for selectors, colours, fonts, preferences, window and view
 * geometry, paths, image tints and attributed strings. Each test builds its own input, calls the
 * helpers and compares the results with fixed values. Tests that use windows, screens or the
 * user's defaults make a headless app first. One test adds a class whose objects leave their array
 * while a selector is being sent to them.
 */
#include "cocoa/TNXAttributedStringAdditions.h"
#include "cocoa/TNXBezierPathAdditions.h"
#include "cocoa/TNXEventAdditions.h"
#include "cocoa/TNXFoundationAdditions.h"
#include "cocoa/TNXImageAdditions.h"
#include "cocoa/TNXViewAdditions.h"
#include "cocoa/TNXWindowAdditions.h"
#include "cocoa/TNXWindowResizingAdditions.h"

#include "AppKit/CFPreferences.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSScreen.h"
#include "AppKit/NSUserDefaults.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace {

// An element that takes itself out of the array it is in when told.
class Leaver : public NSObject {
    NS_DECLARE_CLASS(Leaver)
public:
    void leave(NSObject*)
    {
        // Counted before the search, so that a second call would show even after the object has
        // left the array.
        ++calls;
        // The erase drops a reference to this very object. The test's second list keeps it alive
        // until the method has ended and the count has been read.
        auto it = std::find_if(array->begin(), array->end(), [this](const NSRef<NSObject>& o) { return o.get() == this; });
        if (it != array->end())
            array->erase(it);
    }
    std::vector<NSRef<NSObject>>* array = nullptr;
    int calls = 0;
};
// Registers the method under the name by which the helper, given only that string, finds it.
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
    // A walk by index over the shrinking array would miss every second element: once the first is
    // gone, the next moves to index 0 while the index goes on to 1. Of 200 objects, 100 would
    // remain.
    makeObjectsPerformMutatingSelector(array, "leave:");
    EXPECT_TRUE(array.empty());
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](const NSRef<Leaver>& l) { return l->calls == 1; }));
}

TEST(TNXAdditionsTest, DisplayColoursFromHexTakeTheirChannelsFromTheHighByteDown)
{
    // The bytes are red FF, green 00, blue 00 and alpha 80, which is 128 of 255. Read with alpha
    // first, the same number would give an opaque blue.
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
    // Registered defaults are fallbacks that a plain read would find, but the helper must look
    // past them.
    defaults.registerDefaults({ { "OnlyRegistered", CFPropertyValue::Integer(1) } });
    EXPECT_FALSE(hasPreferenceForKey("OnlyRegistered")) << "a registered default is not the user's";
    ASSERT_TRUE(defaults.setIntegerForKey(3, "TNXStored"));
    EXPECT_TRUE(hasPreferenceForKey("TNXStored"));

    struct Case {
        NSInteger mode;
        bool full;
    };
    // Full access goes with the bit worth 2, set in modes 2 and 3. The answer changes twice along
    // this list, so a remembered value would fail.
    for (Case c : { Case { 0, false }, Case { 2, true }, Case { 3, true }, Case { 1, false } }) {
        ASSERT_TRUE(defaults.setIntegerForKey(c.mode, "AppleKeyboardUIMode"));
        EXPECT_EQ(isFullKeyboardAccessEnabled(), c.full) << c.mode;
    }
}

TEST(TNXAdditionsTest, AFontKeptInTheDefaultsComesBackAtItsSizeFromAFreshRead)
{
    tn::test::HeadlessApp app(60);
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    // The machine needs this family with a bold face, as both names are compared later. A size of
    // 10.5 would expose rounding to whole points.
    NSRef<NSFont> font = NSFont::fontWithDescriptorSize(*NSFontDescriptor::fontDescriptorWithFontAttributes(
        { { NSFontFamilyAttribute, CFPropertyValue::String("DejaVu Sans Mono") },
            { NSFontFaceAttribute, CFPropertyValue::String("Bold") } }), 10.5);
    ASSERT_TRUE(font);
    ASSERT_TRUE(setFontForKey(defaults, *font, "CalculationDialogFont"));
    // Resetting between the store and the read means the font has to be rebuilt from the stored
    // preferences.
    CFPreferencesResetAll();
    NSRef<NSFont> back = fontForKey(NSUserDefaults::standardUserDefaults(), "CalculationDialogFont");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->familyName(), "DejaVu Sans Mono");
    EXPECT_EQ(back->faceName(), "Bold");
    EXPECT_EQ(back->pointSize(), 10.5);

    // A text, a missing key or a dictionary naming no family gives no font.
    ASSERT_TRUE(defaults.setStringForKey("Menlo 11", "TextFont"));
    ASSERT_TRUE(defaults.setObjectForKey(CFPropertyValue::Dictionary({ { NSFontSizeAttribute, CFPropertyValue::Real(9) } }), "NoFamily"));
    for (const char* key : { "TextFont", "NoSuchKey", "NoFamily" })
        EXPECT_FALSE(fontForKey(defaults, key)) << key;
}

TEST(TNXAdditionsTest, AWindowGoesRightOfTheRectangleUnlessThatLeavesItsScreen)
{
    tn::test::HeadlessApp app(60);
    // One screen of known size, because the side chosen depends on whether the window still fits.
    NSScreen::setScreens({ NSMake<NSScreen>(CGRectMake(0, 0, 1000, 800), CGRectMake(0, 0, 1000, 780), 1) });
    auto window = NSMake<NSWindow>(CGRectMake(100, 300, 200, 150));
    positionFrameToRightOfScreenRect(*window, CGRectMake(300, 500, 100, 40));
    // With a gap of 20, x is 300 + 100 + 20 = 420. The window's top meets the rectangle's lower
    // edge, so y is 500 - 150 = 350.
    EXPECT_EQ(window->frame(), CGRectMake(420, 350, 200, 150));
    // Near the right edge it goes to the left of the rectangle.
    positionFrameToRightOfScreenRect(*window, CGRectMake(850, 500, 100, 40));
    // On the right the window would reach from 970 to 1170, past the screen's 1000, so x becomes
    // 850 - 20 - 200 = 630.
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
    // The point is relative to the first window, so it goes by way of the screen: 10 + 100 and 20
    // + 200 give (110, 220). Taking off the second window's origin gives (-290, 70), and the
    // view's origin as well (-310, 40). Points outside the target keep their negative coordinates.
    auto click = NSEvent::mouseEvent(NSEventTypeLeftMouseDown, { 10, 20 }, 0, 0, first->windowNumber(), 1);
    EXPECT_EQ(locationOnScreen(*click), CGPointMake(110, 220));
    EXPECT_EQ(locationInWindow(*click, *second), CGPointMake(-290, 70));
    EXPECT_EQ(locationInView(*click, *view), CGPointMake(-310, 40));
    // With window number 0 there is no origin to add, and the point counts as a screen point
    // already.
    auto windowless = NSEvent::mouseEvent(NSEventTypeLeftMouseDown, { 10, 20 }, 0, 0, 0, 1);
    EXPECT_EQ(locationOnScreen(*windowless), CGPointMake(10, 20));
}

TEST(TNXAdditionsTest, ASubviewGoesBelowTheOneAtItsIndexOrOnTopPastTheLast)
{
    auto parent = NSMake<NSView>(CGRectMake(0, 0, 100, 100));
    std::vector<NSRef<NSView>> views;
    for (NSInteger tag = 1; tag <= 5; ++tag) {
        views.push_back(NSMake<NSView>(CGRectMake(0, 0, 10, 10)));
        views.back()->setTag(tag);
    }
    auto order = [&] {
        std::vector<NSInteger> tags;
        for (const auto& v : parent->subviews())
            tags.push_back(v->tag());
        return tags;
    };
    insertSubviewAtIndex(*parent, views[0], 0);
    insertSubviewAtIndex(*parent, views[1], 1);
    EXPECT_EQ(order(), (std::vector<NSInteger> { 1, 2 })) << "the index of the count appends on top";
    insertSubviewAtIndex(*parent, views[2], 0);
    EXPECT_EQ(order(), (std::vector<NSInteger> { 3, 1, 2 })) << "index 0 goes below all";
    // View 2 is at index 2 here, so view 4 lands just below it. Index 99 is past the end and puts
    // view 5 on top.
    insertSubviewAtIndex(*parent, views[3], 2);
    insertSubviewAtIndex(*parent, views[4], 99);
    EXPECT_EQ(order(), (std::vector<NSInteger> { 3, 1, 4, 2, 5 }));
    insertSubviewAtIndex(*parent, views[4], 0);
    EXPECT_EQ(order(), (std::vector<NSInteger> { 5, 3, 1, 4, 2 })) << "a subview moves rather than doubles";
    EXPECT_EQ(views[4]->superview(), parent.get());
}

TEST(TNXAdditionsTest, ResizingPinnedToTheTopLeftKeepsThatCornerInPlace)
{
    tn::test::HeadlessApp app(60);
    auto window = NSMake<NSWindow>(CGRectMake(100, 300, 200, 150));
    EXPECT_EQ(contentRect(window.get()), CGRectMake(100, 300, 200, 150));
    EXPECT_EQ(contentRect(nullptr), CGRectMake(0, 0, 0, 0));
    // Y runs upwards, so keeping the top at 300 + 150 = 450 with a height of 100 needs y 350. This
    // call moves nothing: the next one starts from the same top and reaches 450 - 250 = 200.
    EXPECT_EQ(contentRectForContentSizePinningToTopLeft(*window, CGSizeMake(300, 100)), CGRectMake(100, 350, 300, 100));
    setContentViewSizePinningTopLeft(*window, CGSizeMake(120, 250));
    EXPECT_EQ(window->frame(), CGRectMake(100, 200, 120, 250));
    setContentRect(*window, CGRectMake(5, 6, 70, 80));
    EXPECT_EQ(contentRect(window.get()), CGRectMake(5, 6, 70, 80));
}

TEST(TNXAdditionsTest, PathsAreCopiedTranslatedStretchedAndRotated)
{
    // Leaves out the closing element. Rounding to thousandths absorbs the small errors of sine and
    // cosine, so that rotated points can be compared for equality.
    auto points = [](const NSBezierPath& path) {
        std::vector<CGPoint> out;
        for (const auto& e : path.elements())
            if (e.type != NSBezierPath::NSClosePathBezierPathElement)
                out.push_back(CGPointMake(std::round(e.point.x * 1000) / 1000, std::round(e.point.y * 1000) / 1000));
        return out;
    };
    using Points = std::vector<CGPoint>;
    auto triangle = trianglePathInRect(CGRectMake(10, 20, 100, 1000));
    // Base and tip keep 81.67 from the lower and upper edges, which centres the triangle at y 520.
    // The path returns to its first corner before it is closed.
    EXPECT_EQ(points(*triangle), (Points { { 10, 101.67 }, { 60, 938.33 }, { 110, 101.67 }, { 10, 101.67 } }));
    EXPECT_EQ(triangle->elements().back().type, NSBezierPath::NSClosePathBezierPathElement);

    auto square = NSBezierPath::bezierPath();
    square->moveToPoint(CGPointMake(1, 1));
    square->lineToPoint(CGPointMake(3, 1));
    square->lineToPoint(CGPointMake(3, 2));
    struct Case {
        const char* name;
        NSRef<NSBezierPath> path;
        Points expected;
    };
    // Translating adds the point to each coordinate. Stretching divides the size by the bounds of
    // 2 by 1 and scales by 2 and 3 about the coordinate origin, so (1, 1) moves to (2, 3). A
    // positive turn is anticlockwise: (3, 1), 2 to the right of the centre, ends 2 above it.
    for (const Case& c : {
             Case { "translated", pathByTranslatingToPoint(*square, CGPointMake(10, -1)), { { 11, 0 }, { 13, 0 }, { 13, 1 } } },
             Case { "stretched", pathByStretchingToSize(*square, CGSizeMake(4, 3)), { { 2, 3 }, { 6, 3 }, { 6, 6 } } },
             Case { "rotated", pathByRotatingAboutPoint(*square, 90, CGPointMake(1, 1)), { { 1, 1 }, { 1, 3 }, { 0, 3 } } },
         })
        EXPECT_EQ(points(*c.path), c.expected) << c.name;
    EXPECT_EQ(points(*square), (Points { { 1, 1 }, { 3, 1 }, { 3, 2 } })) << "the original stays";
    // A level line has no height to divide by, so y stays 5 while the width doubles.
    auto flat = NSBezierPath::bezierPath();
    flat->moveToPoint(CGPointMake(0, 5));
    flat->lineToPoint(CGPointMake(2, 5));
    EXPECT_EQ(points(*pathByStretchingToSize(*flat, CGSizeMake(4, 9))), (Points { { 0, 5 }, { 4, 5 } })) << "no extent, no scale";
}

TEST(TNXAdditionsTest, ATintColoursOnlyTheDrawnPixels)
{
    // Left half opaque white, right half clear.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 2);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, 2, 2);
    cairo_fill(cr);
    cairo_destroy(cr);
    auto image = NSImage::imageWithSurface(surface);
    ASSERT_TRUE(image);
    EXPECT_EQ(imageWithTint(*image, nullptr).get(), image.get());
    auto tinted = imageWithTint(*image, NSColor::colorWithDeviceRed(1, 0, 0, 1).get());
    ASSERT_TRUE(tinted);
    ASSERT_NE(tinted.get(), image.get());
    EXPECT_EQ(tinted->size(), image->size());
    cairo_surface_t* out = tinted->surface();
    cairo_surface_flush(out);
    // Reads alpha, red, green and blue from the high byte down. It refers to the variable out, so
    // assigning another surface there redirects it. Cairo needs a flush before a surface's bytes
    // are read directly.
    auto pixel = [&](int x, int y) {
        return *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(out) + y * cairo_image_surface_get_stride(out) + x * 4);
    };
    EXPECT_EQ(pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(pixel(3, 0), 0u) << "clear pixels stay clear";
    auto toolbar = imageWithToolbarButtonTint(*image);
    cairo_surface_flush(toolbar->surface());
    out = toolbar->surface();
    EXPECT_EQ(pixel(0, 0) >> 24, 0xFFu);
    // The shift binds tighter than the mask, so this compares the low byte, blue, with the red
    // one.
    EXPECT_GT(pixel(0, 0) & 0xFF, pixel(0, 0) >> 16 & 0xFF) << "blue over red";
    EXPECT_EQ(pixel(2, 1), 0u);
    NSButton button;
    makeTintedAltImageFromPrimary(button);
    EXPECT_EQ(button.alternateImage(), nullptr) << "no image, nothing to tint";
    button.setImage(image);
    makeTintedAltImageFromPrimary(button);
    ASSERT_NE(button.alternateImage(), nullptr);
    EXPECT_EQ(button.image(), image.get());
    auto highlighted = NSRef<NSImage>(button.alternateImage());
    out = highlighted->surface();
    cairo_surface_flush(out);
    EXPECT_EQ(pixel(0, 0), 0xFF3366D9u) << "the selection's colour";
    EXPECT_EQ(pixel(2, 1), 0u);
}

TEST(TNXAdditionsTest, AttributedStringsComeOfTheKindAskedForAndLinksCarryTheirAddress)
{
    EXPECT_EQ(attributedString()->length(), 0u);
    // Lengths count UTF-16 units, as text input does.
    auto greeting = attributedStringWithString("Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80");
    // Five letters and a space take 6 units and the emoji 2, from 12 bytes of UTF-8. The literal
    // is split before its last e, which would otherwise be read as part of the hex escape.
    EXPECT_EQ(greeting->length(), 8u);
    EXPECT_TRUE(greeting->runs().empty());
    NSTextAttributes underlined;
    underlined.underlineStyle = 1;
    auto mutableOne = attributedStringWithString<NSMutableAttributedString>("abc");
    // Ten units from position 1 in a text of three leave the two at 1 and 2.
    mutableOne->addAttributes(underlined, { 1, 10 });
    ASSERT_EQ(mutableOne->runs().size(), 1u);
    EXPECT_EQ(mutableOne->runs()[0].range, (NSRange { 1, 2 })) << "cut to the text";
    mutableOne->addAttributes(underlined, { 5, 1 });
    EXPECT_EQ(mutableOne->runs().size(), 1u) << "a range past the end carries nothing";

    auto styled = attributedStringWithStringAndAttributes("Notes", underlined);
    ASSERT_EQ(styled->runs().size(), 1u);
    EXPECT_EQ(styled->runs()[0].range, (NSRange { 0, 5 }));

    auto link = hyperlinkFromStringWithURL("Help", "https://example.org/help");
    // One run over all four letters carries the address, the underline and the colour together.
    ASSERT_EQ(link->runs().size(), 1u);
    const NSAttributedString::Run& run = link->runs()[0];
    EXPECT_EQ(run.range, (NSRange { 0, 4 }));
    EXPECT_EQ(run.attributes.link, "https://example.org/help");
    EXPECT_EQ(run.attributes.underlineStyle, 1);
    ASSERT_TRUE(run.attributes.foregroundColor);
    EXPECT_EQ(run.attributes.foregroundColor->blueComponent(), 1);
    EXPECT_EQ(run.attributes.foregroundColor->redComponent(), 0);
}

}
