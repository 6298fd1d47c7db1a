// Style values made from the pen and fill values of older layout records.
#include "TempDir.h"

#include "files/OldStyleConversion.h"

#include "Lattice/IImage.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSession.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/ImageMemoryManager.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/ShapeLayoutObject.h"
#include "Trellis/TLayoutObjectAttrs.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using S = Vireo::TNStyle;

Nova11::LineStyle Line(uint8_t pattern, int8_t width, std::array<uint8_t, 4> color = { 0, 0, 0, 0 })
{
    Nova11::LineStyle l;
    l.pattern = pattern;
    l.width = width;
    l.color = color;
    return l;
}

Nova11::FillStyle Fill(uint8_t pattern, int8_t effect, std::array<uint8_t, 4> color = { 0, 0, 0, 0 })
{
    Nova11::FillStyle f;
    f.pattern = pattern;
    f.effect = effect;
    f.color = color;
    return f;
}

S::Color Rgb(float r, float g, float b, float a = 1) { return S::Color { r, g, b, a, false }; }

// A property that is missing or holds another type gives -1 in all four parts, which no expected
// colour here uses. Its none flag is false, so a test for none also fails when the property was
// never set.
S::Color ColorAt(const S& s, S::Component c, S::Property p)
{
    const S::Value* v = s.Get(c, S::kNormal, p);
    return v && std::holds_alternative<S::Color>(*v) ? std::get<S::Color>(*v) : Rgb(-1, -1, -1, -1);
}

// Answers -1 for a missing length, which keeps "not set" apart from a width of 0. The unit is not
// looked at.
float LengthAt(const S& s, S::Component c, S::Property p)
{
    const S::Value* v = s.Get(c, S::kNormal, p);
    return v && std::holds_alternative<S::Length>(*v) ? std::get<S::Length>(*v).value : -1;
}

// Answers "-" when the property is missing or is not text, so the tables below can write "-" for
// "must not be set".
std::string TextAt(const S& s, S::Component c, S::Property p)
{
    const S::Value* v = s.Get(c, S::kNormal, p);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "-";
}

// Width, style code and colour alpha of the four sides: "w/code/alpha" each.
std::string Sides(const S& s, S::Component c)
{
    // Clockwise from the top, which is the order in which the expected strings list the sides.
    const S::Property props[][3] = { { S::kBorderTopWidth, S::kBorderTopStyle, S::kBorderTopColor },
        { S::kBorderRightWidth, S::kBorderRightStyle, S::kBorderRightColor },
        { S::kBorderBottomWidth, S::kBorderBottomStyle, S::kBorderBottomColor },
        { S::kBorderLeftWidth, S::kBorderLeftStyle, S::kBorderLeftColor } };
    std::string out;
    for (const auto& side : props) {
        char one[64];
        // The alpha is cut to a whole number, so 1 is opaque and 0 is transparent, but 0.3 would
        // also print as 0. A missing colour prints -1: "-1/4/-1" is a side with only its style
        // code set.
        const S::Color color = ColorAt(s, c, side[2]);
        std::snprintf(one, sizeof one, "%s%g/%s/%s", out.empty() ? "" : " ", LengthAt(s, c, side[0]),
            TextAt(s, c, side[1]).c_str(), color.none ? "none" : std::to_string(int(color.alpha)).c_str());
        out += one;
    }
    return out;
}

// A database file for the pictures that patterned fills store. Members go away in reverse order,
// so the user and the session are gone before the folder that holds their file.
struct PatternFile {
    tn::test::TempDir dir;
    Vireo::DBSession session;
    Vireo::DBFileUserPtr user;
    PatternFile()
    {
        // CreateFileUser answers something false on success. EXPECT is used because gtest's fatal
        // ASSERT cannot return from a constructor; after a failure the test runs on with an
        // unusable user.
        EXPECT_FALSE(session.CreateFileUser(user, dir / "styles.tnp12", Vireo::DBAuthenticationInfo(u"Admin", u"pw")));
    }
};

TEST(OldStyleConversion, LinesGiveTheFourBordersAndTheBaselineItsBottom)
{
    S style;
    // Width -1 is the hairline and becomes 0.25 points. The colour's fourth byte is 0 and still
    // gives alpha 1, so that byte is not taken as opacity.
    Vireo::SetFromOldLineStyle(style, Line(2, -1, { 255, 0, 0, 0 }), S::kInnerBorder, S::kNormal);
    EXPECT_EQ(Sides(style, S::kInnerBorder), "0.25/-/1 0.25/-/1 0.25/-/1 0.25/-/1") << "a hairline of a solid line";
    EXPECT_EQ(ColorAt(style, S::kInnerBorder, S::kBorderLeftColor), Rgb(1, 0, 0));
    // A solid line touches only the component it was asked for; compare the patterned line below,
    // which also writes to the object itself.
    EXPECT_FALSE(style.Has(S::kSelf, S::kNormal, S::kBorderTopStyle));

    S patterned;
    Vireo::SetFromOldLineStyle(patterned, Line(7, 3), S::kInnerBorder, S::kNormal);
    // Only style code 4 lands on the object; width and colour stay unset there, hence the -1 on
    // both sides of it. The line's real width of 3 goes to the inner border.
    EXPECT_EQ(Sides(patterned, S::kSelf), "-1/4/-1 -1/4/-1 -1/4/-1 -1/4/-1") << "patterned lines mark the object's own borders";
    EXPECT_EQ(Sides(patterned, S::kInnerBorder), "3/-/1 3/-/1 3/-/1 3/-/1");
    S none;
    // Pattern 1 means no line: the width of 2 survives and only the alpha drops to 0.
    Vireo::SetFromOldLineStyle(none, Line(1, 2), S::kSelf, S::kNormal);
    EXPECT_EQ(Sides(none, S::kSelf), "2/-/0 2/-/0 2/-/0 2/-/0") << "no line: transparent";

    struct Case { uint8_t pattern; const char* code; int alpha; };
    // Unlike the borders above, the baseline gets a style code for each of these patterns: 5 for
    // the solid line, 1 for none and 3 for pattern 9.
    for (const Case& c : { Case { 2, "5", 1 }, Case { 1, "1", 0 }, Case { 9, "3", 1 } }) {
        S baseline;
        Vireo::SetTextBaselineFromOldLineStyle(baseline, Line(c.pattern, -1), S::kBaseline, S::kNormal);
        EXPECT_EQ(TextAt(baseline, S::kBaseline, S::kBorderBottomStyle), c.code) << int(c.pattern);
        EXPECT_EQ(LengthAt(baseline, S::kBaseline, S::kBorderBottomWidth), 0.25f);
        EXPECT_EQ(ColorAt(baseline, S::kBaseline, S::kBorderBottomColor).alpha, c.alpha);
        // The baseline is a single line, so the other sides must stay unset.
        EXPECT_FALSE(baseline.Has(S::kBaseline, S::kNormal, S::kBorderTopStyle));
    }
}

// The decoded pattern picture's top row, 1 for a dark pixel.
std::string TopRow(const Vireo::DBBinaryData& image)
{
    // The stream is used without a check, so the image passed in must hold a BMPf stream.
    const std::vector<uint8_t>& bmp = *image.GetStream(Vireo::DBBinaryData::Type("BMPf"));
    auto decoded = IImage::CreateFromEncodedRawBits(bmp.data(), bmp.size(), Vireo::QuadChar::kType_BMP);
    if (!decoded)
        return "no picture";
    cairo_surface_t* s = decoded->GetSurface();
    // Cairo wants a flush before the pixels are read directly, or pending drawing could be missed.
    cairo_surface_flush(s);
    std::string row;
    for (int x = 0; x < 8; ++x) {
        uint32_t v;
        // Reads four bytes per pixel from the start of the data. No stride is needed because only
        // row 0 is read, but the picture must be at least 8 pixels wide.
        std::memcpy(&v, cairo_image_surface_get_data(s) + 4 * x, 4);
        // Looks at the lowest byte alone, which is blue in cairo's 32-bit formats. That is enough
        // for black on white, but a pure red pixel would count as dark too.
        row += (v & 0xFF) < 0x80 ? '1' : '0';
    }
    return row;
}

TEST(OldStyleConversion, FillsGiveAColourOrAPatternPictureInIt)
{
    PatternFile f;
    Vireo::ImageMemoryManager images(*f.user);
    const S::Color red = Rgb(1, 0, 0);

    S solid;
    // Pattern 2 is the solid fill: a colour, no picture, and the effect number stored as text.
    Vireo::SetFromOldFillStyle(*f.user, &images, solid, Fill(2, 0, { 255, 0, 0, 0 }), S::kSelf, S::kNormal);
    EXPECT_EQ(ColorAt(solid, S::kSelf, S::kBackgroundColor), red);
    EXPECT_FALSE(solid.Has(S::kSelf, S::kNormal, S::kBackgroundImage));
    EXPECT_EQ(TextAt(solid, S::kSelf, S::kFillEffect), "0");

    S none;
    Vireo::SetFromOldFillStyle(*f.user, &images, none, Fill(1, 4, { 255, 0, 0, 0 }), S::kSelf, S::kNormal);
    // Pattern 1 is no fill, so the red passed in must not show up anywhere; the effect is still
    // recorded.
    EXPECT_FALSE(none.Has(S::kSelf, S::kNormal, S::kBackgroundColor));
    EXPECT_EQ(TextAt(none, S::kSelf, S::kFillEffect), "4");

    // Pattern 7 in black through the layout's pictures and through the
    // file: a checkerboard whose top row is aa.
    for (bool throughLayout : { true, false }) {
        S checker;
        // Without an image manager the picture is stored through the file user instead.
        Vireo::SetFromOldFillStyle(*f.user, throughLayout ? &images : nullptr, checker, Fill(7, 0), S::kSelf, S::kNormal);
        const S::Value* v = checker.Get(S::kSelf, S::kNormal, S::kBackgroundImage);
        ASSERT_TRUE(v && std::holds_alternative<S::Image>(*v)) << throughLayout;
        const S::Image image = std::get<S::Image>(*v);
        EXPECT_EQ(image.scaling, S::Image::kTile);
        // The name is looked up in the same manager in both rounds, which shows that a picture
        // stored through the file can be found from the layout as well.
        const Vireo::DBBinaryData* stored = images.GetImage(image.name);
        ASSERT_NE(stored, nullptr) << throughLayout;
        // The row aa is 10101010 in bits, while a 1 here is a dark pixel: clear bits take the
        // fill's black and set bits stay light.
        EXPECT_EQ(TopRow(*stored), "01010101");
        // The background colour is present but marked as none, which differs from being unset; the
        // fill's own colour moves to the table background.
        EXPECT_TRUE(ColorAt(checker, S::kSelf, S::kBackgroundColor).none) << "the picture paints the background";
        EXPECT_EQ(ColorAt(checker, S::kSelf, S::kTableBackgroundColor), Rgb(0, 0, 0));
    }

    // Portal rows keep their colour under the picture and set no table colour.
    S rows;
    Vireo::SetFromOldFillStyle(*f.user, &images, rows, Fill(9, 0, { 255, 0, 0, 0 }), S::kPortalRow, S::kNormal);
    EXPECT_TRUE(rows.Has(S::kPortalRow, S::kNormal, S::kBackgroundImage));
    EXPECT_EQ(ColorAt(rows, S::kPortalRow, S::kBackgroundColor), red);
    EXPECT_FALSE(rows.Has(S::kPortalRow, S::kNormal, S::kTableBackgroundColor));

    // A pattern outside the table makes no picture: the plain colour stays.
    S outside;
    // Pattern 0 is the value just below the known ones, so the conversion must cope with it
    // without a picture to look up.
    Vireo::SetFromOldFillStyle(*f.user, &images, outside, Fill(0, 0, { 255, 0, 0, 0 }), S::kSelf, S::kNormal);
    EXPECT_FALSE(outside.Has(S::kSelf, S::kNormal, S::kBackgroundImage));
    EXPECT_EQ(ColorAt(outside, S::kSelf, S::kBackgroundColor), red);
}

TEST(OldStyleConversion, EffectColoursLightenAndDarkenKeepingAlpha)
{
    struct Case { S::Color in; float amount; S::Color want; };
    // A positive amount moves each part towards 1 by that share: 0.5 + 0.5 * 0.4 = 0.7, and 1
    // stays 1. A negative amount scales towards 0: 0.5 * (1 - 0.5) = 0.25. Zero changes nothing.
    const Case cases[] = {
        { Rgb(0, 0.5f, 1, 0.3f), 0.4f, Rgb(0.4f, 0.7f, 1, 0.3f) },
        { Rgb(1, 0.5f, 0), -0.5f, Rgb(0.5f, 0.25f, 0) },
        { Rgb(0.2f, 0.2f, 0.2f), 0, Rgb(0.2f, 0.2f, 0.2f) },
    };
    for (const Case& c : cases) {
        const S::Color got = Vireo::GetEffectColor(c.in, c.amount);
        EXPECT_NEAR(got.red, c.want.red, 1e-6);
        EXPECT_NEAR(got.green, c.want.green, 1e-6);
        EXPECT_NEAR(got.blue, c.want.blue, 1e-6);
        // Compared exactly, since alpha must pass through without any arithmetic.
        EXPECT_EQ(got.alpha, c.want.alpha);
    }
}

TEST(OldStyleConversion, DrawStylesGiveBordersEffectsAndShadowsByObject)
{
    // The object passed to the conversion matters: the same pen and fill give other borders for a
    // field, a field of display type 2, a portal or a shape.
    Vireo::FieldLayoutObject field, display2;
    display2.SetDisplayType(2);
    Vireo::PortalLayoutObject portal;
    Vireo::ShapeLayoutObject box(Vireo::LayoutObject::kRectangle);
    const std::array<uint8_t, 4> grey { 102, 102, 102, 0 }, blue { 0, 0, 255, 0 };
    auto draw = [](Nova11::LineStyle l, Nova11::FillStyle f) { return Nova11::DrawStyle { l, f }; };

    // An inner value of "-" says that the inner border must stay untouched. The effect is the
    // stored result, which can differ from the one in the fill: the first case goes in with 0 and
    // comes out with 4.
    struct Case {
        const char* what;
        const Vireo::LayoutObject* object;
        Nova11::DrawStyle ds;
        const char *self, *inner, *effect;
    };
    // Later steps of this test pick cases 0, 1, 2 and 4 by index, so new cases belong at the end.
    const Case cases[] = {
        { "a display-2 field's visible line is one point wide with a shadow", &display2,
            draw(Line(2, 3, grey), Fill(2, 0, blue)), "1/5/1 1/5/1 1/5/1 1/5/1", "-", "4" },
        { "a portal without a line gets a transparent one-point border", &portal, draw(Line(2, 0, grey), Fill(1, 0)),
            "1/5/0 1/5/0 1/5/0 1/5/0", "-", "0" },
        { "a field's absent line of some width takes the fill's colour", &field, draw(Line(1, 2, grey), Fill(2, 0, blue)),
            "2/5/1 2/5/1 2/5/1 2/5/1", "-", "0" },
        { "a field without line or width has a patterned zero border", &field, draw(Line(1, 0), Fill(2, 0, blue)),
            "0/3/1 0/3/1 0/3/1 0/3/1", "-", "0" },
        { "effect 1 lightens the inner border of a shape", &box, draw(Line(2, 2, grey), Fill(2, 1, blue)),
            "2/5/1 2/5/1 2/5/1 2/5/1", "2/10/1 2/10/1 2/10/1 2/10/1", "1" },
        { "effect 1 of a field draws the outer border inside", &field, draw(Line(2, 2, grey), Fill(2, 1, blue)),
            "2/10/1 2/10/1 2/10/1 2/10/1", "2/5/1 2/5/1 2/5/1 2/5/1", "1" },
        { "effect 2 without a line draws a one-point lighter border", &box, draw(Line(2, 0, grey), Fill(2, 2, blue)),
            "1/9/1 1/9/1 1/9/1 1/9/1", "0/5/1 0/5/1 0/5/1 0/5/1", "2" },
        { "a shape without fill has no effect", nullptr, draw(Line(2, 1, grey), Fill(1, 2)), "1/5/1 1/5/1 1/5/1 1/5/1",
            "-", "0" },
    };
    for (const Case& c : cases) {
        S style;
        Vireo::SetFromDrawStyle(style, c.ds, S::kSelf, S::kNormal, c.object);
        EXPECT_EQ(Sides(style, S::kSelf), c.self) << c.what;
        // For "-" this line compares "-" with itself and proves nothing; the Has check that
        // follows is the real test for those cases.
        EXPECT_EQ(std::string(c.inner) == "-" ? "-" : Sides(style, S::kInnerBorder), c.inner) << c.what;
        if (std::string(c.inner) == "-") {
            EXPECT_FALSE(style.Has(S::kInnerBorder, S::kNormal, S::kBorderTopStyle)) << c.what;
        }
        EXPECT_EQ(TextAt(style, S::kSelf, S::kFillEffect), c.effect) << c.what;
    }

    // The display-2 field's shadow: one point down and right in the line's
    // colour halved, with margins to hold it.
    S shadowed;
    // Runs case 0 again to look at values that the border strings leave out.
    Vireo::SetFromDrawStyle(shadowed, cases[0].ds, S::kSelf, S::kNormal, &display2);
    const auto shadows = S::ParseBoxShadows(TextAt(shadowed, S::kSelf, S::kBoxShadow));
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_EQ(shadows[0].offsetX.value, 1);
    EXPECT_EQ(shadows[0].offsetY.value, 1);
    // The line's grey of 102 halved is 51.
    EXPECT_NEAR(shadows[0].color.red, 51 / 255.f, 1e-6);
    EXPECT_EQ(LengthAt(shadowed, S::kSelf, S::kMarginRight), 1);
    EXPECT_EQ(LengthAt(shadowed, S::kSelf, S::kMarginBottom), 1);
    EXPECT_EQ(ColorAt(shadowed, S::kSelf, S::kBackgroundColor), Rgb(0, 0, 1));

    // Effect 1's inner colour is the fill lightened by 0.4; the field's
    // absent line took the fill's colour.
    S lighter;
    Vireo::SetFromDrawStyle(lighter, cases[4].ds, S::kSelf, S::kNormal, &box);
    // The fill is pure blue: red and green rise from 0 to 0.4, while blue is already 1 and stays
    // there.
    EXPECT_EQ(ColorAt(lighter, S::kInnerBorder, S::kBorderTopColor), Rgb(0.4f, 0.4f, 1));
    S fieldLine;
    Vireo::SetFromDrawStyle(fieldLine, cases[2].ds, S::kSelf, S::kNormal, &field);
    // Blue is the fill's colour; the line's own grey must not appear.
    EXPECT_EQ(ColorAt(fieldLine, S::kSelf, S::kBorderRightColor), Rgb(0, 0, 1));
    S unfilled;
    Vireo::SetFromDrawStyle(unfilled, cases[1].ds, S::kSelf, S::kNormal, &portal);
    // Here an absent fill sets a background marked as none, whereas SetFromOldFillStyle leaves the
    // property unset for the same pattern.
    EXPECT_TRUE(ColorAt(unfilled, S::kSelf, S::kBackgroundColor).none);
}

TEST(OldStyleConversion, RoundedObjectsTakeCornerRadiiBySize)
{
    // The radius follows no single ratio: 20 by 100 gives 4, a fifth of the short side, 5 by 5
    // gives 0.5, a tenth, and both 40 by 40 and 100 by 36 give 8.
    struct Case { double w, h, radius; };
    for (const Case& c : { Case { 20, 100, 4 }, Case { 40, 40, 8 }, Case { 5, 5, 0.5 }, Case { 100, 36, 8 } })
        EXPECT_DOUBLE_EQ(Vireo::OldCornerRadius(c.w, c.h), c.radius) << c.w << " x " << c.h;

    S plain;
    Vireo::SetOldRoundedCorners(plain, 20, 100);
    for (auto p : { S::kBorderTopLeftRadius, S::kBorderTopRightRadius, S::kBorderBottomLeftRadius, S::kBorderBottomRightRadius })
        EXPECT_EQ(LengthAt(plain, S::kSelf, p), 4);
    // No fill effect was set on this style, so there is no inner border to round.
    EXPECT_FALSE(plain.Has(S::kInnerBorder, S::kNormal, S::kBorderTopLeftRadius));

    // A lighter inner border follows inside the outer one.
    for (auto [effect, border, inner] : { std::tuple { "1", 3.f, 1.f }, std::tuple { "2", 6.f, 0.f } }) {
        S lighter;
        // Effect and border width must be in the style before the call, because the corners are
        // worked out from them. The outer radius is 4: a border of 3 leaves 1 inside, and one of 6
        // would leave -2, which is held at 0.
        lighter.Set(S::kSelf, S::kNormal, S::kFillEffect, std::string(effect));
        lighter.Set(S::kSelf, S::kNormal, S::kBorderTopWidth, S::Length { border, S::Length::kPoints });
        Vireo::SetOldRoundedCorners(lighter, 20, 100);
        EXPECT_EQ(LengthAt(lighter, S::kInnerBorder, S::kBorderBottomRightRadius), inner) << effect;
    }
}

TEST(OldStyleConversion, FieldBorderFlagsChooseTheDrawnSides)
{
    // Joins the four style codes in the order top, right, bottom, left. It reads well only while
    // each code is one character, as 1, 5 and "-" are.
    auto codes = [](const S& s, S::Component c) {
        return TextAt(s, c, S::kBorderTopStyle) + TextAt(s, c, S::kBorderRightStyle) + TextAt(s, c, S::kBorderBottomStyle)
            + TextAt(s, c, S::kBorderLeftStyle);
    };
    struct Case {
        uint8_t display, flags;
        const char* effect;
        const char *self, *inner, *between, *baseline;
    };
    // Bits 0x01 and 0x04 stand for top and bottom, 0x02 for left, and 0x0F draws all four sides.
    // 0x42 is left plus 0x40, the baseline; 0x1F adds 0x10, the lines between repetitions. With
    // display type 2, flag 0x40 means those lines instead of the baseline, and the outer sides
    // stay drawn without any side bit.
    const Case cases[] = {
        { 0, 0x00, "0", "1111", "----", "-", "false" },
        { 0, 0x0F, "0", "5555", "----", "-", "false" },
        { 0, 0x05, "4", "5151", "----", "-", "false" }, // top and bottom drawn; a shadow keeps the outer border
        { 0, 0x42, "1", "5555", "1115", "-", "true" },  // left only, on the inner border
        { 2, 0x40, "0", "5555", "----", "true", "false" },
        { 0, 0x1F, "0", "5555", "----", "true", "false" },
    };
    for (const Case& c : cases) {
        S style;
        // The call changes a style that already has its borders, so each case first gets an effect
        // and code 5 on the sides. The inner border is filled only where the case expects one;
        // elsewhere it must stay unset.
        style.Set(S::kSelf, S::kNormal, S::kFillEffect, std::string(c.effect));
        for (S::Component comp : { S::kSelf, S::kInnerBorder })
            if (comp == S::kSelf || std::string(c.inner) != "----")
                for (auto p : { S::kBorderTopStyle, S::kBorderRightStyle, S::kBorderBottomStyle, S::kBorderLeftStyle })
                    style.Set(comp, S::kNormal, p, std::string("5"));
        // Only the top border gets a width, so the 2 found on the repeat border further down can
        // come from nowhere else.
        style.Set(S::kSelf, S::kNormal, S::kBorderTopWidth, S::Length { 2, S::Length::kPoints });
        Vireo::SetFieldBordersFromOld(style, c.display, c.flags);
        const std::string what = std::to_string(c.display) + "/" + std::to_string(c.flags);
        EXPECT_EQ(codes(style, S::kSelf), c.self) << what;
        EXPECT_EQ(codes(style, S::kInnerBorder), c.inner) << what;
        EXPECT_EQ(TextAt(style, S::kSelf, S::kBordersBetweenReps), c.between) << what;
        EXPECT_EQ(TextAt(style, S::kSelf, S::kBorderBaselineEnabled), c.baseline) << what;
        if (std::string(c.between) == "true") {
            EXPECT_EQ(TextAt(style, S::kRepeatBorder, S::kBorderBottomStyle), "5") << what;
            EXPECT_EQ(LengthAt(style, S::kRepeatBorder, S::kBorderBottomWidth), 2) << what;
        }
    }
}

TEST(OldStyleConversion, ObjectFlagsGiveVerticalAlignmentAndVerticalWriting)
{
    struct Case { uint32_t flags; int vertical; const char* tategaki; };
    // The low two bits of the top byte choose the alignment: 0 is top, 1 middle, 2 bottom, and 3
    // falls back to middle. Bit 0x08 turns on vertical writing, independent of the alignment.
    for (const Case& c : { Case { 0, S::kAlignTop, "false" }, Case { 0x01000000, S::kAlignMiddle, "false" },
             Case { 0x02000008, S::kAlignBottom, "true" }, Case { 0x03000000, S::kAlignMiddle, "false" } }) {
        S style;
        Vireo::SetTextFlagsFromOldObjectFlags(style, c.flags);
        EXPECT_EQ(style.GetTextVerticalAlign(S::kSelf, S::kNormal), c.vertical) << c.flags;
        EXPECT_EQ(TextAt(style, S::kSelf, S::kTategaki), c.tategaki) << c.flags;
    }
}

// An older record's text attributes in the new form; only a field keeps
// its picture format and its baseline line.
TEST(OldStyleConversion, TextAttributesCarryStylesFormatsAndAFieldsBaseline)
{
    Nova11::TLayoutObjectAttrs old;
    old.text.size = 14;
    old.text.face = Vireo::CharacterStyle::kItalic;
    // The old masks are cleared on purpose: the conversion must mark the attributes as set by
    // itself and not copy these zeros.
    old.text.mask = 0;
    old.para.justification = Vireo::ParagraphStyle::kRight;
    old.para.mask = 0;
    old.value = 17;
    old.hasFormats = true;
    old.number.currency = u"kr";
    old.number.negativeColor = { 200, 0, 10, 0 };
    old.number.decimalDigits = 3;
    // 6 is the month number; 99 matches no known element and must turn into kNone.
    old.date.elements = { 6, 9, 7, 99 };
    old.date.separatorSetting = u'-';
    old.time.twentyFourHourText = u"Uhr";
    old.pictFormat = 0x0004;
    old.borderFlags = 0x40;
    old.baseline = Line(2, 1, { 0, 0, 255, 0 });

    // The same input goes through as a field and as plain text, so any difference in the result
    // comes from the kind alone.
    for (uint8_t kind : { Vireo::LayoutObject::kField, Vireo::LayoutObject::kText }) {
        // Cast to int because a uint8_t would be printed as a character.
        SCOPED_TRACE(int(kind));
        const bool field = kind == Vireo::LayoutObject::kField;
        Vireo::TLayoutObjectAttrs attrs;
        Vireo::ConvertOldTLayoutObjectAttrs(kind, old, attrs);
        const Vireo::CharacterStyle text = attrs.GetTextStyle();
        EXPECT_EQ(text.size, 14);
        EXPECT_EQ(text.face, Vireo::CharacterStyle::kItalic);
        EXPECT_EQ(text.mask, Vireo::CharacterStyle::kMaskAll) << "every attribute of the old style is set";
        EXPECT_EQ(attrs.GetParaStyle().justification, Vireo::ParagraphStyle::kRight);
        EXPECT_NE(attrs.GetParaStyle().mask & Vireo::ParagraphStyle::kMaskAlignment, 0);
        EXPECT_EQ(attrs.GetLineHeight(), 17);
        const Vireo::BaseExtendedAttrs& formats = attrs.GetExtendedAttrs();
        EXPECT_EQ(formats.number.currency, u"kr");
        // 200, 0 and 10 are C8, 00 and 0A; the last byte becomes FF although the old one is 0.
        EXPECT_EQ(formats.number.negativeColor, 0xC8000AFFu);
        EXPECT_EQ(formats.number.decimalDigits, 3);
        EXPECT_EQ(formats.date.elements[0], Vireo::TDateStyle::kMonthNumber);
        EXPECT_EQ(formats.date.elements[3], Vireo::TDateStyle::kNone) << "an unknown element shows nothing";
        EXPECT_EQ(formats.date.separator, u'-');
        EXPECT_EQ(formats.time.suffix24, u"Uhr");
        EXPECT_EQ(attrs.GetPictFormat(), field ? 0x0004 : 0);
        const S& style = attrs.GetObjectStyle().local;
        // The old record holds a baseline in both rounds, so "-" shows that it was dropped for the
        // text object.
        EXPECT_EQ(TextAt(style, S::kBaseline, S::kBorderBottomStyle), field ? "5" : "-");
        if (field) {
            EXPECT_EQ(ColorAt(style, S::kBaseline, S::kBorderBottomColor), Rgb(0, 0, 1));
        }
    }
}

}

// An older conditional format keeps its condition and text colour, when
// it sets one; what fills or has no condition text has no place.
TEST(OldStyleConversion, ConditionalFormatsKeepTheirConditionAndTextColour)
{
    // Flag 0x0002 says that a text colour is set and 0x0004 that there is a fill. With both, the
    // format is kept for its text colour; with the fill alone, or with an empty condition, it is
    // refused.
    const struct {
        uint16_t flags;
        const char16_t* condition;
        bool kept;
    } cases[] = {
        { 0x0006, u"Self > 10", true },
        { 0x0002, u"Self = \"\"", true },
        { 0x0004, u"Self > 10", false },
        { 0x0002, u"", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        Nova11::CFCondition old;
        old.flags = c.flags;
        old.text.color = 0xC01020FF;
        old.texts[0] = c.condition;
        Vireo::ConditionalFormat converted;
        // The result says whether there is anything to keep; after a refusal the converted value
        // is not looked at.
        ASSERT_EQ(Vireo::ConvertOldCFCondition(old, converted), c.kept);
        if (!c.kept)
            continue;
        EXPECT_EQ(converted.condition, Vireo::unistring(c.condition));
        EXPECT_EQ(converted.color, 0xC01020FFu);
    }
}
