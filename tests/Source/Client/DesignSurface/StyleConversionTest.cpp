/*
 * Checks the way from a model style to what is drawn. StyleValues::FromStyle reads an object's
 * style over a theme into plain values, StyleConverter classifies them and turns lengths and
 * gradients into coordinates, and RenderStyle joins them with a rectangle, a component and a
 * context into borders, content area and fill layers. RenderStyleManager keeps finished styles by
 * object or part and decides when one must be built again. Picture bytes reach RenderStyle by key
 * through the context's imageData function. SVG pictures are cached in one shared instance per
 * file user, so tests that draw them clear it when done.
 */
#include "DesignSurface/DSResources.h"
#include "DesignSurface/RenderStyleManager.h"
#include "DesignSurface/SVGCacheMgr.h"
#include "DesignSurface/SVGGradient.h"
#include "DesignSurface/SVGRenderStyle.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSession.h"
#include "Trellis/ImageMemoryManager.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNTheme.h"

#include <algorithm>
#include <cairo.h>
#include <gtest/gtest.h>

#include "TempDir.h"

namespace {

// Leaves the gradient's points and stops unset, so a classification made from the result rests on
// the kind and angle alone.
StyleValues WithGradient(StyleValues::Gradient::Kind kind, double angle)
{
    StyleValues v;
    StyleValues::Image img;
    img.kind = StyleValues::Image::kGradient;
    img.gradient.kind = kind;
    img.gradient.angle = angle;
    v.backgroundImages.push_back(img);
    return v;
}

// Type 1 is a linear gradient along the vertical axis, 2 one along the horizontal axis, and 3
// anything else, radial included. Angles wrap round in both directions: -90 counts as 270 and -180
// as 180. Half a degree past a full turn, 360.5, still counts as vertical.
TEST(StyleConverter, GradientTypes)
{
    using K = StyleValues::Gradient;
    struct Case {
        K::Kind kind;
        double angle;
        int32_t type;
    } cases[] = { { K::kLinear, 0, 1 }, { K::kLinear, 180, 1 }, { K::kLinear, 360.5, 1 }, { K::kLinear, 90, 2 },
        { K::kLinear, 270, 2 }, { K::kLinear, 45, 3 }, { K::kRadial, 0, 3 }, { K::kLinear, -90, 2 },
        { K::kLinear, -180, 1 }, { K::kLinear, -45, 3 } };
    for (const auto& c : cases)
        EXPECT_EQ(StyleConverter(WithGradient(c.kind, c.angle)).GetGradientType(), c.type) << c.angle;
    // A plain colour fill has no gradient type at all, which is 0, yet it does have a fill type.
    StyleValues solid;
    solid.backgroundHasColorFill = true;
    StyleConverter s(solid);
    EXPECT_EQ(s.GetGradientType(), 0);
    EXPECT_EQ(s.GetGraphicFillType(), 1);
}

TEST(StyleConverter, Classifications)
{
    StyleValues v = WithGradient(StyleValues::Gradient::kLinear, 0);
    // The values now hold a gradient and a border image together, and both classifications must
    // cope with the pair.
    v.borderImageKind = 2;
    EXPECT_EQ(StyleConverter(v).GetGraphicFillType(), 3);
    EXPECT_EQ(StyleConverter(v).GetImageSizingType(), 3);
    StyleValues d;
    d.sides[2].style = 3;
    EXPECT_EQ(StyleConverter(d).GetLineStyleType(2), 3);
    // The effect replaces the line style of side 2, from 3 to 4, without changing the stored side.
    d.fillEffect = 1;
    EXPECT_EQ(StyleConverter(d).GetLineStyleType(2), 4) << "fill effect overrides the border style";
    // The baseline looks only at the side's own style, so the fill effect does not reach it.
    EXPECT_EQ(StyleConverter(d).GetTextBaselineStyleType(2), 3);
    d.backgroundSizeKind = 4;
    EXPECT_EQ(StyleConverter(d).GetImageSizingType(), 2);
}

// A length holds a number, a unit and an automatic flag; a gradient point holds two numbers and a
// flag that is true for points and false for percent.
TEST(StyleConverter, LengthsAndGradientPoints)
{
    StyleValues v;
    // The rectangle starts at (10, 20) and not at the origin, so a conversion that forgets the
    // offset shows up.
    StyleConverter c({ 10, 20, 200, 100 }, v);
    EXPECT_EQ(c.GetValueRenderLength({ 50, StyleValues::Length::kPercent, false }), (RenderLength { 50, RenderLength::kPercent }));
    EXPECT_EQ(c.GetValueRenderLength({ 4, StyleValues::Length::kPoints, false }), (RenderLength { 4, RenderLength::kFixed }));
    // The automatic flag wins over the number: the 4 is dropped and the default length returned.
    EXPECT_EQ(c.GetValueRenderLength({ 4, StyleValues::Length::kPoints, true }), (RenderLength {}));
    StyleValues::Gradient g;
    g.kind = StyleValues::Gradient::kLinear;
    g.start = { 50, 0, false };
    g.end = { 50, 100, false };
    g.stops = { { 0, igColor::kWhite }, { 1, igColor::kBlack } };
    GradientData d = c.Convert(g);
    // 50 percent of the width 200 is 100, plus the left edge 10 gives 110; 0 percent of the height
    // stays at the top edge, 20. The end adds the whole height, 20 + 100 = 120.
    EXPECT_EQ(d.start, (Vireo::CoordPoint { 110, 20 }));
    EXPECT_EQ(d.end, (Vireo::CoordPoint { 110, 120 }));
    EXPECT_EQ(d.gradient.Count(), 2u);
    // Percentages were resolved against the rectangle, so the result is no longer valid for
    // another size and the converter has to say so.
    EXPECT_TRUE(c.DependsOnRect());
    g.end = { 30, 40, true };
    // In points the offsets are added as they are: 10 + 30 and 20 + 40.
    EXPECT_EQ(c.Convert(g).end, (Vireo::CoordPoint { 40, 60 })) << "points count from the top left";
}

// Start and end points set on a model gradient take the place of those its
// angle gives; a point left unset keeps the angle's.
TEST(StyleValues, GradientPointsReplaceTheAngles)
{
    using S = Vireo::TNStyle;
    auto theme = Vireo::TNTheme::Modern();
    Vireo::ObjectStyle style;
    // Angle 90 runs downward in the model, so without points of its own the gradient goes from the
    // top middle to the bottom middle.
    S::Gradient g(90, { { 0, { 1, 1, 1, 1, false } }, { 1, { 0, 0, 0, 1, false } } });
    g.end = { 100, 100, S::Length::kPercent, true };
    style.local.Set(S::kSelf, S::kNormal, S::kBackgroundGradient, g);
    StyleValues v = StyleValues::FromStyle(style, *theme, 5, S::kSelf, S::kNormal);
    ASSERT_FALSE(v.backgroundImages.empty());
    const GradientData d = StyleConverter({ 0, 0, 200, 20 }, v).GetValueGradient(0);
    EXPECT_EQ(d.start, (Vireo::CoordPoint { 100, 0 })) << "the angle's top middle";
    // 100 percent each way is the far corner of the 200 by 20 rectangle.
    EXPECT_EQ(d.end, (Vireo::CoordPoint { 200, 20 }));
    g.start = { 10, 5, S::Length::kPoints, true };
    style.local.Set(S::kSelf, S::kNormal, S::kBackgroundGradient, g);
    // The values must be read again, as v was filled from the gradient before its start was set.
    v = StyleValues::FromStyle(style, *theme, 5, S::kSelf, S::kNormal);
    EXPECT_EQ(StyleConverter({ 0, 0, 200, 20 }, v).GetValueGradient(0).start, (Vireo::CoordPoint { 10, 5 }));
}

// A border value is colour, width and style. Style 1 is none, 2 hidden, 4 dashed and 5 solid.
TEST(RenderValues, BordersAndHelpers)
{
    BorderData b;
    b.top = { igColor::kBlack, 3, 2 };
    b.left = b.right = b.bottom = { igColor::kBlack, 0, 1 };
    // The hidden top side takes up no room when drawn although its stored width is 3.
    EXPECT_EQ(b.BorderTopWidth(), 0.f);
    EXPECT_TRUE(b.HasBorder()) << "a hidden side of some width counts";
    double x = 6, y = 4;
    // The two widths add up to 10 but only 5 is available, so both are halved; their ratio is
    // kept.
    ScaleWidthsToFit(x, y, 5);
    EXPECT_DOUBLE_EQ(x, 3);
    EXPECT_DOUBLE_EQ(y, 2);
    // 3 + 2 fits into 10, and widths that fit are left alone: they are never stretched to fill the
    // space.
    ScaleWidthsToFit(x, y, 10);
    EXPECT_DOUBLE_EQ(x, 3);
    b.right = { igColor::kWhite, 2, 4 };
    // Only sides of style none are replaced, so the dashed right side keeps its style and the left
    // one takes the given value.
    SetForBorderStyleNone({ igColor::kBlack, 1, 5 }, b);
    EXPECT_EQ(b.right.style, 4);
    EXPECT_EQ(b.left, (BorderValue { igColor::kBlack, 1, 5 })) << "a none side of width 0 is replaced too";
}

// Two radii of 20 need 40 along an edge. A width of 30 scales them by 30 / 40 to 15, while a width
// of 100 leaves them at 20.
TEST(RenderStyle, RadiiScaleToFit)
{
    StyleValues v;
    v.radii = { 20, 20, 20, 20 };
    RenderStyle narrow({ 0, 0, 30, 100 }, v, Vireo::TNStyle::kSelf, kRenderBoxNormal, {});
    EXPECT_TRUE(narrow.RadiiScaled());
    EXPECT_DOUBLE_EQ(narrow.Borders().radii[0].width, 15);
    RenderStyle square({ 0, 0, 100, 100 }, v, Vireo::TNStyle::kSelf, kRenderBoxNormal, {});
    EXPECT_FALSE(square.RadiiScaled());
    EXPECT_DOUBLE_EQ(square.Borders().radii[3].height, 20);
}

// The content area is the rectangle less border and padding on each side, with paddings listed as
// top, right, bottom, left.
TEST(RenderStyle, ContentRectAndComponents)
{
    StyleValues v;
    for (auto& s : v.sides)
        s = { igColor::kBlack, 2, 5 };
    v.paddings = { StyleValues::Length { 3 }, StyleValues::Length { 4 }, StyleValues::Length { 3 }, StyleValues::Length { 4 } };
    RenderStyle s({ 10, 10, 100, 50 }, v, Vireo::TNStyle::kSelf, kRenderBoxNormal, {});
    // Left is 10 + 2 + 4 = 16 and top 10 + 2 + 3 = 15; the width is 100 - 2 × 6 = 88 and the
    // height 50 - 2 × 5 = 40.
    EXPECT_EQ(s.GetContentRect(), (Vireo::CoordRect { 16, 15, 88, 40 }));
    RenderStyle tiny({ 0, 0, 5, 5 }, v, Vireo::TNStyle::kSelf, kRenderBoxNormal, {});
    // Borders and paddings need 12 across and the rectangle has 5. The width stops at 0 where
    // plain subtraction would give -7.
    EXPECT_EQ(tiny.GetContentRect().width, 0);
    RenderStyle contents({ 0, 0, 5, 5 }, v, Vireo::TNStyle::kContents, kRenderBoxNormal, {});
    // The contents component normally fills its parent; in a portal it takes an automatic width,
    // so that the contents may be wider or narrower than the portal.
    EXPECT_EQ(contents.Width(), (RenderLength { 100, RenderLength::kPercent }));
    RenderStyleContext portal;
    portal.isPortal = true;
    RenderStyle portalContents({ 0, 0, 5, 5 }, v, Vireo::TNStyle::kContents, kRenderBoxNormal, portal);
    EXPECT_EQ(portalContents.Width().type, RenderLength::kAuto);
}

// Two kinds of outline are told apart: one fills in only the sides the object leaves without a
// border, the other takes the place of the object's own borders and background.
TEST(RenderStyle, OutlineModes)
{
    StyleValues v;
    v.sides[2] = { igColor::kWhite, 1, 4 };
    RenderStyleContext layout;
    // The outline needs the mode, the state flag and the field together, which is why all three
    // are set here.
    layout.userMode = 2;
    layout.stateFlags = 512;
    layout.isField = true;
    RenderStyle s({ 0, 0, 50, 20 }, v, Vireo::TNStyle::kSelf, kRenderBoxNormal, layout);
    EXPECT_EQ(s.Borders().bottom.style, 4) << "the field's own dashed side stays";
    EXPECT_EQ(s.Borders().top, (BorderValue { igColor::kBlack, 1, 5 }));
    EXPECT_EQ(s.Borders().left.style, 5);

    RenderStyleContext boxed;
    boxed.isField = boxed.hasView = true;
    boxed.layoutViewFlags = 0x4000;
    RenderStyle p({ 0, 0, 50, 20 }, v, Vireo::TNStyle::kSelf, kRenderBoxNormal, boxed);
    EXPECT_TRUE(p.HasOutlineOverride());
    // Unlike above, the dashed bottom side does not survive: it becomes a thin solid line.
    EXPECT_EQ(p.Borders().bottom, (BorderValue { igColor::kBlack, 0.25, 5 }));
    // The fill is made transparent as well, so that only the outline shows.
    EXPECT_EQ(p.Background().color.alpha, 0.f);
}

// Follows one object's style through lookup, building, moving and dropping. The steps share one
// manager and depend on their order.
TEST(RenderStyleManager, RebuildsOnlyWhenItMust)
{
    RenderStyleManager m;
    int built = 0;
    // Counts its calls, which shows whether the manager asked for values at all, and gives round
    // corners, whose drawn radius depends on the size.
    RenderStyleManager::ValueSource source = [&](Vireo::TNStyle::Component, Vireo::TNStyle::State) {
        ++built;
        StyleValues v;
        v.radii = { 20, 20, 20, 20 };
        return v;
    };
    RenderStyleContext noView, withView;
    withView.hasView = true;
    using T = Vireo::TNStyle;
    // Without a rectangle the call is only a lookup: it returns null when nothing is stored and
    // does not ask the source for values.
    EXPECT_EQ(m.GetStyleFor(1, 1, source, T::kSelf, T::kNormal, nullptr, noView), nullptr);
    EXPECT_EQ(built, 0);
    Vireo::CoordRect r { 0, 0, 100, 100 };
    bool created = false;
    auto a = m.GetStyleFor(1, 1, source, T::kSelf, T::kNormal, &r, noView, &created);
    EXPECT_TRUE(created);
    auto b = m.GetStyleFor(1, 1, source, T::kSelf, T::kNormal, &r, withView, &created);
    EXPECT_TRUE(created) << "a style built without a view is rebuilt for one";
    EXPECT_NE(a, b);
    Vireo::CoordRect narrow { 5, 5, 30, 100 };
    // The stored style is given the new rectangle in place. Its values do not depend on the size,
    // but the radii are fitted again, 20 × 30 / 40 = 15.
    auto c = m.GetStyleFor(1, 1, source, T::kSelf, T::kNormal, &narrow, withView, &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(c, b) << "not size dependent: moved, not rebuilt";
    EXPECT_DOUBLE_EQ(c->Borders().radii[0].width, 15);
    // The second argument is the object's kind, and it decides the box shape; kind 7 gives an
    // oval.
    EXPECT_EQ(m.GetStyleFor(2, 7, source, T::kSelf, T::kNormal, &r, withView)->BoxShape(), kRenderBoxOval);
    m.ObjectStyleDirtyFor(1);
    // A lookup without a rectangle shows the entry is gone, as it cannot build a new one by
    // itself.
    EXPECT_EQ(m.GetStyleFor(1, 1, source, T::kSelf, T::kNormal, nullptr, withView), nullptr);
    // The manager gives up only its own share of the pointer. The rectangle is the narrow one
    // because b and c are the same style.
    EXPECT_EQ(b->GetRect(), narrow) << "a dropped style stays valid for its holders";

    // The same part number with true and with false gives two separate entries, so dirtying one
    // leaves the other.
    m.GetPartStyleFor(3, true, source, T::kSelf, T::kNormal, &r, withView);
    m.GetPartStyleFor(3, false, source, T::kSelf, T::kNormal, &r, withView);
    m.PartStyleDirtyFor(3, true);
    EXPECT_EQ(m.PartCount(), 1u);
    // The flag is kept in the bit above the low 16, which hold the part number: 0x10000 + 3.
    EXPECT_EQ(RenderStyleManager::PartKey(3, true), 0x10003u);
    // -1 does not name a part: it reaches the entry of part 3 that is still there.
    m.PartStyleDirtyFor(-1, false);
    EXPECT_EQ(m.PartCount(), 0u);
}

// An icon is drawn with a gradient only if that is linear. A radial one falls back to the plain
// icon colour.
TEST(SVGRenderStyle, FromIconValues)
{
    StyleValues v;
    v.iconColor = { 0, 0, 1, 1 };
    v.iconGradient.kind = StyleValues::Gradient::kRadial;
    RenderStyle radial({ 0, 0, 10, 10 }, v, Vireo::TNStyle::kIcon, kRenderBoxNormal, {});
    SVGRenderStyle a(radial);
    EXPECT_EQ(a.kind, SVGRenderStyle::kColorFill);
    EXPECT_EQ(a.color, v.iconColor);
    v.iconGradient.kind = StyleValues::Gradient::kLinear;
    v.iconGradient.start = { 50, 0, false };
    v.iconGradient.stops = { { 0, igColor::kWhite } };
    RenderStyle linear({ 0, 0, 10, 10 }, v, Vireo::TNStyle::kIcon, kRenderBoxNormal, {});
    SVGRenderStyle b(linear);
    // Has to stop the test on failure, since the cast below is valid only for a linear gradient
    // fill.
    ASSERT_EQ(b.kind, SVGRenderStyle::kGradientFill);
    auto* g = static_cast<SVGLinearGradient*>(b.gradient.get());
    // Points are stored as fractions of the picture, so 50 percent becomes 0.5.
    EXPECT_DOUBLE_EQ(g->x1, 0.5);
    EXPECT_DOUBLE_EQ(g->y1, 0);
    EXPECT_EQ(g->GetStops().size(), 1u);
}

// A single model colour or width applies to all four sides, so different sides are looked at for
// each value.
TEST(StyleValues, ReadFromTheSolutionModel)
{
    auto theme = Vireo::TNTheme::Modern();
    Vireo::ObjectStyle style;
    Vireo::TNStyle::Color red;
    ASSERT_TRUE(red.InitFromCSS("#ff0000"));
    style.local.Set(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, Vireo::TNStyle::kBorderColor, red);
    style.local.Set(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, Vireo::TNStyle::kBorderWidth, Vireo::TNStyle::Length { 2 });
    StyleValues v = StyleValues::FromStyle(style, *theme, 1, Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal);
    EXPECT_EQ(v.sides[0].color, (igColor { 1, 0, 0, 1 }));
    EXPECT_EQ(v.sides[3].width, 2);
    // The object sets no border style, so the solid style found here comes from the theme or the
    // defaults.
    EXPECT_EQ(v.sides[1].style, 5);
}

}

namespace {

// Encodes a blank image of w by h pixels as PNG in memory. Cairo hands over the data in pieces,
// and the callback appends each to the vector passed as its closure; it captures nothing, because
// cairo takes a plain function pointer.
std::vector<uint8_t> PngBytes(int w, int h)
{
    auto img = IImage::CreateWithSize({ 0, 0, double(w), double(h) }, false, false, 1);
    std::vector<uint8_t> png;
    cairo_surface_write_to_png_stream(
        img->GetSurface(),
        [](void* c, const unsigned char* data, unsigned int len) {
            auto* v = static_cast<std::vector<uint8_t>*>(c);
            v->insert(v->end(), data, data + len);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    return png;
}

// Stored pictures are looked up by key, decoded and stacked in the order of the style's list. One
// that fails is skipped without stopping those after it.
TEST(RenderStyle, StoredImagesBecomeLayers)
{
    Vireo::DBBinaryData png, svg, broken;
    png.SetStream(Vireo::DBBinaryData::Type("PNGf"), PngBytes(8, 4));
    std::string text = "<svg width='4' height='4'><rect width='4' height='4' fill='red'/></svg>";
    svg.SetStream(SVGCacheMgr::SVGStreamType(), std::vector<uint8_t>(text.begin(), text.end()));
    // Three bytes are no PNG, so the lookup succeeds and the decoding fails; "missing" fails
    // already at the lookup.
    broken.SetStream(Vireo::DBBinaryData::Type("PNGf"), { 1, 2, 3 });
    RenderStyleContext ctx;
    // Not a real object: the address only serves to tell cache entries apart and must not be
    // dereferenced.
    ctx.fileUser = reinterpret_cast<const Vireo::DBFileUser*>(0x77);
    ctx.imageData = [&](const std::string& key) -> const Vireo::DBBinaryData* {
        return key == "png" ? &png : key == "svg" ? &svg : key == "broken" ? &broken : nullptr;
    };
    StyleValues v;
    for (const char* key : { "png", "svg", "broken", "missing" }) {
        StyleValues::Image img;
        img.kind = StyleValues::Image::kStored;
        img.key = key;
        v.backgroundImages.push_back(img);
    }
    RenderStyle s({ 0, 0, 40, 20 }, v, Vireo::TNStyle::kSelf, kRenderBoxNormal, ctx);
    const auto& layers = s.Background().GetFillLayers();
    ASSERT_EQ(layers.size(), 2u) << "undecodable and missing images give no layer";
    ASSERT_TRUE(layers[0]->GetImage());
    // The layer takes the picture's own 8 pixels and is not stretched to the 40 of the box.
    EXPECT_EQ(layers[0]->width, 8);
    EXPECT_TRUE(layers[1]->GetSVGImage());
    // The cache outlives the test, so entries under the made-up address are removed here.
    SVGCacheMgr::sharedInstance().ClearCaches(ctx.fileUser);
}

// An SVG picture in nine slices takes its own size from its width and
// height, else from its view box; the insets are in its units, whatever
// pixels it is drawn with, and a picture without a size gives no slices.
TEST(RenderStyle, AnSVGPictureInNineSlicesIsCutInItsOwnUnits)
{
    using L = StyleValues::Length;
    const struct {
        const char* svg;
        L inset;
        // False means that the picture has no size to cut by, so no image is set on the box and
        // the last two numbers are unused.
        bool drawn;
        // Expected insets in the picture's units, after percentages are resolved and overlaps cut.
        // 25 percent is taken per direction: 5 of the height 20 and 10 of the width 40. Insets of
        // 15 fit across, where 30 is less than 40, but not down.
        double top, left;
    } cases[] = {
        { "<svg width='40' height='20'><rect width='40' height='20'/></svg>", { 5, L::kPoints }, true, 5, 5 },
        { "<svg viewBox='0 0 40 20'><rect width='40' height='20'/></svg>", { 5, L::kPoints }, true, 5, 5 },
        { "<svg width='100%' height='100%' viewBox='0 0 40 20'><rect width='40' height='20'/></svg>",
            { 25, L::kPercent }, true, 5, 10 },
        { "<svg width='40' height='20'><rect width='40' height='20'/></svg>", { 15, L::kPoints }, true, 10, 15 },
        { "<svg><rect width='40' height='20'/></svg>", { 5, L::kPoints }, false, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.svg);
        Vireo::DBBinaryData svg;
        const std::string text = c.svg;
        svg.SetStream(SVGCacheMgr::SVGStreamType(), std::vector<uint8_t>(text.begin(), text.end()));
        RenderStyleContext ctx;
        ctx.fileUser = reinterpret_cast<const Vireo::DBFileUser*>(0x78);
        // Answers with the same picture whatever the key.
        ctx.imageData = [&](const std::string&) -> const Vireo::DBBinaryData* { return &svg; };
        StyleValues v;
        v.borderImageKind = 1;
        v.borderImage.key = "svg";
        v.borderImage.slices = { c.inset, c.inset, c.inset, c.inset };
        RenderStyle s({ 0, 0, 200, 100 }, v, Vireo::TNStyle::kSelf, kRenderBoxNormal, ctx);
        const IGraphics::ImagedBox& box = s.Borders().ImagedBox();
        // Ends the test on a mismatch, because the checks that follow read the image.
        ASSERT_EQ(box.image != nullptr, c.drawn);
        if (c.drawn) {
            // The picture's pixels per unit, across and down alike.
            const double scale = box.image->GetPixelWidth() / 40.0;
            EXPECT_GE(scale, 1);
            EXPECT_EQ(box.image->GetPixelHeight(), 20 * scale);
            // Top and bottom insets of 15 units overlap in 20: each is cut to 10.
            EXPECT_EQ(box.slice.left, c.left * scale);
            EXPECT_EQ(box.slice.width, c.left * scale);
            EXPECT_EQ(box.slice.top, c.top * scale);
            EXPECT_EQ(box.slice.height, c.top * scale);
            // The border's widths on the object stay in units and are not multiplied by the scale,
            // unlike the slices, which are counted in the picture's pixels.
            EXPECT_EQ(box.widths.left, c.left);
            EXPECT_EQ(box.widths.top, c.top);
        }
        // Each case uses the same key and file user with another picture, so without this the next
        // one could be served the cached picture.
        SVGCacheMgr::sharedInstance().ClearCaches(ctx.fileUser);
    }
}

// A 32-bit BMP of w x h pixels, bottom row stored first: the top row
// black, the others white.
std::vector<uint8_t> BmpBytes(int w, int h)
{
    // 14 bytes of file header and 40 of info header come before the pixels, at four bytes each.
    // Rows of 32-bit pixels need no padding, so 8 by 4 takes 54 + 128 = 182 bytes.
    std::vector<uint8_t> b(54 + size_t(w * h * 4), 0);
    // Writes the low n bytes of a value, lowest first, as BMP numbers are little-endian.
    auto put = [&b](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    // The fields in turn are the file size, the offset of the pixels, the size of the info header,
    // width, height, the number of planes and the bits per pixel. A positive height means the rows
    // are stored from the bottom up.
    put(2, uint32_t(b.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, uint32_t(w), 4);
    put(22, uint32_t(h), 4);
    put(26, 1, 2);
    put(28, 32, 2);
    // Since the bottom row comes first, row h - 1 is the one shown on top.
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x)
            put(54 + size_t((row * w + x) * 4), row == h - 1 ? 0xFF000000u : 0xFFFFFFFFu, 4);
    return b;
}

// Pictures stored in the file (the patterns of converted layouts) draw as
// background layers; theme images keep their names.
TEST(RenderStyle, StoredPicturesOfTheFileBecomeLayers)
{
    tn::test::TempDir dir;
    Vireo::DBSession session;
    Vireo::DBFileUserPtr user;
    const Vireo::DBAuthenticationInfo login(u"Admin", u"pw");
    ASSERT_FALSE(session.CreateFileUser(user, dir / "pictures.tnp12", login));
    std::string key;
    {
        // Lives in its own block so that it is gone before the file user it refers to is closed.
        Vireo::ImageMemoryManager images(*user);
        const std::vector<uint8_t> bmp = BmpBytes(8, 4);
        // Stores the picture and fills in the key under which it is found again.
        ASSERT_FALSE(images.GetKey(bmp.data(), bmp.size(), Vireo::QuadChar::kType_BMP, {}, key));
    }
    // Closing and opening again makes sure that the picture is read from the file and not from
    // memory left over from storing it.
    ASSERT_FALSE(session.CloseFileUser(user));
    ASSERT_FALSE(session.OpenFileUser(user, { dir / "pictures.tnp12" }, nullptr, login));

    // Draws one stored picture by name and returns the pixel size of each layer that has an image;
    // an empty result means that the name led to nothing.
    auto layersOf = [](const RenderStyleContext& ctx, const std::string& name) {
        StyleValues v;
        StyleValues::Image img;
        img.kind = StyleValues::Image::kStored;
        img.key = name;
        v.backgroundImages.push_back(img);
        RenderStyle s({ 0, 0, 40, 20 }, v, Vireo::TNStyle::kSelf, kRenderBoxNormal, ctx);
        std::vector<std::pair<int, int>> sizes;
        for (const auto& layer : s.Background().GetFillLayers())
            if (layer->GetImage())
                sizes.emplace_back(layer->GetImage()->GetPixelWidth(), layer->GetImage()->GetPixelHeight());
        return sizes;
    };
    using Sizes = std::vector<std::pair<int, int>>;
    RenderStyleContext ctx;
    // The lookup covers the pictures of the file and the theme's images, so one function serves
    // both kinds of key.
    ctx.imageData = DSImageDataOf(user.get());
    EXPECT_EQ(layersOf(ctx, key), (Sizes { { 8, 4 } }));
    EXPECT_EQ(layersOf(ctx, "FindTemplate").size(), 1u) << "theme images still draw";
    EXPECT_TRUE(layersOf(ctx, "zz").empty());
    ctx.imageData = DSImageDataOf(nullptr);
    EXPECT_TRUE(layersOf(ctx, key).empty()) << "without a file only theme images";

    // The decoded picture keeps the BMP's top row on top.
    const auto pictures = DSImageDataOf(user.get());
    const Vireo::DBBinaryData* data = pictures(key);
    ASSERT_NE(data, nullptr);
    Vireo::CoordSize size;
    // Decodes directly, without a style, to get at the pixels; the picture's size is returned
    // through the second argument.
    auto image = RenderStyle::CreateImage(data, size);
    ASSERT_NE(image, nullptr);
    cairo_surface_t* surface = image->GetSurface();
    // Cairo requires a flush before the pixels are read directly, or pending drawing may be
    // missing from them.
    cairo_surface_flush(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    EXPECT_EQ(pixels[0], 0) << "top row black";
    // The stride is the length of a row in bytes and may be more than width × 4, so rows are
    // reached by it; row 3 is the last of four.
    EXPECT_EQ(pixels[size_t(stride) * 3], 0xFF) << "bottom row white";
}

// A theme's background image names a resource; its PNG becomes image data
// and then a layer of the image's size, placed and repeated by its scaling.
TEST(RenderStyle, ThemeImagesBecomeImageData)
{
    const Vireo::DBBinaryData* data = DSThemeImageData("FindTemplate");
    ASSERT_NE(data, nullptr);
    // Returning the same pointer means callers share one object and must not delete it.
    EXPECT_EQ(DSThemeImageData("FindTemplate"), data) << "made once";
    EXPECT_TRUE(data->HasStream(Vireo::DBBinaryData::Type("PNGf")));
    // Only a bare resource name is accepted. Paths that end in a valid name are refused, whether
    // they climb out of the folder or go down into one.
    for (const char* name : { "", "no such image", "../images/FindTemplate", "sub/FindTemplate" })
        EXPECT_EQ(DSThemeImageData(name), nullptr) << name;
    auto expected = DSCreateResourceImageFromName("FindTemplate");
    ASSERT_NE(expected, nullptr);

    auto theme = Vireo::TNTheme::Modern();
    // Repeat 4 draws the picture once and 1 tiles it. Size kind 0 keeps the picture's own size, 3
    // fits it inside the box and 4 fills the box.
    struct Case {
        Vireo::TNStyle::Image::Scaling scaling;
        int32_t repeat, sizeKind;
    } const cases[] = {
        { Vireo::TNStyle::Image::kOriginal, 4, 0 },
        { Vireo::TNStyle::Image::kTile, 1, 0 },
        { Vireo::TNStyle::Image::kFit, 4, 3 },
        { Vireo::TNStyle::Image::kFill, 4, 4 },
    };
    for (const Case& c : cases) {
        Vireo::ObjectStyle style;
        style.local.Set(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, Vireo::TNStyle::kBackgroundImage,
            Vireo::TNStyle::Image { "FindTemplate", c.scaling });
        StyleValues v = StyleValues::FromStyle(style, *theme, 1, Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal);
        ASSERT_EQ(v.backgroundImages.size(), 1u);
        EXPECT_EQ(v.backgroundImages[0].kind, StyleValues::Image::kStored);
        EXPECT_EQ(v.backgroundImages[0].key, "FindTemplate");
        EXPECT_EQ(v.backgroundImages[0].repeatX, c.repeat);
        EXPECT_EQ(v.backgroundSizeKind, c.sizeKind);
        RenderStyleContext ctx;
        // The theme lookup has the signature of the context's function and can be used directly,
        // without a file.
        ctx.imageData = DSThemeImageData;
        RenderStyle s({ 0, 0, 200, 100 }, v, Vireo::TNStyle::kSelf, kRenderBoxNormal, ctx);
        ASSERT_EQ(s.Background().GetFillLayers().size(), 1u);
        const FillLayer& layer = *s.Background().GetFillLayers()[0];
        ASSERT_NE(layer.GetImage(), nullptr);
        // At its own size, or scaled in its own shape until it meets the
        // padding box's nearer (fit) or farther (fill) edges.
        const double w = expected->GetPixelWidth(), h = expected->GetPixelHeight();
        const double across = layer.originRect.width / w, down = layer.originRect.height / h;
        // A picture of 50 by 50 in a box of 200 by 100 gives 4 across and 2 down: fit takes 2, so
        // that all of it shows, and fill takes 4, so that no part of the box stays bare.
        const double scale = c.sizeKind == 3 ? std::min(across, down) : c.sizeKind == 4 ? std::max(across, down) : 1;
        EXPECT_DOUBLE_EQ(layer.width, w * scale);
        EXPECT_DOUBLE_EQ(layer.height, h * scale);
        EXPECT_EQ(layer.repeatY, c.repeat);
    }
    Vireo::ObjectStyle none;
    // Without an image in the style, the theme's defaults for this kind of object add none.
    EXPECT_TRUE(StyleValues::FromStyle(none, *theme, 1, Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal).backgroundImages.empty());
}

// A button's icon is put in a square box placed by the text and vertical alignment, then shrunk to
// the picture's shape within that box.
TEST(RenderStyle, ButtonIconsArePlacedByAlignment)
{
    EXPECT_EQ(RenderStyle::IconPositionCode(3, 1), 6);
    EXPECT_EQ(RenderStyle::IconPositionCode(2, 0), 8);
    // An alignment of 7 is outside the known values and falls back to code 0.
    EXPECT_EQ(RenderStyle::IconPositionCode(7, 1), 0);
    Vireo::DBBinaryData tall;
    tall.SetStream(Vireo::DBBinaryData::Type("PNGf"), PngBytes(8, 16));
    RenderStyleContext ctx;
    ctx.isButton = true;
    ctx.iconKey = "icon";
    // The side of the square in which the icon must fit, whatever the picture's own size.
    ctx.iconSize = 20;
    ctx.selfComponent.textAlign = 2;
    ctx.selfComponent.verticalAlign = 1;
    ctx.imageData = [&](const std::string&) { return &tall; };
    RenderStyle s({ 0, 0, 100, 40 }, StyleValues {}, Vireo::TNStyle::kIcon, kRenderBoxNormal, ctx);
    ASSERT_EQ(s.Background().GetFillLayers().size(), 1u);
    const FillLayer& l = *s.Background().GetFillLayers()[0];
    // Centred 20 × 20 box at (40, 10), narrowed to the image's 1:2 shape.
    EXPECT_DOUBLE_EQ(l.width, 10);
    EXPECT_DOUBLE_EQ(l.height, 20);
    // The narrowed picture is centred again in its box: 40 + (20 - 10) / 2 = 45. The height fills
    // the box, so y stays at 10.
    EXPECT_DOUBLE_EQ(l.x, 45);
    EXPECT_DOUBLE_EQ(l.y, 10);
    EXPECT_EQ(l.repeatX, 4);
}

// The style itself has no borders, so the line under the header comes from the context alone: a
// header part shown in a table view.
TEST(RenderStyle, PartBorders)
{
    RenderStyleContext header;
    header.isPart = header.isHeaderPart = header.coreTableView = true;
    header.isObjectStyle = false;
    header.viewStyle = 2;
    RenderStyle h({ 0, 0, 100, 20 }, StyleValues {}, Vireo::TNStyle::kSelf, kRenderBoxNormal, header);
    EXPECT_EQ(h.Borders().bottom, (BorderValue { igColor::kBlack, 1, 5 }));
    // Only the mode differs from the first style, and it is enough to take the line away.
    header.userMode = 3;
    RenderStyle preview({ 0, 0, 100, 20 }, StyleValues {}, Vireo::TNStyle::kSelf, kRenderBoxNormal, header);
    EXPECT_EQ(preview.Borders().bottom.style, 1);
}

}

namespace {

// Layers hold coordinates already worked out, so SetRect has to bring them along for a change of
// place as well as of size.
TEST(RenderStyle, MovedStylesKeepTheirLayersInPlace)
{
    StyleValues v;
    StyleValues::Image img;
    img.kind = StyleValues::Image::kGradient;
    img.gradient.kind = StyleValues::Gradient::kLinear;
    img.gradient.start = { 0, 0, false };
    img.gradient.end = { 100, 0, false };
    img.gradient.stops = { { 0, igColor::kWhite }, { 1, igColor::kBlack } };
    v.backgroundImages.push_back(img);
    RenderStyle s({ 0, 0, 50, 20 }, v, Vireo::TNStyle::kSelf, kRenderBoxNormal, {});
    s.SetRect({ 30, 40, 50, 20 });
    const GradientData* g = s.Background().GetFillLayers()[0]->GetGradient();
    // The start is 0 percent of the new rectangle, its corner; the end is 100 percent of the width
    // 50, so 30 + 50 = 80.
    EXPECT_EQ(g->start, (Vireo::CoordPoint { 30, 40 }));
    EXPECT_EQ(g->end, (Vireo::CoordPoint { 80, 40 }));
    // Now the width changes too, and a mere shift of the old points would leave the end at 50.
    s.SetRect({ 0, 0, 100, 20 });
    // The gradient is fetched again and not read through g, as a change of size may have replaced
    // the layers.
    EXPECT_EQ(s.Background().GetFillLayers()[0]->GetGradient()->end, (Vireo::CoordPoint { 100, 0 }));
}

// The track has a fixed width of 12 whatever the field's size, and the text component runs to the
// right edge, with an offset of 0.
TEST(RenderStyle, ScrollBarGeometry)
{
    RenderStyleContext ctx;
    ctx.hasScrollBar = ctx.isField = true;
    RenderStyle track({ 0, 0, 50, 20 }, StyleValues {}, Vireo::TNStyle::kScrollbarTrack, kRenderBoxNormal, ctx);
    EXPECT_EQ(track.Width(), (RenderLength { 12, RenderLength::kFixed }));
    RenderStyle text({ 0, 0, 50, 20 }, StyleValues {}, Vireo::TNStyle::kText, kRenderBoxNormal, ctx);
    EXPECT_EQ(text.Right(), (RenderLength { 0, RenderLength::kFixed }));
}

}

namespace {

// Uses the overload that takes the object and theme themselves, so key, kind and values come from
// the model and not from a source function.
TEST(RenderStyleManager, StylesOfLayoutObjects)
{
    auto theme = Vireo::TNTheme::Modern();
    auto button = Vireo::LayoutObject::Create(Vireo::LayoutObject::kButton);
    ASSERT_TRUE(button);
    RenderStyleManager m;
    Vireo::CoordRect r { 0, 0, 80, 24 };
    auto s = m.GetStyleFor(*button, *theme, Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, &r, {});
    ASSERT_TRUE(s);
    // The theme's button has a top-to-bottom gradient: one vertical gradient layer.
    ASSERT_EQ(s->Background().GetFillLayers().size(), 1u);
    // The layer is asked for its gradient only after the count above is known to be 1; indexing an
    // empty list would be undefined.
    const GradientData* g = s->Background().GetFillLayers()[0]->GetGradient();
    // Equal x and growing y mean that it runs straight down; the x values come from computation,
    // hence the small tolerance.
    EXPECT_NEAR(g->start.x, g->end.x, 1e-9);
    EXPECT_LT(g->start.y, g->end.y);
    // The converter is given the model values without a rectangle, which is enough for a
    // classification by angle.
    StyleConverter c(StyleValues::FromStyle(button->GetStyle(), *theme, button->GetKind(), Vireo::TNStyle::kSelf,
        Vireo::TNStyle::kNormal));
    EXPECT_EQ(c.GetGradientType(), 1) << "along the vertical axis";
    auto oval = Vireo::LayoutObject::Create(Vireo::LayoutObject::kOval);
    RenderStyleManager other; // both objects are outside a store and share key 0
    EXPECT_EQ(other.GetStyleFor(*oval, *theme, Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, &r, {})->BoxShape(), kRenderBoxOval);
}

}
