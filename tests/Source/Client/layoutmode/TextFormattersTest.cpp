// The paragraph and character formatters over the patient form in layout
// mode: what the inspector writes into objects' styles as the file stores
// them, spacing units, limits and refusals, and faces toggled over objects
// and over the runs of the text being edited.
#include "LayoutModeFixture.h"

#include "layoutmode/LAY_TextObject.h"
#include "layoutmode/PropParagraphFormatter.h"
#include "layoutmode/PropTextFormatter.h"
#include "layoutmode/PropTypes.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"
#include "text/XInteractiveText.h"

#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TextLayoutObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using tn::test::kLastName;
using LO = Vireo::LayoutObject;
using P = Vireo::ParagraphStyle;
using S = Vireo::TNStyle;
using C = Vireo::BaseCharacterStyle;

// The two labels of the patient form.
constexpr LO::Key kLabels[] = { 3, 5 };

// The tests reach the formatters in two ways. Proxies act on the current selection as the
// inspector does, undo step included, so Select comes first. Properties built by hand go straight
// to ApplyFormat with an object of the test's choice, which lets a test set the value and the
// mixed state itself.
class TextFormattersTest : public tn::test::LayoutModeTest {
protected:
    PropProxy& Proxy(PropBase::Key key) { return *PropGroupProxy::GetSelectionPropsProxy().GetProxy(key); }
    // The property as read from the selection, for asking whether it is mixed; edits go through
    // Proxy.
    Prop& GroupProp(PropBase::Key key) { return *m_w->GetSelectionPropMgr().GetPropGroup().GetProp(key); }
    // The cast to a reference throws if the key belongs to anything but a text object.
    Vireo::TextLayoutObject& Text(LO::Key key) { return dynamic_cast<Vireo::TextLayoutObject&>(Object(key)); }
    void SetParagraph(LO::Key key, const P& own)
    {
        P with = own;
        // Any mask in the given style is replaced: everything counts as set except the alignment,
        // which this paragraph style therefore leaves alone.
        with.mask = P::kMaskAll & ~P::kMaskAlignment;
        Text(key).SetParagraphStyle(with);
    }
    static std::string TextOf(const LO& object, S::State state, S::Property property)
    {
        // Only the object's local style is read, so a value that comes from the theme counts as
        // unset. An unset property or one of another type gives an empty string, and a comparison
        // fails instead of throwing.
        const S::Value* v = object.GetStyle().local.Get(S::kSelf, state, property);
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "";
    }
    // False covers both a weight that isn't set and one other than bold.
    static bool Bold(const LO& object) { return TextOf(object, S::kNormal, S::kFontWeight) == "bold"; }
    // A face switch whose last reading was mixed (or not), set to value.
    static std::unique_ptr<PropBool> FaceSwitch(PropBase::Key key, bool showedMixed, bool value)
    {
        auto prop = std::make_unique<PropBool>(key, &PropTextFormatter::GetFormatter());
        // Goes through a reading as a selection would give it: begin, add the values found,
        // finish. Two different values, true and false, make it mixed; a single true doesn't. The
        // new value is set only after the reading is finished, so the formatter can see both what
        // was shown and what is wanted.
        prop->PrepareForUpdate();
        prop->AddValueBool(true);
        if (showedMixed)
            prop->AddValueBool(false);
        prop->FinalizeAfterUpdate();
        prop->SetValueBool(value);
        return prop;
    }
};

TEST_F(TextFormattersTest, TheInspectorsTextAndParagraphEditsAreStoredInTheObjects)
{
    // In these units the indent of 10 set below is stored as a left margin of 10, without
    // conversion.
    m_w->SetRulerUnits(2);
    const S::Color red { 1, 0, 0, 1, false };
    const P::TabInfo tab { 72, 3 };
    // Each check runs twice, once right after its edit and again at the end on the stored object.
    // A later case must therefore not overwrite what an earlier one checks. The two field
    // alignments can stand together because they belong to different states.
    const struct {
        LO::Key key;
        S::State state;
        const char* what;
        std::function<void()> edit;
        std::function<void(const LO&)> check;
    } cases[] = {
        { kLabels[0], S::kNormal, "colour", [&] { Proxy(PropBase::kTextColor).SetValueColor(red); },
            [&](const LO& o) {
                const S::Value* c = o.GetStyle().local.Get(S::kSelf, S::kNormal, S::kTextColor);
                // ASSERT leaves only this function and not the whole test, but that is enough to
                // guard the std::get that follows.
                ASSERT_TRUE(c && std::holds_alternative<S::Color>(*c));
                EXPECT_EQ(std::get<S::Color>(*c), red);
            } },
        { kLabels[0], S::kNormal, "bold", [&] { Proxy(PropBase::kTextStyleBold).SetValueBool(true); },
            [](const LO& o) { EXPECT_TRUE(Bold(o)); } },
        { kLabels[0], S::kNormal, "bottom", [&] { Proxy(PropBase::kTextVertAlign).SetValueUInt(2); },
            [](const LO& o) { EXPECT_EQ(o.GetStyle().local.GetTextVerticalAlign(S::kSelf, S::kNormal), 2); } },
        { kLabels[0], S::kNormal, "right", [&] { Proxy(PropBase::kPgfAlignment).SetValueInt(P::kRight); },
            [](const LO& o) { EXPECT_EQ(TextOf(o, S::kNormal, S::kTextAlign), "right"); } },
        { kLabels[0], S::kNormal, "indent", [&] { Proxy(PropBase::kPgfIndentLeft).SetValueFloat(10); },
            [](const LO& o) {
                EXPECT_EQ(dynamic_cast<const Vireo::TextLayoutObject&>(o).GetParagraphStyle().leftMargin, 10);
            } },
        { kLabels[0], S::kNormal, "tabs", [&] { Proxy(PropBase::kPgfTabStops).SetValueTabInfo({ tab }); },
            [&](const LO& o) {
                EXPECT_EQ(dynamic_cast<const Vireo::TextLayoutObject&>(o).GetParagraphStyle().tabs, PropTabVector { tab });
            } },
        { kLabels[0], S::kNormal, "direction", [&] { Proxy(PropBase::kPgfDirection).SetValueInt(P::kRightToLeft); },
            [](const LO& o) {
                EXPECT_EQ(dynamic_cast<const Vireo::TextLayoutObject&>(o).GetParagraphStyle().direction, P::kRightToLeft);
            } },
        // A field keeps the alignment of its text for each state shown.
        { kLastName, S::kNormal, "field centred", [&] { Proxy(PropBase::kPgfAlignment).SetValueInt(P::kCenter); },
            [](const LO& o) { EXPECT_EQ(TextOf(o, S::kNormal, S::kTextAlign), "center"); } },
        { kLastName, S::kHover, "field right on hover", [&] { Proxy(PropBase::kPgfAlignment).SetValueInt(P::kRight); },
            [](const LO& o) {
                EXPECT_EQ(TextOf(o, S::kHover, S::kTextAlign), "right");
                // The centred alignment was set by the case before. It must survive the hover
                // edit, which shows that each state is written separately.
                EXPECT_EQ(TextOf(o, S::kNormal, S::kTextAlign), "center");
            } },
        { kLastName, S::kNormal, "field bold", [&] { Proxy(PropBase::kTextStyleBold).SetValueBool(true); },
            [](const LO& o) { EXPECT_TRUE(Bold(o)); } },
        { kLastName, S::kNormal, "field middle", [&] { Proxy(PropBase::kTextVertAlign).SetValueUInt(1); },
            [](const LO& o) { EXPECT_EQ(o.GetStyle().local.GetTextVerticalAlign(S::kSelf, S::kNormal), 1); } },
    };
    // Raised by one with each case, so an edit that made no step or two steps is reported at that
    // case.
    size_t steps = m_w->GetCommandManager().UndoCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Select({ c.key });
        // Chooses the state whose style the edit writes to, so it has to be set before the edit.
        // It stays until it is changed, and is put back to normal after the loop.
        m_w->GetSelectionViewManager()->SetState(c.state);
        c.edit();
        EXPECT_EQ(m_w->GetCommandManager().UndoCount(), ++steps) << "one undo step";
        c.check(Object(c.key));
    }
    m_w->GetSelectionViewManager()->SetState(S::kNormal);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy of the object read from the stored layout, owned by the test. The same checks as
        // before now show that nothing was lost in storing.
        const std::unique_ptr<LO> stored = Stored(c.key);
        ASSERT_NE(stored, nullptr);
        c.check(*stored);
    }
}

TEST_F(TextFormattersTest, SpacingConvertsBetweenLinesPointsCentimetresAndInches)
{
    // A line counts as 16 points here, so 32 points are 2 lines and an inch of 72 points is 4.5.
    // 1.27 centimetres are half an inch, 36 points, and so 2.25 lines.
    const struct {
        double length;
        P::SpaceUnits from, to;
        double expected;
    } cases[] = {
        { 32, P::kPoints, P::kLines, 2 }, { 2, P::kLines, P::kPoints, 32 }, { 3, P::kLines, P::kLines, 3 },
        { 72, P::kPoints, P::kInches, 1 }, { 1, P::kInches, P::kCentimeters, 2.54 },
        { 2.54, P::kCentimeters, P::kPoints, 72 }, { 1, P::kInches, P::kLines, 4.5 },
        { 9, P::kLines, P::kInches, 2 }, { 1.27, P::kCentimeters, P::kLines, 2.25 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(PropParagraphFormatter::ConvertValue(*m_w, c.length, c.from, c.to), c.expected, 1e-4)
            << c.length << " from " << c.from << " to " << c.to;
    const P::SpaceUnits all[] = { P::kLines, P::kPoints, P::kCentimeters, P::kInches };
    // All 16 pairs are tried, a unit with itself included. Converting there and back has to return
    // the 1.5 it started with.
    for (P::SpaceUnits a : all)
        for (P::SpaceUnits b : all)
            EXPECT_NEAR(PropParagraphFormatter::ConvertValue(*m_w, PropParagraphFormatter::ConvertValue(*m_w, 1.5, a, b), b, a),
                1.5, 1e-4) << a << " and back from " << b;

    // One unit for the three spacings of a text, through the inspector.
    P own;
    own.lineSpacing = 2;
    own.lineSpacingUnits = own.spaceBeforeUnits = own.spaceAfterUnits = P::kLines;
    own.spaceBefore = 0.5;
    own.spaceAfter = 1;
    SetParagraph(kLabels[0], own);
    // The steps form a chain, each starting from the result of the one before: 2 lines become
    // 32/72 inch, then centimetres, then 32 points, and in the end 2 lines again. The tolerance
    // also covers the rounding that adds up on the way.
    const struct {
        P::SpaceUnits units;
        double line, before, after;
    } steps[] = { { P::kInches, 32.0 / 72, 8.0 / 72, 16.0 / 72 }, { P::kCentimeters, 32 * 2.54 / 72, 8 * 2.54 / 72, 16 * 2.54 / 72 },
        { P::kPoints, 32, 8, 16 }, { P::kLines, 2, 0.5, 1 } };
    for (const auto& s : steps) {
        Select({ kLabels[0] });
        // Only the unit of the line spacing is set, yet the spaces before and after follow, both
        // in value and in unit.
        Proxy(PropBase::kPgfLeadingUnits).SetValueInt(s.units);
        const P& para = Text(kLabels[0]).GetParagraphStyle();
        SCOPED_TRACE(s.units);
        EXPECT_NEAR(para.lineSpacing, s.line, 1e-4);
        EXPECT_NEAR(para.spaceBefore, s.before, 1e-4);
        EXPECT_NEAR(para.spaceAfter, s.after, 1e-4);
        EXPECT_EQ(para.lineSpacingUnits, s.units);
        EXPECT_EQ(para.spaceBeforeUnits, s.units);
        EXPECT_EQ(para.spaceAfterUnits, s.units);
    }
    // The chain ended in lines, so the stored style must have the values it began with.
    const std::unique_ptr<LO> stored = Stored(kLabels[0]);
    ASSERT_NE(stored, nullptr);
    const P& back = dynamic_cast<const Vireo::TextLayoutObject&>(*stored).GetParagraphStyle();
    EXPECT_NEAR(back.lineSpacing, 2, 1e-4);
    EXPECT_EQ(back.spaceAfterUnits, P::kLines);

    // Two texts with spacings of their own, one in other units: each keeps
    // its own, converted.
    P other;
    // In points, while the first text is in lines, so the two need different factors to get to
    // inches.
    other.lineSpacing = 36;
    other.lineSpacingUnits = other.spaceBeforeUnits = other.spaceAfterUnits = P::kPoints;
    other.spaceBefore = 4;
    other.spaceAfter = 72;
    SetParagraph(kLabels[1], other);
    Select({ kLabels[0], kLabels[1] });
    Proxy(PropBase::kPgfLeadingUnits).SetValueInt(P::kInches);
    // 36 points are 0.5 inch and 72 are 1. Had the second text taken over the first one's spacing,
    // its line spacing would be 32/72, about 0.44.
    const struct {
        LO::Key key;
        double line, before, after;
    } converted[] = { { kLabels[0], 32.0 / 72, 8.0 / 72, 16.0 / 72 }, { kLabels[1], 0.5, 4.0 / 72, 1 } };
    for (const auto& c : converted) {
        SCOPED_TRACE(c.key);
        const P& para = Text(c.key).GetParagraphStyle();
        EXPECT_NEAR(para.lineSpacing, c.line, 1e-4);
        EXPECT_NEAR(para.spaceBefore, c.before, 1e-4);
        EXPECT_NEAR(para.spaceAfter, c.after, 1e-4);
        EXPECT_EQ(para.spaceBeforeUnits, P::kInches);
    }
}

TEST_F(TextFormattersTest, LimitsFollowTheUnitsAndTheLeftIndent)
{
    // No formatter is attached, since only the limits are looked at and nothing is applied.
    PropFloat spacing(PropBase::kPgfLeadingSpace, nullptr);
    // The limits are 500 points in each unit: 500 / 16 = 31.25 lines, while 17.64 centimetres and
    // 6.94 inches are cut to one decimal. A unit value of 7 gets the same limit as points.
    const std::pair<int32_t, double> spaceLimits[] = { { P::kLines, 31.25 }, { P::kPoints, 500 },
        { P::kCentimeters, 17.6 }, { P::kInches, 6.9 }, { 7, 500 } };
    // The same property is used throughout, so each call must replace the limit of the one before,
    // also by a smaller one.
    for (auto [units, most] : spaceLimits) {
        PropParagraphFormatter::SetValidation(spacing, P::SpaceUnits(units));
        EXPECT_DOUBLE_EQ(spacing.GetMaxValue(), most) << units;
    }
    PropFloat right(PropBase::kPgfIndentRight, nullptr);
    const std::pair<int16_t, double> rulerLimits[] = { { 0, 444 }, { 1, 1124 }, { 2, 32000 }, { 5, 444 } };
    for (auto [units, most] : rulerLimits) {
        m_w->SetRulerUnits(units);
        // The window keeps even the value 5. It is therefore SetValidation that falls back to the
        // limit of 0 for it, not the window.
        ASSERT_EQ(m_w->GetRulerUnits(), units);
        PropParagraphFormatter::SetValidation(right, *m_w);
        EXPECT_DOUBLE_EQ(right.GetMaxValue(), most) << units;
    }
    // The first three steps are one length in different units: half an inch, 1.27 centimetres and
    // 36 points. The value 7 gets the step of 0.
    const std::pair<int16_t, float> increments[] = { { 0, 0.5f }, { 1, 1.27f }, { 2, 36.0f }, { 7, 0.5f } };
    for (auto [units, step] : increments)
        EXPECT_EQ(PropParagraphFormatter::GetTabIncrement(units), step) << units;

    // The first line may reach back to the left indent, unless that is mixed.
    m_w->SetRulerUnits(2);
    P indented;
    // With the text indented by 36, a first line indent of -36 brings the line back to 0. That
    // makes -36 the lowest value allowed.
    indented.leftMargin = 36;
    SetParagraph(kLabels[0], indented);
    Select({ kLabels[0] });
    PropFloat first(PropBase::kPgfIndentFirst, nullptr);
    PropParagraphFormatter::SetValidation(first, *m_w);
    EXPECT_EQ(first.GetMinValue(), -36);
    Select({ kLabels[0], kLabels[1] });
    // The second label must have another left indent than 36 for this part to mean anything. With
    // no single indent to measure from, the lower limit is 0.
    ASSERT_TRUE(GroupProp(PropBase::kPgfIndentLeft).GetMixed());
    PropParagraphFormatter::SetValidation(first, *m_w);
    EXPECT_EQ(first.GetMinValue(), 0);
}

TEST_F(TextFormattersTest, ValuesAndObjectsTheFormattersRefuseChangeNothing)
{
    auto& field = dynamic_cast<Vireo::FieldLayoutObject&>(Object(kLastName));
    // Copies of the field's original name and display type, from which each round below starts
    // again.
    const Vireo::unistring fieldName = field.GetFieldName();
    const uint8_t display = field.GetDisplayType();
    const PropParagraphFormatter& paragraph = PropParagraphFormatter::GetFormatter();
    const PropTextFormatter& text = PropTextFormatter::GetFormatter();
    // Builds a property with a value as if it had been entered, without a selection or a proxy, so
    // values the inspector may not offer can be tried too.
    auto intProp = [](PropBase::Key key, int32_t value) {
        auto prop = std::make_unique<PropInt>(key, &PropParagraphFormatter::GetFormatter());
        prop->SetValueInt(value);
        return prop;
    };
    auto floatProp = [](PropBase::Key key, float value) {
        auto prop = std::make_unique<PropFloat>(key, &PropParagraphFormatter::GetFormatter());
        prop->SetValueFloat(value);
        return prop;
    };
    // prepare changes the object into the state under test, prop is built after that, and taken is
    // the answer expected from ApplyFormat. The concealed field is the one case that is accepted:
    // it refuses indents and spacing, but not alignment.
    const struct {
        const char* what;
        std::function<void()> prepare;
        LO::Key key;
        std::function<std::unique_ptr<Prop>()> prop;
        bool taken;
    } cases[] = {
        { "no alignment 0", [] {}, kLabels[0], [&] { return intProp(PropBase::kPgfAlignment, 0); }, false },
        { "no alignment 5", [] {}, kLabels[0], [&] { return intProp(PropBase::kPgfAlignment, 5); }, false },
        { "no direction 2", [] {}, kLabels[0], [&] { return intProp(PropBase::kPgfDirection, 2); }, false },
        { "locked text", [&] { Store().SetFlags(kLabels[0], Object(kLabels[0]).GetFlags() | LO::kLocked); }, kLabels[0],
            [&] { return intProp(PropBase::kPgfAlignment, P::kRight); }, false },
        { "concealed: alignment", [&] { field.SetDisplayType(Vireo::FieldLayoutObject::kConcealed); }, kLastName,
            [&] { return intProp(PropBase::kPgfAlignment, P::kRight); }, true },
        { "container: no alignment", [&] { field.SetFieldName(u"Patients::Photo"); }, kLastName,
            [&] { return intProp(PropBase::kPgfAlignment, P::kRight); }, false },
        { "container: no vertical alignment", [&] { field.SetFieldName(u"Patients::Photo"); }, kLastName,
            [&] {
                auto prop = std::make_unique<PropUInt>(PropBase::kTextVertAlign, &PropTextFormatter::GetFormatter());
                prop->SetValueUInt(2);
                return std::unique_ptr<Prop>(std::move(prop));
            },
            false },
        { "locked: no bold", [&] { Store().SetFlags(kLabels[1], Object(kLabels[1]).GetFlags() | LO::kLocked); },
            kLabels[1], [] { return std::unique_ptr<Prop>(FaceSwitch(PropBase::kTextStyleBold, false, true)); }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what the case before prepared: the lock on either label, the container field and
        // the concealed display. It has to come before prepare, or the cases would depend on their
        // order.
        for (LO::Key key : kLabels)
            Store().SetFlags(key, Object(key).GetFlags() & ~uint32_t(LO::kLocked));
        field.SetFieldName(fieldName);
        field.SetDisplayType(display);
        c.prepare();
        // Formatters are shared between the cases, so each one starts with them reset.
        PropFormatter::ResetAllFormatters();
        const std::unique_ptr<Prop> prop = c.prop();
        // Cloned after prepare, so the lock or the changed field name doesn't count as a
        // difference. Only a change made by ApplyFormat can.
        const std::unique_ptr<LO> before = Object(c.key).Clone();
        // Vertical alignment and bold belong to the text formatter, everything else here to the
        // paragraph formatter. A case with another text property has to be added to this
        // condition.
        const PropFormatter& formatter = prop->GetName() == PropBase::kTextVertAlign
                || prop->GetName() == PropBase::kTextStyleBold
            ? static_cast<const PropFormatter&>(text)
            : paragraph;
        EXPECT_EQ(formatter.ApplyFormat(*prop, &Object(c.key), m_w), c.taken);
        if (!c.taken) {
            // Returning false is not enough; a refused value must not have been written in part
            // either.
            EXPECT_TRUE(Object(c.key).SameAs(*before)) << "unchanged";
        }
    }

    // A concealed field takes neither indents nor spacing; an edit box does.
    field.SetFieldName(fieldName);
    for (PropBase::Key key : { PropBase::kPgfLeadingSpace, PropBase::kPgfBeforeSpace, PropBase::kPgfAfterSpace,
             PropBase::kPgfLeadingUnits, PropBase::kPgfLeadingUnitsString, PropBase::kPgfIndentFirst,
             PropBase::kPgfIndentLeft, PropBase::kPgfIndentRight }) {
        // The value of 1 is of no account, as CanApplyFormat is only asked and nothing is applied.
        // The same property is put to the field in both displays, so a different answer can come
        // only from the display type.
        const std::unique_ptr<Prop> prop = floatProp(key, 1);
        field.SetDisplayType(Vireo::FieldLayoutObject::kConcealed);
        EXPECT_FALSE(paragraph.CanApplyFormat(*prop, field)) << key;
        field.SetDisplayType(Vireo::FieldLayoutObject::kEditBox);
        EXPECT_TRUE(paragraph.CanApplyFormat(*prop, field)) << key;
    }
    field.SetDisplayType(Vireo::FieldLayoutObject::kConcealed);
    EXPECT_TRUE(paragraph.CanApplyFormat(*intProp(PropBase::kPgfAlignment, P::kLeft), field));

    // A size of 0 leaves the size unset rather than making it 0.
    C style;
    // The size starts as set, with every bit in the mask. After the 0 the number 14 is still
    // there, but its mask bit is gone, so it no longer counts. The call answers true all the same,
    // since the style was changed.
    style.size = 14;
    style.mask = C::kMaskAll;
    PropShort none(PropBase::kTextSize, &text);
    none.SetValueShort(0);
    EXPECT_TRUE(text.ApplyFormatImplOnCharStyle(none, style));
    EXPECT_EQ(style.size, 14);
    EXPECT_EQ(style.mask, C::kMaskAll & ~C::kMaskSize);
}

TEST_F(TextFormattersTest, AFaceTurnsOnWhereItShowedMixedAndTogglesEachObjectOtherwise)
{
    const PropTextFormatter& text = PropTextFormatter::GetFormatter();
    const LO::Key both[] = { kLabels[0], kLabels[1] };
    // Resets once and then applies to both labels without a reset between them, as a single edit
    // over two objects.
    auto apply = [&](const Prop& prop) {
        PropFormatter::ResetAllFormatters();
        for (LO::Key key : both)
            EXPECT_TRUE(text.ApplyFormat(prop, &Object(key), m_w)) << key;
    };
    // Written straight into the style, so that one label is bold and the other isn't.
    Object(kLabels[0]).GetStyle().local.Set(S::kSelf, S::kNormal, S::kFontWeight, std::string("bold"));
    ASSERT_FALSE(Bold(Object(kLabels[1])));
    apply(*FaceSwitch(PropBase::kTextStyleBold, true, true));
    EXPECT_TRUE(Bold(Object(kLabels[0])) && Bold(Object(kLabels[1]))) << "mixed: bold everywhere";
    // The reading wasn't mixed, so each label is toggled from its own state. Both are bold and
    // both lose it.
    apply(*FaceSwitch(PropBase::kTextStyleBold, false, false));
    EXPECT_FALSE(Bold(Object(kLabels[0])) || Bold(Object(kLabels[1]))) << "all bold: each toggled off";
    Object(kLabels[1]).GetStyle().local.Set(S::kSelf, S::kNormal, S::kFontWeight, std::string("bold"));
    // The labels now differ, but the switch says it showed no mix. Each one is toggled by itself:
    // the first becomes bold, and the second loses it although the value passed is true.
    apply(*FaceSwitch(PropBase::kTextStyleBold, false, true));
    EXPECT_TRUE(Bold(Object(kLabels[0])));
    EXPECT_FALSE(Bold(Object(kLabels[1])));
    // Plain takes bold off the first label, which the step before had made bold.
    apply(*FaceSwitch(PropBase::kTextStylePlain, false, true));
    EXPECT_FALSE(Bold(Object(kLabels[0])));

    // Faces of a character style: the case and script bits are one choice each.
    const struct {
        uint16_t face;
        PropBase::Key key;
        bool showedMixed;
        uint16_t expected;
    } cases[] = {
        { C::kBold | C::kItalic, PropBase::kTextStyleBold, false, C::kItalic },
        { C::kItalic, PropBase::kTextStyleBold, true, C::kBold | C::kItalic },
        { C::kBold, PropBase::kTextStyleBold, true, C::kBold },
        { C::kUpperCase, PropBase::kTextStyleTitleCase, false, C::kUpperCase | C::kLowerCase },
        { C::kUpperCase | C::kLowerCase, PropBase::kTextStyleLowerCase, false, C::kLowerCase },
        { C::kLowerCase | C::kBold, PropBase::kTextStyleLowerCase, false, C::kBold },
        { C::kSubscript, PropBase::kTextStyleSuperscript, false, C::kSuperscript },
        { C::kBold | C::kUnderline | C::kStrikethrough, PropBase::kTextStylePlain, false, 0 },
    };
    for (const auto& c : cases) {
        C style;
        style.face = c.face;
        // Starts with nothing marked as set, so the check below shows that the formatter marks the
        // face, and only the face.
        style.mask = 0;
        EXPECT_TRUE(text.ApplyFormatImplOnCharStyle(*FaceSwitch(c.key, c.showedMixed, true), style));
        EXPECT_EQ(style.face, c.expected) << c.key << " on " << c.face;
        EXPECT_EQ(style.mask, C::kMaskFace);
    }
}

TEST_F(TextFormattersTest, FacesOfTheEditedTextChangeRunByRunKeepingTheOtherFaces)
{
    ASSERT_FALSE(m_w->OpenLayout(true));
    ASSERT_FALSE(LAY_EnterLayoutText(*m_w, kLabels[0], false, true));
    // The text being edited is reached through the window's active object, so it is fetched only
    // after the layout text has been entered.
    m_w->UpdateWindow();
    ActiveObject* active = BRWS_GetActive(*m_w);
    ASSERT_TRUE(active && active->GetText());
    XInteractiveText& edited = *active->GetText();
    const uint32_t length = edited.GetLength();
    // The first two characters become italic below. The length makes sure that the last character
    // lies in the plain run, where faceAt(length - 1) looks.
    ASSERT_GT(length, 3u);
    Vireo::CharacterStyle italic;
    italic.face = C::kItalic;
    // The mask limits the merge to the face, so font, size and colour of the two characters stay
    // as they are.
    italic.mask = C::kMaskFace;
    edited.SetStyle(0, 2, italic, Vireo::Text::kMergeStyle);
    edited.SelectAllCommand();
    // Has the properties read again from the selected text. It is called after each change and
    // before the switches are asked or set, since whether a switch is mixed decides whether the
    // next edit turns a face on or toggles it.
    auto analyze = [&] {
        m_w->GetSelectionPropMgr().PropertiesMayHaveChanged(false);
        MENU::Update(m_w, 0);
        m_w->GetSelectionPropMgr().AnalyzeSelection(true);
    };
    // Reads the style at one position. The tests use 0 for the first run and the last character
    // for the second.
    auto faceAt = [&](uint32_t at) { return edited.GetStyle(at).face; };

    // Each switch is mixed only where its own face differs.
    analyze();
    EXPECT_TRUE(Proxy(PropBase::kTextStyleItalic).GetMixed());
    ASSERT_FALSE(Proxy(PropBase::kTextStyleBold).GetMixed());
    // Bold is absent everywhere, so it goes on in both runs. Each run keeps its own other faces:
    // the first becomes bold and italic, the second bold only.
    Proxy(PropBase::kTextStyleBold).SetValueBool(true);
    EXPECT_EQ(faceAt(0), C::kBold | C::kItalic);
    EXPECT_EQ(faceAt(length - 1), C::kBold) << "the plain run is bold, not italic";

    analyze();
    EXPECT_FALSE(Proxy(PropBase::kTextStyleBold).GetMixed()) << "bold everywhere, italic in part";
    EXPECT_TRUE(Proxy(PropBase::kTextStyleBold).GetValueBool());
    // Italic covers only the first two characters and so reads as mixed. A mixed face is turned on
    // throughout instead of being toggled in each run, which would take it off the first.
    Proxy(PropBase::kTextStyleItalic).SetValueBool(true);
    EXPECT_EQ(faceAt(length - 1), C::kBold | C::kItalic) << "mixed italic turns on";
    analyze();
    // Bold is now on throughout, so switching it off clears it in both runs and leaves the italic
    // that the step before spread over the text.
    Proxy(PropBase::kTextStyleBold).SetValueBool(false);
    EXPECT_EQ(faceAt(0), C::kItalic);
    EXPECT_EQ(faceAt(length - 1), C::kItalic);
    // Ends the editing of the text before the fixture takes the window down.
    LAY_ExitLayoutText(*m_w);
}

}
