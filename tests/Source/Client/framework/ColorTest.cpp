/*
 * Checks the integer colour types: conversion between RGB and HLS, filling from packed and
 * floating-point values, and the rules that pick contrasting and highlight colours. Hues lie on a
 * circle of 0xC000 steps, with red at 0, green at 0x4000 and blue at 0x8000, so half a turn is
 * 0x6000. Conversions to HLS are compared exactly for pure colours, while the way back allows a
 * few units of rounding. The highlight test also depends on the system colours and a running
 * computation count, both of which live outside the test.
 */
#include "framework/CocoaAssists.h"
#include "framework/XGraphicsColor.h"
#include "framework/XHLSColor.h"
#include "framework/XRGBColor.h"

#include <gtest/gtest.h>

namespace {

struct ColorCase {
    XRGBColor rgb;
    XHLSColor hls;
};

TEST(Colors, RGBAndHLSConvertBothWays)
{
    // Lightness is the middle of the largest and smallest channel, so pure red gives 65535 / 2 =
    // 32767. Greys have no hue of their own and must report hue 0 and saturation 0.
    const ColorCase cases[] = {
        { { 65535, 0, 0 }, { 0, 32767, 0xFFFF } },
        { { 0, 65535, 0 }, { 0x4000, 32767, 0xFFFF } },
        { { 0, 0, 65535 }, { 0x8000, 32767, 0xFFFF } },
        { { 65535, 65535, 0 }, { 0x2000, 32767, 0xFFFF } },
        { { 65535, 0, 65535 }, { 0xA000, 32767, 0xFFFF } },
        { { 32768, 32768, 32768 }, { 0, 32768, 0 } },
        { { 0, 0, 0 }, { 0, 0, 0 } },
    };
    for (const ColorCase& c : cases) {
        XHLSColor hls;
        hls.Set(c.rgb);
        EXPECT_EQ(hls.hue, c.hls.hue) << c.rgb.red << "," << c.rgb.green << "," << c.rgb.blue;
        EXPECT_EQ(hls.lightness, c.hls.lightness);
        EXPECT_EQ(hls.saturation, c.hls.saturation);
        XRGBColor back = hls.ToRGB();
        // Halving and scaling in integers lose the remainder, so the way back may miss by a unit
        // or two.
        EXPECT_NEAR(back.red, c.rgb.red, 2);
        EXPECT_NEAR(back.green, c.rgb.green, 2);
        EXPECT_NEAR(back.blue, c.rgb.blue, 2);
    }
}

TEST(Colors, RoundTripOfMixedColoursStaysClose)
{
    for (uint16_t r : { 1000, 20000, 40000, 65535 })
        for (uint16_t g : { 0, 12345, 50000 })
            for (uint16_t b : { 300, 33000, 64000 }) {
                XHLSColor hls;
                hls.Set({ r, g, b });
                // Six sectors of 0x2000 make up the circle, so 0xC000 itself would be red again
                // and must come out as 0.
                EXPECT_LT(hls.hue, 0xC000);
                XRGBColor back = hls.ToRGB();
                EXPECT_NEAR(back.red, r, 8) << r << "," << g << "," << b;
                EXPECT_NEAR(back.green, g, 8);
                EXPECT_NEAR(back.blue, b, 8);
            }
}

TEST(Colors, GreyComesBackAsItsLightness)
{
    // With saturation 0 the hue must have no effect, which is why an arbitrary one is passed.
    XHLSColor grey(0x1234, 40000, 0);
    EXPECT_EQ(grey.ToRGB(), XRGBColor(40000, 40000, 40000));
}

TEST(Colors, ChannelSettersAndDrawingComponents)
{
    XRGBColor c;
    c.Set(Vireo::BaseCharacterStyle::Color(0x11223344));
    // Each byte is doubled to fill 16 bits, so 0x11 becomes 0x1111. The lowest byte, 0x44, is the
    // alpha and is dropped.
    EXPECT_EQ(c, XRGBColor(0x1111, 0x2222, 0x3333));
    c.SetBGR(0x00CCBBAAu);
    EXPECT_EQ(c, XRGBColor(0xAAAA, 0xBBBB, 0xCCCC));

    XGraphicsColor g(Vireo::BaseCharacterStyle::Color(0xFF0080FF));
    EXPECT_FLOAT_EQ(g.Red(), 1);
    EXPECT_FLOAT_EQ(g.Green(), 0);
    EXPECT_FLOAT_EQ(g.Blue(), 128 / 255.f);
    EXPECT_FLOAT_EQ(g.Alpha(), 1);
    XGraphicsColor fromRGB(kXRGBColor_Gray50);
    EXPECT_FLOAT_EQ(fromRGB.Red(), XGraphicsColor::kGray50.Red());
    EXPECT_FLOAT_EQ(fromRGB.Alpha(), 1);
}

TEST(Colors, HueDistanceWrapsAroundTheCircle)
{
    // Saturated text and highlight 0x0200 apart around the circle score no
    // hue contrast; of equal brightness, the highlight must change.
    XHLSColor text(0x0100, 0x8000, 0xFFFF);
    // The plain difference is 0xBF00 - 0x0100 = 0xBE00, but the short way round is 0xC000 - 0xBE00
    // = 0x0200.
    XHLSColor result = XHLSColor::ComputeContrastingTextHighlightColor(text, 0xBF00, 0x8000, 0xFFFF);
    EXPECT_NE(result, XHLSColor(0xBF00, 0x8000, 0xFFFF));
    // Far apart hues contrast enough.
    XHLSColor far = XHLSColor::ComputeContrastingTextHighlightColor(text, 0x6000, 0x8000, 0xFFFF);
    EXPECT_EQ(far, XHLSColor(0x6000, 0x8000, 0xFFFF));
}

TEST(Colors, ContrastingRules)
{
    // Neither saturated, lightness far apart: the mean lightness.
    EXPECT_EQ(XHLSColor::ComputeContrasting({ 0, 0, 0 }, { 0, 0xFFFF, 0 }, 7, 1, 2), XHLSColor(7, 0x7FFF, 2));
    // Close and light: black; close and dark: white.
    EXPECT_EQ(XHLSColor::ComputeContrasting({ 0, 0xC000, 0 }, { 0, 0xD000, 0 }, 7, 1, 2), XHLSColor(0, 0, 0));
    // The arguments 7, 1 and 2 are hue, lightness and saturation to use where the rule sets none;
    // black and white ignore them.
    EXPECT_EQ(XHLSColor::ComputeContrasting({ 0, 0x1000, 0 }, { 0, 0x2000, 0 }, 7, 1, 2), XHLSColor(0, 0xFFFF, 0));
    // One saturated: the opposite hue.
    EXPECT_EQ(XHLSColor::ComputeContrasting({ 0x1000, 0, 0x8000 }, { 0, 0, 0 }, 7, 1, 2), XHLSColor(0x7000, 1, 2));
    // The opposite hue wraps: 0x8000 + 0x6000 = 0xE000, less 0xC000 gives 0x2000.
    EXPECT_EQ(XHLSColor::ComputeContrasting({ 0, 0, 0 }, { 0x8000, 0, 0x8000 }, 7, 1, 2), XHLSColor(0x2000, 1, 2));
    // Both saturated: the mean, moved half a circle when they are close.
    EXPECT_EQ(XHLSColor::ComputeContrasting({ 0x1000, 0, 0x8000 }, { 0x3000, 0, 0x8000 }, 7, 1, 2),
        XHLSColor(0x8000, 1, 2));
    // The mean of 0x1000 and 0x9000 is 0x5000 and is kept, because the hues are 0x4000 apart by
    // the short way.
    EXPECT_EQ(XHLSColor::ComputeContrasting({ 0x1000, 0, 0x8000 }, { 0x9000, 0, 0x8000 }, 7, 1, 2),
        XHLSColor(0x5000, 1, 2));
}

TEST(Colors, HighlightChoiceKeepsAReadableSelectionAndRemembers)
{
    // Black text on the light-blue selection contrasts: the selection stays.
    XRGBColor selection;
    GetSystemPrimaryHighlightColor(selection);
    XRGBColor white = kXRGBColor_White;
    XRGBColor chosen = XRGBColor::ChooseHighlightColor(kXRGBColor_Black, white, true);
    XHLSColor selHLS;
    selHLS.Set(selection);
    // The expected colour takes the same trip through HLS, so that its rounding does not count as
    // a difference.
    XRGBColor expected = selHLS.ToRGB();
    EXPECT_NEAR(chosen.red, expected.red, 1);
    EXPECT_NEAR(chosen.blue, expected.blue, 1);

    // Read after the first choice, so that only later computations show in the count.
    unsigned before = XRGBColorHighlightComputations();
    EXPECT_EQ(XRGBColor::ChooseHighlightColor(kXRGBColor_Black, white, true), chosen);
    EXPECT_EQ(XRGBColorHighlightComputations(), before) << "same colours answer from memory";

    // Dark grey text on a dark grey highlight of similar brightness: a grey
    // halfway between the text's lightness and white.
    AssistsSetSystemColors({ 0x3000, 0x3000, 0x3000 }, { 0xDCDC, 0xDCDC, 0xDCDC }, { 0xECEC, 0xECEC, 0xECEC });
    XRGBColor dark = XRGBColor::ChooseHighlightColor({ 0x2000, 0x2000, 0x2000 }, white, true);
    EXPECT_EQ(XRGBColorHighlightComputations(), before + 1);
    XHLSColor darkHLS;
    darkHLS.Set(dark);
    // For text lightness 0x2000 this is (8192 + 65535) / 2 = 36863.
    EXPECT_NEAR(darkHLS.lightness, (0x2000 + 0xFFFF) / 2, 2);
    EXPECT_EQ(darkHLS.saturation, 0);
    // The system colours outlast the test, so the dark ones must not stay for the tests that
    // follow.
    AssistsSetSystemColors({ 46517, 54741, 65535 }, { 56540, 56540, 56540 }, { 60652, 60652, 60652 });
}

TEST(Colors, DoubleClickTimeInTicks)
{
    // A tick is a sixtieth of a second, and adding 0.5 before the cast rounds to the nearest one:
    // 0.5 seconds give 30.
    EXPECT_EQ(XEvt::GetDblTime(), uint32_t(GetSystemDoubleClickTime() * 60 + 0.5));
    RGBColor c;
    DeviceRGBFromNSColor(1.0, 0.5, 0.0, c);
    // 0.5 * 65535 is 32767.5, and the fraction is cut off, not rounded up.
    EXPECT_EQ(c, RGBColor(65535, 32767, 0));
}

} // namespace
