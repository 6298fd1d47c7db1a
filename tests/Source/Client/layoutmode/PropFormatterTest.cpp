// The formatters of anchors, sliding, quick find, picture format and data
// formats on objects of a layout store, and the sub-object and state
// translation.
#include "layoutmode/PropAnchorFormatter.h"
#include "layoutmode/PropDateFormatter.h"
#include "layoutmode/PropFieldFormatter.h"
#include "layoutmode/PropGraphicFormatter.h"
#include "layoutmode/PropNumberFormatter.h"
#include "layoutmode/PropQuickFindFormatter.h"
#include "layoutmode/PropSlidingFormatter.h"
#include "layoutmode/PropTimeFormatter.h"
#include "layoutmode/PropTypes.h"
#include "layoutmode/TSelectionAttrs.h"

#include "framework/XResString.h"

#include "Stratum/DBData.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/IPictFormat.h"
#include "Trellis/ObjectStyle.h"
#include "Trellis/LayoutObjectStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using LO = Vireo::LayoutObject;

// The formatters are shared objects handed out by GetFormatter, while the layout store belongs to
// the fixture, so googletest builds a fresh store for each test. What a formatter remembers
// therefore outlives the objects it was given.
class PropFormatterTest : public ::testing::Test {
protected:
    // Drops the record of already formatted objects. That record holds object pointers, so an
    // entry left by an earlier test could match a new object at the same address and make a
    // formatter skip it.
    void SetUp() override { PropFormatter::ResetAllFormatters(); }
    // AddObject returns a true value on failure, hence EXPECT_FALSE, and hands the new key back
    // through its last argument. A failure is reported but does not stop the test. With the
    // default container the object lies in no other object.
    LO::Key Add(uint8_t kind, LO::Key container = LO::kNoObjectKey)
    {
        LO::Key key = 0;
        EXPECT_FALSE(m_store.AddObject(LO::Create(kind), container, &key));
        return key;
    }
    // Dereferences without a check, so the key has to come from a successful Add on this fixture's
    // store.
    LO& Object(LO::Key key) { return *m_store.GetObject(key); }
    // Returning an owning pointer lets a test write *Switch(...) directly as an argument: the
    // temporary property lives until the end of the full expression, which covers the formatter's
    // call.
    static std::unique_ptr<PropBool> Switch(PropBase::Key key, bool on)
    {
        auto prop = std::make_unique<PropBool>(key, nullptr);
        prop->SetValueBool(on);
        return prop;
    }

    Vireo::LayoutObjectStore m_store;
};

TEST_F(PropFormatterTest, AnAnchorOnATabPanelReachesTheControlAndEveryPanelOncePerPass)
{
    // Both panels name the control as their container; this link is what lets a formatter get from
    // one panel to the control and on to the sibling.
    const LO::Key control = Add(LO::kTabControl);
    const LO::Key first = Add(LO::kTabPanel, control), second = Add(LO::kTabPanel, control);
    const auto right = Switch(PropBase::kAnchorRight, true);
    const PropAnchorFormatter& anchors = PropAnchorFormatter::GetFormatter();
    // Only the first panel is passed in, yet the loop below finds the flag on all three objects.
    // This is an ASSERT because the later steps rest on this call having recorded them as
    // formatted.
    ASSERT_TRUE(anchors.ApplyFormat(*right, &Object(first), nullptr));
    for (LO::Key key : { control, first, second })
        EXPECT_TRUE(Object(key).HasFlag(LO::kAnchorRight)) << key;

    // Cleared by hand: a second panel in the same pass changes nothing more.
    Object(second).SetFlags(0);
    // The second panel was already covered through the first, so the call reports success but
    // leaves the cleared flags alone. True here means that the property is dealt with, not that
    // something was written.
    EXPECT_TRUE(anchors.ApplyFormat(*right, &Object(second), nullptr));
    EXPECT_FALSE(Object(second).HasFlag(LO::kAnchorRight));
    // Ends the pass. Without this call the next ApplyFormat would skip the second panel again.
    PropFormatter::ResetAllFormatters();
    EXPECT_TRUE(anchors.ApplyFormat(*right, &Object(second), nullptr));
    EXPECT_TRUE(Object(second).HasFlag(LO::kAnchorRight)) << "a new pass formats again";

    // The rectangle is new, unlocked and outside any container, so the key is the only ground for
    // refusal.
    const auto notAnchor = Switch(PropBase::kSlideUp, true);
    EXPECT_FALSE(anchors.ApplyFormat(*notAnchor, &Object(Add(LO::kRectangle)), nullptr)) << "another key";
    // A null object is turned down with false, so callers may pass one to this formatter.
    EXPECT_FALSE(anchors.ApplyFormat(*right, nullptr, nullptr));
}

TEST_F(PropFormatterTest, LockedObjectsAndSegmentsAreRefusedBySlidingAndAnchors)
{
    const LO::Key bar = Add(LO::kSegmentedBar);
    // The segment is an ordinary button with no lock flag; its place inside the segmented bar is
    // what gets it refused. The rectangle below covers the other ground, the lock.
    const LO::Key segment = Add(LO::kButton, bar);
    const LO::Key locked = Add(LO::kRectangle);
    Object(locked).SetFlags(LO::kLocked);
    const auto top = Switch(PropBase::kAnchorTop, true);
    const auto slide = Switch(PropBase::kSlideUp, true);
    for (LO::Key key : { segment, locked }) {
        // A refusal gives false, unlike a panel that was already formatted in the pass, which
        // gives true.
        EXPECT_FALSE(PropAnchorFormatter::GetFormatter().ApplyFormat(*top, &Object(key), nullptr)) << key;
        EXPECT_FALSE(PropSlidingFormatter::GetFormatter().ApplyFormat(*slide, &Object(key), nullptr)) << key;
        EXPECT_FALSE(Object(key).HasFlag(LO::kAnchorTop | LO::kSlideUp)) << key;
    }
}

TEST_F(PropFormatterTest, SlidingSetsItsBitsAndAPanelStandsForItsControl)
{
    // Each row gives the flag word before and after. kSlideUpCheckAllAbove works the opposite way
    // round to the others: its flag is kSlideUpDirectlyAbove, so true clears the bit and false
    // sets it. In the second row, switching kSlideUp off leaves the neighbouring kSlideLeft bit in
    // place.
    const struct {
        PropBase::Key key;
        bool value;
        uint32_t start, expected;
    } cases[] = {
        { PropBase::kSlideLeft, true, 0, LO::kSlideLeft },
        { PropBase::kSlideUp, false, LO::kSlideUp | LO::kSlideLeft, LO::kSlideLeft },
        { PropBase::kSlideUpCheckAllAbove, true, LO::kSlideUpDirectlyAbove, 0 },
        { PropBase::kSlideUpCheckAllAbove, false, 0, LO::kSlideUpDirectlyAbove },
        { PropBase::kSlideShrinkEnclosing, true, 0, LO::kSlideShrinkEnclosing },
        { PropBase::kNonPrinting, true, 0, LO::kNonPrinting },
    };
    for (const auto& c : cases) {
        // A new rectangle for each row keeps the cases apart, as the formatter records the objects
        // it has formatted.
        const LO::Key key = Add(LO::kRectangle);
        Object(key).SetFlags(c.start);
        EXPECT_TRUE(PropSlidingFormatter::GetFormatter().ApplyFormat(*Switch(c.key, c.value), &Object(key), nullptr));
        // Compares the whole flag word, so a stray change to any other bit fails as well.
        EXPECT_EQ(Object(key).GetFlags(), c.expected) << c.key << " " << c.value;
    }

    const LO::Key control = Add(LO::kSlideControl);
    const LO::Key panel = Add(LO::kSlidePanel, control);
    const PropSlidingFormatter& sliding = PropSlidingFormatter::GetFormatter();
    // Unlike an anchor on a tab panel, which lands on the panels too, sliding is written to the
    // control alone and the panel that was passed in stays unflagged.
    EXPECT_TRUE(sliding.ApplyFormat(*Switch(PropBase::kSlideLeft, true), &Object(panel), nullptr));
    EXPECT_TRUE(Object(control).HasFlag(LO::kSlideLeft));
    EXPECT_FALSE(Object(panel).HasFlag(LO::kSlideLeft));
    // The record names the control, the object really changed, so another panel of the same
    // control can be recognised as done.
    EXPECT_EQ(sliding.GetFormattedObjects().count(&Object(control)), 1u);
}

TEST_F(PropFormatterTest, QuickFindIsAFieldFlagAndAsksForANewLayoutView)
{
    const LO::Key field = Add(LO::kField), text = Add(LO::kText);
    const PropQuickFindFormatter& quick = PropQuickFindFormatter::GetFormatter();
    // The flag is a negative one: switching quick find off sets kNoQuickFind, switching it on
    // clears it.
    EXPECT_TRUE(quick.ApplyFormat(*Switch(PropBase::kFieldQuickFind, false), &Object(field), nullptr));
    // The cast is unchecked and relies on the object having been created with kField. The
    // reference stays on the same object, so the checks below read its current flags.
    auto& f = static_cast<Vireo::FieldLayoutObject&>(Object(field));
    EXPECT_TRUE(f.GetFieldFlags() & Vireo::FieldLayoutObject::kNoQuickFind);
    // The same field is formatted a second time without a reset in between, and the new value
    // still has to take effect.
    EXPECT_TRUE(quick.ApplyFormat(*Switch(PropBase::kFieldQuickFind, true), &Object(field), nullptr));
    EXPECT_FALSE(f.GetFieldFlags() & Vireo::FieldLayoutObject::kNoQuickFind);
    // The two calls on the field may already have raised the request. Clearing it first proves
    // that the call on the text object raises it by itself, although that object has no flag to
    // change.
    quick.ClearNeedsLayoutViewUpdate();
    EXPECT_TRUE(quick.ApplyFormat(*Switch(PropBase::kFieldQuickFind, true), &Object(text), nullptr))
        << "an object without the flag is taken as done";
    EXPECT_TRUE(quick.GetNeedsLayoutViewUpdate());
}

TEST_F(PropFormatterTest, PictureFormatWordsTakeTheirBitsAndBooleansClearThem)
{
    // A word replaces its own group of bits and leaves the other groups alone: vertical alignment
    // 0x0080 on 0x0011 drops 0x0010, keeps the sizing bit 0x0001 and gives 0x0081. A Boolean
    // touches one bit: web viewer off takes 0x0100 out of 0x0FFF and leaves 0x0EFF.
    const struct {
        PropBase::Key key;
        int type; // 1 Boolean, 6 unsigned 16-bit
        uint16_t value, start, expected;
    } cases[] = {
        { PropBase::kGraphicSizing, 6, 2, 0x0001, 0x0002 },
        { PropBase::kGraphicHorizAlignment, 6, 0x0008, 0x0020, 0x0008 },
        { PropBase::kGraphicVertAlignment, 6, 0x0080, 0x0011, 0x0081 },
        { PropBase::kGraphicProportional, 1, 1, 0x0000, 0x0004 },
        { PropBase::kGraphicProportional, 1, 0, 0x0044, 0x0040 },
        { PropBase::kGraphicUseWebViewer, 1, 0, 0x0FFF, 0x0EFF },
        { PropBase::kGraphicPreservePDFTransparency, 1, 1, 0x0800, 0x0C00 },
    };
    const PropGraphicFormatter& graphic = PropGraphicFormatter::GetFormatter();
    for (const auto& c : cases) {
        // ApplyPictFormat changes the word in place, so it works on a copy of the constant row.
        uint16_t word = c.start;
        // The property class has to match the type of the key, so the row's type picks between a
        // PropBool and a PropUShort.
        if (c.type == 1) {
            EXPECT_TRUE(graphic.ApplyPictFormat(*Switch(c.key, c.value != 0), word));
        } else {
            PropUShort prop(c.key, nullptr);
            prop.SetValueUShort(c.value);
            EXPECT_TRUE(graphic.ApplyPictFormat(prop, word));
        }
        EXPECT_EQ(word, c.expected) << c.key << " " << c.value;
    }
    // An arbitrary pattern shows that a key outside the picture format is refused without
    // disturbing the word.
    uint16_t word = 0x1234;
    EXPECT_FALSE(graphic.ApplyPictFormat(*Switch(PropBase::kAnchorTop, true), word));
    EXPECT_EQ(word, 0x1234);

    // The overload for selection attributes goes to their own picture format word. The exact
    // result 0x0200 also shows that fresh attributes start with no picture bits set.
    TSelectionAttrs attrs;
    EXPECT_TRUE(graphic.ApplyFormat(*Switch(PropBase::kGraphicAutoPlayVideoAudio, true), attrs, nullptr));
    EXPECT_EQ(attrs.GetPictFormat(), 0x0200);

    // Containers and placed pictures on the layout take every key into their word.
    for (const uint8_t kind : { LO::kField, LO::kGraphic }) {
        const LO::Key key = Add(kind);
        // A cast to a reference throws std::bad_cast if the object does not implement IPictFormat,
        // so a wrong kind fails the test here.
        auto& picture = dynamic_cast<Vireo::IPictFormat&>(Object(key));
        // The start value mixes a sizing bit that must be replaced, 0x0001, with bits that no key
        // here owns, 0x0040 and 0x8000.
        picture.SetPictFormat(0x8041);
        PropUShort sizing(PropBase::kGraphicSizing, nullptr), horiz(PropBase::kGraphicHorizAlignment, nullptr),
            vert(PropBase::kGraphicVertAlignment, nullptr);
        sizing.SetValueUShort(Vireo::FieldLayoutObject::kPictureScaleToFit);
        horiz.SetValueUShort(Vireo::IPictFormat::kAlignRight);
        vert.SetValueUShort(Vireo::IPictFormat::kAlignBottom);
        for (const Prop* prop : { static_cast<const Prop*>(&sizing), static_cast<const Prop*>(&horiz),
                 static_cast<const Prop*>(&vert) })
            EXPECT_TRUE(graphic.ApplyFormat(*prop, &Object(key), nullptr)) << prop->GetName();
        for (const PropBase::Key on : { PropBase::kGraphicProportional, PropBase::kGraphicUseWebViewer,
                 PropBase::kGraphicAutoPlayVideoAudio, PropBase::kGraphicPreservePDFTransparency })
            EXPECT_TRUE(graphic.ApplyFormat(*Switch(on, true), &Object(key), nullptr)) << on;
        // The seven keys accumulate on one object to 0x87E6. Only 0x0001 has gone from the start
        // value, replaced by the new sizing 0x0002.
        EXPECT_EQ(picture.GetPictFormat(), 0x8040 | 0x0002 | 0x0004 | 0x0020 | 0x0080 | 0x0100 | 0x0200 | 0x0400)
            << "kind " << int(kind) << ": bit 0x0040 and the high bits stay";
        EXPECT_FALSE(graphic.ApplyFormat(*Switch(PropBase::kAnchorTop, true), &Object(key), nullptr));
    }
    // The same sizing key was accepted by the field and the graphic above, so it is the kind of
    // object that decides here.
    PropUShort scale(PropBase::kGraphicSizing, nullptr);
    scale.SetValueUShort(Vireo::FieldLayoutObject::kPictureScaleToFit);
    EXPECT_FALSE(graphic.ApplyFormat(scale, &Object(Add(LO::kText)), nullptr)) << "no picture";
}

TEST_F(PropFormatterTest, FieldSwitchesReachTheFieldsFlags)
{
    const LO::Key key = Add(LO::kField);
    auto& field = static_cast<Vireo::FieldLayoutObject&>(Object(key));
    const PropFieldFormatter& fields = PropFieldFormatter::GetFormatter();
    // The two switches run in opposite directions: entry switched off sets kNoEntryInBrowse, while
    // auto-complete switched on sets kAutoComplete.
    EXPECT_TRUE(fields.ApplyFormat(*Switch(PropBase::kFieldBrowseModeEntry, false), &field, nullptr));
    EXPECT_TRUE(field.GetFieldFlags() & Vireo::FieldLayoutObject::kNoEntryInBrowse);
    EXPECT_TRUE(fields.ApplyFormat(*Switch(PropBase::kFieldAutoComplete, true), &field, nullptr));
    EXPECT_TRUE(field.GetFieldFlags() & Vireo::FieldLayoutObject::kAutoComplete);
    // The quick find formatter answers true for a text object; this one answers false, so the two
    // results cannot be read alike.
    EXPECT_FALSE(fields.ApplyFormat(*Switch(PropBase::kFieldAutoComplete, true), &Object(Add(LO::kText)), nullptr))
        << "not a field";
}

// Like Switch, but for 16-bit values. The owning pointer converts to one for Prop, which lets the
// case tables below hold properties of different classes side by side.
std::unique_ptr<PropUShort> UShort(PropBase::Key key, uint16_t value)
{
    auto prop = std::make_unique<PropUShort>(key, nullptr);
    prop->SetValueUShort(value);
    return prop;
}

std::unique_ptr<PropUChar> UChar(PropBase::Key key, uint8_t value)
{
    auto prop = std::make_unique<PropUChar>(key, nullptr);
    prop->SetValueUChar(value);
    return prop;
}

// The text must end in a null character, since its length is taken from the terminator.
std::unique_ptr<PropUnistring> Text(PropBase::Key key, const char16_t* text)
{
    auto prop = std::make_unique<PropUnistring>(key, nullptr);
    prop->SetValueUnistring(Vireo::unistring(text));
    return prop;
}

TEST_F(PropFormatterTest, DateKeysReachTheFieldsDateStyleAndSeparatorsTheirSpecialEntries)
{
    auto& field = static_cast<Vireo::FieldLayoutObject&>(Object(Add(LO::kField)));
    const PropDateFormatter& dates = PropDateFormatter::GetFormatter();
    // A reference into the field rather than a copy, so the lambdas in the table see each change
    // as soon as it is applied.
    const Vireo::TDateStyle& date = field.GetBaseExtendedAttrs().date;
    // The number in a key is the index into the style's array. Format type 0x0104 is stored as 4,
    // without the higher bit. For separators two resource texts are special: entry 207 stands for
    // no separator and entry 208 for a single space; other text is cut to eight characters.
    const struct {
        std::unique_ptr<Prop> prop;
        std::function<bool()> check;
    } cases[] = {
        { UShort(PropBase::kDateFormatType, 0x0104),
            [&] { return date.formatType == 4; } },
        { UShort(PropBase::kDateElement2, 3),
            [&] { return date.elements[2] == 3; } },
        { UChar(PropBase::kDateDayStyle, 1),
            [&] { return date.dayStyle == 1; } },
        { UShort(PropBase::kDateFormatAsSep, u'-'),
            [&] { return date.separator == u'-'; } },
        { Text(PropBase::kDateElementSep1, XGetResString(329, 207).c_str()), [&] { return date.separators[1].empty(); } },
        { Text(PropBase::kDateElementSep2, XGetResString(329, 208).c_str()), [&] { return date.separators[2] == u" "; } },
        { Text(PropBase::kDateElementSep4, u"0123456789"), [&] { return date.separators[4] == u"01234567"; } },
    };
    // All rows work on one field and their results pile up, so each check looks only at the member
    // that its own key sets.
    for (const auto& c : cases) {
        EXPECT_TRUE(dates.ApplyFormat(*c.prop, &field, nullptr)) << c.prop->GetName();
        EXPECT_TRUE(c.check()) << c.prop->GetName();
    }
    EXPECT_FALSE(dates.ApplyFormat(*Switch(PropBase::kNumBlankIfZero, true), &field, nullptr)) << "not a date key";
    EXPECT_FALSE(dates.ApplyFormat(*cases[0].prop, &Object(Add(LO::kRectangle)), nullptr)) << "shows no data";

    // Reuses the property of the second row to show that the overload for attributes fills the
    // same date style without any layout object.
    TSelectionAttrs attrs;
    EXPECT_TRUE(dates.ApplyFormat(*cases[1].prop, attrs, nullptr));
    EXPECT_EQ(attrs.GetExtendedAttrs().date.elements[2], 3u) << "the attributes new objects take";
}

// Builds the one property whose value is a colour; the number formatter has to turn it into a
// packed word and a flag.
std::unique_ptr<PropColor> NegativeColor(const Vireo::TNStyle::Color& color)
{
    auto prop = std::make_unique<PropColor>(PropBase::kNumNegativeColor, nullptr);
    prop->SetValueColor(color);
    return prop;
}

TEST_F(PropFormatterTest, NumberAndTimeKeysSetTheirBitsAndCutTheirTexts)
{
    // One field carries both the number and the time style, so a single object serves both
    // formatters.
    auto& field = static_cast<Vireo::FieldLayoutObject&>(Object(Add(LO::kField)));
    const Vireo::TNumericStyle& number = field.GetBaseExtendedAttrs().number;
    const Vireo::TTimeStyle& time = field.GetBaseExtendedAttrs().time;
    const PropFormatter& numbers = PropNumberFormatter::GetFormatter();
    const PropFormatter& times = PropTimeFormatter::GetFormatter();
    Vireo::TNStyle::Color red;
    // Full red and full alpha with green and blue left alone pack to 0xFF0000FF, with alpha in the
    // top byte and red in the lowest.
    red.red = red.alpha = 1;
    // Each flag key clears its own group before setting its bits. Type 0x0010 on 0x0333 clears
    // 0x0331 and keeps 0x0002, giving 0x0012. Some keys also clear related bits: the thousands
    // separator on 0x00C0 leaves 0x0002 alone. Texts are cut to the room of their entry: seven
    // characters for the true text, five for the currency, nine for the 24-hour suffix and seven
    // for the PM text.
    const struct {
        const PropFormatter& formatter;
        std::unique_ptr<Prop> prop;
        uint16_t flagsBefore;
        std::function<bool()> check;
    } cases[] = {
        { numbers, UShort(PropBase::kNumFormatTypeCombined, 0x0010),
            0x0331 | 0x0002, [&] { return number.flags == (0x0010 | 0x0002); } },
        { numbers, Switch(PropBase::kNumFixedDecimalPt, true), 0x0101, [&] { return number.flags == 0x0008; } },
        { numbers, Switch(PropBase::kNumFixedDecimalPt, false), 0x0108, [&] { return number.flags == 0x0100; } },
        { numbers, UShort(PropBase::kNumSymbolPosition, 0x0400),
            0x0C04, [&] { return number.flags == 0x0400; } },
        { numbers, Switch(PropBase::kNumThousandsSep, true), 0x00C0, [&] { return number.flags == 0x0002; } },
        { numbers, Switch(PropBase::kNumUseThousandsSepKanji, true), 0x0082, [&] { return number.flags == 0x0042; } },
        { numbers, Switch(PropBase::kNumBlankIfZero, false), 0x2000, [&] { return number.flags == 0; } },
        { numbers, Text(PropBase::kNumBoolTrueString, u"Certainly!"), 0, [&] { return number.trueText == u"Certain"; } },
        { numbers, Text(PropBase::kNumCurrencySymbol, u"EURxyzw"), 0, [&] { return number.currency == u"EURxy"; } },
        { numbers, NegativeColor(red), 0, [&] { return number.flags == 0x1000 && number.negativeColor == 0xFF0000FFu; } },
        { times, UShort(PropBase::kTimeFormatType, 0x0002), 0x060F | 0x0080,
            [&] { return time.flags == (0x0002 | 0x0080); } },
        { times, Switch(PropBase::kTime24HrNotation, true), 0, [&] { return time.flags == 0x0010; } },
        { times, Text(PropBase::kTimeAMPMString, u"Uhr Uhr Uhr"), 0, [&] { return time.suffix24 == u"Uhr Uhr U"; } },
        { times, Text(PropBase::kTimePMString, u"afternoon"), 0, [&] { return time.pmText == u"afterno"; } },
    };
    for (const auto& c : cases) {
        // Both words get the start value because a row may belong to either formatter; its check
        // then reads only the word concerned. This also wipes the flags left by the row before.
        field.GetBaseExtendedAttrs().number.flags = c.flagsBefore;
        field.GetBaseExtendedAttrs().time.flags = c.flagsBefore;
        EXPECT_TRUE(c.formatter.ApplyFormat(*c.prop, &field, nullptr)) << c.prop->GetName();
        EXPECT_TRUE(c.check()) << c.prop->GetName() << " flags " << number.flags << " " << time.flags;
    }
    // A key that sounds like a number format is not enough: kNumPercent has no handling in the
    // formatter and is refused like a foreign key.
    EXPECT_FALSE(numbers.ApplyFormat(*Switch(PropBase::kNumPercent, true), &field, nullptr)) << "no rule";
    EXPECT_FALSE(times.ApplyFormat(*Switch(PropBase::kNumBlankIfZero, true), &field, nullptr));
}

TEST(PropNumberFormatterTest, TheCurrencySymbolKeepsInStepWithTheFormatType)
{
    using N = Vireo::TNumericStyle;
    // The update compares symbols with the one of the locale, so the locale is fixed instead of
    // taken from the machine. The table spells the dollar out, hence the ASSERT before it is used.
    const Vireo::DBLocale locale { "en_US" };
    const Vireo::unistring dollar = locale.CurrencySymbol();
    ASSERT_EQ(dollar, u"$");
    // With fromType true the format type leads and the symbol follows: currency turns # into $,
    // and type 0 turns $ back into #. With false the symbol leads: $ switches the currency bits
    // on, and # removes kCurrency and 0x0131, leaving kSymbolLeading. The decimal type leaves the
    // symbol as it is.
    const struct {
        uint16_t flags;
        const char16_t* symbol;
        bool fromType;
        uint16_t flagsAfter;
        const char16_t* symbolAfter;
    } cases[] = {
        { N::kCurrency, u"#", true, N::kCurrency | N::kLocaleSymbolLeads, u"$" },   // the locale's symbol in place
        { N::kCurrency | 0x0131, u"#", false, N::kSymbolLeading, u"#" },
        { N::kCurrency, u"€", true, N::kCurrency, u"€" },                           // a symbol of its own stays
        { 0, u"$", true, 0, u"#" },                                                 // left the currency format
        { N::kLocaleSymbolLeads, u"$", false, N::kCurrency | N::kSymbolLeading | N::kLocaleSymbolLeads, u"$" },
        { N::kDecimal, u"$", true, N::kDecimal, u"$" },
    };
    for (const auto& c : cases) {
        N number;
        number.flags = c.flags;
        number.currency = c.symbol;
        PropNumberFormatter::UpdateCurrencySymbol(number, locale, c.fromType);
        EXPECT_EQ(number.flags, c.flagsAfter) << c.flags << " " << c.fromType;
        EXPECT_EQ(number.currency, Vireo::unistring(c.symbolAfter)) << c.flags << " " << c.fromType;
    }
}

TEST_F(PropFormatterTest, ALengthIsRewrittenInPointsAgainstTheRectangle)
{
    using S = Vireo::TNStyle;
    Vireo::ObjectStyle style;
    // The two percentages tell the axes apart: 10 percent of the width 200 and 50 percent of the
    // height 40 both make 20 points. Measured against the width, the top padding would come out as
    // 100.
    style.local.Set(S::kContents, S::kHover, S::kPaddingLeft, S::Length { 10, S::Length::kPercent });
    style.local.Set(S::kContents, S::kHover, S::kPaddingTop, S::Length { 50, S::Length::kPercent });
    style.local.Set(S::kText, S::kNormal, S::kPaddingLeft, S::Length { 7, S::Length::kPoints });
    const Vireo::CoordRect rect { 0, 0, 200, 40 };
    const PropFormatter& formatter = PropNumberFormatter::GetFormatter();
    for (S::Property p : { S::kPaddingLeft, S::kPaddingTop })
        formatter.ConvertLengthUnitToPoint(style, S::kContents, S::kHover, rect, p);
    // This length is already in points, so 7 has to stay 7 and not be scaled by the rectangle.
    formatter.ConvertLengthUnitToPoint(style, S::kText, S::kNormal, rect, S::kPaddingLeft);
    formatter.ConvertLengthUnitToPoint(style, S::kText, S::kNormal, rect, S::kPaddingRight);
    const struct {
        S::Component c;
        S::State s;
        S::Property p;
        float points;
    } expected[] = { { S::kContents, S::kHover, S::kPaddingLeft, 20 }, { S::kContents, S::kHover, S::kPaddingTop, 20 },
        { S::kText, S::kNormal, S::kPaddingLeft, 7 } };
    for (const auto& e : expected) {
        // std::get_if returns null for a null pointer as well as for another alternative, so the
        // ASSERT below catches both a missing entry and one that is not a length.
        const auto* length = std::get_if<S::Length>(style.local.Get(e.c, e.s, e.p));
        ASSERT_NE(length, nullptr);
        EXPECT_EQ(*length, (S::Length { e.points, S::Length::kPoints })) << S::PropertyName(e.p);
        // Pins the numeric value of the points unit as well, which a comparison with the
        // enumerator alone would not notice.
        EXPECT_EQ(int(length->unit), 6);
    }
    EXPECT_FALSE(style.local.Has(S::kText, S::kNormal, S::kPaddingRight)) << "no length of its own: none made";
}

TEST(TranslateComponentAndStateTest, TheInspectorsChoiceNamesAComponentAndAState)
{
    using S = Vireo::TNStyle;
    // The same state number means different things by sub-object. On 14, state 64 selects the
    // active row as a component and leaves the state normal, while on 3 and 37 it means checked.
    // State 256 is the placeholder on 5 but normal on 40 and 36. A state that a sub-object does
    // not know falls back to kNormal.
    const struct {
        int32_t subObject, state;
        S::Component component;
        S::State expected;
    } cases[] = {
        { 14, 32, S::kPortalRowAlternate, S::kNormal },
        { 14, 2, S::kPortalRow, S::kHover },
        { 14, 64, S::kActivePortalRow, S::kNormal },
        { 14, 8, S::kSelf, S::kNormal },
        { 40, 256, S::kSelf, S::kNormal },
        { 5, 256, S::kSelf, S::kPlaceholder },
        { 3, 64, S::kSelf, S::kChecked },
        { 3, 2, S::kSelf, S::kNormal },
        { 20, 8, S::kDot, S::kFocus },
        { 17, 4, S::kContents, S::kNormal },
        { 39, 2, S::kButtonBarDividers, S::kNormal },
        { 37, 64, S::kIcon, S::kChecked },
        { 36, 256, S::kIcon, S::kNormal },
    };
    for (const auto& c : cases) {
        // Both outputs start with values that no row expects, so a translation that leaves either
        // of them unwritten fails.
        S::Component component = S::kText;
        S::State state = S::kDisabled;
        PropFormatter::TranslateComponentAndState(c.subObject, c.state, component, state);
        EXPECT_EQ(component, c.component) << c.subObject << "/" << c.state;
        EXPECT_EQ(state, c.expected) << c.subObject << "/" << c.state;
    }
}

}
