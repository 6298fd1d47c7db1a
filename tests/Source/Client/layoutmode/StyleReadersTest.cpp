// What the inspector shows of layout objects' styles over a real window
// in layout mode: fills, lines, corners, field borders, padding, shadows
// and the text baseline for the component and state being edited, mixed
// where the selected objects differ, and the fill of a selected part or of
// the layout background.
#include "LayoutModeFixture.h"

#include "layoutmode/LayoutObjectAnalyzer.h"
#include "layoutmode/PropGroup.h"
#include "layoutmode/PropProxy.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"

#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/PanelLayoutObject.h"
#include "Trellis/ShapeLayoutObject.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <optional>
#include <vector>

namespace {

using tn::test::kFirstName;
using LO = Vireo::LayoutObject;
using S = Vireo::TNStyle;
using P = PropBase;

// The last two values are fixed, so two colours built here compare equal exactly when their red,
// green and blue do.
S::Color Rgb(float r, float g, float b) { return S::Color { r, g, b, 1, false }; }
S::Length Pt(float v) { return S::Length { v, S::Length::kPoints }; }
// The number counts in hundredths: 10 is a tenth of the length it is resolved against, as the
// field padding test shows with 20 out of a width of 200.
S::Length Percent(float v) { return S::Length { v, S::Length::kPercent }; }

class StyleReadersTest : public tn::test::LayoutModeTest {
protected:
    // Puts two rectangles into the form and keeps their keys in m_a and m_b, the handles by which
    // the tests select and style them.
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        // Bounds go top, left, bottom, right, so the boxes are 100 wide and 40 high, at 300 to 340
        // and 360 to 400, without overlapping. The int16_t casts are needed because an int sum
        // would be a narrowing conversion inside the braces.
        for (auto [key, top] : { std::pair { &m_a, int16_t(300) }, std::pair { &m_b, int16_t(360) } }) {
            auto box = std::make_unique<Vireo::ShapeLayoutObject>(LO::kRectangle);
            box->SetBounds({ top, 20, int16_t(top + 40), 120 });
            // The move gives the box to the store, so it can't be used here afterwards. A false
            // result is success, and the new key is written through the pointer from the loop's
            // pair.
            ASSERT_FALSE(form.GetObjectStore().AddObject(std::move(box), LO::kNoObjectKey, key));
        }
    }
    PropGroup& Group() { return m_w->GetSelectionPropMgr().GetPropGroup(); }
    // Dereferences the result unchecked, so the key must be one the group holds. The reference is
    // to the live property, whose value changes with the next pass or edit.
    Prop& Get(PropBase::Key key) { return *Group().GetProp(key); }
    // Hands out the object's own local style for writing. A change made through it reaches the
    // properties only when a later Read or Select runs the readers again.
    S& Local(LO& object) { return object.GetStyle().local; }
    static Vireo::CoordRect BoundsOf(const LO& object)
    {
        // Turns edges into position and size: an object set to { 0, 0, 40, 200 } gives { 0, 0,
        // 200, 40 }, the width and height that percentages are resolved against.
        const Vireo::XRect& b = object.GetBounds();
        return { double(b.left), double(b.top), double(b.Width()), double(b.Height()) };
    }
    // One pass of the readers over the objects for the component, state and
    // sub-object chosen (none for -1), as an analysis makes it.
    void Read(const std::vector<const LO*>& objects, S::Component c = S::kSelf, S::State s = S::kNormal,
        int32_t subObject = -1)
    {
        SelectionViewManager& view = *m_w->GetSelectionViewManager();
        // Opens the pass and has to come before any value is added. It also drops what the
        // previous pass made applicable, which lets tests call Read repeatedly and check that a
        // key is unread.
        Group().PrepareForUpdate();
        // An image already held under an object's key isn't replaced by a later reading, so one
        // left from an earlier pass would hide the new one.
        m_w->GetSelectionPropMgr().GetObjectImages().clear();
        // SetStyleProps has no argument for the sub-object, so the choice is placed in the group
        // first: a list with one entry and index 0 pointing at it. Zero would count as a real
        // sub-object; only negative numbers mean none.
        if (subObject >= 0) {
            Get(P::kObjectSubTypeStrings).AddValueUnistringKeyVector({ { subObject, u"chosen" } });
            Get(P::kObjectSubTypeSelectedIndex).AddValueInt(0);
        }
        // Component and state are likewise taken from the view manager. They stay set after the
        // pass, which is why both are set on every call, even to their defaults.
        view.SetComponent(c);
        view.SetState(s);
        // Objects are read in the order given. The order matters where they differ, since a mixed
        // property goes on showing the first object's value.
        for (const LO* object : objects)
            LayoutObjectAnalyzer::SetStyleProps(*m_w, Group(), object, object->GetStyle(), object->GetKind(),
                BoundsOf(*object));
        // Closes the pass once the last object has been read; the tests look at the properties
        // only after this.
        Group().FinalizeAfterUpdate();
    }
    void Read(const LO& object, S::Component c = S::kSelf, S::State s = S::kNormal, int32_t subObject = -1)
    {
        // Naming the vector type picks the overload above, so a single object takes the same path
        // as several.
        Read(std::vector<const LO*> { &object }, c, s, subObject);
    }
    // The bound of a rectangle on its own, 100 by 40 points.
    static std::unique_ptr<LO> Rectangle(LO::Kind kind = LO::kRectangle)
    {
        // The kind may be another shape too, such as a line or an oval. The object belongs to no
        // layout, so it can be read with Read but not selected by key.
        auto box = std::make_unique<Vireo::ShapeLayoutObject>(kind);
        box->SetBounds({ 0, 0, 40, 100 });
        return box;
    }
    LO::Key m_a = 0, m_b = 0;
};

// Goes through Select and the proxy instead of Read, so the window's own analysis and the path of
// an edit back to the objects are covered as well.
TEST_F(StyleReadersTest, TwoRectanglesShowTheirStylesMixWhereTheyDifferAndTakeAFillEdit)
{
    S& a = Local(Object(m_a));
    a.Set(S::kSelf, S::kNormal, S::kBackgroundColor, Rgb(1, 0, 0));
    a.Set(S::kSelf, S::kNormal, S::kBorderColor, Rgb(0, 0, 1));
    a.Set(S::kSelf, S::kNormal, S::kBorderWidth, Pt(2));
    a.Set(S::kSelf, S::kNormal, S::kBorderRadius, Pt(4));
    S& b = Local(Object(m_b));
    // The copy has to come before b's own settings. It leaves line width and colour equal in both,
    // while fill, radius and shadow differ, which gives the second selection both mixed and
    // unmixed properties.
    b = a;
    b.Set(S::kSelf, S::kNormal, S::kBackgroundColor, Rgb(0, 1, 0));
    b.Set(S::kSelf, S::kNormal, S::kBorderRadius, Pt(6));
    b.Set(S::kSelf, S::kNormal, S::kBoxShadow, std::string("3pt 4pt 5pt 1pt rgba(0,0,0,0.5)"));

    Select({ m_a });
    EXPECT_EQ(Get(P::kFillColor).GetValueColor(), Rgb(1, 0, 0));
    // Fill types in these tests are 1 for a plain colour, 2 for a gradient and 3 for an image.
    EXPECT_EQ(Get(P::kGraphicFillType).GetValueInt(), 1);
    EXPECT_EQ(Get(P::kLineThickness).GetValueDouble(), 2);
    EXPECT_EQ(Get(P::kLineColor).GetValueColor(), Rgb(0, 0, 1));
    // No border style was set on the object, so this is also what a line without a style code
    // reads as.
    EXPECT_EQ(Get(P::kLineStyle).GetValueInt(), 1) << "solid";
    EXPECT_EQ(Get(P::kLineCornerRadius).GetValueShort(), 4);
    // Each flag says whether that corner has the radius shown. The one kBorderRadius of 4 points
    // covers all four.
    for (PropBase::Key corner : { P::kLineCornerRadiusTopLeft, P::kLineCornerRadiusTopRight,
             P::kLineCornerRadiusBottomLeft, P::kLineCornerRadiusBottomRight })
        EXPECT_TRUE(Get(corner).GetValueBool()) << corner;
    EXPECT_TRUE(Get(P::kFieldBorderAll).GetValueBool());
    EXPECT_FALSE(Get(P::kOuterShadow).GetValueBool());
    // Applicable and on are separate things: the rectangle has no inner shadow set, yet the
    // property is offered because the object could have one.
    EXPECT_TRUE(Get(P::kInnerShadow).GetApplicable());
    EXPECT_FALSE(Get(P::kPaddingLeft).GetApplicable()) << "a rectangle has no padding";
    EXPECT_FALSE(Get(P::kTextBaselineStyle).GetApplicable()) << "only fields have a baseline";
    EXPECT_EQ(Get(P::kObjectSubComponent).GetValueComponent(), S::kSelf);
    EXPECT_EQ(Get(P::kObjectState).GetValueState(), S::kNormal);

    Select({ m_a, m_b });
    EXPECT_TRUE(Get(P::kFillColor).GetMixed());
    EXPECT_EQ(Get(P::kFillColor).GetValueColor(), Rgb(1, 0, 0)) << "the first object's";
    EXPECT_FALSE(Get(P::kLineThickness).GetMixed());
    EXPECT_FALSE(Get(P::kLineColor).GetMixed());
    EXPECT_TRUE(Get(P::kLineCornerRadius).GetMixed());
    // The radii are 4 and 6, so no single radius is left for the corner flags to refer to.
    EXPECT_FALSE(Get(P::kLineCornerRadiusTopLeft).GetApplicable()) << "mixed radii leave no corners to choose";
    // Only b has a shadow, so the switch is mixed, and so is the offset, although a gives no
    // offset of its own.
    EXPECT_TRUE(Get(P::kOuterShadow).GetMixed());
    EXPECT_TRUE(Get(P::kOuterShadowHOffset).GetMixed());

    // The edit is written to each selected object and the properties are brought up to date with
    // it, without another Select.
    PropGroupProxy::GetSelectionPropsProxy().GetProxy(P::kFillColor)->SetValueColor(Rgb(1, 1, 0));
    EXPECT_FALSE(Get(P::kFillColor).GetMixed());
    EXPECT_EQ(Get(P::kFillColor).GetValueColor(), Rgb(1, 1, 0));
    // Looks at b, the second object, because a's colour alone wouldn't show that the edit went
    // past the first one. std::get throws if the stored value is not a colour.
    EXPECT_EQ(std::get<S::Color>(*Local(Object(m_b)).Get(S::kSelf, S::kNormal, S::kBackgroundColor)), Rgb(1, 1, 0));
}

// Chooses hover the way the inspector does, by its place in the list of states, and expects the
// fill and line to be read again for that state.
TEST_F(StyleReadersTest, TheStateChosenInTheInspectorIsTheOneRead)
{
    S& a = Local(Object(kFirstName));
    a.Set(S::kSelf, S::kNormal, S::kBackgroundColor, Rgb(1, 0, 0));
    a.Set(S::kSelf, S::kHover, S::kBackgroundColor, Rgb(0, 1, 0));
    a.Set(S::kSelf, S::kHover, S::kBorderWidth, Pt(4));
    Select({ kFirstName });
    EXPECT_EQ(Get(P::kFillColor).GetValueColor(), Rgb(1, 0, 0));
    // Each entry pairs a state's number with its text. The search is by number, while the property
    // set below takes the position in the list, so the two must not be confused.
    const auto& states = Get(P::kStateStrings).GetValueUnistringKeyVector();
    const auto hover = std::find_if(states.begin(), states.end(), [](const auto& e) { return e.first == 2; }); // hover
    // Stops the test here if hover isn't offered, since the position worked out from end() would
    // lie past the last entry.
    ASSERT_NE(hover, states.end()) << states.size();
    // Setting the index also makes the readers run again: the checks below find hover's green fill
    // and 4 point line with no Select between.
    Get(P::kObjectStateType).SetValueInt(int32_t(hover - states.begin()));
    ASSERT_EQ(m_w->GetSelectionViewManager()->GetState(nullptr), S::kHover);
    EXPECT_EQ(Get(P::kFillColor).GetValueColor(), Rgb(0, 1, 0));
    EXPECT_EQ(Get(P::kLineThickness).GetValueDouble(), 4);
    EXPECT_EQ(Get(P::kObjectState).GetValueState(), S::kHover);
}

// Sides read on their own where they are set, else as the line of every
// side; the thickness shows the left side's, the style the first drawn.
TEST_F(StyleReadersTest, LinesAndFieldBordersFollowEachSide)
{
    // The last three flags are the expected left, top and all-sides borders. The one for all is
    // true only when every side is drawn, so it also stands in for the right and bottom sides,
    // which have no column.
    struct Case {
        const char* name;
        std::vector<std::pair<S::Property, S::Value>> values;
        double thickness;
        bool thicknessMixed;
        int32_t lineStyle;
        bool lineStyleMixed;
        bool left, top, all;
    };
    // With 1 point all round and 3 on top, the left side gives 1 and the top makes it mixed. A
    // side of width 0 makes the thickness mixed but not the style. Code "3" on top is the first
    // drawn style, 3, mixed with the solid sides. Code "1" on the left hides that line though its
    // width still counts, so the thickness stays 1 and unmixed. A fill effect of "1" turns the
    // whole style into 4.
    const Case cases[] = {
        { "every side by one line", { { S::kBorderWidth, Pt(1) } }, 1, false, 1, false, true, true, true },
        { "a wider top", { { S::kBorderWidth, Pt(1) }, { S::kBorderTopWidth, Pt(3) } }, 1, true, 1, false, true, true, true },
        { "only the left drawn", { { S::kBorderWidth, Pt(0) }, { S::kBorderLeftWidth, Pt(2) } }, 2, true, 1, false, true,
            false, false },
        { "a dotted top", { { S::kBorderWidth, Pt(1) }, { S::kBorderTopStyle, std::string("3") } }, 1, false, 3, true,
            true, true, true },
        { "no line on the left by its code", { { S::kBorderWidth, Pt(1) }, { S::kBorderLeftStyle, std::string("1") } },
            1, false, 1, false, false, true, false },
        { "embossed", { { S::kBorderWidth, Pt(1) }, { S::kFillEffect, std::string("1") } }, 1, false, 4, false, true,
            true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new box for each case keeps a side's setting from carrying over into the next row.
        auto box = Rectangle();
        Local(*box).Set(S::kSelf, S::kNormal, S::kBorderColor, Rgb(0, 0, 0));
        for (const auto& [property, value] : c.values)
            Local(*box).Set(S::kSelf, S::kNormal, property, value);
        Read(*box);
        EXPECT_EQ(Get(P::kLineThickness).GetValueDouble(), c.thickness);
        EXPECT_EQ(Get(P::kLineThickness).GetMixed(), c.thicknessMixed);
        EXPECT_EQ(Get(P::kLineStyle).GetValueInt(), c.lineStyle);
        EXPECT_EQ(Get(P::kLineStyle).GetMixed(), c.lineStyleMixed);
        // The embossed entry is hidden for every row except the one whose style is embossed
        // itself, so that the current choice can be shown.
        EXPECT_EQ(Get(P::kLineStyleHideEmbossed).GetValueBool(), c.lineStyle != 4);
        EXPECT_EQ(Get(P::kFieldBorderLeft).GetValueBool(), c.left);
        EXPECT_EQ(Get(P::kFieldBorderTop).GetValueBool(), c.top);
        EXPECT_EQ(Get(P::kFieldBorderAll).GetValueBool(), c.all);
    }
}

TEST_F(StyleReadersTest, CornerRadiiShowOneRadiusAndTheCornersThatHaveIt)
{
    // The radii run clockwise from the top left, but the expected flags go left to right, top
    // before bottom. The third radius therefore belongs to the last flag, br.
    struct Case {
        const char* name;
        float topLeft, topRight, bottomRight, bottomLeft;
        int16_t radius;
        bool mixed;
        bool cornersApplicable;
        bool tl, tr, bl, br;
    };
    // Square corners don't make a radius mixed: 4, 4, 0, 0 shows 4 with two flags on. With 4 and 6
    // the top right's 6 is shown, mixed and without flags. 2.9 is cut to 2, not rounded to 3. 0.5
    // is cut to 0, yet its corner is still flagged, so the flag goes by the uncut length.
    const Case cases[] = {
        { "four square corners", 0, 0, 0, 0, 0, false, false, false, false, false, false },
        { "two round top corners", 4, 4, 0, 0, 4, false, true, true, true, false, false },
        { "two radii", 4, 6, 0, 0, 6, true, false, true, true, false, false },
        { "a fraction is cut", 0, 0, 2.9f, 0, 2, false, true, false, false, false, true },
        { "a radius below a point still rounds its corner", 0.5f, 0, 0, 0, 0, false, true, true, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = Rectangle(LO::kRoundedRectangle);
        S& style = Local(*box);
        style.Set(S::kSelf, S::kNormal, S::kBorderTopLeftRadius, Pt(c.topLeft));
        style.Set(S::kSelf, S::kNormal, S::kBorderTopRightRadius, Pt(c.topRight));
        style.Set(S::kSelf, S::kNormal, S::kBorderBottomRightRadius, Pt(c.bottomRight));
        style.Set(S::kSelf, S::kNormal, S::kBorderBottomLeftRadius, Pt(c.bottomLeft));
        Read(*box);
        EXPECT_EQ(Get(P::kLineCornerRadius).GetValueShort(), c.radius) << "the top right corner is read first";
        EXPECT_EQ(Get(P::kLineCornerRadius).GetMixed(), c.mixed);
        EXPECT_EQ(Get(P::kLineCornerRadiusTopLeft).GetApplicable(), c.cornersApplicable);
        // Where the corner flags don't apply, the values in the row are only placeholders and are
        // not compared.
        if (c.cornersApplicable) {
            EXPECT_EQ(Get(P::kLineCornerRadiusTopLeft).GetValueBool(), c.tl);
            EXPECT_EQ(Get(P::kLineCornerRadiusTopRight).GetValueBool(), c.tr);
            EXPECT_EQ(Get(P::kLineCornerRadiusBottomLeft).GetValueBool(), c.bl);
            EXPECT_EQ(Get(P::kLineCornerRadiusBottomRight).GetValueBool(), c.br);
        }
    }
}

// Gives the panel competing values for the same property, so that the number shown tells which of
// them was read.
TEST_F(StyleReadersTest, ATabPanelReadsItsTabsCornersItsInnerBoxsPaddingAndNoInnerShadow)
{
    Vireo::PanelLayoutObject panel;
    panel.SetBounds({ 0, 0, 100, 200 });
    S& style = Local(panel);
    // The two tab corners have 5 points while the panel's own top left has 9; a 9 below, or a
    // mixed radius, would mean the wrong corners were read.
    style.Set(S::kSelf, S::kNormal, S::kTabTopLeftRadius, Pt(5));
    style.Set(S::kSelf, S::kNormal, S::kTabTopRightRadius, Pt(5));
    style.Set(S::kSelf, S::kNormal, S::kBorderTopLeftRadius, Pt(9));
    style.Set(S::kSelf, S::kNormal, S::kBorderRadius, Pt(0));
    // The same padding is set on two components, 7 and 3. The tab panel has to show the 7 of its
    // tab inner border.
    style.Set(S::kTabInnerBorder, S::kNormal, S::kPaddingLeft, Pt(7));
    style.Set(S::kInnerBorder, S::kNormal, S::kPaddingLeft, Pt(3));
    Read(panel);
    EXPECT_EQ(Get(P::kLineCornerRadius).GetValueShort(), 5);
    EXPECT_FALSE(Get(P::kLineCornerRadius).GetMixed());
    EXPECT_TRUE(Get(P::kLineCornerRadiusTopLeft).GetValueBool());
    EXPECT_FALSE(Get(P::kLineCornerRadiusBottomLeft).GetValueBool());
    EXPECT_EQ(Get(P::kPaddingLeft).GetValueDouble(), 7);
    EXPECT_FALSE(Get(P::kInnerShadow).GetApplicable());
    EXPECT_TRUE(Get(P::kOuterShadow).GetApplicable());
    EXPECT_FALSE(Get(P::kFieldBorderLeft).GetApplicable()) << "a panel draws no field borders";
}

TEST_F(StyleReadersTest, ShadowsShowTheirOpacityInPercentAndWholePoints)
{
    // The opacity is in percent and the offsets, blur and spread are in whole points. Of the inner
    // shadow, only the switch and the opacity are compared.
    struct Case {
        const char* outer;
        const char* inner;
        bool outerOn, innerOn;
        int16_t opacity, h, v, blur, spread, innerOpacity;
    };
    // Opacity is rounded, lengths are cut towards zero: 0.125 shows as 13, 2.7 as 2 and -2.7 as
    // -2. A shadow with all lengths 0 still counts as on. "none" is off and shows 100 percent and
    // zeros. An inner shadow without "inset" is off too, though its opacity is still read as 50.
    const Case cases[] = {
        { "2.7pt -2.7pt 4pt 1pt rgba(0,0,0,0.125)", "none", true, false, 13, 2, -2, 4, 1, 100 },
        { "0pt 0pt 0pt 0pt rgba(0,0,0,1)", "1pt 1pt 2pt 0pt rgba(0,0,0,0.5) inset", true, true, 100, 0, 0, 0, 0, 50 },
        { "none", "1pt 1pt 2pt 0pt rgba(0,0,0,0.5)", false, false, 100, 0, 0, 0, 0, 50 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outer);
        auto box = Rectangle();
        // The two shadows use one property on different components: the outer is on the object
        // itself, the inner on its inner border.
        Local(*box).Set(S::kSelf, S::kNormal, S::kBoxShadow, std::string(c.outer));
        Local(*box).Set(S::kInnerBorder, S::kNormal, S::kBoxShadow, std::string(c.inner));
        Read(*box);
        EXPECT_EQ(Get(P::kOuterShadow).GetValueBool(), c.outerOn);
        EXPECT_EQ(Get(P::kOuterShadowOpacity).GetValueShort(), c.opacity);
        EXPECT_EQ(Get(P::kOuterShadowHOffset).GetValueShort(), c.h);
        EXPECT_EQ(Get(P::kOuterShadowVOffset).GetValueShort(), c.v);
        EXPECT_EQ(Get(P::kOuterShadowBlur).GetValueShort(), c.blur);
        EXPECT_EQ(Get(P::kOuterShadowSpread).GetValueShort(), c.spread);
        EXPECT_EQ(Get(P::kInnerShadow).GetValueBool(), c.innerOn) << "only an inset shadow is inner";
        EXPECT_EQ(Get(P::kInnerShadowOpacity).GetValueShort(), c.innerOpacity);
    }
}

TEST_F(StyleReadersTest, GradientAnglesShowInWholeDegreesBelowAFullTurn)
{
    // Degrees are rounded to the nearest, then wrapped: 359.6 becomes 360 and shows as 0, 359.4
    // stays at 359, and 0.5 goes up to 1.
    for (auto [angle, shown] : { std::pair { 359.6f, 0 }, { 359.4f, 359 }, { 0.5f, 1 }, { 90.f, 90 } }) {
        // The gradient reader is called by itself here, so the test has to open and close the pass
        // that Read otherwise handles.
        Group().PrepareForUpdate();
        LayoutObjectAnalyzer::SetGradientProps(Group(), S::Gradient(angle, { { 0, Rgb(0, 0, 0) }, { 1, Rgb(1, 1, 1) } }));
        Group().FinalizeAfterUpdate();
        EXPECT_EQ(Get(P::kGraphicFillGradientAngle).GetValueInt(), shown) << angle;
        EXPECT_TRUE(Get(P::kGraphicFillGradientIsLinear).GetValueBool());
    }
    // The same reader is now reached through a whole style, which also has to set the fill type to
    // gradient.
    auto box = Rectangle();
    Local(*box).Set(S::kSelf, S::kNormal, S::kBackgroundGradient, S::Gradient(45, { { 0, Rgb(1, 0, 0) }, { 1, Rgb(0, 0, 1) } }));
    Read(*box);
    EXPECT_EQ(Get(P::kGraphicFillType).GetValueInt(), 2);
    EXPECT_EQ(Get(P::kGraphicFillGradientAngle).GetValueInt(), 45);
    EXPECT_EQ(Get(P::kGraphicFillGradient).GetValueGradient().stops.size(), 2u);
}

// Keys a line, a placeholder state and a rectangle leave unread.
TEST_F(StyleReadersTest, EachKindShowsOnlyWhatItHas)
{
    // "Unread" keys must come out as not applicable, which is different from applicable with an
    // empty or zero value.
    struct Case {
        const char* name;
        LO::Kind kind;
        S::State state;
        std::vector<PropBase::Key> shown, unread;
    };
    // The placeholder row keeps the choice of state and component available while no fill, line,
    // padding, shadow or baseline is offered. The oval has sides and a fill but no corners to
    // round.
    const Case cases[] = {
        { "a line", LO::kLine, S::kNormal, { P::kLineThickness, P::kLineStyle, P::kLineColor, P::kObjectState },
            { P::kFillColor, P::kGraphicFillType, P::kLineCornerRadius, P::kPaddingLeft, P::kOuterShadow,
                P::kInnerShadow } },
        { "a placeholder state", LO::kField, S::kPlaceholder,
            { P::kObjectStateType, P::kObjectState, P::kObjectSubComponent, P::kObjectStyleCopied },
            { P::kFillColor, P::kLineThickness, P::kLineColor, P::kFieldBorderLeft, P::kPaddingLeft, P::kOuterShadow,
                P::kTextBaselineStyle } },
        { "an oval", LO::kOval, S::kNormal, { P::kFillColor, P::kLineColor, P::kFieldBorderAll, P::kOuterShadow },
            { P::kLineCornerRadius, P::kPaddingTop } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<LO> object;
        // Rectangle builds a shape whatever kind it is given, so a field has to be made from its
        // own class.
        if (c.kind == LO::kField)
            object = std::make_unique<Vireo::FieldLayoutObject>();
        else
            object = Rectangle(c.kind);
        object->SetBounds({ 0, 0, 40, 100 });
        Read(*object, S::kSelf, c.state);
        for (PropBase::Key key : c.shown)
            EXPECT_TRUE(Get(key).GetApplicable()) << key;
        for (PropBase::Key key : c.unread)
            EXPECT_FALSE(Get(key).GetApplicable()) << key;
    }
}

// Width and height differ, 200 and 40, so a percentage taken of the wrong one would be noticed: 10
// percent would give 4 instead of 20, and 50 percent 100 instead of 20.
TEST_F(StyleReadersTest, AFieldsPaddingIsItsTextMarginsResolvedAgainstItsBounds)
{
    Vireo::FieldLayoutObject field;
    field.SetBounds({ 0, 0, 40, 200 });
    S& style = Local(field);
    style.Set(S::kText, S::kNormal, S::kMarginLeft, Pt(3));
    style.Set(S::kText, S::kNormal, S::kMarginTop, Pt(4));
    style.Set(S::kText, S::kNormal, S::kMarginRight, Percent(10));
    style.Set(S::kText, S::kNormal, S::kMarginBottom, Percent(50));
    // A different value on the inner border's padding, where a panel keeps its own; a 9 on the
    // left would mean the field was read like a panel.
    style.Set(S::kInnerBorder, S::kNormal, S::kPaddingLeft, Pt(9));
    Read(field);
    EXPECT_EQ(Get(P::kPaddingLeft).GetValueDouble(), 3);
    EXPECT_EQ(Get(P::kPaddingTop).GetValueDouble(), 4);
    EXPECT_EQ(Get(P::kPaddingRight).GetValueDouble(), 20) << "a tenth of the width";
    EXPECT_EQ(Get(P::kPaddingBottom).GetValueDouble(), 20) << "half the height";
}

// The gaps are stored as left and right padding whichever way the bar runs. Across a horizontal
// bar they show as top and bottom, 2 and 5; in a vertical one they show as left and right.
TEST_F(StyleReadersTest, TheDividersOfAButtonBarShowTheirGapsAcrossTheBar)
{
    LO::Key bar = 0, segments[2] {};
    AddButtonBar(bar, segments);
    S& style = Local(Object(bar));
    style.Set(S::kButtonBarDividers, S::kNormal, S::kPaddingLeft, Pt(2));
    style.Set(S::kButtonBarDividers, S::kNormal, S::kPaddingRight, Pt(5));
    constexpr int32_t kDividers = 39;
    // Component and sub-object number are both passed, so the dividers are chosen in the view
    // manager as well as in the group.
    Read(Object(bar), S::kButtonBarDividers, S::kNormal, kDividers);
    EXPECT_EQ(Get(P::kPaddingTop).GetValueDouble(), 2);
    EXPECT_EQ(Get(P::kPaddingBottom).GetValueDouble(), 5);
    EXPECT_FALSE(Get(P::kPaddingLeft).GetApplicable());
    EXPECT_FALSE(Get(P::kGraphicFillType).GetApplicable()) << "a bar's fill is its segments'";

    // The cast isn't checked at run time and relies on AddButtonBar having made a segmented bar.
    // Only the direction changes, so the same stored padding must move to the other pair of
    // properties.
    static_cast<Vireo::SegmentedBarLayoutObject&>(Object(bar)).SetVertical(true);
    Read(Object(bar), S::kButtonBarDividers, S::kNormal, kDividers);
    EXPECT_EQ(Get(P::kPaddingLeft).GetValueDouble(), 2);
    EXPECT_EQ(Get(P::kPaddingRight).GetValueDouble(), 5);
    EXPECT_FALSE(Get(P::kPaddingTop).GetApplicable());

    // Read again with neither the component nor the sub-object, the padding on the dividers must
    // not be taken for the bar's.
    Read(Object(bar));
    EXPECT_FALSE(Get(P::kPaddingLeft).GetApplicable()) << "the bar itself has none";
    EXPECT_FALSE(Get(P::kPaddingTop).GetApplicable());
}

TEST_F(StyleReadersTest, ThePopUpButtonOfAFieldShowsItsLeftSideAlone)
{
    Vireo::FieldLayoutObject field;
    field.SetDisplayType(Vireo::FieldLayoutObject::kPopupMenu);
    field.SetBounds({ 0, 0, 20, 100 });
    S& style = Local(field);
    // Every side gets 5 points and the left then gets 2. A thickness of 2 that isn't mixed shows
    // that the other three sides were left out altogether, not merely ranked after the left.
    style.Set(S::kIcon, S::kNormal, S::kBorderWidth, Pt(5));
    style.Set(S::kIcon, S::kNormal, S::kBorderColor, Rgb(0, 0, 0));
    style.Set(S::kIcon, S::kNormal, S::kBorderLeftWidth, Pt(2));
    constexpr int32_t kDropDownButton = 37;
    Read(field, S::kIcon, S::kNormal, kDropDownButton);
    EXPECT_EQ(Get(P::kLineThickness).GetValueDouble(), 2);
    EXPECT_FALSE(Get(P::kLineThickness).GetMixed());
    EXPECT_TRUE(Get(P::kFieldBorderLeft).GetValueBool());
    for (PropBase::Key key : { P::kFieldBorderTop, P::kFieldBorderBottom, P::kFieldBorderRight, P::kFieldBorderAll,
             P::kFieldBorderBetweenReps, P::kLineCornerRadius, P::kTextBaselineStyle })
        EXPECT_FALSE(Get(key).GetApplicable()) << key;
    // With all three effects hidden, none of them is offered for this line.
    for (PropBase::Key key : { P::kLineStyleHideEmbossed, P::kLineStyleHideEngraved, P::kLineStyleHideShadow })
        EXPECT_TRUE(Get(key).GetValueBool()) << key;
    EXPECT_TRUE(Get(P::kDisableImageFill).GetValueBool());
}

// The line under the text is the bottom border of the baseline component, while its offset is a
// property of the field itself.
TEST_F(StyleReadersTest, AFieldsBaselineComesFromItsBaselineAndItsOffsetFromTheWholeField)
{
    Vireo::FieldLayoutObject field;
    field.SetBounds({ 0, 0, 20, 100 });
    S& style = Local(field);
    style.Set(S::kBaseline, S::kNormal, S::kBorderBottomWidth, Pt(1.5f));
    style.Set(S::kBaseline, S::kNormal, S::kBorderBottomColor, Rgb(1, 0, 0));
    // The stored code and the number shown are different scales: "4" is stored and 2, dashed, is
    // shown.
    style.Set(S::kBaseline, S::kNormal, S::kBorderBottomStyle, std::string("4"));
    // The offset is set for both states and hover is read, but the normal state's 2.9 is expected,
    // cut to 2, and not hover's 7.
    style.Set(S::kSelf, S::kNormal, S::kBaselineShift, Pt(2.9f));
    style.Set(S::kSelf, S::kHover, S::kBaselineShift, Pt(7));
    Read(field, S::kSelf, S::kHover);
    EXPECT_EQ(Get(P::kTextBaselineStyle).GetValueInt(), 2) << "dashed";
    EXPECT_EQ(Get(P::kTextBaselineThickness).GetValueDouble(), 1.5);
    EXPECT_EQ(Get(P::kTextBaselineColor).GetValueColor(), Rgb(1, 0, 0));
    EXPECT_EQ(Get(P::kTextBaselineOffset).GetValueShort(), 2);
    EXPECT_EQ(Get(P::kObjectState).GetValueState(), S::kHover);
}

// The style gets its colour and gap first and its image later, so that the same reading can be
// compared without and with an icon.
TEST_F(StyleReadersTest, AButtonsIconFillShowsOnlyWhenItHasAnIcon)
{
    Vireo::ButtonLayoutObject button;
    button.SetBounds({ 0, 0, 20, 100 });
    // The side the icon is on decides which padding carries the gap: an icon on the left has the
    // label to its right, so the 6 points show as right padding and the left doesn't apply.
    button.SetIconPosition(Vireo::ButtonLayoutObject::kIconLeft);
    S& style = Local(button);
    style.Set(S::kIcon, S::kNormal, S::kTextColor, Rgb(1, 0, 0));
    style.Set(S::kIcon, S::kNormal, S::kIconPadding, Pt(6));
    constexpr int32_t kIcon = 36;
    Read(button, S::kIcon, S::kNormal, kIcon);
    EXPECT_FALSE(Get(P::kFillColor).GetApplicable());
    EXPECT_FALSE(Get(P::kGraphicFillType).GetApplicable());
    EXPECT_EQ(Get(P::kPaddingRight).GetValueDouble(), 6) << "the gap towards the label";
    EXPECT_FALSE(Get(P::kPaddingLeft).GetApplicable());
    EXPECT_FALSE(Get(P::kOuterShadow).GetApplicable());

    // Only the image is added. The fill now appears with the text colour set on the icon earlier,
    // which shows that the missing image was what held it back.
    style.Set(S::kIcon, S::kNormal, S::kIconImage, S::Image { "star", S::Image::kOriginal });
    Read(button, S::kIcon, S::kNormal, kIcon);
    EXPECT_EQ(Get(P::kFillColor).GetValueColor(), Rgb(1, 0, 0));
    EXPECT_EQ(Get(P::kGraphicFillType).GetValueInt(), 1);
    EXPECT_TRUE(Get(P::kIsIconSubObjectSelected).GetValueBool());
    EXPECT_TRUE(Get(P::kDisableImageFill).GetValueBool());

    // The icon's own gradient makes a gradient fill.
    style.Set(S::kIcon, S::kNormal, S::kIconGradient, S::Gradient(0, { { 0, Rgb(1, 0, 0) }, { 1, Rgb(0, 0, 1) } }));
    // The text colour is still set, so the type 2 also shows that the gradient comes before the
    // plain colour.
    Read(button, S::kIcon, S::kNormal, kIcon);
    EXPECT_EQ(Get(P::kGraphicFillType).GetValueInt(), 2);
    EXPECT_EQ(Get(P::kGraphicFillGradientAngle).GetValueInt(), 0);
    EXPECT_TRUE(Get(P::kGraphicFillGradientIsLinear).GetValueBool());
    // Has the same angle and stops as the gradient before it, so the radial flag alone accounts
    // for the changed result.
    S::Gradient rings(0, { { 0, Rgb(1, 0, 0) }, { 1, Rgb(0, 0, 1) } });
    rings.radial = true;
    style.Set(S::kIcon, S::kNormal, S::kIconGradient, rings);
    Read(button, S::kIcon, S::kNormal, kIcon);
    EXPECT_FALSE(Get(P::kGraphicFillGradientIsLinear).GetValueBool()) << "rings are not linear";
}

TEST_F(StyleReadersTest, EachObjectKeepsItsOwnImageAndTheFirstReadingOfItStays)
{
    Local(Object(m_a)).Set(S::kSelf, S::kNormal, S::kBackgroundImage, S::Image { "bricks", S::Image::kTile });
    Local(Object(m_b)).Set(S::kSelf, S::kNormal, S::kBackgroundImage, S::Image { "sand", S::Image::kFit });
    Select({ m_a, m_b });
    SelectionPropMgr& manager = m_w->GetSelectionPropMgr();
    // Checks the count before at() is used, which throws for a key that isn't there.
    ASSERT_EQ(manager.GetObjectImages().size(), 2u);
    EXPECT_EQ(manager.GetObjectImages().at(m_a).name, "bricks");
    EXPECT_EQ(manager.GetObjectImages().at(m_b).name, "sand");
    // Both objects are filled with an image, so the type is shared and only the image and its
    // sizing are mixed.
    EXPECT_EQ(Get(P::kGraphicFillType).GetValueInt(), 3);
    EXPECT_TRUE(Get(P::kGraphicFillBackgroundImage).GetMixed());
    EXPECT_EQ(Get(P::kGraphicFillBackgroundImage).GetValueImage().image.name, "") << "different images show none";
    EXPECT_TRUE(Get(P::kImageSizingType).GetMixed());

    // Works on a copy of the style, so the object in the layout keeps its bricks while a second
    // reading offers glass.
    Vireo::ObjectStyle other = Object(m_a).GetStyle();
    other.local.Set(S::kSelf, S::kNormal, S::kBackgroundImage, S::Image { "glass", S::Image::kTile });
    // Runs the fill reader again within the same results, with nothing cleared first. The entry
    // already held under m_a's key has to win.
    LayoutObjectAnalyzer::SetGraphicFillProps(Group(), other, LO::kRectangle, S::kSelf, S::kNormal, BoundsOf(Object(m_a)),
        *m_w, &Object(m_a));
    EXPECT_EQ(manager.GetObjectImages().at(m_a).name, "bricks");

    Select({ m_b });
    EXPECT_EQ(manager.GetObjectImages().count(m_a), 0u) << "each analysis starts afresh";

    // Each sizing reads back as the inspector's choice, by the picture's
    // scaling or by its own size and repeat.
    const struct {
        // An empty size or repeat means the property is absent from the style, so the picture's
        // scaling decides alone. The last column is the inspector's choice.
        const char* what;
        S::Image::Scaling scaling;
        std::optional<S::BackgroundSize> size;
        std::optional<S::BackgroundRepeat> repeat;
        int32_t sizing;
    } sizings[] = {
        { "its own size", S::Image::kOriginal, {}, {}, 0 },
        { "fitted", S::Image::kFit, {}, {}, 1 },
        { "filling", S::Image::kFill, {}, {}, 2 },
        { "tiled", S::Image::kTile, {}, {}, 4 },
        { "its own size, not repeated", S::Image::kTile, S::BackgroundSize { S::BackgroundSize::kGiven, {}, {} },
            S::BackgroundRepeat { S::BackgroundRepeat::kNoRepeat, S::BackgroundRepeat::kNoRepeat }, 0 },
        { "covering", S::Image::kOriginal, S::BackgroundSize { S::BackgroundSize::kCover, {}, {} }, {}, 2 },
    };
    // In the last two rows the style's own values outrank the scaling: a tiled picture with a
    // given size and no repeat reads as 0, not 4, and one at original size with a cover reads as
    // 2, not 0.
    for (const auto& c : sizings) {
        SCOPED_TRACE(c.what);
        S& local = Local(Object(m_b));
        local.Set(S::kSelf, S::kNormal, S::kBackgroundImage, S::Image { "sand", c.scaling });
        // One object serves all rows, so the size and repeat of the row before must be removed.
        // Otherwise the covering row would inherit the no-repeat set just above it.
        local.Clear(S::kSelf, S::kNormal, S::kBackgroundSize);
        local.Clear(S::kSelf, S::kNormal, S::kBackgroundRepeat);
        if (c.size)
            local.Set(S::kSelf, S::kNormal, S::kBackgroundSize, *c.size);
        if (c.repeat)
            local.Set(S::kSelf, S::kNormal, S::kBackgroundRepeat, *c.repeat);
        Select({ m_b });
        EXPECT_EQ(Get(P::kImageSizingType).GetValueInt(), c.sizing);
    }

    // A sliced image is the border image, shown with its insets.
    Local(Object(m_b)).Set(S::kSelf, S::kNormal, S::kBackgroundImage, S::Image { "frame", S::Image::kSlice });
    // The insets alternate between points and percent. They are expected back as they were set,
    // with the 10 percent not resolved to points.
    const S::Length four { 4, S::Length::kPoints }, tenth { 10, S::Length::kPercent };
    Local(Object(m_b)).Set(S::kSelf, S::kNormal, S::kBorderImageSlice, S::ImageSlices { four, tenth, four, tenth, true });
    Select({ m_b });
    // The cover size from the last row above is still in the style, so a sliced picture reads as 3
    // in spite of it.
    EXPECT_EQ(Get(P::kImageSizingType).GetValueInt(), 3);
    EXPECT_TRUE(Get(P::kImageSizingSlices).GetApplicable());
    EXPECT_EQ(Get(P::kImageSizingSlices).GetValueBorderImageInfo().slices, (std::vector<S::Length> { four, tenth, four, tenth }));
    EXPECT_FALSE(Get(P::kLineColor).GetApplicable()) << "a border image leaves no line colour";
    EXPECT_EQ(manager.GetObjectImages().at(m_b).name, "frame");
}

// With no object selected, what is shown depends on the part index: the chosen part if there is
// one, otherwise the layout background.
TEST_F(StyleReadersTest, ASelectedPartAndTheLayoutBackgroundShowTheirOwnFill)
{
    Vireo::TNLayout& layout = *m_w->GetLayout();
    layout.BackgroundStyle().local.Set(S::kSelf, S::kNormal, S::kBackgroundColor, Rgb(0, 0.5f, 0.5f));
    Select({});
    EXPECT_EQ(Get(P::kFillColor).GetValueColor(), Rgb(0, 0.5f, 0.5f));
    EXPECT_TRUE(Get(P::kGraphicFillType).GetApplicable());
    EXPECT_FALSE(Get(P::kLineThickness).GetApplicable()) << "the background has only a fill";

    const int body = layout.GetPartList().FindPart(Vireo::LayoutPart::kBody);
    // A negative index means no body part was found, and the cast to size_t below would turn it
    // into a huge one.
    ASSERT_GE(body, 0);
    S& part = layout.GetPartList().GetPart(size_t(body)).GetStyle().local;
    part.Set(S::kSelf, S::kNormal, S::kBackgroundColor, Rgb(0.5f, 0.5f, 0));
    part.Set(S::kSelf, S::kNormal, S::kBorderWidth, Pt(3));
    // The part has to be chosen before the empty selection is made, as that is what runs the
    // readers again.
    m_w->SetSelectedPartIndex(int16_t(body));
    Select({});
    // The background still has its own colour, so this also shows that a chosen part comes before
    // it.
    EXPECT_EQ(Get(P::kFillColor).GetValueColor(), Rgb(0.5f, 0.5f, 0));
    EXPECT_EQ(Get(P::kLineThickness).GetValueDouble(), 3);
    EXPECT_FALSE(Get(P::kTextBaselineStyle).GetApplicable());
    EXPECT_FALSE(Get(P::kOuterShadow).GetApplicable()) << "a part drops no shadow";
    EXPECT_FALSE(Get(P::kPaddingLeft).GetApplicable());
    // Goes back to no chosen part, the condition in which the background was read above.
    m_w->SetSelectedPartIndex(-1);
}

}
