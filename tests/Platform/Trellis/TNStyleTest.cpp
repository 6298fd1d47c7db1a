/*
 * Checks the style values of layout objects: how they are parsed from text and written back, and
 * how a value is looked up for an object. The first tests take colours, gradients, picture
 * placements and shadows through their text forms and feed in malformed text that has to be
 * refused. The theme tests then set values at several levels (object, named style, kind, default)
 * and ask BaseStyleConverter which one applies. StyleMetrics is tested on top of that lookup,
 * since its offsets follow from the resolved borders and paddings. All of it runs in memory on the
 * two built-in themes or on a theme made by the test.
 */
#include "Trellis/BaseStyleConverter.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/StyleMetrics.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Vireo;

TEST(TNStyleColor, ParsesCssForms)
{
    struct Case { const char* css; bool ok; TNStyle::Color want; };
    // Channels are held as fractions of 1, so the hex pair 33 is 0x33 / 255 = 0.2. The refused
    // forms have a wrong number of digits or values, a letter that is no hex digit, or a value out
    // of range. The nan case needs care in the parser: every ordered comparison with it is false,
    // so a test for too small or too large lets it pass.
    const Case cases[] = {
        { "#fff", true, { 1, 1, 1, 1, false } },
        { "#336699", true, { 0x33 / 255.f, 0x66 / 255.f, 0x99 / 255.f, 1, false } },
        { "#33669980", true, { 0x33 / 255.f, 0x66 / 255.f, 0x99 / 255.f, 0x80 / 255.f, false } },
        { " rgb(255, 0, 0) ", true, { 1, 0, 0, 1, false } },
        { "rgba(0,0,255,0.5)", true, { 0, 0, 1, 0.5f, false } },
        { "none", true, TNStyle::kNoColor },
        { "white", true, { 1, 1, 1, 1, false } },
        { "#12", false, {} },
        { "#ggg", false, {} },
        { "rgb(300,0,0)", false, {} },
        { "rgba(0,0,0)", false, {} },
        { "rgb(0,0,0,1,2)", false, {} },
        { "rgba(0,0,0,2)", false, {} },
        { "rgb(nan,0,0)", false, {} },
        { "", false, {} },
    };
    for (const auto& c : cases) {
        // 9 lies outside the range of a channel, so a value that the parser wrote before it failed
        // cannot be mistaken for the initial one.
        TNStyle::Color col { 9, 9, 9, 9, false };
        EXPECT_EQ(col.InitFromCSS(c.css), c.ok) << c.css;
        if (c.ok)
            EXPECT_EQ(col, c.want) << c.css;
        else
            EXPECT_EQ(col.red, 9) << "a failed parse must leave the colour alone: " << c.css;
    }
}

TEST(TNStyleColor, CssTextRoundTrips)
{
    // These texts are already in the form GetCSS writes, so they must come back letter for letter.
    // 51 is stored as 51 / 255 and has to turn into 51 again, and white with alpha 0 must stay
    // distinct from none.
    for (const char* css : { "rgba(51,102,153,1)", "rgba(0,0,0,0.5)", "none", "rgba(255,255,255,0)" }) {
        TNStyle::Color c;
        ASSERT_TRUE(c.InitFromCSS(css));
        EXPECT_EQ(c.GetCSS(), css);
    }
}

TEST(TNStyleValue, TextFormsRoundTripAndRejectGarbage)
{
    TNStyle::Gradient g { 90, { { 0, { 1, 0, 0, 1, false } }, { 0.5f, TNStyle::kNoColor } } };
    // The gradients differ in which points are set: none, both, or the end alone. The text has to
    // tell these apart, since a point that is not set is not the same as one at zero.
    TNStyle::Gradient pointed = g;
    pointed.start = { 12.5f, -3, TNStyle::Length::kPercent, true };
    pointed.end = { 40, 7, TNStyle::Length::kPoints, true };
    TNStyle::Gradient endOnly = g;
    endOnly.end = { 100, 100, TNStyle::Length::kPercent, true };
    // The image name contains a semicolon, which separates the stops in a gradient's text, so the
    // parser may not split every kind of value at it.
    const TNStyle::Value values[] = { TNStyle::Color { 0, 1, 0, 1, false }, g, pointed, endOnly,
        TNStyle::Length { 2.5f, TNStyle::Length::kPoints }, TNStyle::Length { 50, TNStyle::Length::kPercent },
        std::string("DejaVu Sans"), TNStyle::Image { "IDB_ICON;x", TNStyle::Image::kTile },
        TNStyle::ImageSlices { { 10, TNStyle::Length::kPoints }, { 25, TNStyle::Length::kPercent }, {}, { 3.5f, TNStyle::Length::kPoints }, true },
        TNStyle::ImageSlices {}, TNStyle::BackgroundPosition { { 50, TNStyle::Length::kPercent }, { -4, TNStyle::Length::kPoints } },
        TNStyle::BackgroundSize {}, TNStyle::BackgroundSize { TNStyle::BackgroundSize::kContain, {}, {} },
        TNStyle::BackgroundSize { TNStyle::BackgroundSize::kCover, {}, {} },
        TNStyle::BackgroundSize { TNStyle::BackgroundSize::kGiven, { 40, TNStyle::Length::kPoints }, { 50, TNStyle::Length::kPercent } },
        TNStyle::BackgroundRepeat {}, TNStyle::BackgroundRepeat { TNStyle::BackgroundRepeat::kRepeat, TNStyle::BackgroundRepeat::kNoRepeat },
        TNStyle::BackgroundRepeat { TNStyle::BackgroundRepeat::kSpace, TNStyle::BackgroundRepeat::kRound } };
    for (const auto& v : values) {
        auto back = TNStyle::ValueFromText(TNStyle::ValueToText(v));
        // Fatal, because the next line dereferences the result, which is empty when the text was
        // refused.
        ASSERT_TRUE(back) << TNStyle::ValueToText(v);
        EXPECT_EQ(*back, v);
    }
    // Each text breaks a single rule: a length without a unit or number, a stop without a colour,
    // an unknown kind, a point with one coordinate or given twice. The same parser reads stored
    // styles, so it must refuse these and not guess a value.
    for (const char* bad : { "color:#zz", "length:3", "length:xpt", "gradient:", "gradient:90;0", "foo:1", "nocolon", "image:9;x", "image:x",
             "gradient:90 start=1%", "gradient:90 middle=1,2%", "gradient:90 start=1,2", "gradient:90 start=1,2% start=3,4%",
             "gradient:90 end=x,2pt;0 none",
             // Picture placements: too few or too many insets, negative or
             // over 100%, no unit, unknown words, half-automatic repeats.
             "slices:1pt 2pt 3pt", "slices:1pt 2pt 3pt 4pt 5pt", "slices:1pt 2pt 3pt -4pt", "slices:1pt 2pt 3pt 101%",
             "slices:1 2 3 4", "slices:fill", "slices:1pt 2pt fill 3pt 4pt", "position:50%", "position:1pt 2pt 3pt",
             "position:left top", "size:", "size:huge", "size:-1pt 2pt", "size:40pt", "repeat:", "repeat:tile",
             "repeat:repeat no-repeat round", "repeat:auto repeat" })
        EXPECT_FALSE(TNStyle::ValueFromText(bad)) << bad;
    // Files written before gradients had points read as the angle alone.
    const auto old = TNStyle::ValueFromText("gradient:45;0 rgba(255,255,255,1);1 none");
    ASSERT_TRUE(old);
    const auto& read = std::get<TNStyle::Gradient>(*old);
    EXPECT_EQ(read.angle, 45);
    EXPECT_EQ(read.stops.size(), 2u);
    // The set marks tell a gradient that has only an angle from one with points, so reading must
    // leave both of them false.
    EXPECT_FALSE(read.start.set || read.end.set);
    // One repeat word stands for both directions.
    const auto both = TNStyle::ValueFromText("repeat:space");
    ASSERT_TRUE(both);
    EXPECT_EQ(std::get<TNStyle::BackgroundRepeat>(*both),
        (TNStyle::BackgroundRepeat { TNStyle::BackgroundRepeat::kSpace, TNStyle::BackgroundRepeat::kSpace }));
}

TEST(TNStyleValue, BoxShadowListsRoundTripAndRejectGarbage)
{
    using B = TNStyle::BoxShadow;
    // An entry is four lengths, a colour and a final flag. The second one leaves its first two
    // lengths at their defaults, which must still be written with a unit, as a bare 0 is refused
    // below.
    const std::vector<B> shadows { B { { 2, TNStyle::Length::kPoints }, { 3, TNStyle::Length::kPoints },
                                       { 4.5f, TNStyle::Length::kPoints }, {}, { 1, 0, 0, 0.5f, false }, false },
        B { {}, {}, { 1, TNStyle::Length::kPoints }, { 1, TNStyle::Length::kPoints }, TNStyle::kBlackColor, true } };
    EXPECT_EQ(TNStyle::ParseBoxShadows(TNStyle::FormatBoxShadows(shadows)), shadows)
        << TNStyle::FormatBoxShadows(shadows);
    // An empty list has a text of its own, and that text reads back as an empty list.
    EXPECT_EQ(TNStyle::FormatBoxShadows({}), "none");
    // The parser has no separate sign of failure: broken text gives the same empty list as none.
    // One bad entry discards the whole list, so the last text yields nothing although its first
    // shadow is complete.
    for (const char* none : { "none", "", "  ", "2pt 2pt", "2pt 2pt 0pt 0pt", "2pt 2pt 0pt 0 black", "xpt 2pt 0pt 0pt black",
             "2pt 2pt 0pt 0pt #zz", "2pt 2pt 0pt 0pt black;1pt" })
        EXPECT_TRUE(TNStyle::ParseBoxShadows(none).empty()) << none;
}

// Every component a view draws, in every state, resolves to a definite
// value of every property in both themes.
TEST(TNThemes, EveryComponentStateAndPropertyResolves)
{
    // An object style without any values, so whatever is found has to come from the theme.
    ObjectStyle none;
    for (auto theme : { TNTheme::Classic(), TNTheme::Modern() })
        for (int kind = 1; kind <= 18; ++kind)
            for (int c = 0; c < TNStyle::kComponentCount; ++c)
                for (int s = 0; s < TNStyle::kStateCount; ++s) {
                    BaseStyleConverter conv(none, *theme, uint8_t(kind), TNStyle::Component(c), TNStyle::State(s));
                    for (int p = 0; p < TNStyle::kPropertyCount; ++p)
                        EXPECT_NE(conv.Resolve(TNStyle::Property(p)), nullptr)
                            << theme->GetName() << " kind " << kind << " " << TNStyle::ComponentName(TNStyle::Component(c))
                            << " " << TNStyle::StateName(TNStyle::State(s)) << " " << TNStyle::PropertyName(TNStyle::Property(p));
                }
    EXPECT_TRUE(TNTheme::Classic()->IsClassic());
    EXPECT_FALSE(TNTheme::Modern()->IsClassic());
}

TEST(TNThemes, LookupOrderObjectThenNamedThenKindThenDefault)
{
    const TNTheme& theme = *TNTheme::Modern();
    ObjectStyle style;
    // Makes a new converter at each call and refers to the style by reference, so the result
    // reflects the values set just before the call.
    auto text = [&](TNStyle::State s) {
        return BaseStyleConverter(style, theme, LayoutObject::kButton, TNStyle::kText, s).GetLength(TNStyle::kFontSize).value;
    };
    EXPECT_EQ(text(TNStyle::kNormal), 13); // theme default
    style.styleName = "Title";
    EXPECT_EQ(text(TNStyle::kNormal), 20); // named style
    // A length given without a unit. From here on the object has a value of its own, which comes
    // before the 20 of the named style.
    style.local.Set(TNStyle::kText, TNStyle::kNormal, TNStyle::kFontSize, TNStyle::Length { 9 });
    EXPECT_EQ(text(TNStyle::kHover), 9); // own normal value covers other states
    style.local.Set(TNStyle::kText, TNStyle::kHover, TNStyle::kFontSize, TNStyle::Length { 11 });
    // The exact state comes before the normal one, and setting it leaves the normal value at 9.
    EXPECT_EQ(text(TNStyle::kHover), 11);
    EXPECT_EQ(text(TNStyle::kNormal), 9);

    ObjectStyle plain;
    BaseStyleConverter pressed(plain, theme, LayoutObject::kButton, TNStyle::kSelf, TNStyle::kPressed);
    BaseStyleConverter normal(plain, theme, LayoutObject::kButton, TNStyle::kSelf, TNStyle::kNormal);
    // The theme itself has to distinguish the states of a button, as the object style is empty.
    EXPECT_NE(pressed.GetColor(TNStyle::kBackgroundColor), normal.GetColor(TNStyle::kBackgroundColor));
    EXPECT_EQ(normal.GetGradient(TNStyle::kBackgroundGradient).stops.size(), 2u);
}

// A side's own width against the width of every side: the nearer one
// wins, the side's at the same level; the default's side values only
// where nothing else sets either.
TEST(TNThemes, ASideTakesItsOwnValueOrTheNearerValueOfEverySide)
{
    using S = TNStyle;
    auto theme = MakeRefCounted<TNTheme>("test", false);
    // Kind 0 is the level used when nothing nearer has a value. The new theme takes it from the
    // modern one, so that the first case has a default to find.
    theme->SetKindStyle(0, TNTheme::Modern()->GetKindStyle(0));
    auto width = [](float v) { return S::Value(S::Length { v }); };
    struct Case {
        const char* name;
        std::vector<std::pair<S::Property, float>> local, kind;
        float left;
    };
    // The nearer level is decided first and the side only within that level. In the fourth case
    // the object's width of 1 for every side therefore wins over the kind's left of 5, although
    // the latter names the side.
    const Case cases[] = {
        { "nothing set: the default's", {}, {}, 0 },
        { "the kind's width of every side", {}, { { S::kBorderWidth, 2 } }, 2 },
        { "the kind's own left", {}, { { S::kBorderWidth, 2 }, { S::kBorderLeftWidth, 5 } }, 5 },
        { "an own width of every side over the kind's left", { { S::kBorderWidth, 1 } }, { { S::kBorderLeftWidth, 5 } }, 1 },
        { "an own left over an own width of every side", { { S::kBorderWidth, 1 }, { S::kBorderLeftWidth, 3 } }, {}, 3 },
    };
    for (const Case& c : cases) {
        // Starts empty for each case and replaces the rectangle's style in the shared theme, so no
        // width of the case before remains.
        S kind;
        for (auto [p, v] : c.kind)
            kind.Set(S::kSelf, S::kNormal, p, width(v));
        theme->SetKindStyle(LayoutObject::kRectangle, kind);
        ObjectStyle style;
        for (auto [p, v] : c.local)
            style.local.Set(S::kSelf, S::kNormal, p, width(v));
        // Asks for the hover state while all widths are set for the normal one, so the fallback
        // between states is exercised together with the choice of side.
        const S::Value* v = BaseStyleConverter(style, *theme, LayoutObject::kRectangle, S::kSelf, S::kHover)
                                .ResolveSide(S::kBorderLeftWidth, S::kBorderWidth);
        ASSERT_NE(v, nullptr) << c.name;
        EXPECT_EQ(std::get<S::Length>(*v).value, c.left) << c.name;
    }
}

TEST(StyleMetrics, OffsetsAreBorderPlusPaddingAndNoBorderWithoutColor)
{
    ObjectStyle style;
    auto m = StyleMetrics::Compute(style, *TNTheme::Modern(), LayoutObject::kField);
    EXPECT_EQ(m.borderLeft, 1);
    // Border 1 plus padding 4 gives 5.
    EXPECT_EQ(m.contentOffsetLeft, 5);
    // Only the colour is removed; the border's width stays as the theme has it. A border without
    // colour must not take up room either.
    style.local.Set(TNStyle::kSelf, TNStyle::kNormal, TNStyle::kBorderColor, TNStyle::kNoColor);
    style.local.Set(TNStyle::kSelf, TNStyle::kNormal, TNStyle::kPaddingTop, TNStyle::Length { 7 });
    // The metrics are a computed copy and do not follow the style, so they are computed again
    // after the change.
    m = StyleMetrics::Compute(style, *TNTheme::Modern(), LayoutObject::kField);
    EXPECT_EQ(m.borderTop, 0);
    // Border 0 plus the padding of 7 set above. On the left the theme's padding still applies, so
    // that offset falls from 5 to 4.
    EXPECT_EQ(m.contentOffsetTop, 7);
    EXPECT_EQ(m.contentOffsetLeft, 4);
}

// Stored styles address values by name: each name reads back as its own
// component or property.
TEST(TNStyleNames, EveryComponentAndPropertyNameReadsBack)
{
    // Two components with the same name would fail here, because the lookup can return only one of
    // them for that name.
    for (int c = 0; c < TNStyle::kComponentCount; ++c)
        EXPECT_EQ(TNStyle::ComponentFromName(TNStyle::ComponentName(TNStyle::Component(c))), TNStyle::Component(c)) << c;
    for (int p = 0; p < TNStyle::kPropertyCount; ++p)
        EXPECT_EQ(TNStyle::PropertyFromName(TNStyle::PropertyName(TNStyle::Property(p))), TNStyle::Property(p))
            << TNStyle::PropertyName(TNStyle::Property(p));
    // The loops above would still pass if a name were changed in both directions at once, but
    // styles already stored under the old name would no longer be found. These two spellings are
    // therefore fixed as literals; properties use hyphens here and components underscores.
    EXPECT_STREQ(TNStyle::PropertyName(TNStyle::kBorderBottomStyle), "border-bottom-style");
    EXPECT_STREQ(TNStyle::ComponentName(TNStyle::kRepeatBorder), "repeat_border");
}
