/*
 * Implements the built-in functions, constants and Get parameters of the formula language. A name
 * is looked up without regard to case in a fixed table, whose entry carries the argument limits
 * and a pointer to the implementation. Implementations take values through a few small converters
 * for text, number, whole number, day and seconds, and return a fresh value. A calculation with no
 * answer, such as a division by zero, gives the text "?", while a missing or unreadable date
 * mostly gives an empty value. The only state changed after start-up is the collator that text
 * comparison creates on first use.
 */
#include "CalcFunctions.h"

#include "ClampedInt.h"
#include "Stratum/DBFileUser.h"

#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <mutex>

namespace Vireo::calc {

namespace {

using Args = std::vector<DBData>;

unistring T(const DBData& d, const EvalContext& c) { return d.GetAsText(c.locale); }
double N(const DBData& d) { return d.AsNumber(); }
DBData Num(double v) { return DBData::Number(v); }
DBData Txt(unistring v) { return DBData::Text(std::move(v)); }
// Whole number for counts and positions, rounded down, so -1.5 becomes -2. The small addend
// absorbs binary rounding noise: a computed 2.9999999999 counts as 3. The clamp keeps sums of two
// such values within int64_t.
int64_t I(const DBData& d) { return ClampedInt(std::floor(N(d) + 1e-9)); }

// The apostrophe counts as part of a word, so "don't" is one word, while "well-known" is two.
bool IsWordChar(char16_t c) { return u_isalnum(c) || c == u'\''; }

// Half-open range of text units: end is one past the word's last unit.
struct WordSpan {
    size_t start, end;
};

// Skips separators, then takes the longest run of word characters. The test before storing drops
// the empty run left when the text ends in separators, so each span holds at least one unit.
std::vector<WordSpan> Words(const unistring& s)
{
    std::vector<WordSpan> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && !IsWordChar(s[i]))
            ++i;
        size_t b = i;
        while (i < s.size() && IsWordChar(s[i]))
            ++i;
        if (i > b)
            out.push_back({ b, i });
    }
    return out;
}

// The day number of a value read as a date.
bool AsDay(const DBData& d, int64_t& day)
{
    // A timestamp is rounded down to its day, which also holds for values before day 0. A plain
    // number counts as a date only from 1 up. Callers must use day only when the result is true.
    switch (d.GetKind()) {
    case DBData::Kind::kDate: day = ClampedInt(d.GetNumber()); return true;
    case DBData::Kind::kTimestamp: day = ClampedInt(std::floor(d.GetNumber() / 86400.0)); return true;
    case DBData::Kind::kNumber: day = ClampedInt(d.GetNumber()); return day > 0;
    case DBData::Kind::kText: {
        DBData x;
        if (x.SetAsText(d.GetText(), DBDataType::kDate))
            return false;
        day = int64_t(x.GetNumber());
        return true;
    }
    default: return false;
    }
}

// Seconds for the time functions: a timestamp gives up its whole days, so 86400 * 5 + 60 yields
// 60, and text is parsed as a time. Other kinds give their number as it is, so a time over 24
// hours keeps its full length.
double AsSeconds(const DBData& d)
{
    if (d.GetKind() == DBData::Kind::kTimestamp)
        return std::fmod(d.GetNumber(), 86400.0);
    if (d.GetKind() == DBData::Kind::kText) {
        DBData x;
        x.SetAsText(d.GetText(), DBDataType::kTime);
        return x.AsNumber();
    }
    return N(d);
}

// Text functions.
DBData Left(const Args& a, const EvalContext& c)
{
    unistring s = T(a[0], c);
    // A negative count becomes 0 and one past the end becomes the whole text.
    int64_t n = std::max<int64_t>(0, I(a[1]));
    return Txt(s.substr(0, size_t(std::min<int64_t>(n, int64_t(s.size())))));
}
DBData Right(const Args& a, const EvalContext& c)
{
    unistring s = T(a[0], c);
    int64_t n = std::clamp<int64_t>(I(a[1]), 0, int64_t(s.size()));
    // The clamp above keeps this subtraction from wrapping below zero.
    return Txt(s.substr(s.size() - size_t(n)));
}
DBData Middle(const Args& a, const EvalContext& c)
{
    unistring s = T(a[0], c);
    // Turns the 1-based start into an offset; starts below 1 count as 1 and do not shorten the
    // count. Middle("abcde"; 2; 3) takes offset 1 and three units, "bcd".
    int64_t start = std::max<int64_t>(1, I(a[1])) - 1;
    int64_t n = std::max<int64_t>(0, I(a[2]));
    if (start >= int64_t(s.size()))
        return Txt({});
    return Txt(s.substr(size_t(start), size_t(n)));
}
// Counts UTF-16 units, the same units that Left, Middle and Position work in.
DBData Length(const Args& a, const EvalContext& c) { return Num(double(T(a[0], c).size())); }
DBData Upper(const Args& a, const EvalContext& c) { return Txt(T(a[0], c).Uppercase()); }
DBData Lower(const Args& a, const EvalContext& c) { return Txt(T(a[0], c).Lowercase()); }
DBData Proper(const Args& a, const EvalContext& c)
{
    unistring s = T(a[0], c).Lowercase();
    // Each word start is replaced by exactly one unit, so the spans found beforehand stay valid
    // throughout the loop.
    for (const auto& w : Words(s))
        s[w.start] = unistring(std::u16string(1, s[w.start])).Uppercase()[0];
    return Txt(s);
}
// Strips spaces alone; tabs and line breaks at either end stay.
DBData Trim(const Args& a, const EvalContext& c)
{
    unistring s = T(a[0], c);
    size_t b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return Txt(s.substr(b, e - b));
}
// Caseless search from a 1-based start for the n-th occurrence; 0 when none.
DBData Position(const Args& a, const EvalContext& c)
{
    unistring s = T(a[0], c).Lowercase(), find = T(a[1], c).Lowercase();
    int64_t start = a.size() > 2 ? I(a[2]) : 1;
    int64_t occurrence = a.size() > 3 ? I(a[3]) : 1;
    // An empty search text would match everywhere, so it is answered with 0 here, as are a start
    // before the text and occurrence 0.
    if (find.empty() || start < 1 || occurrence == 0)
        return Num(0);
    if (occurrence > 0) {
        size_t p = size_t(start - 1);
        for (int64_t k = 0; k < occurrence; ++k) {
            // Each further search begins one unit after the last match's start, so overlapping
            // matches count. Position("banana"; "an"; 1; 2) finds offset 1, searches again from 2,
            // finds 3 and returns 4.
            p = s.find(std::u16string_view(find), k == 0 ? p : p + 1);
            if (p == unistring::npos)
                return Num(0);
        }
        return Num(double(p + 1));
    }
    // A negative occurrence searches backwards, from the start position towards the beginning.
    // Position("banana"; "an"; 6; -1) looks back from offset 5, finds the match at 3 and returns
    // 4.
    size_t p = std::min<size_t>(size_t(start - 1), s.size());
    for (int64_t k = 0; k < -occurrence; ++k) {
        p = s.str().rfind(find.str(), k == 0 ? p : p - 1);
        if (p == unistring::npos || (p == 0 && k + 1 < -occurrence))
            return Num(p == unistring::npos ? 0 : double(p + 1));
    }
    return Num(double(p + 1));
}
DBData Substitute(const Args& a, const EvalContext& c)
{
    unistring s = T(a[0], c), from = T(a[1], c), to = T(a[2], c);
    // An empty search text leaves the text unchanged. Unlike in Position, neither text is
    // lowercased first.
    if (!from.empty())
        s.ReplaceAll(from, to);
    return Txt(s);
}
DBData PatternCount(const Args& a, const EvalContext& c)
{
    unistring s = T(a[0], c).Lowercase(), find = T(a[1], c).Lowercase();
    if (find.empty())
        return Num(0);
    int n = 0;
    // Advances by one unit, not by the length of the match, so "aa" is counted twice in "aaa".
    for (size_t p = s.find(std::u16string_view(find)); p != unistring::npos; p = s.find(std::u16string_view(find), p + 1))
        ++n;
    return Num(n);
}
DBData Exact(const Args& a, const EvalContext& c) { return DBData::Boolean(T(a[0], c) == T(a[1], c)); }
DBData WordCount(const Args& a, const EvalContext& c) { return Num(double(Words(T(a[0], c)).size())); }
// Cuts one stretch from the first word's start to the n-th word's end, so punctuation between the
// words survives and anything before the first word goes: LeftWords("(one, two) three"; 2) is
// "one, two".
DBData LeftWords(const Args& a, const EvalContext& c)
{
    unistring s = T(a[0], c);
    auto w = Words(s);
    int64_t n = std::min<int64_t>(I(a[1]), int64_t(w.size()));
    if (n <= 0)
        return Txt({});
    return Txt(s.substr(w[0].start, w[size_t(n - 1)].end - w[0].start));
}
DBData RightWords(const Args& a, const EvalContext& c)
{
    unistring s = T(a[0], c);
    auto w = Words(s);
    int64_t n = std::min<int64_t>(I(a[1]), int64_t(w.size()));
    if (n <= 0)
        return Txt({});
    // n is at least 1 and at most the number of words here, so the index is valid; n equal to that
    // number starts at the first word.
    size_t b = w[w.size() - size_t(n)].start;
    return Txt(s.substr(b, w.back().end - b));
}
DBData MiddleWords(const Args& a, const EvalContext& c)
{
    unistring s = T(a[0], c);
    auto w = Words(s);
    int64_t first = std::max<int64_t>(1, I(a[1]));
    int64_t n = I(a[2]);
    if (n <= 0 || first > int64_t(w.size()))
        return Txt({});
    // Last word wanted, 1-based and inclusive. With four words, first 2 and n 2, last is 3, and
    // the cut runs from the start of word 2 to the end of word 3.
    int64_t last = std::min<int64_t>(first + n - 1, int64_t(w.size()));
    size_t b = w[size_t(first - 1)].start;
    return Txt(s.substr(b, w[size_t(last - 1)].end - b));
}
// Keeps the units of the text that occur in the second argument, in their own order and with
// repeats: Filter("a1b2"; "0123456789") is "12". Case matters.
DBData Filter(const Args& a, const EvalContext& c)
{
    unistring s = T(a[0], c), keep = T(a[1], c), out;
    for (char16_t ch : s)
        if (keep.find(ch) != unistring::npos)
            out.push_back(ch);
    return Txt(out);
}
// Wraps the text in double quotes and puts a backslash before inner quotes and backslashes, so
// that neither ends the literal early or reads as an escape.
DBData Quote(const Args& a, const EvalContext& c)
{
    unistring s = T(a[0], c), out = u"\"";
    for (char16_t ch : s) {
        if (ch == u'"' || ch == u'\\')
            out.push_back(u'\\');
        out.push_back(ch);
    }
    out.push_back(u'"');
    return Txt(out);
}
DBData Replace(const Args& a, const EvalContext& c)
{
    unistring s = T(a[0], c);
    // The start may be one past the last unit, which appends. The count is then limited to what
    // follows the start: Replace("abcdef"; 2; 3; "X") keeps "a", skips "bcd" and gives "aXef".
    int64_t start = std::clamp<int64_t>(I(a[1]), 1, int64_t(s.size()) + 1) - 1;
    int64_t n = std::clamp<int64_t>(I(a[2]), 0, int64_t(s.size()) - start);
    return Txt(s.substr(0, size_t(start)) + T(a[3], c).str() + s.substr(size_t(start + n)).str());
}
DBData GetAsText(const Args& a, const EvalContext& c) { return Txt(T(a[0], c)); }
DBData GetAsNumber(const Args& a, const EvalContext&)
{
    // Empty text stays empty and does not turn into 0, so aggregates still skip it.
    if (a[0].GetKind() == DBData::Kind::kText && a[0].GetText().empty())
        return DBData();
    return Num(N(a[0]));
}
DBData GetAsDate(const Args& a, const EvalContext&)
{
    int64_t day;
    return AsDay(a[0], day) ? DBData::Date(day) : DBData();
}
DBData GetAsTime(const Args& a, const EvalContext&) { return DBData::Time(AsSeconds(a[0])); }
DBData GetAsTimestamp(const Args& a, const EvalContext& c)
{
    if (a[0].GetKind() == DBData::Kind::kTimestamp)
        return a[0];
    DBData d;
    // Text is tried as a full timestamp first. When that fails, it goes on as a date below, at
    // midnight.
    if (a[0].GetKind() == DBData::Kind::kText && !d.SetAsText(a[0].GetText(), DBDataType::kTimestamp, c.locale))
        return d;
    int64_t day;
    return AsDay(a[0], day) ? DBData::Timestamp(double(day) * 86400.0) : DBData();
}

// Number functions.
DBData Abs(const Args& a, const EvalContext&) { return Num(std::fabs(N(a[0]))); }
// Halves round away from zero, as std::round does. A negative digit count rounds to the left of
// the decimal point: for 1234 and -2, p is 0.01, 12.34 rounds to 12 and the result is 1200.
DBData Round(const Args& a, const EvalContext&)
{
    double p = std::pow(10.0, double(I(a[1])));
    return Num(std::round(N(a[0]) * p) / p);
}
DBData Truncate(const Args& a, const EvalContext&)
{
    double p = std::pow(10.0, double(I(a[1])));
    return Num(std::trunc(N(a[0]) * p) / p);
}
// Cuts towards zero, unlike Floor: -2.5 gives -2 here and -3 there.
DBData Int(const Args& a, const EvalContext&) { return Num(std::trunc(N(a[0]))); }
DBData Ceiling(const Args& a, const EvalContext&) { return Num(std::ceil(N(a[0]))); }
DBData Floor(const Args& a, const EvalContext&) { return Num(std::floor(N(a[0]))); }
DBData Mod(const Args& a, const EvalContext&)
{
    double d = N(a[1]);
    if (d == 0)
        return Txt(u"?");
    double r = std::fmod(N(a[0]), d);
    // Gives the remainder the divisor's sign, which fmod does not: Mod(-7; 3) gets -1 from fmod
    // and returns 2. This fits Div, which rounds down: Div(-7; 3) is -3, and -3 * 3 + 2 is -7.
    return Num(r != 0 && (r < 0) != (d < 0) ? r + d : r);
}
DBData Div(const Args& a, const EvalContext&)
{
    double d = N(a[1]);
    return d == 0 ? Txt(u"?") : Num(std::floor(N(a[0]) / d));
}
DBData Sqrt(const Args& a, const EvalContext&) { return N(a[0]) < 0 ? Txt(u"?") : Num(std::sqrt(N(a[0]))); }
DBData Exp(const Args& a, const EvalContext&) { return Num(std::exp(N(a[0]))); }
DBData Ln(const Args& a, const EvalContext&) { return N(a[0]) <= 0 ? Txt(u"?") : Num(std::log(N(a[0]))); }
DBData Log(const Args& a, const EvalContext&) { return N(a[0]) <= 0 ? Txt(u"?") : Num(std::log10(N(a[0]))); }
DBData Sign(const Args& a, const EvalContext&) { double v = N(a[0]); return Num(v > 0 ? 1 : v < 0 ? -1 : 0); }

// Aggregates over their arguments; empty values do not count.
DBData Sum(const Args& a, const EvalContext&)
{
    double s = 0;
    for (const auto& v : a)
        if (!v.IsEmpty())
            s += N(v);
    return Num(s);
}
DBData Count(const Args& a, const EvalContext&)
{
    int n = 0;
    for (const auto& v : a)
        n += !v.IsEmpty();
    return Num(n);
}
DBData Average(const Args& a, const EvalContext& c)
{
    // Count and Sum skip the same empty values, so the quotient matches. With nothing to count the
    // result is empty, whereas Sum alone gives 0.
    double n = N(Count(a, c));
    return n == 0 ? DBData() : Num(N(Sum(a, c)) / n);
}
// Compares by number but returns the winning argument itself, so the largest of several dates is
// still a date. The first of equal values wins, and the result is empty when all arguments are.
DBData Max(const Args& a, const EvalContext&)
{
    const DBData* best = nullptr;
    for (const auto& v : a)
        if (!v.IsEmpty() && (!best || N(v) > N(*best)))
            best = &v;
    return best ? *best : DBData();
}
DBData Min(const Args& a, const EvalContext&)
{
    const DBData* best = nullptr;
    for (const auto& v : a)
        if (!v.IsEmpty() && (!best || N(v) < N(*best)))
            best = &v;
    return best ? *best : DBData();
}

// Date and time functions.
DBData DateFn(const Args& a, const EvalContext&)
{
    // Month and day may run over: Date(13; 1; 2020) is 1/1/2021.
    int64_t m = I(a[0]), d = I(a[1]), y = I(a[2]);
    // Carries whole years out of the month, and must run before m is reduced on the next line.
    // Month 0 of 2020 subtracts (12 - 0) / 12 = 1 and becomes month 12 of 2019; month 13 adds one
    // year and becomes month 1.
    y += (m - 1) >= 0 ? (m - 1) / 12 : -((12 - m) / 12);
    m = ((m - 1) % 12 + 12) % 12 + 1;
    if (y < 1 || y > 4000)
        return Txt(u"?");
    // Days run over by plain addition to the day number of the month's first day: February 30,
    // 2021 is February 1 plus 29 days, March 2.
    return DBData::Date(DBData::DayNumber(int(y), int(m), 1) + d - 1);
}
// Gives 0 when the value cannot be read as a date, a number no real month has; MonthName relies on
// that.
int Part(const DBData& v, char which)
{
    int64_t day;
    if (!AsDay(v, day))
        return 0;
    int y, m, d;
    DBData::DateParts(day, y, m, d);
    return which == 'y' ? y : which == 'm' ? m : d;
}
DBData Day(const Args& a, const EvalContext&) { return a[0].IsEmpty() ? DBData() : Num(Part(a[0], 'd')); }
DBData Month(const Args& a, const EvalContext&) { return a[0].IsEmpty() ? DBData() : Num(Part(a[0], 'm')); }
DBData Year(const Args& a, const EvalContext&) { return a[0].IsEmpty() ? DBData() : Num(Part(a[0], 'y')); }
// 1 Sunday to 7 Saturday.
DBData DayOfWeek(const Args& a, const EvalContext&)
{
    int64_t day;
    // Day numbers divisible by 7 are Sundays. The extra + 7 and second % keep the result in range
    // for negative day numbers.
    return AsDay(a[0], day) ? Num(double((day % 7 + 7) % 7 + 1)) : DBData();
}
DBData DayOfYear(const Args& a, const EvalContext&)
{
    int64_t day;
    if (!AsDay(a[0], day))
        return DBData();
    int y, m, d;
    DBData::DateParts(day, y, m, d);
    // January 1 is day 1, hence the + 1.
    return Num(double(day - DBData::DayNumber(y, 1, 1) + 1));
}
DBData DayName(const Args& a, const EvalContext&)
{
    static const char16_t* names[] = { u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday" };
    int64_t day;
    return AsDay(a[0], day) ? Txt(names[(day % 7 + 7) % 7]) : DBData();
}
DBData MonthName(const Args& a, const EvalContext&)
{
    static const char16_t* names[] = { u"January", u"February", u"March", u"April", u"May", u"June", u"July",
        u"August", u"September", u"October", u"November", u"December" };
    int m = Part(a[0], 'm');
    return m ? Txt(names[m - 1]) : DBData();
}
// Minutes and seconds may exceed 59, since all is summed into seconds: Time(1; 90; 0) is 9000
// seconds, half past two.
DBData TimeFn(const Args& a, const EvalContext&) { return DBData::Time(N(a[0]) * 3600 + N(a[1]) * 60 + N(a[2])); }
DBData Hour(const Args& a, const EvalContext&) { return a[0].IsEmpty() ? DBData() : Num(std::floor(AsSeconds(a[0]) / 3600)); }
// Whole minutes with full hours removed: 3725 seconds are 62 minutes, which leaves 2. Hour does
// not wrap at 24, and Seconds keeps its fraction.
DBData Minute(const Args& a, const EvalContext&)
{
    return a[0].IsEmpty() ? DBData() : Num(std::fmod(std::floor(AsSeconds(a[0]) / 60), 60));
}
DBData Seconds(const Args& a, const EvalContext&) { return a[0].IsEmpty() ? DBData() : Num(std::fmod(AsSeconds(a[0]), 60)); }
DBData TimestampFn(const Args& a, const EvalContext&)
{
    int64_t day;
    if (!AsDay(a[0], day))
        return DBData();
    return DBData::Timestamp(double(day) * 86400.0 + AsSeconds(a[1]));
}

// Logical functions.
DBData IsEmpty(const Args& a, const EvalContext&) { return DBData::Boolean(a[0].IsEmpty()); }
// Only the text "?", the mark the functions above return for an impossible calculation, counts as
// invalid; an empty value is valid.
DBData IsValidFn(const Args& a, const EvalContext&) { return DBData::Boolean(!(a[0].GetKind() == DBData::Kind::kText && a[0].GetText() == u"?")); }

// Each entry holds name, least and most arguments, implementation and volatility. Most
// implementations index their arguments without checking how many there are, so the least count
// here must cover what they read, and callers must enforce it; Position tests for its two optional
// ones itself. The entries with a null implementation must not be called through the pointer.
const std::vector<Function> kFunctions = {
    { u"Left", 2, 2, Left, false }, { u"Right", 2, 2, Right, false }, { u"Middle", 3, 3, Middle, false },
    { u"Length", 1, 1, Length, false }, { u"Upper", 1, 1, Upper, false }, { u"Lower", 1, 1, Lower, false },
    { u"Proper", 1, 1, Proper, false }, { u"Trim", 1, 1, Trim, false }, { u"Position", 2, 4, Position, false },
    { u"Substitute", 3, 3, Substitute, false }, { u"PatternCount", 2, 2, PatternCount, false },
    { u"Exact", 2, 2, Exact, false }, { u"WordCount", 1, 1, WordCount, false }, { u"LeftWords", 2, 2, LeftWords, false },
    { u"RightWords", 2, 2, RightWords, false }, { u"MiddleWords", 3, 3, MiddleWords, false },
    { u"Filter", 2, 2, Filter, false }, { u"Quote", 1, 1, Quote, false }, { u"Replace", 4, 4, Replace, false },
    { u"GetAsText", 1, 1, GetAsText, false }, { u"GetAsNumber", 1, 1, GetAsNumber, false },
    { u"GetAsDate", 1, 1, GetAsDate, false }, { u"GetAsTime", 1, 1, GetAsTime, false },
    { u"GetAsTimestamp", 1, 1, GetAsTimestamp, false },
    { u"Abs", 1, 1, Abs, false }, { u"Round", 2, 2, Round, false }, { u"Truncate", 2, 2, Truncate, false },
    { u"Int", 1, 1, Int, false }, { u"Ceiling", 1, 1, Ceiling, false }, { u"Floor", 1, 1, Floor, false },
    { u"Mod", 2, 2, Mod, false }, { u"Div", 2, 2, Div, false }, { u"Sqrt", 1, 1, Sqrt, false },
    { u"Exp", 1, 1, Exp, false }, { u"Ln", 1, 1, Ln, false }, { u"Log", 1, 1, Log, false }, { u"Sign", 1, 1, Sign, false },
    { u"Sum", 1, -1, Sum, false }, { u"Count", 1, -1, Count, false }, { u"Average", 1, -1, Average, false },
    { u"Max", 1, -1, Max, false }, { u"Min", 1, -1, Min, false },
    { u"Date", 3, 3, DateFn, false }, { u"Day", 1, 1, Day, false }, { u"Month", 1, 1, Month, false },
    { u"Year", 1, 1, Year, false }, { u"DayOfWeek", 1, 1, DayOfWeek, false }, { u"DayOfYear", 1, 1, DayOfYear, false },
    { u"DayName", 1, 1, DayName, false }, { u"MonthName", 1, 1, MonthName, false },
    { u"Time", 3, 3, TimeFn, false }, { u"Hour", 1, 1, Hour, false }, { u"Minute", 1, 1, Minute, false },
    { u"Seconds", 1, 1, Seconds, false }, { u"Timestamp", 2, 2, TimestampFn, false },
    { u"If", 2, 3, nullptr, false }, { u"Case", 2, -1, nullptr, false }, { u"Choose", 2, -1, nullptr, false },
    { u"IsEmpty", 1, 1, IsEmpty, false }, { u"IsValid", 1, 1, IsValidFn, false },
};

const std::vector<const char16_t*> kGetParameters = { u"CurrentDate", u"CurrentTime", u"CurrentTimestamp",
    u"AccountName", u"FileName", u"RecordID", u"ApplicationVersion", u"LastMessageChoice", u"ScriptParameter",
    u"SystemPlatform", u"PageNumber" };

}

// The pointer leads into a constant table that lives as long as the program, so a parsed formula
// can keep it. Null means the name is no built-in function.
const Function* FindFunction(const unistring& name)
{
    for (const auto& f : kFunctions)
        if (StringCaseCompare(name, f.name) == 0)
            return &f;
    return nullptr;
}

const std::vector<Function>& AllFunctions() { return kFunctions; }

bool IsConstantName(const unistring& name)
{
    return StringCaseCompare(name, u"Pi") == 0 || StringCaseCompare(name, u"True") == 0
        || StringCaseCompare(name, u"False") == 0;
}

unistring CanonicalConstant(const unistring& name)
{
    for (const char16_t* c : { u"Pi", u"True", u"False" })
        if (StringCaseCompare(name, c) == 0)
            return c;
    // An unknown name comes back as it was written.
    return name;
}

// Names other than Pi and True yield False, even unknown ones, so check with IsConstantName first.
DBData ConstantValue(const unistring& name)
{
    unistring c = CanonicalConstant(name);
    if (c == u"Pi")
        return Num(3.14159265358979323846);
    return DBData::Boolean(c == u"True");
}

const std::vector<const char16_t*>& GetParameters() { return kGetParameters; }

// On success, stores the table's spelling, which EvalGet and IsSessionGetParameter need because
// they compare exactly. Each parameter is reported as volatile. For an unknown name both outputs
// stay untouched.
bool FindGetParameter(const unistring& name, unistring& canonical, bool& isVolatile)
{
    for (const char16_t* p : kGetParameters)
        if (StringCaseCompare(name, p) == 0) {
            canonical = p;
            isVolatile = true;
            return true;
        }
    return false;
}

bool IsSessionGetParameter(const unistring& canonical)
{
    return canonical == u"LastMessageChoice" || canonical == u"ScriptParameter";
}

DBData EvalGet(const unistring& p, const EvalContext& c)
{
    // The clock is read once and split into local date and time, so CurrentTimestamp cannot pair a
    // day with the time of another when midnight passes. localtime_r fills a local struct and so
    // is fit for several threads. Fractions of a second are dropped.
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm {};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0.
    int64_t day = DBData::DayNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    double secs = tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec;
    if (p == u"CurrentDate")
        return DBData::Date(day);
    if (p == u"CurrentTime")
        return DBData::Time(secs);
    if (p == u"CurrentTimestamp")
        return DBData::Timestamp(double(day) * 86400.0 + secs);
    // Without a user these give an empty value, and so does RecordID for record 0.
    if (p == u"AccountName")
        return c.user ? Txt(c.user->GetAccountName()) : DBData();
    if (p == u"FileName")
        return c.user ? Txt(c.user->GetName()) : DBData();
    if (p == u"RecordID")
        return c.rid ? Num(double(c.rid)) : DBData();
    if (p == u"ApplicationVersion")
        return Txt(u"12.0");
    // 1: this desktop client (2 is the other desktop platform).
    if (p == u"SystemPlatform")
        return Num(1);
    // Only a printed or previewed page has a number; a text's symbol shows it.
    if (p == u"PageNumber")
        return Num(0);
    // The session parameters end here with an empty value, since their answer comes from the
    // evaluator's caller.
    return DBData();
}

// Gives -1, 0 or 1. Secondary strength ignores case but tells accents apart, so "A" equals "a"
// while "e" differs from "é"; the tn_icu collation for SQLite uses the same root rules and
// strength.
int CompareText(const unistring& a, const unistring& b)
{
    static std::once_flag once;
    static std::unique_ptr<icu::Collator> coll;
    static std::mutex m;
    std::call_once(once, [] {
        UErrorCode st = U_ZERO_ERROR;
        coll.reset(icu::Collator::createInstance(icu::Locale::getRoot(), st));
        if (U_FAILURE(st))
            coll.reset();
        else
            coll->setStrength(icu::Collator::SECONDARY);
    });
    // If ICU could not supply the collator, comparison falls back to plain caseless order for the
    // rest of the run, as creation is tried only once.
    if (!coll)
        return StringCaseCompare(a, b);
    // One collator serves all threads, so comparisons take turns.
    std::lock_guard lock(m);
    UErrorCode st = U_ZERO_ERROR;
    UCollationResult r = coll->compare(reinterpret_cast<const UChar*>(a.data()), int32_t(a.size()),
        reinterpret_cast<const UChar*>(b.data()), int32_t(b.size()), st);
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

}
