// Data formats of layout objects: numbers, dates, times and timestamps as
// their styles say, negative colours, and the formats' stored texts.
#include "Stratum/DBData.h"
#include "Trellis/ApplyFormat.h"
#include "Trellis/ExtendedAttrs.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutXML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

namespace AF = Vireo::ApplyFormat;
using N = Vireo::TNumericStyle;
using D = Vireo::TDateStyle;
using T = Vireo::TTimeStyle;

TEST(DataFormat, NumbersFollowTheirStyle)
{
    // One row per behaviour. The expected text is UTF-16, and `what` is printed on a mismatch
    // because many rows share the same values.
    struct Case {
        const char* what;
        double value;
        uint16_t flags;
        int16_t digits;
        uint8_t negative;
        const char16_t* expected;
    };
    // Rounding comes before the zero and sign checks: 0.001 at two digits becomes 0.00 and so
    // counts as blank, and -0.001 becomes 0.00 and loses its minus. 0.125 is exact in binary, so
    // it is a true tie, and it goes to the even digit, 0.12 and not 0.13. Percent multiplies by
    // 100 first, so 0.256 at one digit reads 25.6%. At 1e20 the decimal style gives way to
    // scientific notation with the same digit count.
    const Case cases[] = {
        { "as entered", 1234.5, 0, 2, 0, u"1234.5" },
        { "boolean", 3, N::kBoolean, 2, 0, u"Yes" },
        { "boolean zero", 0, N::kBoolean, 2, 0, u"No" },
        { "decimal drops trailing zeros", 1234.5, N::kDecimal, 3, 0, u"1234.5" },
        { "fixed decimals keep them", 1234.5, N::kDecimal | N::kFixedDecimals, 3, 0, u"1234.500" },
        { "thousands", 1234567.891, N::kDecimal | N::kFixedDecimals | N::kThousandsSeparator, 2, 0, u"1,234,567.89" },
        { "rounding", 0.125, N::kDecimal | N::kFixedDecimals, 2, 0, u"0.12" },
        { "percent", 0.256, N::kPercent | N::kFixedDecimals, 1, 0, u"25.6%" },
        { "currency leading", -1234.5, N::kCurrency | N::kFixedDecimals | N::kSymbolLeading | N::kThousandsSeparator, 2,
            N::kLeadingMinus, u"-$1,234.50" },
        { "currency trailing, spaced", 12, N::kCurrency | N::kFixedDecimals | N::kSymbolSpaced, 2, 0, u"12.00 $" },
        { "parentheses", -7, N::kDecimal, 0, N::kParentheses, u"(7)" },
        { "trailing minus", -7.5, N::kDecimal, 1, N::kTrailingMinus, u"7.5-" },
        { "blank if zero", 0.001, N::kDecimal | N::kBlankIfZero, 2, 0, u"" },
        { "minus zero shows no sign", -0.001, N::kDecimal | N::kFixedDecimals, 2, 0, u"0.00" },
        { "scientific", 12345, N::kScientific, 2, 0, u"1.23E+04" },
        { "too large for fixed digits", 1e20, N::kDecimal, 1, 0, u"1.0E+20" },
    };
    for (const Case& c : cases) {
        // A fresh style for each row keeps flags from leaking between rows. The fields left alone
        // supply the "$", "Yes", "No", comma and point that the expected texts contain.
        N style;
        style.flags = c.flags;
        style.decimalDigits = c.digits;
        style.negativeStyle = c.negative;
        EXPECT_EQ(AF::FormatNumber(c.value, style, {}), Vireo::unistring(c.expected)) << c.what;
    }
    // With the system settings flag the separators come from the locale passed in, so de_DE turns
    // 1,234.50 into 1.234,50.
    N system;
    system.flags = N::kDecimal | N::kFixedDecimals | N::kThousandsSeparator | N::kUseSystemSettings;
    EXPECT_EQ(AF::FormatNumber(1234.5, system, { "de_DE" }), Vireo::unistring(u"1.234,50"));
    // Zero divided by zero gives NaN, which has no digits to show; it must come out as a question
    // mark whatever the style asks for.
    EXPECT_EQ(AF::FormatNumber(0.0 / 0.0, system, {}), Vireo::unistring(u"?"));
}

TEST(DataFormat, DatesAndTimesFollowTheirStyle)
{
    const int64_t day = Vireo::DBData::DayNumber(2026, 3, 5); // a Thursday
    D numeric;
    numeric.formatType = D::kNumeric;
    numeric.separator = u'-';
    numeric.monthStyle = numeric.dayStyle = D::kLeadingZero;
    EXPECT_EQ(AF::FormatDate(day, numeric, {}), Vireo::unistring(u"03-05-2026"));
    // The locale changes the order of day and month, but the style's own dash and leading zeros
    // stay.
    EXPECT_EQ(AF::FormatDate(day, numeric, { "de_DE" }), Vireo::unistring(u"05-03-2026"));
    D custom;
    custom.formatType = D::kCustom;
    custom.elements[0] = D::kWeekdayName;
    custom.elements[1] = D::kDayNumber;
    custom.elements[2] = D::kMonthAbbrev;
    custom.elements[3] = D::kYearTwoDigits;
    // Four elements need five separators: the first stands before element 0, the last after
    // element 3, and the others between. The pieces join as "<", Thursday, ", ", 5, a space, Mar,
    // " '", 26, ">".
    const Vireo::unistring seps[5] = { u"<", u", ", u" ", u" '", u">" };
    std::copy(std::begin(seps), std::end(seps), custom.separators);
    EXPECT_EQ(AF::FormatDate(day, custom, {}), Vireo::unistring(u"<Thursday, 5 Mar '26>"));
    D longDate;
    longDate.formatType = D::kLong;
    EXPECT_EQ(AF::FormatDate(day, longDate, {}), Vireo::unistring(u"Thursday, March 5, 2026"));
    // A style left at its defaults must give the same text as the date value itself, so
    // unformatted fields look as entered.
    EXPECT_EQ(AF::FormatDate(day, D {}, {}), Vireo::DBData::Date(day).GetAsText());

    struct Case {
        double seconds;
        uint16_t flags;
        const char16_t* expected;
    };
    // Values are seconds. 300 is five past midnight, which a 12-hour clock writes as 12:05 AM and
    // not 0:05. 30 * 3600 + 59 is more than a day and must not wrap round to 6:00:59, since a time
    // can also be a duration.
    const Case times[] = {
        { 13 * 3600 + 5 * 60 + 9, T::kHoursMinutesSeconds, u"1:05:09 PM" },
        { 5 * 60, T::kHoursMinutes, u"12:05 AM" },
        { 13 * 3600 + 5 * 60, T::kHoursMinutes | T::k24Hour, u"13:05" },
        { 13 * 3600 + 5 * 60, T::kHoursMinutes | T::k24Hour | T::kUseSeparator, u"13.05" },
        { 13 * 3600, T::kHours | T::k12HourTextPrefixed, u"PM 1" },
        { 30 * 3600 + 59, T::kHoursMinutesSeconds | T::k24Hour, u"30:00:59" },
    };
    for (const Case& c : times) {
        T style;
        style.flags = c.flags;
        // Every row gets the full stop, yet only the row with kUseSeparator shows it. The others
        // keep the colon, which proves that the character alone changes nothing.
        style.separator = u'.';
        EXPECT_EQ(AF::FormatTime(c.seconds, style), Vireo::unistring(c.expected)) << c.seconds << " " << c.flags;
    }

    // A timestamp takes both styles; as entered when neither says otherwise.
    Vireo::BaseExtendedAttrs attrs;
    // A timestamp counts seconds, so the day number is multiplied by 86400 before the 34200
    // seconds of 9:30 are added. The cast makes the sum floating point, as Timestamp is given.
    const Vireo::DBData stamp = Vireo::DBData::Timestamp(double(day) * 86400 + 9 * 3600 + 30 * 60);
    Vireo::unistring text;
    // False means that no style applied, not that there is no text: the output still receives the
    // value as entered.
    EXPECT_FALSE(AF::ApplyDataFormat({}, stamp, attrs, true, text));
    EXPECT_EQ(text, stamp.GetAsText());
    attrs.date = numeric;
    attrs.time.flags = T::kHoursMinutes | T::k24Hour;
    EXPECT_TRUE(AF::ApplyDataFormat({}, stamp, attrs, true, text));
    EXPECT_EQ(text, Vireo::unistring(u"03-05-2026 9:30"));
    // The same stamp and styles as just above, with only the flag changed, so the flag by itself
    // turns formatting off.
    EXPECT_FALSE(AF::ApplyDataFormat({}, stamp, attrs, false, text));
    // Text is never formatted.
    EXPECT_FALSE(AF::ApplyDataFormat({}, Vireo::DBData::Text(u"12"), attrs, true, text));
}

// Every element of a custom date, the Japanese ones in the Japanese
// calendar and signs whatever the locale.
TEST(DataFormat, EachCustomDateElementShowsItsPartOfTheDate)
{
    const int64_t day = Vireo::DBData::DayNumber(2026, 3, 5); // a Thursday
    // The day of the year is 31 + 28 + 5 = 64. The era year counts 2019 as year 1, so 2026 is 8.
    // The last row lies one past the known elements and must give empty text, just as kNone does.
    const struct {
        uint32_t element;
        const char16_t* expected;
    } cases[] = {
        { D::kNone, u"" }, { D::kWeekdayName, u"Thursday" }, { D::kWeekdayAbbrev, u"Thu" }, { D::kWeekdayLetter, u"T" },
        { D::kMonthName, u"March" }, { D::kMonthAbbrev, u"Mar" }, { D::kMonthNumber, u"3" }, { D::kYear, u"2026" },
        { D::kYearTwoDigits, u"26" }, { D::kDayNumber, u"5" }, { D::kDayOfYear, u"64" }, { D::kJDay, u"5日" },
        { D::kJMonth, u"3月" }, { D::kEraName, u"令和" }, { D::kEraYear, u"8" }, { D::kEraNameAndYear, u"令和8年" },
        { D::kJWeekday, u"木" }, { D::kJWeekdayBracketed, u"(木)" }, { D::kLastElement + 1, u"" },
    };
    // Builds a style that shows one element and nothing else. The other elements and all
    // separators are cleared, because whatever a new style holds there would otherwise appear in
    // the result.
    auto only = [](uint32_t element) {
        D style;
        style.formatType = D::kCustom;
        std::fill(std::begin(style.elements), std::end(style.elements), D::kNone);
        style.elements[0] = element;
        std::fill(std::begin(style.separators), std::end(style.separators), Vireo::unistring());
        return style;
    };
    for (const auto& c : cases)
        EXPECT_EQ(AF::FormatDate(day, only(c.element), {}), Vireo::unistring(c.expected)) << c.element;
    // A leap year's last day tests the upper end, 366.
    EXPECT_EQ(AF::FormatDate(Vireo::DBData::DayNumber(2024, 12, 31), only(D::kDayOfYear), {}), Vireo::unistring(u"366"));
}

// Dates stored before the Japanese elements took their numbers still read
// as the elements they were; today's texts carry their numbering.
TEST(DataFormat, DatesStoredInTheFirstNumberingReadAsTheyWere)
{
    Vireo::BaseExtendedAttrs old;
    // Five leading fields, four elements (3, 6, 7, 0), then five separators: empty, a space, ", ",
    // and two empty ones. The comma inside a separator is written %2C because a plain comma
    // divides fields. No numbering follows the separators, which marks the text as the first
    // numbering.
    ASSERT_TRUE(old.DecodeDate("1,0,0,0,/,3,6,7,0,, ,%2C ,,"));
    const uint32_t expected[] = { D::kMonthName, D::kDayNumber, D::kYear, D::kNone };
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), std::begin(old.date.elements)));
    EXPECT_EQ(AF::FormatDate(Vireo::DBData::DayNumber(2026, 3, 5), old.date, {}), Vireo::unistring(u"March 5, 2026"));
    // The first-numbering values that the text above did not use; together the two cover 1 to 8.
    const uint32_t firsts[][2] = { { 1, D::kWeekdayName }, { 2, D::kWeekdayAbbrev }, { 4, D::kMonthAbbrev },
        { 5, D::kMonthNumber }, { 8, D::kYearTwoDigits } };
    for (const auto& [stored, element] : firsts) {
        Vireo::BaseExtendedAttrs read;
        ASSERT_TRUE(read.DecodeDate("1,0,0,0,/," + std::to_string(stored) + ",0,0,0,,,,,")) << stored;
        EXPECT_EQ(read.date.elements[0], element) << stored;
    }

    Vireo::BaseExtendedAttrs japanese;
    japanese.date.formatType = D::kCustom;
    japanese.date.elements[0] = D::kEraNameAndYear;
    japanese.date.elements[1] = D::kJWeekdayBracketed;
    const std::string text = japanese.EncodeDate();
    Vireo::BaseExtendedAttrs back;
    ASSERT_TRUE(back.DecodeDate(text));
    EXPECT_EQ(back.date, japanese.date);
    // `old` was last filled from a first-numbering text. Decoding must go by the numbering in the
    // new text, not translate its elements a second time.
    ASSERT_TRUE(old.DecodeDate(text)) << "a date read again keeps its elements";
    EXPECT_EQ(old.date, japanese.date);

    // The field after the separators names the numbering, and it sets which element numbers are
    // allowed. The last text has one field too many.
    const char* refused[] = {
        "1,0,0,0,/,9,0,0,0,,,,,",        // beyond the first numbering
        "1,0,0,0,/,18,0,0,0,,,,,,2",     // beyond today's
        "1,0,0,0,/,16,0,0,0,,,,,,3",     // a numbering not known
        "1,0,0,0,/,16,0,0,0,,,,,,2,2",
    };
    for (const char* damaged : refused) {
        // Decoding into a filled copy shows that a refused text leaves nothing half changed.
        Vireo::BaseExtendedAttrs kept = back;
        EXPECT_FALSE(kept.DecodeDate(damaged)) << damaged;
        EXPECT_EQ(kept, back) << damaged;
    }
}

TEST(DataFormat, NegativeNumbersTakeTheColourOnlyWhenAsked)
{
    Vireo::BaseExtendedAttrs attrs;
    attrs.number.flags = N::kDecimal | N::kUseNegativeColor;
    attrs.number.negativeColor = 0x00FF00FF;
    Vireo::BaseCharacterStyle style;
    // Starting from an empty mask makes it visible that the refused calls touch nothing, and that
    // the accepted one marks the colour as set.
    style.mask = 0;
    EXPECT_FALSE(AF::ApplyNegativeColor(Vireo::DBData::Number(5), attrs, style));
    // Text that looks like a negative number is still text, so its colour stays.
    EXPECT_FALSE(AF::ApplyNegativeColor(Vireo::DBData::Text(u"-5"), attrs, style));
    EXPECT_EQ(style.mask, 0u);
    EXPECT_TRUE(AF::ApplyNegativeColor(Vireo::DBData::Number(-5), attrs, style));
    EXPECT_EQ(style.color, 0x00FF00FFu);
    EXPECT_TRUE(style.mask & Vireo::BaseCharacterStyle::kMaskColor);
    attrs.number.flags = N::kDecimal;
    EXPECT_FALSE(AF::ApplyNegativeColor(Vireo::DBData::Number(-5), Vireo::BaseExtendedAttrs {}, style));
}

TEST(DataFormat, StoredTextsRoundTripAndDamagedOnesAreRefused)
{
    Vireo::BaseExtendedAttrs attrs;
    // A default number style is stored as empty text, and DecodeNumber refuses empty text. Callers
    // therefore can't feed the one straight into the other.
    EXPECT_TRUE(attrs.EncodeNumber().empty());
    attrs.number.flags = N::kCurrency | N::kSymbolLeading;
    // Commas, semicolons, percent signs and quotes in the values here and in the condition below
    // must survive the storage format, which uses some of them itself.
    attrs.number.currency = u"€,;%";
    attrs.number.trueText = u"ja";
    attrs.date.formatType = D::kCustom;
    attrs.date.separators[1] = u", ";
    attrs.time.flags = T::kHoursMinutes;
    attrs.time.suffix24 = u"Uhr";
    attrs.conditions = { { u"Patients::Id > 3; \"a,b\"", 0xFF0000FF }, { u"1", 0x0000FFFF } };
    Vireo::BaseExtendedAttrs back;
    ASSERT_TRUE(back.DecodeNumber(attrs.EncodeNumber()));
    ASSERT_TRUE(back.DecodeDate(attrs.EncodeDate()));
    ASSERT_TRUE(back.DecodeTime(attrs.EncodeTime()));
    ASSERT_TRUE(back.DecodeConditions(attrs.EncodeConditions()));
    EXPECT_EQ(back, attrs);

    const std::string number = attrs.EncodeNumber();
    // After the empty and the short text, each one spoils a single field: a flag that is no
    // number, a 9 in the third field, a seven-character symbol, 99 in the eighth field, a cut-off
    // escape, an escape that is not hexadecimal, and an empty fifth field.
    const char* damaged[] = { "", "1,2", "x,0,0,$,%2C,.,ff0000ff,2,Yes,No", "16,0,9,$,%2C,.,ff0000ff,2,Yes,No",
        "16,0,0,$$$$$$$,%2C,.,ff0000ff,2,Yes,No", "16,0,0,$,%2C,.,ff0000ff,99,Yes,No", "16,0,0,$,%2,.,ff0000ff,2,Yes,No",
        "16,0,0,$,%ZZ,.,ff0000ff,2,Yes,No", "16,0,0,$,,.,ff0000ff,2,Yes,No" };
    for (const char* text : damaged) {
        Vireo::BaseExtendedAttrs kept = back;
        EXPECT_FALSE(kept.DecodeNumber(text)) << text;
        EXPECT_EQ(kept, back) << text;
    }
    EXPECT_FALSE(back.DecodeDate("1,0,0,0,/,1,2,3"));
    EXPECT_FALSE(back.DecodeTime("1,0,0,0,:,AM,PM"));
    // The colour comes first and must be hexadecimal; the formula after it may not be empty.
    // Neither refusal may disturb the conditions read earlier.
    EXPECT_FALSE(back.DecodeConditions("zz,1"));
    EXPECT_FALSE(back.DecodeConditions("ff,"));
    EXPECT_EQ(back.conditions, attrs.conditions);
}

TEST(DataFormat, LayoutsKeepTheirObjectsFormatsAndRefuseDamagedOnes)
{
    Vireo::TNLayout layout;
    auto field = std::make_unique<Vireo::FieldLayoutObject>();
    field->SetFieldName(u"Patients::Id");
    field->SetBounds({ 10, 10, 30, 100 });
    // The reference points into the field object, not into the unique_ptr. Moving the pointer into
    // the store leaves the object where it is, so `attrs` can still be compared at the end while
    // `layout` lives.
    Vireo::BaseExtendedAttrs& attrs = field->GetBaseExtendedAttrs();
    attrs.number.flags = N::kDecimal | N::kThousandsSeparator;
    attrs.date.formatType = D::kLong;
    attrs.time.flags = T::kHoursMinutes | T::k24Hour;
    attrs.conditions = { { u"Patients::Id < 0", 0xFF0000FF } };
    ASSERT_FALSE(layout.GetObjectStore().AddObject(std::move(field), Vireo::LayoutObject::kNoObjectKey));
    const std::string xml = Vireo::TNLayoutXML::Write(layout);
    Vireo::TNLayout back;
    std::string message;
    ASSERT_FALSE(Vireo::TNLayoutXML::Read(xml, back, &message)) << message;
    EXPECT_TRUE(back.SameAs(layout)) << xml;
    ASSERT_EQ(back.GetObjectStore().Count(), 1u);
    EXPECT_EQ(back.GetObjectStore().GetObjectAt(0).GetBaseExtendedAttrs(), attrs);

    std::string damaged = xml;
    const size_t at = damaged.find("numFormat=\"");
    // Without this check a missing attribute would give npos, and the insert would land at a
    // meaningless position.
    ASSERT_NE(at, std::string::npos);
    // Eleven is the length of the searched text, so the "x" becomes the first character of the
    // stored number format. One bad format must fail the whole read instead of being dropped
    // quietly.
    damaged.insert(at + 11, "x");
    Vireo::TNLayout refused;
    EXPECT_EQ(Vireo::TNLayoutXML::Read(damaged, refused, &message), Vireo::TNLayoutXML::kErrBadContent);
}

}
