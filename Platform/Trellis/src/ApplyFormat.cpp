/*
 * Turns numbers, dates, times and timestamps into display text by the format attributes of a
 * layout object and a locale. ApplyDataFormat picks the formatter by the value's kind and reports
 * whether the text differs from the plain one; ApplyNegativeColor decides the colour of a negative
 * number separately. Numbers are drawn without their sign first and get it last, so that rounding,
 * blanking and currency are settled before the negative style wraps them. Names, eras and the
 * longer date styles come from ICU, with calendars kept in GMT.
 */
#include "Trellis/ApplyFormat.h"

#include "Stratum/DBFileUser.h"

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace Vireo::ApplyFormat {

namespace {

// Beyond this the digits of a fixed notation say nothing more.
constexpr double kLargestFixed = 1e15;

unistring Digits(const std::string& ascii)
{
    return unistring::FromUTF8(ascii);
}

// The digits of |v| with the decimals asked for, and the separators put in.
unistring FixedDigits(double v, int decimals, bool trimZeros, bool group, char16_t decimalPoint, char16_t grouping)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(v));
    std::string s = buffer;
    std::string whole = s, fraction;
    if (const size_t dot = s.find('.'); dot != std::string::npos) {
        whole = s.substr(0, dot);
        fraction = s.substr(dot + 1);
    }
    // A fraction of 50 keeps 5, and one of 00 keeps nothing, in which case no decimal point is
    // written either.
    if (trimZeros)
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
    unistring out;
    for (size_t i = 0; i < whole.size(); ++i) {
        // Counts from the right: in 1234567 a separator goes before index 1, with 6 digits left,
        // and before index 4, with 3 left, giving 1,234,567.
        if (group && i > 0 && (whole.size() - i) % 3 == 0)
            out += grouping;
        out += char16_t(whole[i]);
    }
    if (!fraction.empty()) {
        out += decimalPoint;
        out += Digits(fraction);
    }
    return out;
}

unistring Scientific(double v, int decimals, char16_t decimalPoint)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*E", decimals, std::fabs(v));
    unistring out = Digits(buffer);
    if (const size_t dot = out.find(u'.'); dot != unistring::npos)
        out[dot] = decimalPoint;
    return out;
}

// Looks at the drawn digits and not at the value, so -0.004 at two decimals, drawn as 0.00, counts
// as zero. Separators and signs are passed over.
bool IsZero(const unistring& digits)
{
    for (size_t i = 0; i < digits.size(); ++i)
        if (digits[i] >= u'1' && digits[i] <= u'9')
            return false;
    return true;
}

unistring Padded(int v, bool leadingZero)
{
    std::string s = std::to_string(v);
    if (leadingZero && s.size() < 2)
        s.insert(0, "0");
    return Digits(s);
}

unistring FromICU(const icu::UnicodeString& s)
{
    return unistring(std::u16string_view(reinterpret_cast<const char16_t*>(s.getBuffer()), size_t(s.length())));
}

// Month and weekday names of the locale.
struct Names {
    // Null when ICU has no symbols for the locale; Month then falls back to the month's number and
    // Weekday to nothing. The name lists belong to this object.
    std::unique_ptr<icu::DateFormatSymbols> symbols;
    explicit Names(const DBLocale& locale)
    {
        UErrorCode status = U_ZERO_ERROR;
        symbols = std::make_unique<icu::DateFormatSymbols>(icu::Locale(locale.name.c_str()), status);
        if (U_FAILURE(status))
            symbols.reset();
    }
    static unistring Of(const icu::UnicodeString* list, int32_t count, int32_t index)
    {
        if (!list || index < 0 || index >= count)
            return {};
        return FromICU(list[index]);
    }
    unistring Month(int month, bool abbreviated) const
    {
        if (!symbols)
            return Padded(month, false);
        int32_t count = 0;
        const icu::UnicodeString* list = abbreviated ? symbols->getShortMonths(count) : symbols->getMonths(count);
        return Of(list, count, month - 1);
    }
    enum Width { kWide, kShort, kLetter };
    // ICU counts weekdays from 1 (Sunday).
    unistring Weekday(int sundayBased, Width width) const
    {
        if (!symbols)
            return {};
        int32_t count = 0;
        const icu::UnicodeString* list = width == kWide ? symbols->getWeekdays(count)
            : width == kShort ? symbols->getShortWeekdays(count)
                              : symbols->getWeekdays(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::NARROW);
        // The caller counts from 0, so Sunday goes from 0 to 1 and Saturday from 6 to 7.
        return Of(list, count, sundayBased + 1);
    }
};

// A calendar at the day in GMT. Dates before the Gregorian reform stay
// proleptic, as the engine counts them.
std::unique_ptr<icu::GregorianCalendar> CalendarAt(int year, int month, int day, UErrorCode& status)
{
    std::unique_ptr<icu::TimeZone> gmt(icu::TimeZone::createTimeZone("GMT"));
    auto calendar = std::make_unique<icu::GregorianCalendar>(*gmt, status);
    // Moves the change of calendar 100 million days before 1970. With ICU's usual change in
    // October 1582, earlier dates would be taken as Julian and fall on other days.
    calendar->setGregorianChange(-8.64e15, status);
    // A new calendar holds the present moment; without this its time of day would stay in the
    // result, which is to be midnight.
    calendar->clear();
    calendar->set(year, month - 1, day);
    return calendar;
}

// The date by an ICU pattern in the Japanese calendar: eras and their years.
unistring JapaneseEra(int year, int month, int day, const char* pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    const auto calendar = CalendarAt(year, month, day, status);
    const UDate when = calendar->getTime(status);
    icu::SimpleDateFormat format(icu::UnicodeString(pattern), icu::Locale("ja_JP@calendar=japanese"), status);
    if (U_FAILURE(status))
        return {};
    // The calendar's time is midnight GMT, so a formatter left in a zone west of it would show the
    // day before.
    format.setTimeZone(calendar->getTimeZone());
    icu::UnicodeString out;
    format.format(when, out);
    return FromICU(out);
}

int DayOfYear(int year, int month, int day)
{
    static constexpr int kBefore[] = { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334 };
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // 1 March is 59 + 1 = 60, and 61 in a leap year, where the extra day counts from March on. The
    // month must be 1 to 12.
    return kBefore[month - 1] + day + (leap && month > 2 ? 1 : 0);
}

// Day 1 (1 January of year 1) was a Monday; 0 is Sunday here.
int Weekday(int64_t dayNumber)
{
    // Day 7 gives 0, a Sunday. The added 7 keeps days before 1 in range: -1 gives 6 and not -1.
    return int(((dayNumber % 7) + 7) % 7);
}

unistring FormatWithICU(int64_t dayNumber, icu::DateFormat::EStyle icuStyle, const DBLocale& locale)
{
    int y, m, d;
    DBData::DateParts(dayNumber, y, m, d);
    UErrorCode status = U_ZERO_ERROR;
    const auto calendar = CalendarAt(y, m, d, status);
    const UDate when = calendar->getTime(status);
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icuStyle, icu::Locale(locale.name.c_str())));
    if (U_FAILURE(status) || !format)
        return {};
    format->setTimeZone(calendar->getTimeZone());
    // The formatter's own calendar would switch to Julian for early dates, so it gets a copy of
    // this one; it is a clone because the formatter takes ownership.
    format->adoptCalendar(calendar->clone());
    icu::UnicodeString out;
    format->format(when, out);
    return FromICU(out);
}

// The digits of a negative number drawn in a negative style.
unistring Negative(const unistring& digits, uint8_t negativeStyle)
{
    switch (negativeStyle) {
    case kTrailingMinus: return digits + u"-";
    case kParentheses: return unistring(u"(") + digits + u")";
    case kAngleBrackets: return unistring(u"<") + digits + u">";
    case kTrailingTriangle: return digits + u"▲";
    case kLeadingTriangle: return unistring(u"▲") + digits;
    default: return unistring(u"-") + digits;
    }
}

// A number as entered keeps its digits; only its sign takes the style.
unistring AsEntered(const unistring& text, uint8_t negativeStyle)
{
    // With kParentheses, -5 becomes (5). A lone minus has no digits to wrap and is returned as it
    // is.
    if (text.size() < 2 || text[0] != u'-')
        return text;
    return Negative(text.substr(1), negativeStyle);
}

}

bool UseJapaneseDate(const DBFileUser& file, const TDateStyle&)
{
    // Only the language counts, so ja and ja_JP both match whatever the region; the style has no
    // say.
    return icu::Locale(file.GetLocale().name.c_str()).getLanguage() == std::string_view("ja");
}

bool IsConvertedFromFLJ(const DBLocale&)
{
    return false;
}

unistring FormatNumber(double v, const TNumericStyle& style, const DBLocale& locale)
{
    // Infinity and NaN have no digits to lay out, so they are caught before any style is looked
    // at.
    if (!std::isfinite(v))
        return u"?";
    const uint16_t type = style.FormatType();
    if (type == 0)
        return AsEntered(DBData::Number(v).GetAsText(locale), style.negativeStyle);
    if (type == TNumericStyle::kBoolean)
        return v != 0 ? style.trueText : style.falseText;
    const bool system = style.flags & TNumericStyle::kUseSystemSettings;
    const char16_t decimalPoint = system ? locale.DecimalSeparator() : style.decimalPoint;
    const char16_t grouping = system ? locale.GroupingSeparator() : style.thousandsSeparator;
    const int decimals = std::clamp<int>(style.decimalDigits, 0, TNumericStyle::kMaxDecimals);
    const bool trim = !(style.flags & TNumericStyle::kFixedDecimals);
    // A percentage is drawn from 100 times the value, so 0.256 shows as 25.6%. The limit for fixed
    // notation applies to this product, while the sign is still taken from v.
    double magnitude = type == TNumericStyle::kPercent ? v * 100 : v;
    unistring digits;
    if (type == TNumericStyle::kScientific || std::fabs(magnitude) >= kLargestFixed)
        digits = Scientific(magnitude, decimals, decimalPoint);
    else
        digits = FixedDigits(magnitude, decimals, trim, style.flags & TNumericStyle::kThousandsSeparator, decimalPoint,
            grouping);
    // Judged after rounding: 0.004 at two decimals is blank too. It comes before the percent sign
    // and currency so that neither is left standing alone.
    if ((style.flags & TNumericStyle::kBlankIfZero) && IsZero(digits))
        return {};
    if (type == TNumericStyle::kPercent)
        digits += u'%';
    // The symbol joins the digits before the sign does, so -5 with a leading $ becomes -$5, or
    // ($5) in parentheses.
    if (type == TNumericStyle::kCurrency) {
        const bool spaced = style.flags & TNumericStyle::kSymbolSpaced;
        if (style.flags & TNumericStyle::kSymbolLeading)
            digits = style.currency + (spaced ? u" " : u"") + digits;
        else
            digits = digits + (spaced ? u" " : u"") + style.currency;
    }
    // A value that rounds to zero shows no sign.
    if (v >= 0 || IsZero(digits))
        return digits;
    return Negative(digits, style.negativeStyle);
}

unistring ApplyNumFormat(const DBLocale& locale, const DBData& value, const TNumericStyle& style)
{
    // Without a format the text is made from the value itself, so text that is not a pure number
    // survives; AsNumber is used only when there is a number format to apply.
    if (style.FormatType() != 0)
        return FormatNumber(value.AsNumber(), style, locale);
    return AsEntered(value.GetAsText(locale), style.negativeStyle);
}

unistring FormatDate(int64_t dayNumber, const TDateStyle& style, const DBLocale& locale)
{
    if (dayNumber < 1)
        return {};
    int y, m, d;
    DBData::DateParts(dayNumber, y, m, d);
    switch (style.formatType) {
    case TDateStyle::kNumeric: {
        unistring out;
        // The locale's order decides the sequence: for MDY, 7 March 2024 with leading zeros and a
        // slash gives 03/07/2024. A letter other than M or D stands for the year.
        const std::string order = locale.DateOrder();
        for (size_t i = 0; i < order.size(); ++i) {
            if (i)
                out += style.separator;
            switch (order[i]) {
            case 'M': out += Padded(m, style.monthStyle == TDateStyle::kLeadingZero); break;
            case 'D': out += Padded(d, style.dayStyle == TDateStyle::kLeadingZero); break;
            default: out += Digits(std::to_string(y)); break;
            }
        }
        return out;
    }
    case TDateStyle::kAbbreviated: return FormatWithICU(dayNumber, icu::DateFormat::kMedium, locale);
    case TDateStyle::kLong: return FormatWithICU(dayNumber, icu::DateFormat::kFull, locale);
    case TDateStyle::kCustom: {
        const Names names(locale);
        const DBLocale japanese { "ja_JP" };
        const bool monthZero = style.monthStyle == TDateStyle::kLeadingZero;
        const bool dayZero = style.dayStyle == TDateStyle::kLeadingZero;
        const int weekday = Weekday(dayNumber);
        // Five separators frame four elements: 0 goes before the first, 1 to 3 between them and 4
        // after the last. They are written even where an element draws nothing.
        unistring out = style.separators[0];
        for (size_t i = 0; i < 4; ++i) {
            if (i)
                out += style.separators[i];
            switch (style.elements[i]) {
            case TDateStyle::kWeekdayName: out += names.Weekday(weekday, Names::kWide); break;
            case TDateStyle::kWeekdayAbbrev: out += names.Weekday(weekday, Names::kShort); break;
            case TDateStyle::kWeekdayLetter: out += names.Weekday(weekday, Names::kLetter); break;
            case TDateStyle::kMonthName: out += names.Month(m, false); break;
            case TDateStyle::kMonthAbbrev: out += names.Month(m, true); break;
            case TDateStyle::kMonthNumber: out += Padded(m, monthZero); break;
            case TDateStyle::kYear: out += Digits(std::to_string(y)); break;
            case TDateStyle::kYearTwoDigits: out += Padded(y % 100, true); break;
            case TDateStyle::kDayNumber: out += Padded(d, dayZero); break;
            case TDateStyle::kDayOfYear: out += Digits(std::to_string(DayOfYear(y, m, d))); break;
            case TDateStyle::kJDay: out += Padded(d, dayZero) + u"日"; break;
            case TDateStyle::kJMonth: out += Padded(m, monthZero) + u"月"; break;
            case TDateStyle::kEraName: out += JapaneseEra(y, m, d, "GGGG"); break;
            case TDateStyle::kEraYear: out += JapaneseEra(y, m, d, "y"); break;
            case TDateStyle::kEraNameAndYear: out += JapaneseEra(y, m, d, "GGGGy年"); break;
            case TDateStyle::kJWeekday: out += Names(japanese).Weekday(weekday, Names::kShort); break;
            case TDateStyle::kJWeekdayBracketed:
                out += unistring(u"(") + Names(japanese).Weekday(weekday, Names::kShort) + u")";
                break;
            default: break;
            }
        }
        out += style.separators[4];
        return out;
    }
    default: return DBData::Date(dayNumber).GetAsText(locale);
    }
}

unistring FormatTime(double seconds, const TTimeStyle& style)
{
    const uint16_t type = style.FormatType();
    if (type == 0 || !std::isfinite(seconds))
        return DBData::Time(seconds).GetAsText();
    const bool negative = seconds < 0;
    // The sign is taken off before rounding down, so -1.5 becomes 1 second with a minus and not 2;
    // fractions of a second are dropped.
    const int64_t total = int64_t(std::floor(std::fabs(seconds)));
    int64_t h = total / 3600;
    const int min = int((total / 60) % 60), sec = int(total % 60);
    const bool hours24 = style.flags & TTimeStyle::k24Hour;
    // Must be read before h is cut to 12 hours. 13 hours gives pm and 1, 0 hours gives am and 12,
    // and 25 hours wraps round to am and 1.
    const bool pm = (h % 24) >= 12;
    if (!hours24) {
        h %= 12;
        if (h == 0)
            h = 12;
    }
    const char16_t sep = (style.flags & TTimeStyle::kUseSeparator) ? style.separator : u':';
    const bool zero = style.minSecStyle == TTimeStyle::kLeadingZero;
    // The cap keeps a very long duration within the int that Padded takes.
    unistring out = Padded(int(std::min<int64_t>(h, 999999999)), style.hourStyle == TTimeStyle::kLeadingZero);
    if (type & (TTimeStyle::kHoursMinutesSeconds | TTimeStyle::kHoursMinutes)) {
        out += sep;
        out += Padded(min, zero);
    }
    if (type & TTimeStyle::kHoursMinutesSeconds) {
        out += sep;
        out += Padded(sec, zero);
    }
    if (negative)
        out = unistring(u"-") + out;
    // The marker goes outside the sign, since the minus is already in place. In 24-hour style the
    // suffix is used, and an empty marker adds no space.
    const unistring& marker = hours24 ? style.suffix24 : (pm ? style.pmText : style.amText);
    if (marker.empty())
        return out;
    const bool prefixed = style.flags & (hours24 ? TTimeStyle::k24HourTextPrefixed : TTimeStyle::k12HourTextPrefixed);
    return prefixed ? marker + u" " + out : out + u" " + marker;
}

// Sets text in every case; the result only tells whether the format changed it from the plain
// text, so a format that draws the same text gives false.
bool ApplyDataFormat(const DBLocale& locale, const DBData& value, const BaseExtendedAttrs& attrs,
    bool useObjectFormats, unistring& text)
{
    const unistring plain = value.GetAsText(locale);
    text = plain;
    if (!useObjectFormats)
        return false;
    switch (value.GetKind()) {
    case DBData::Kind::kNumber:
        text = FormatNumber(value.GetNumber(), attrs.number, locale);
        break;
    case DBData::Kind::kDate:
        text = FormatDate(int64_t(value.GetNumber()), attrs.date, locale);
        break;
    case DBData::Kind::kTime:
        text = FormatTime(value.GetNumber(), attrs.time);
        break;
    case DBData::Kind::kTimestamp: {
        const double s = value.GetNumber();
        // Rounding down, not toward zero, keeps the remainder from 0 up to a day even for a
        // negative timestamp, so FormatTime gets no negative time.
        const int64_t day = int64_t(std::floor(s / 86400));
        // With neither part formatted the plain text stands, and is not put together again from
        // two halves.
        if (attrs.date.formatType == TDateStyle::kAsEntered && attrs.time.FormatType() == 0)
            break;
        text = FormatDate(day, attrs.date, locale) + u" " + FormatTime(s - double(day) * 86400, attrs.time);
        break;
    }
    default:
        break;
    }
    return text != plain;
}

bool ApplyNegativeColor(const DBData& value, const BaseExtendedAttrs& attrs, BaseCharacterStyle& style)
{
    // Written as a negated less-than so that NaN is turned away too. Numbers shown as entered or
    // as boolean text keep their colour.
    if (value.GetKind() != DBData::Kind::kNumber || !(value.GetNumber() < 0)
        || !(attrs.number.flags & TNumericStyle::kUseNegativeColor) || attrs.number.FormatType() == 0
        || attrs.number.FormatType() == TNumericStyle::kBoolean)
        return false;
    style.color = attrs.number.negativeColor;
    // The mask bit marks the colour as set in this style; the other attributes stay as the caller
    // gave them.
    style.mask |= BaseCharacterStyle::kMaskColor;
    return true;
}

}
