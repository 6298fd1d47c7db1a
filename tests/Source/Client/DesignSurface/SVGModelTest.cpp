/*
 * Checks how SVG attribute text turns into the drawing model: colours, numbers, styles,
 * transforms, path segments and gradients. Most tests feed single attributes to an object through
 * Set, without a document around them. Parsing an id enters the object in a shared map, and
 * parsing a reference puts the object on a shared list. References are resolved in a second step,
 * after all attributes are read, so the order of the objects does not matter.
 */
#include "DesignSurface/SVGBasicShapes.h"
#include "DesignSurface/SVGGradient.h"
#include "DesignSurface/SVGPath.h"
#include "DesignSurface/SVGPathSeg.h"
#include "DesignSurface/SVGShapeUse.h"

#include "CaseName.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// When taken is false, the text must be refused and the three colour values are not looked at.
struct ColorCase {
    const char* text;
    bool taken;
    float r, g, b;
};

// GoogleTest finds this function by its name and prints the case as its text instead of as raw
// bytes.
void PrintTo(const ColorCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ColorParsing : public testing::TestWithParam<ColorCase> {};

TEST_P(ColorParsing, ReadsTheValue)
{
    const ColorCase& c = GetParam();
    // Values that no case expects as a whole, so a refused text that still changed the colour
    // would be noticed.
    igColor col { 0.5f, 0.5f, 0.5f, 0.25f };
    ASSERT_EQ(SVGObject::GetColorFromStr(c.text, col), c.taken) << c.text;
    if (!c.taken) {
        EXPECT_EQ(col, (igColor { 0.5f, 0.5f, 0.5f, 0.25f }));
        return;
    }
    EXPECT_NEAR(col.red, c.r, 1e-6);
    EXPECT_NEAR(col.green, c.g, 1e-6);
    EXPECT_NEAR(col.blue, c.b, 1e-6);
    EXPECT_EQ(col.alpha, 0.25f) << "alpha is left alone";
}

// In the short hex form each digit is doubled: "#f80" reads as ff, 88, 00. A percentage is cut to
// a whole step of 255, so 50% is 127.5 and becomes 127. Names are matched regardless of case.
INSTANTIATE_TEST_SUITE_P(Values, ColorParsing,
    testing::Values(ColorCase { "#f80", true, 1, 0x88 / 255.f, 0 }, ColorCase { "#FF8000", true, 1, 0x80 / 255.f, 0 },
        ColorCase { "rgb(100%, 0%, 50%)", true, 1, 0, 127 / 255.f }, ColorCase { "rgb(10,20,30)", true, 10 / 255.f, 20 / 255.f, 30 / 255.f },
        ColorCase { "rgba(1,2,3,0.5)", false, 0, 0, 0 }, ColorCase { "RebeccaPurple", false, 0, 0, 0 },
        ColorCase { "CornflowerBlue", true, 0x64 / 255.f, 0x95 / 255.f, 0xed / 255.f },
        ColorCase { "yellowgreen", true, 0x9a / 255.f, 0xcd / 255.f, 0x32 / 255.f }, ColorCase { "#xyz", false, 0, 0, 0 },
        ColorCase { "aliceblue", true, 0xf0 / 255.f, 0xf8 / 255.f, 1 }),
    [](const auto& info) { return tn::test::CaseName(info.param.text); });

TEST(SVGNumbers, SignsExponentsAndPercent)
{
    double v = 0;
    // The unit after the number is ignored: +2.5e1 is 25, with or without "px".
    ASSERT_TRUE(SVGObject::ParseFloatFromString("+2.5e1px", v));
    EXPECT_EQ(v, 25);
    ASSERT_TRUE(SVGObject::ParseFloatFromString("50%", v));
    EXPECT_EQ(v, 0.5);
    v = 7;
    EXPECT_FALSE(SVGObject::ParseFloatFromString("auto", v));
    EXPECT_EQ(v, 7);
    // A sign or a space separates numbers as well as a comma does, so ".5+3" gives two values.
    EXPECT_EQ(SVGObject::ParseFloatArrayFromStr("1,-2 .5+3"), (std::vector<double> { 1, -2, .5, 3 }));
}

class Attributes : public testing::Test {
protected:
    // Passes one attribute to the object and returns whether it was accepted.
    bool Set(SVGObject& o, const std::string& n, const std::string& v) { return o.ParseAttribute(n, v, ids, refs); }
    // Holds plain pointers, so the objects of a test must live until their references are
    // resolved.
    SVGIdMap ids;
    SVGReferenceList refs;
};

TEST_F(Attributes, FillAndStrokeDeclarations)
{
    SVGRect r;
    EXPECT_TRUE(Set(r, "fill", "url(#grad)"));
    EXPECT_EQ(r.GetStyle()->fillType, SVGStyle::kGradient) << "a reference is tested before a hex colour";
    EXPECT_EQ(r.GetStyle()->fillRefId, "grad");
    ASSERT_EQ(refs.size(), 1u);
    // Here an opacity out of range is refused and the old value stays, while the fill-opacity of 7
    // below is accepted and clamped to 1.
    EXPECT_FALSE(Set(r, "stroke-opacity", "1.5"));
    EXPECT_EQ(r.GetStyle()->strokeColor.alpha, 1.f);
    EXPECT_TRUE(Set(r, "style", "stroke-opacity: 0.4; fill-opacity : 7"));
    EXPECT_NEAR(r.GetStyle()->strokeColor.alpha, 0.4f, 1e-6);
    EXPECT_EQ(r.GetStyle()->fillColor.alpha, 1.f) << "fill-opacity is clamped to 0..1";
    // The attribute is accepted and its four numbers are counted, but the negative one switches
    // the dash pattern off.
    EXPECT_TRUE(Set(r, "stroke-dasharray", "4 2 -1 3"));
    EXPECT_FALSE(r.GetStyle()->hasDashArray);
    EXPECT_EQ(r.GetStyle()->dashCount, 4);
    EXPECT_TRUE(Set(r, "class", "icon tn_fill"));
    EXPECT_TRUE(r.IsRecolorable());
}

TEST_F(Attributes, StyleUrlRefersToTheGradient)
{
    SVGLinearGradient g;
    Set(g, "id", "g1");
    SVGPath p;
    Set(p, "style", "fill:url(#g1);stroke:none");
    // The gradient is looked up by id only now; parsing the style just noted the reference.
    for (auto* o : refs)
        o->ResolveReferences(ids);
    EXPECT_EQ(p.GetStyle()->fillGradient, &g);
    EXPECT_EQ(p.GetStyle()->strokeType, SVGStyle::kPaintNone);
}

TEST_F(Attributes, TransformLists)
{
    SVGRect r;
    // The rightmost function applies first: turning (0,0) by 90° about (5,5) gives (10,0), and the
    // shift by 10 makes it (20,0).
    ASSERT_TRUE(Set(r, "transform", "translate(10) rotate(90 5 5)"));
    auto m = r.GetTransform()->matrix;
    // translate(10,0) × rotate 90° about (5,5) maps (0,0) to (20, 0).
    auto p = m.Apply({ 0, 0 });
    EXPECT_NEAR(p.x, 20, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
    EXPECT_FALSE(Set(r, "transform", "translate(3) scale()"));
    EXPECT_EQ(r.GetTransform(), nullptr) << "a function without numbers removes the whole transform";
    ASSERT_TRUE(Set(r, "transform", "matrix(1 0 0 1 +4 -2e0)"));
    EXPECT_EQ(r.GetTransform()->matrix, (Vireo::Coord3x3Matrix { 1, 0, 0, 1, 4, -2 }));
}

TEST_F(Attributes, RectRadiiTakeEachOtherAndFit)
{
    SVGRect r;
    Set(r, "width", "30");
    Set(r, "height", "100");
    Set(r, "rx", "20");
    // The missing ry first takes the 20 of rx. Then each radius is limited to half its side: rx to
    // 15, while ry stays 20, below 50. Limiting first would give 15 for both.
    r.ValidateAttributes();
    EXPECT_EQ(r.radii, (Vireo::CoordSize { 15, 20 }));
}

std::vector<SVGPathSeg::Type> Types(const SVGPath& p)
{
    std::vector<SVGPathSeg::Type> t;
    for (const auto& s : p.GetSegments())
        t.push_back(s->GetType());
    return t;
}

TEST_F(Attributes, PathData)
{
    using T = SVGPathSeg::Type;
    // Further number pairs after a move become lines, relative ones after "m". An incomplete group
    // at the end is dropped, as with the "4 4" after the cubic curve.
    struct Case {
        const char* d;
        std::vector<T> types;
    } cases[] = {
        { "M1 2 3 4 5 6", { T::kMoveToAbs, T::kLineToAbs, T::kLineToAbs } },
        { "m1 2 3 4z", { T::kMoveToRel, T::kLineToRel, T::kClosePath } },
        { "M0 0t1 1T2 2", { T::kMoveToAbs, T::kSmoothQuadraticRel, T::kSmoothQuadraticAbs } },
        { "M0 0 C1 1 2 2 3 3 4 4", { T::kMoveToAbs, T::kCubicAbs } },
        { "M+1+2L+3-4", { T::kMoveToAbs, T::kLineToAbs } },
        { "M0 0h5v5H0a1 1 0 1 0 2 2", { T::kMoveToAbs, T::kHorizontalRel, T::kVerticalRel, T::kHorizontalAbs, T::kArcRel } },
    };
    for (const auto& c : cases) {
        SVGPath p;
        Set(p, "d", c.d);
        EXPECT_EQ(Types(p), c.types) << c.d;
    }
    SVGPath poly(SVGObject::kPolygon);
    // The lone 5 has no partner and gives no point; a polygon closes itself without a "z".
    Set(poly, "points", "0,0 10,0 10,10 5");
    EXPECT_EQ(Types(poly), (std::vector<T> { T::kMoveToAbs, T::kLineToAbs, T::kLineToAbs, T::kClosePath }));
}

TEST_F(Attributes, ArcFlagsAreSingleCharacters)
{
    // Each flag is one character, so the digits may run together: in "100 14" the flags are 1 and
    // 0, then x is 0 and y is 14. In "-5.5.5" the second point starts a new number, giving -5.5
    // and 0.5.
    struct Case {
        const char* d;
        bool large, sweep;
        Vireo::CoordPoint end;
        size_t arcs;
    } cases[] = {
        { "M0 0a7 7 0 100 14", true, false, { 0, 14 }, 1 },
        { "M0 0a7 7 0 1,1 3,4", true, true, { 3, 4 }, 1 },
        { "M0 0a7,7,0,0,1,-5.5.5", false, true, { -5.5, 0.5 }, 1 },
        { "M0 0a7 7 0 100 14 7 7 0 010-14", true, false, { 0, 14 }, 2 },
        // A flag that is not 0 or 1 ends the arguments.
        { "M0 0a7 7 0 2 0 1 1", false, false, {}, 0 },
    };
    for (const auto& c : cases) {
        SVGPath p;
        Set(p, "d", c.d);
        // The pointers belong to the segments of p and are valid only within this round of the
        // loop.
        std::vector<const SVGPathSegEllipticArcTo*> arcs;
        for (const auto& s : p.GetSegments())
            if (auto* a = dynamic_cast<const SVGPathSegEllipticArcTo*>(s.get()))
                arcs.push_back(a);
        ASSERT_EQ(arcs.size(), c.arcs) << c.d;
        if (arcs.empty())
            continue;
        EXPECT_EQ(arcs[0]->radii, (Vireo::CoordPoint { 7, 7 })) << c.d;
        EXPECT_EQ(arcs[0]->largeArc, c.large) << c.d;
        EXPECT_EQ(arcs[0]->sweep, c.sweep) << c.d;
        EXPECT_EQ(arcs[0]->end, c.end) << c.d;
    }
}

TEST_F(Attributes, GradientReferences)
{
    SVGLinearGradient base, derived, self;
    Set(base, "id", "base");
    base.AppendStop(std::make_shared<SVGGradientStop>());
    base.AppendStop(std::make_shared<SVGGradientStop>());
    Set(derived, "xlink:href", "#base");
    // A value set on the gradient itself must survive the reference, which supplies the missing
    // stops.
    Set(derived, "x2", "0");
    Set(self, "id", "self");
    self.AppendStop(std::make_shared<SVGGradientStop>());
    // A gradient that refers to itself must neither loop forever nor take its own stop twice.
    Set(self, "href", "#self");
    for (auto* o : refs)
        o->ResolveReferences(ids);
    EXPECT_EQ(derived.GetStops(), base.GetStops());
    EXPECT_EQ(derived.x2, 0);
    EXPECT_EQ(self.GetStops().size(), 1u);
}

TEST_F(Attributes, LaterIdWins)
{
    SVGRect a, b;
    Set(a, "id", "x");
    Set(b, "id", "x");
    // The map keeps one object per id, and the second entry replaces the first.
    EXPECT_EQ(ids["x"], &b);
}

}
