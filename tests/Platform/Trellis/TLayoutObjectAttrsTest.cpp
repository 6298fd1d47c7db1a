// The layout-object attribute record: styles per state, its stream form,
// objects; and the style types with the values a style shows in a theme.
#include "Stratum/SwapIStream.h"
#include "Stratum/SwapOStream.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/StyleObjectType.h"
#include "Trellis/TLayoutObjectAttrs.h"
#include "Trellis/TNTheme.h"
#include "Trellis/ThemeDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using S = Vireo::TNStyle;
using Vireo::TLayoutObjectAttrs;

// The filled record that several tests share. Normal is set first, because hover gets only a text
// style and focus only a paragraph, and each takes its other half from normal. Pressed is given
// nothing, and the tests of the fallback and of the round trip rely on that.
TLayoutObjectAttrs Sample()
{
    TLayoutObjectAttrs attrs;
    Vireo::CharacterStyle normal;
    normal.size = 14;
    attrs.SetTextStyle(normal, S::kNormal);
    Vireo::CharacterStyle hover;
    hover.size = 20;
    hover.face = Vireo::BaseCharacterStyle::kItalic;
    attrs.SetTextStyle(hover, S::kHover);
    Vireo::ParagraphStyle focus;
    focus.justification = Vireo::ParagraphStyle::kRight;
    // The only tab in the record. Hover's empty tab list later shows that its paragraph came from
    // normal and not from focus.
    focus.InsertTab({ 72, 1, u' ', u'.' });
    attrs.SetParaStyle(focus, S::kFocus);
    attrs.GetObjectStyle().styleName = "Headline";
    attrs.GetObjectStyle().local.Set(S::kSelf, S::kHover, S::kTextColor, S::Color { 0, 0, 1, 1 });
    // A picture fill in nine slices and its placement go with the style.
    attrs.GetObjectStyle().local.Set(S::kSelf, S::kNormal, S::kBackgroundImage, S::Image { "frame", S::Image::kSlice });
    // The third slice differs from the others in number and unit, so swapped sides would show in
    // the text "3pt 3pt 20% 3pt fill".
    attrs.GetObjectStyle().local.Set(S::kSelf, S::kNormal, S::kBorderImageSlice,
        S::ImageSlices { { 3, S::Length::kPoints }, { 3, S::Length::kPoints }, { 20, S::Length::kPercent }, { 3, S::Length::kPoints }, true });
    attrs.GetObjectStyle().local.Set(S::kSelf, S::kNormal, S::kBackgroundSize, S::BackgroundSize { S::BackgroundSize::kCover, {}, {} });
    attrs.GetObjectStyle().SetObjectType(S::kFieldPopUpMenu, false);
    attrs.GetExtendedAttrs().number.decimalDigits = 5;
    attrs.GetExtendedAttrs().date.formatType = Vireo::TDateStyle::kLong;
    attrs.GetExtendedAttrs().conditions.push_back({ u"Self > 3", 0xFF0000FF });
    attrs.SetPictFormat(2);
    // Both flags are of the sort that ApplyToObject hands on, which the test with the field
    // objects needs.
    attrs.SetObjectFlags(Vireo::LayoutObject::kAnchorRight | Vireo::LayoutObject::kSlideUp);
    attrs.SetLineHeight(17);
    return attrs;
}

// Hover answers with its own 20, while pressed has no styles and gives the normal 14.
// HasStateStyles tells the two situations apart, since the getters answer in both.
TEST(TLayoutObjectAttrsTest, AStateWithoutStylesOfItsOwnAnswersTheNormalStates)
{
    const TLayoutObjectAttrs attrs = Sample();
    EXPECT_EQ(attrs.GetTextStyle(S::kHover).size, 20);
    EXPECT_EQ(attrs.GetTextStyle(S::kPressed).size, 14) << "falls back to normal";
    EXPECT_EQ(attrs.GetParaStyle(S::kFocus).justification, Vireo::ParagraphStyle::kRight);
    EXPECT_TRUE(attrs.GetParaStyle(S::kHover).tabs.empty()) << "hover took the normal paragraph with its text";
    EXPECT_EQ(attrs.GetTextStyle(S::kFocus).size, 14) << "focus took the normal text with its paragraph";
    EXPECT_TRUE(attrs.HasStateStyles(S::kFocus));
    EXPECT_FALSE(attrs.HasStateStyles(S::kPressed));

    // Works on a copy, as attrs is const. Without its own styles hover falls from 20 back to the
    // normal 14.
    TLayoutObjectAttrs cleared = attrs;
    cleared.ClearStateStyles(S::kHover);
    EXPECT_EQ(cleared.GetTextStyle(S::kHover).size, 14);

    TLayoutObjectAttrs fresh;
    EXPECT_EQ(fresh.GetTextStyle(S::kChecked).size, 12);
    // The two arguments are treated apart: the font 7 is taken, the size 0 is not, and the default
    // 12 stays.
    fresh.Init(7, 0);
    EXPECT_EQ(fresh.GetTextStyle().font, 7);
    EXPECT_EQ(fresh.GetTextStyle().size, 12) << "a size of 0 keeps the record's";
}

// Writes the sample, reads it into an empty record and compares the two. The same bytes, cut short
// or read under an unknown version, must then be refused.
TEST(TLayoutObjectAttrsTest, TheRecordRoundTripsAndRefusesADamagedOne)
{
    const TLayoutObjectAttrs source = Sample();
    Vireo::SwapOStream out;
    ASSERT_TRUE(source.Write(out));
    Vireo::SwapIStream in(out.Bytes());
    TLayoutObjectAttrs read;
    ASSERT_TRUE(read.Read(in));
    // Read has to use up exactly what Write put out; a byte left over would shift whatever came
    // next in a stream.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(read, source);
    // These parts are also checked one by one, because a comparison that left out a member would
    // still call the records equal.
    EXPECT_EQ(read.GetObjectStyle().GetObjectType(), S::kFieldPopUpMenu);
    EXPECT_EQ(read.GetExtendedAttrs().conditions.size(), 1u);
    // The value is looked up before it is dereferenced, so a lost slice setting gives an empty
    // text and a failed check, not a crash.
    EXPECT_EQ(read.GetObjectStyle().local.Get(S::kSelf, S::kNormal, S::kBorderImageSlice)
                  ? S::ValueToText(*read.GetObjectStyle().local.Get(S::kSelf, S::kNormal, S::kBorderImageSlice))
                  : "",
        "slices:3pt 3pt 20% 3pt fill");
    EXPECT_EQ(read.GetParaStyle(S::kFocus).tabs.size(), 1u);
    EXPECT_FALSE(read.HasStateStyles(S::kPressed));

    // Cuts at nothing, in the first few bytes, in the middle and one byte short. The last is the
    // strictest: everything but the end of the final value is there.
    for (size_t keep : { size_t(0), size_t(5), out.Bytes().size() / 2, out.Bytes().size() - 1 }) {
        std::vector<uint8_t> cut(out.Bytes().begin(), out.Bytes().begin() + std::ptrdiff_t(keep));
        Vireo::SwapIStream damaged(cut);
        TLayoutObjectAttrs target;
        EXPECT_FALSE(target.Read(damaged)) << keep << " bytes";
    }
    // Needs a new stream, as the first one is at its end. The bytes are whole and were read above,
    // so only the version can be the cause of the refusal.
    Vireo::SwapIStream again(out.Bytes());
    TLayoutObjectAttrs target;
    EXPECT_FALSE(target.Read(again, TLayoutObjectAttrs::kFormatVersion + 1)) << "an unknown version";
}

// Records before version 4 hold the old object flag bits; they read as the
// current ones, keeping only the flags a new object takes over.
TEST(TLayoutObjectAttrsTest, AnOlderRecordsFlagsReadInTheCurrentBits)
{
    using LO = Vireo::LayoutObject;
    Vireo::SwapOStream out;
    // Written in the current form. The version is no part of these bytes but an argument of Read,
    // which lets the loop below read them as older ones.
    ASSERT_TRUE(Sample().Write(out));
    Vireo::SwapOStream flags;
    // Anchor right, slide up, not printed, selected, shrink enclosing.
    flags.PutUInt32(0x4 | 0x20 | 0x40 | 0x100 | 0x10000);
    std::vector<uint8_t> bytes = out.Bytes();
    // The flags are the first four bytes of a record, so they can be replaced in place without
    // moving the rest. If Write ever puts something before them, this copy has to move too.
    std::copy(flags.Bytes().begin(), flags.Bytes().end(), bytes.begin());
    for (uint16_t version : { uint16_t(2), uint16_t(3) }) {
        Vireo::SwapIStream in(bytes);
        TLayoutObjectAttrs read;
        ASSERT_TRUE(read.Read(in, version)) << version;
        // Five old bits go in and four flags come out: the selection is dropped, because a new
        // object does not take it over.
        EXPECT_EQ(read.GetObjectFlags(),
            uint32_t(LO::kAnchorRight | LO::kSlideUp | LO::kNonPrinting | LO::kSlideShrinkEnclosing))
            << version;
    }
    Vireo::SwapIStream current(bytes);
    TLayoutObjectAttrs read;
    // Without a version argument Read assumes the current one, and the same word, 0x10164, comes
    // back bit for bit.
    ASSERT_TRUE(read.Read(current));
    EXPECT_EQ(read.GetObjectFlags(), 0x4u | 0x20 | 0x40 | 0x100 | 0x10000) << "the current version is read as it is";
}

// Checks both directions. GetFromObject filters the flags it takes, and ApplyToObject replaces
// just that group of flags in the target and leaves its others alone.
TEST(TLayoutObjectAttrsTest, ObjectsGiveAndTakeStyleFormatsAndOnlyTheTakenFlags)
{
    Vireo::FieldLayoutObject field;
    field.GetStyle().styleName = "Quiet";
    field.GetBaseExtendedAttrs().time.flags = Vireo::TTimeStyle::k24Hour;
    // Scaling, alignment and the web viewer flag share one 16-bit word. Taking over the scaling
    // alone would lose the others.
    const uint16_t rightBottom = uint16_t(Vireo::FieldLayoutObject::kPictureScaleToFit) | Vireo::IPictFormat::kAlignRight
        | Vireo::IPictFormat::kAlignBottom | Vireo::IPictFormat::kUseWebViewer;
    field.SetPictFormat(rightBottom);
    // Selection and lock belong to this one object, so of the three flags only the left anchor may
    // reach the record.
    field.SetFlags(Vireo::LayoutObject::kAnchorLeft | Vireo::LayoutObject::kSelected | Vireo::LayoutObject::kLocked);
    TLayoutObjectAttrs attrs;
    attrs.GetFromObject(field);
    EXPECT_EQ(attrs.GetObjectStyle().styleName, "Quiet");
    EXPECT_EQ(attrs.GetExtendedAttrs().time.flags, Vireo::TTimeStyle::k24Hour);
    EXPECT_EQ(attrs.GetPictFormat(), rightBottom) << "the whole word";
    EXPECT_EQ(attrs.GetObjectFlags(), uint32_t(Vireo::LayoutObject::kAnchorLeft));

    Vireo::FieldLayoutObject target;
    // The bottom anchor has to be gone afterwards: the record's anchors replace the target's and
    // are not added to them.
    target.SetFlags(Vireo::LayoutObject::kSelected | Vireo::LayoutObject::kAnchorBottom);
    Sample().ApplyToObject(target);
    EXPECT_EQ(target.GetStyle().styleName, "Headline");
    EXPECT_EQ(target.GetBaseExtendedAttrs().number.decimalDigits, 5);
    EXPECT_EQ(target.GetPictureFormat(), 2);
    EXPECT_EQ(target.GetFlags(),
        uint32_t(Vireo::LayoutObject::kSelected | Vireo::LayoutObject::kAnchorRight | Vireo::LayoutObject::kSlideUp))
        << "its selection stays, the anchors and sliding are the record's";
}

// LookupInstance returns a known id as it is and kUnknown for others. GetStylableType goes a step
// further and gives the type whose styles apply, so a drop-down calendar becomes a field and the
// alternate body part becomes a part.
TEST(StyleObjectTypeTest, TypesLookUpAndMapToTheTypeTheyAreStyledAs)
{
    using T = S::ObjectType;
    const struct {
        uint32_t id;
        uint8_t instance, stylable;
    } cases[] = {
        { Vireo::LayoutObject::kField, Vireo::LayoutObject::kField, Vireo::LayoutObject::kField },
        { Vireo::LayoutObject::kSegmentedBar, Vireo::LayoutObject::kSegmentedBar, Vireo::LayoutObject::kSegmentedBar },
        { S::kBodyPartAlt, S::kBodyPartAlt, S::kPart },
        { S::kFieldDropDownCalendar, S::kFieldDropDownCalendar, Vireo::LayoutObject::kField },
        { S::kLayoutBackground, S::kLayoutBackground, S::kLayoutBackground },
        { 0, S::kUnknown, S::kUnknown },
        { 19, S::kUnknown, S::kUnknown },
        { 111, S::kUnknown, S::kUnknown },
        { 0x10001, S::kUnknown, S::kUnknown },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(T::LookupInstance(c.id), c.instance) << c.id;
        // GetStylableType takes a single byte. Cast to that, 0x10001 would turn into 1 and ask
        // about another type, so the row is only for LookupInstance, which must see the whole
        // number.
        if (c.id <= 0xFF) {
            EXPECT_EQ(T::GetStylableType(uint8_t(c.id)), c.stylable) << c.id;
        }
    }
}

// Keeps the order of the list, since the order of the entries is part of what the tests compare.
std::vector<int32_t> Ids(const Vireo::TNStyle::SubObjectTypes::DisplayStrings& list)
{
    std::vector<int32_t> ids;
    for (const auto& entry : list)
        ids.push_back(entry.first);
    return ids;
}

// Runs in the same order as Ids, so the entries at one position belong together.
std::vector<std::string> Texts(const Vireo::TNStyle::SubObjectTypes::DisplayStrings& list)
{
    std::vector<std::string> texts;
    for (const auto& entry : list)
        texts.push_back(entry.second.ToUTF8());
    return texts;
}

TEST(StyleObjectTypeTest, TypesAreShownByTheirNamesAndFieldControlStylesAsFields)
{
    using LO = Vireo::LayoutObject;
    // A pop-up menu field shows the name of the type it is styled as. Types that do not exist,
    // such as 19, give an empty name and no error.
    const struct {
        uint8_t type;
        const char* name;
    } cases[] = { { LO::kField, "Field" }, { S::kFieldPopUpMenu, "Field" }, { LO::kSegmentedBar, "Button Bar" },
        { S::kPart, "Part" }, { S::kShape, "Shape" }, { S::kUnknown, "" }, { 19, "" } };
    for (const auto& c : cases)
        EXPECT_EQ(Vireo::TNStyle::ObjectType::GetDisplayName(c.type).ToUTF8(), c.name) << int(c.type);
}

// The ids are those the inspector's translation to components knows: 37 a
// drop-down button, 36 and 41 icons, 39 dividers, 40 segments.
TEST(StyleObjectTypeTest, EachTypeListsItselfFirstThenItsParts)
{
    using LO = Vireo::LayoutObject;
    using Sub = Vireo::TNStyle::SubObjectTypes;
    // The first two rows differ only in classic, which takes away the drop-down button; the check
    // box of the third row stays although classic is set. firstStates is a bit mask for the entry
    // at index 0, the type itself: 0x41 is 64 + 1, checked and normal.
    const struct {
        uint8_t type;
        bool classic;
        std::vector<std::string> texts;
        std::vector<int32_t> ids;
        uint32_t firstStates;
    } cases[] = {
        { S::kFieldDropDownList, false, { "Field", "Drop-down Button" }, { 5, 37 }, 0x10F },
        { S::kFieldDropDownList, true, { "Field" }, { 5 }, 0x10F },
        { S::kFieldCheckboxSet, true, { "Field", "Check Box" }, { 3, 36 }, 0x41 },
        { LO::kSegmentedBar, false, { "Button Bar", "Dividers", "Segment", "Segment Icon" }, { 38, 39, 40, 41 }, 0x1 },
        { LO::kTabPanel, false, { "Tab Panel" }, { 15 }, 0xCE },
        { LO::kSlideControl, false, { "Slide Control", "Navigation Dots", "Content" }, { 16, 20, 19 }, 0x1 },
        { S::kUnknown, false, {}, {}, 0 },
    };
    for (const auto& c : cases) {
        const Sub types(c.type);
        const Sub::DisplayStrings list = types.GetSubObjectDisplayStrings(c.classic);
        EXPECT_EQ(Ids(list), c.ids) << int(c.type);
        EXPECT_EQ(Texts(list), c.texts) << int(c.type);
        EXPECT_EQ(types.GetSubObjectStates(0), c.firstStates) << int(c.type);
        // The index equal to the count is the first one outside the list and must give an empty
        // mask. For kUnknown the list is empty, so that is index 0 already.
        EXPECT_EQ(types.GetSubObjectStates(types.GetCount()), 0u) << "past the list";
    }
}

// A state's id is its bit in the mask, so the edit box's ids 1, 2, 4, 8 and 256 add up to 0x10F.
// The entries do not follow the size of the bits: a portal lists its row states 16, 32 and 64
// before hover, 2.
TEST(StyleObjectTypeTest, StatesListTheUsualLookFirstAndNameWhatATypeMeansByThem)
{
    using LO = Vireo::LayoutObject;
    using Sub = Vireo::TNStyle::SubObjectTypes;
    const struct {
        uint32_t mask;
        // These add the states 1 and 64 to the list when the mask itself lacks them. 0xCE & 0x7
        // leaves 0x6, hover and pressed, and any1 puts Normal in front.
        bool any1, any64;
        uint8_t type;
        std::vector<std::string> texts;
        std::vector<int32_t> ids;
    } cases[] = {
        { Sub(S::kFieldEditBox).GetSubObjectStates(0), false, false, S::kFieldEditBox,
            { "Normal", "Hover", "Pressed", "In Focus", "Placeholder" }, { 1, 2, 4, 8, 256 } },
        { Sub(LO::kPortal).GetSubObjectStates(0), false, false, LO::kPortal,
            { "Normal", "Row", "Alternate Row", "Active Row", "Hover", "Pressed" }, { 1, 16, 32, 64, 2, 4 } },
        // A bar's segments: the inactive look is entry 1.
        { Sub(LO::kSegmentedBar).GetSubObjectStates(2), false, false, LO::kSegmentedBar,
            { "Active", "Normal", "Hover", "Pressed", "In Focus" }, { 64, 128, 2, 4, 8 } },
        // A tab panel with a text object: only what some object has.
        { 0xCE & 0x7, true, false, S::kUnknown, { "Normal", "Hover", "Pressed" }, { 1, 2, 4 } },
        { 0x1, false, true, S::kUnknown, { "Normal", "Checked" }, { 1, 64 } },
        { 0, false, false, S::kUnknown, {}, {} },
    };
    for (const auto& c : cases) {
        const Sub::DisplayStrings list = Sub::GetSubObjectStatesDisplayStrings(c.mask, c.any1, c.any64, c.type);
        EXPECT_EQ(Ids(list), c.ids) << c.mask;
        EXPECT_EQ(Texts(list), c.texts) << c.mask;
    }
}

// Sets the same font size in one source after another, from the weakest to the strongest, and asks
// again after each. A new value therefore has to win over all those set before it.
TEST(StyleObjectTypeTest, TheEffectiveValueComesFromTheStyleItsNamedStylesAndTheThemeInThatOrder)
{
    using T = Vireo::StyleObjectType;
    auto pt = [](float v) { return S::Length { v, S::Length::kPoints }; };
    Vireo::TNTheme theme("Plain", false);
    // Kind 0 is the theme's default for every type. Fields override its font size, 13 over 12, but
    // not its border width, so that still comes from the default.
    S def, fields;
    def.Set(S::kSelf, S::kNormal, S::kFontSize, pt(12));
    def.Set(S::kSelf, S::kNormal, S::kBorderWidth, pt(1));
    fields.Set(S::kSelf, S::kNormal, S::kFontSize, pt(13));
    theme.SetKindStyle(0, def);
    theme.SetKindStyle(Vireo::LayoutObject::kField, fields);

    Vireo::ObjectStyle style;
    style.styleName = "Big";
    // The style's own type is the checkbox set while the lookup names a plain field, which gives
    // the named style two types to be found under.
    style.SetObjectType(S::kFieldCheckboxSet, false);
    auto get = [&](S::State state, S::Property p) {
        const auto v = T::GetEffective<S::Length>(style, theme, Vireo::LayoutObject::kField, S::kSelf, state, p);
        // No value is shown as -1, a number that none of the styles here sets.
        return v ? v->value : -1.0f;
    };
    EXPECT_EQ(get(S::kNormal, S::kFontSize), 13) << "the theme's style of fields";
    EXPECT_EQ(get(S::kNormal, S::kBorderWidth), 1) << "the theme default";

    Vireo::ThemeDef styles;
    S named;
    named.Set(S::kSelf, S::kNormal, S::kFontSize, pt(40));
    styles.SetCustomStyle("Big", Vireo::LayoutObject::kField, named);
    theme.SetStyles(styles);
    // Hover is set nowhere so far. The named style's normal value answers for it, ahead of the
    // theme's 13.
    EXPECT_EQ(get(S::kHover, S::kFontSize), 40) << "the stylable type's named style, normal for hover";
    named.Set(S::kSelf, S::kNormal, S::kFontSize, pt(50));
    // Big now exists twice, with 40 for fields and 50 for checkbox sets, and the entry for the
    // style's own type is found first.
    styles.SetCustomStyle("Big", S::kFieldCheckboxSet, named);
    theme.SetStyles(styles);
    EXPECT_EQ(get(S::kNormal, S::kFontSize), 50) << "the style's own type before its stylable type";

    style.local.Set(S::kSelf, S::kNormal, S::kFontSize, pt(9));
    style.local.Set(S::kSelf, S::kHover, S::kFontSize, pt(11));
    EXPECT_EQ(get(S::kNormal, S::kFontSize), 9);
    EXPECT_EQ(get(S::kHover, S::kFontSize), 11);
    // Pressed gets the local normal 9 and not the named style's 50: one source is searched through
    // to its normal state before the next one is asked.
    EXPECT_EQ(get(S::kPressed, S::kFontSize), 9);
    // The font size is stored as a length. Asked for as a colour it yields no value, neither a
    // conversion nor a search for one elsewhere.
    EXPECT_FALSE(T::GetEffective<S::Color>(style, theme, Vireo::LayoutObject::kField, S::kSelf, S::kNormal,
        S::kFontSize))
        << "a value of another type";
}

}
