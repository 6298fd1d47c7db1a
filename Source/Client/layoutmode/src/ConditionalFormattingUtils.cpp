/*
 * Turns conditional formatting rules into the texts of a two-column list, one column for the
 * condition and one for the formatting. The wording comes from string resources picked by operator
 * code or by format setting, and the rule's values are filled in as formula literals. Those
 * literals come from the GetParameterStr pair: numbers stay as typed, dates and times become
 * function calls, and anything else is quoted. The locale decides how a typed value is read.
 */
#include "layoutmode/ConditionalFormattingUtils.h"

#include "Stratum/DBData.h"
#include "Stratum/DBResource.h"

#include <cmath>
#include <string>

using Vireo::unistring;

namespace {

constexpr int16_t kStrings = 129;
// Operator codes are added to the base: code 1 reads text 885 and code 20 reads 904, right before
// the first formatting text at 905.
constexpr int16_t kFormulaLabel = 864, kOperatorBase = 884;
constexpr uint16_t kLastOperator = 20;
// The names of the functions that make dates, times and timestamps, from
// the engine's lists of calculation functions.
constexpr int16_t kDateFunctions = 140, kTimeFunctions = 142, kTimestampFunctions = 143;
constexpr int64_t kSecondsPerDay = 86400;

unistring Res(int16_t list, int16_t index) { return Vireo::DBResource::GetResourceString(list, index); }
unistring FunctionName(int16_t list) { return Vireo::DBResource::GetResourceString(list, 0, 1); }
unistring Num(int64_t n) { return unistring::FromUTF8(std::to_string(n)); }
unistring Quoted(const unistring& value) { return unistring(u"\"") + value.str() + u"\""; }
// Stands in for a missing value, so that a condition never shows a gap.
const unistring kEmptyLiteral = u"\"\"";

bool IsQuoted(const unistring& value)
{
    // The length test matters for a lone quotation mark, which both starts and ends with one;
    // Unquoted would then compute a length below zero.
    return value.size() > 1 && value.starts_with(u"\"") && value.ends_with(u"\"");
}

unistring Unquoted(const unistring& value) { return IsQuoted(value) ? value.substr(1, value.size() - 2) : value; }

// Typed values keep no surrounding blanks.
void Clean(unistring& text)
{
    auto& s = text.str();
    const size_t start = s.find_first_not_of(u" \t\r\n");
    // Text of nothing but blanks is emptied here, as substr would throw for a start of npos.
    if (start == std::u16string::npos) {
        s.clear();
        return;
    }
    // For two blanks, "12" and one blank, start is 2 and the last character is at 3, which gives a
    // length of 2.
    s = s.substr(start, s.find_last_not_of(u" \t\r\n") - start + 1);
}

// The value as the engine reads it for the type; the kind stays empty
// when it is not one.
Vireo::DBData Read(const unistring& text, const Vireo::DBLocale& locale, Vireo::DBDataType type)
{
    Vireo::DBData data;
    // A true result from SetAsText means that the text could not be read as the type.
    if (data.SetAsText(text, type, locale))
        return {};
    return data;
}

// The data is used only for dates and times, which are rebuilt from the value; for the other types
// it may be empty. Text the user already put in quotes gets no second pair.
unistring Literal(const Vireo::DBData& data, Vireo::DBDataType type, const unistring& text)
{
    switch (type) {
    case Vireo::DBDataType::kNumber:
        return text;
    case Vireo::DBDataType::kDate:
        return ConditionalFormattingUtils::GetDateString(int64_t(data.GetNumber()));
    case Vireo::DBDataType::kTime:
        return ConditionalFormattingUtils::GetTimeString(data.GetNumber());
    case Vireo::DBDataType::kTimestamp:
        return ConditionalFormattingUtils::GetTimeStampString(data.GetNumber());
    default:
        return IsQuoted(text) ? text : Quoted(text);
    }
}

unistring ConditionText(const Vireo::DBLocale& locale, const Vireo::CFCondition& rule)
{
    // Operator 0 marks a rule given by a formula, shown after its label in place of an operator
    // text.
    if (rule.op == 0) {
        unistring text = Res(kStrings, kFormulaLabel);
        text += u" ";
        text += rule.formula.empty() ? kEmptyLiteral : rule.formula;
        return text;
    }
    // Codes past the last operator would read the formatting texts.
    if (rule.op > kLastOperator)
        return {};
    unistring text = Res(kStrings, int16_t(kOperatorBase + rule.op));
    // Puts a value into the numbered placeholder and stores the result, so that a second call
    // works on the text the first one filled.
    auto fill = [&](const unistring& value, int index) { text = Vireo::DBResource::SetParamText(text, value, index); };
    switch (rule.op) {
    case 1:
    case 2: {
        unistring first, second;
        // Unsorted, so the list shows the two limits in the order they were entered.
        ConditionalFormattingUtils::GetParameterStr(rule.firstValue, rule.secondValue, locale, false, first, second, false);
        fill(first, 0);
        fill(second, 1);
        break;
    }
    case 3: case 4: case 5: case 6: case 7: case 8: case 17: case 18: case 19: case 20:
        // These operators show a value by its type, so a number appears without quotes.
        fill(ConditionalFormattingUtils::GetParameterStr(rule.firstValue, locale, false), 0);
        break;
    case 9: case 10: case 11: case 12:
        // These compare text, so even 5 is shown in quotes.
        fill(ConditionalFormattingUtils::GetParameterStr(rule.firstValue, locale, true), 0);
        break;
    // Codes 13 to 16 take no value and show their text as it is.
    default:
        break;
    }
    return text;
}

unistring FormattingText(const Vireo::CFCondition& rule)
{
    const Vireo::CFCondition::Formatting& f = rule.formatting;
    const uint16_t flags = rule.flags;
    // The order of the table is the order in the finished text, which is why the numbers are not
    // sorted. Weight 2 with underline 1 gives texts 905 and 907 with a comma between. Tests on one
    // field exclude each other, while the flag bits can hold together.
    const struct {
        bool holds;
        int16_t text;
    } items[] = {
        { f.fontWeight == 2, 905 },
        { f.fontStyle == 2, 906 },
        { f.strikethrough, 909 },
        { f.fontVariant == 2, 911 },
        { f.underline == 1, 907 },
        { f.underline == 2, 910 },
        { f.underline == 3, 912 },
        { f.textTransform == 3, 913 },
        { f.textTransform == 4, 914 },
        { f.textTransform == 2, 915 },
        { f.hasHighlight && f.highlight == Vireo::CFCondition::kHighlightYellowColor, 916 },
        { f.glyphVariant == 2, 917 },
        { f.glyphVariant == 3, 918 },
        { f.fontStretch == 6, 919 },
        { f.fontStretch == 9, 920 },
        { (flags & 0x08) != 0, 921 },
        { (flags & 0x10) != 0, 922 },
        { (flags & 0x02) != 0, 923 },
        { (flags & 0x04) != 0, 924 },
        { (flags & 0x80) != 0, 925 },
    };
    unistring text;
    for (const auto& item : items) {
        if (!item.holds)
            continue;
        if (!text.empty())
            text += u", ";
        text += Res(kStrings, item.text);
    }
    return text;
}

}

// An index past the end or an unknown column gives an empty text instead of an error.
unistring ConditionalFormattingUtils::GetItemText(const Vireo::DBLocale& locale,
    std::vector<Vireo::CFCondition> conditions, size_t index, int column)
{
    if (index >= conditions.size())
        return {};
    if (column == kConditionColumn)
        return ConditionText(locale, conditions[index]);
    if (column == kFormattingColumn)
        return FormattingText(conditions[index]);
    return {};
}

unistring ConditionalFormattingUtils::GetParameterStr(const unistring& value, const Vireo::DBLocale& locale, bool asText)
{
    if (value.empty())
        return kEmptyLiteral;
    // Quotes are added without looking for existing ones, unlike in Literal.
    if (asText)
        return Quoted(value);
    const Vireo::DBDataType type = Vireo::DBData::GuessDataType(value, locale);
    // The value is guessed once and then read as that type, so a date typed in the locale's form
    // comes out as a function call.
    return Literal(Read(value, locale, type), type, value);
}

// Turns two values into literals of one common type, so that they can be compared, and on request
// puts the smaller first.
void ConditionalFormattingUtils::GetParameterStr(const unistring& first, const unistring& second,
    const Vireo::DBLocale& locale, bool asText, unistring& outFirst, unistring& outSecond, bool sort)
{
    if (first.empty() && second.empty()) {
        outFirst = outSecond = kEmptyLiteral;
        return;
    }
    unistring a = first, b = second;
    Clean(a);
    Clean(b);
    bool firstGreater = false;
    if (asText) {
        outFirst = Quoted(a);
        outSecond = Quoted(b);
        // As text the order goes character by character, so "9" counts as greater than "10".
        firstGreater = a.str() > b.str();
    } else {
        Vireo::DBDataType taken = Vireo::DBDataType::kText;
        Vireo::DBData da, db;
        if (!a.empty() && !b.empty()) {
            // The first type that fits both values wins. "9" and "10" are compared as numbers and
            // stay in order; "10" and "abc" share no type and both end up quoted. If one value is
            // empty the loop is skipped and text is used.
            for (Vireo::DBDataType type : { Vireo::DBDataType::kNumber, Vireo::DBDataType::kDate,
                     Vireo::DBDataType::kTime, Vireo::DBDataType::kTimestamp }) {
                da = Read(a, locale, type);
                db = Read(b, locale, type);
                if (da.GetKind() != Vireo::DBData::Kind::kEmpty && db.GetKind() != Vireo::DBData::Kind::kEmpty) {
                    taken = type;
                    break;
                }
            }
        }
        if (taken != Vireo::DBDataType::kText) {
            outFirst = Literal(da, taken, a);
            outSecond = Literal(db, taken, b);
            firstGreater = da.GetNumber() > db.GetNumber();
        } else {
            outFirst = Literal({}, taken, a);
            outSecond = Literal({}, taken, b);
            // Compared without quotes, so that a value typed with them sorts like the same value
            // without.
            firstGreater = Unquoted(outFirst).str() > Unquoted(outSecond).str();
        }
    }
    if (sort && firstGreater)
        std::swap(outFirst, outSecond);
}

unistring ConditionalFormattingUtils::GetDateString(int64_t day)
{
    int year = 0, month = 0, dayOfMonth = 0;
    Vireo::DBData::DateParts(day, year, month, dayOfMonth);
    unistring text = FunctionName(kDateFunctions);
    text += u"(";
    // The arguments go month, day, year, separated by semicolons whatever the locale.
    text += Num(month) + u";" + Num(dayOfMonth).str() + u";" + Num(year).str() + u")";
    return text;
}

// Fractions of a second are dropped: 45296.7 becomes 12;34;56. Hours do not wrap at 24, so 90000
// gives 25;0;0.
unistring ConditionalFormattingUtils::GetTimeString(double seconds)
{
    const int64_t whole = int64_t(std::floor(seconds));
    unistring text = FunctionName(kTimeFunctions);
    text += u"(";
    text += Num(whole / 3600) + u";" + Num(whole / 60 % 60).str() + u";" + Num(whole % 60).str() + u")";
    return text;
}

unistring ConditionalFormattingUtils::GetTimeStampString(double seconds)
{
    const int64_t whole = int64_t(std::floor(seconds));
    // Splits the seconds into whole days and the rest: 90061 is day 1 and 3661 seconds, a time of
    // 1;1;1. The day number goes to GetDateString, which uses the same count.
    const int64_t day = whole / kSecondsPerDay;
    const int64_t time = whole % kSecondsPerDay;
    unistring text = FunctionName(kTimestampFunctions);
    text += u"(";
    text += GetDateString(day);
    text += u"; ";
    text += GetTimeString(double(time));
    text += u")";
    return text;
}
