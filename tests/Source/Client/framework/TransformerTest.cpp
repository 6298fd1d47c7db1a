/*
 * Feeds tables of numbers through value transformers in both directions, then checks text colours,
 * colour references and a link button. One helper wraps numbers as objects and unwraps the
 * results, with a marker for no value. The button is driven by direct calls to its pointer and
 * click methods, and its state is read back after each step.
 */
#include "framework/TNXGradientAngleSliderTransformer.h"
#include "framework/TNXMixedAsOffTransformer.h"
#include "framework/TNXNegateBooleanTransformer.h"
#include "framework/TNXPointSizetoStringTransformer.h"

#include "AppKit/NSNumber.h"
#include "AppKit/NSString.h"

#include <gtest/gtest.h>

namespace {

// -1000 stands for no value in and out.
constexpr long kNil = -1000;

// A result that is an object but no number gives -2000, so a wrong type cannot pass for a missing
// value.
long Apply(const NSValueTransformer& t, long in, bool reverse = false)
{
    NSRef<NSNumber> number = in == kNil ? NSRef<NSNumber>() : NSNumber::numberWithInt(in);
    NSRef<NSObject> out = reverse ? t.reverseTransformedValue(number.get()) : t.transformedValue(number.get());
    if (!out)
        return kNil;
    auto* n = NSDynamicCast<NSNumber>(out.get());
    return n ? n->intValue() : -2000;
}

struct TransformCase {
    long in, out;
};

TEST(Transformers, NegateBooleanMixedAsOffAndGradientAngleTables)
{
    TNXNegateBooleanTransformer negate;
    TNXMixedAsOffTransformer mixed;
    TNXGradientAngleSliderTransformer angle;
    // Nonzero values such as 5 count as on and give 0, but the mixed state -1 stays as it is.
    const TransformCase negateCases[] = { { 0, 1 }, { 1, 0 }, { 5, 0 }, { -1, -1 }, { kNil, kNil } };
    // The mixed state becomes no value, while other numbers pass through unchanged, even 7.
    const TransformCase mixedCases[] = { { 0, 0 }, { 1, 1 }, { 7, 7 }, { -1, kNil }, { kNil, kNil } };
    // The result is 90 minus the input, brought into the range 0 to 359. So 180 gives -90 and then
    // 270, and 1000 gives -910, which three full turns bring to 170.
    const TransformCase angleCases[] = { { 0, 90 }, { 90, 0 }, { 45, 45 }, { 180, 270 }, { 359, 91 }, { 360, 90 },
        { -10, 100 }, { -270, 0 }, { 450, 0 }, { 1000, 170 }, { kNil, kNil } };
    // The same tables serve both directions. For angles this holds because taking 90 minus the
    // value twice leads back to the start.
    for (bool reverse : { false, true }) {
        for (const TransformCase& c : negateCases)
            EXPECT_EQ(Apply(negate, c.in, reverse), c.out) << "negate " << c.in;
        for (const TransformCase& c : mixedCases)
            EXPECT_EQ(Apply(mixed, c.in, reverse), c.out) << "mixed " << c.in;
        for (const TransformCase& c : angleCases)
            EXPECT_EQ(Apply(angle, c.in, reverse), c.out) << "angle " << c.in;
    }
    EXPECT_TRUE(negate.allowsReverseTransformation());
    EXPECT_TRUE(mixed.allowsReverseTransformation());
    EXPECT_TRUE(angle.allowsReverseTransformation());
}

TEST(Transformers, PointSizeShowsEverySizeWithItsNumber)
{
    TNXPointSizetoStringTransformer sizes;
    EXPECT_FALSE(sizes.allowsReverseTransformation());
    // The result of the cast is used without a check, so even a null size has to come back as an
    // empty string object.
    auto text = [&](NSObject* v) { return NSDynamicCast<NSString>(sizes.transformedValue(v).get())->UTF8String(); };
    EXPECT_EQ(text(NSNumber::numberWithInt(13).get()), "13 pt");
    EXPECT_EQ(text(NSNumber::numberWithInt(12).get()), "12 pt") << "a standard size";
    EXPECT_EQ(text(NSString::stringWithUTF8String("17").get()), "17 pt");
    EXPECT_EQ(text(nullptr), "") << "no size shows nothing";
}

} // namespace

#include "cocoa/NSColorXColorRef.h"
#include "cocoa/TNXTextColorTransformer.h"

namespace {

TEST(Transformers, TextColourFollowsTheEnabledState)
{
    TNXTextColorTransformer t;
    // An alpha lies between 0 and 1, so -1 marks a result that is not a colour.
    auto alpha = [&](long v) {
        NSRef<NSObject> out = t.transformedValue(NSNumber::numberWithInt(v).get());
        auto* c = NSDynamicCast<NSColor>(out.get());
        return c ? c->alphaComponent() : -1.0;
    };
    EXPECT_EQ(t.transformedValue(nullptr), nullptr);
    EXPECT_DOUBLE_EQ(alpha(1), NSColor::controlTextColor()->alphaComponent());
    // Just 1 counts as enabled; 2 and the mixed state -1 get the disabled colour like 0.
    for (long v : { 0L, 2L, -1L })
        EXPECT_DOUBLE_EQ(alpha(v), NSColor::disabledControlTextColor()->alphaComponent());
}

TEST(Transformers, ColourReferencesSurviveTheRoundTrip)
{
    for (uint32_t b = 0; b < 256; ++b) {
        // Gives the three low bytes different values so that swapped channels show up: 100 gives
        // 100, 155 and 188. As 7 is odd, the third byte also takes each value from 0 to 255 once.
        // The top byte stays 0.
        XColorRef ref = b | (255 - b) << 8 | ((b * 7) & 0xFF) << 16;
        EXPECT_EQ(NSColorXColorRef(*NSColorWithXColorRef(ref)), ref) << b;
    }
}

} // namespace

#include "framework/TNXHyperLinkButton.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSWindow.h"

namespace {

struct ClickCounter : TNXHyperLinkButtonDelegate {
    void DoButtonClick(TNXHyperLinkButton&) override { ++clicks; }
    int clicks = 0;
};

TEST(HyperLinkButton, UnderlinesUnderThePointerWhileEnabledAndClicksReachTheDelegate)
{
    NSRef<NSObject> made = NSClassFromString("TNXHyperLinkButton")->createInstance();
    auto* link = NSDynamicCast<TNXHyperLinkButton>(made.get());
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->wantsPersistentUnderline());
    link->setFrame(CGRectMake(10, 10, 120, 20));
    link->setTitle("More formats");
    // Sent by hand, since the button is created by class name here and not loaded from a nib.
    link->performSelector("awakeFromNib");
    ASSERT_NE(link->linkColor(), nullptr);
    EXPECT_DOUBLE_EQ(link->linkColor()->greenComponent(), 0.53);
    EXPECT_DOUBLE_EQ(link->linkColor()->blueComponent(), 0.8);
    EXPECT_EQ(link->trackingAreaOptions() & NSTrackingMouseEnteredAndExited, NSTrackingMouseEnteredAndExited);
    EXPECT_TRUE(link->showsPointingHand());

    NSRef<NSEvent> move = NSEvent::mouseEvent(NSEventTypeMouseMoved, { 20, 20 }, 0, 0, 0, 0);
    // The underline shows when it is persistent, or when the pointer has entered while the button
    // is enabled. The pointing hand depends on the enabled state alone.
    const struct {
        bool enabled, persistent, enter, underlined;
    } cases[] = {
        { true, false, true, true },
        { true, false, false, false },
        { false, false, true, false },
        { true, true, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << c.persistent << c.enter);
        // Puts the button back to enabled, with the pointer outside and no lasting underline, so
        // that a row does not depend on the one before it.
        link->setPersistentUnderline(false);
        link->setEnabled(true);
        link->mouseExited(*move);
        link->setEnabled(c.enabled);
        link->setPersistentUnderline(c.persistent);
        if (c.enter)
            link->mouseEntered(*move);
        else
            link->mouseExited(*move);
        EXPECT_EQ(link->isUnderlined(), c.underlined);
        EXPECT_EQ(link->showsPointingHand(), c.enabled);
    }

    // The delegate hears clicks; the target and action are not used.
    ClickCounter counter;
    link->setEnabled(true);
    // No delegate is set yet, so this click is not counted. The later performClick and mouseDown
    // make the two.
    link->performClick(nullptr);
    link->setDelegate(&counter);
    link->setAction("noSuchAction:");
    link->performClick(nullptr);
    link->mouseDown(*move);
    EXPECT_EQ(counter.clicks, 2);
}

} // namespace
