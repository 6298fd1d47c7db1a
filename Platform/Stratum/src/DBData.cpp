/*
 * Converts database values between their typed form and text written for a locale. A value carries
 * a kind and keeps its content as text, as binary data or as one double that numbers, dates, times
 * and timestamps share. SetAsText picks a parser by the wanted type, GetAsText picks a formatter
 * by the stored kind, and ConvertTo uses both or works on the double directly. Locale settings
 * come from ICU, are built once for each locale name and are then shared by the threads. Dates are
 * day numbers, times are seconds, and a timestamp is day times 86400 plus seconds.
 */
#include "Stratum/DBData.h"

#include "ClampedInt.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace Vireo {

namespace {

// The defaults stand wherever ICU fails or gives something a field cannot hold. The order has
// exactly one each of Y, M and D; ParseDate indexes all three places without a check.
struct LocaleInfo {
    char16_t decimal = u'.';
    char16_t grouping = u',';
    std::string order = "MDY";
    char16_t dateSep = u'/';
    std::u16string currency = u"$";
    bool currencyLeads = true;
};

LocaleInfo MakeInfo(const std::string& name);

// The reference outlives the lock because map nodes do not move on insertion, and nothing here
// erases or changes an entry. Erasing one would leave dangling pointers in the threads that kept
// it as their last.
const LocaleInfo& Info(const std::string& name)
{
    // The entries stay where they are made: the last one asked for is kept
    // by each thread.
    thread_local std::string lastName;
    thread_local const LocaleInfo* last = nullptr;
    // A repeated name returns here without taking the mutex. The null test is needed because
    // lastName starts out empty and would match an empty name before last is set.
    if (last && name == lastName)
        return *last;
    static std::mutex m;
    static std::map<std::string, LocaleInfo> cache;
    // Held through MakeInfo as well, so two threads asking for a new name cannot build it twice.
    std::lock_guard lock(m);
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.emplace(name, MakeInfo(name)).first;
    lastName = name;
    last = &it->second;
    return it->second;
}

LocaleInfo MakeInfo(const std::string& name)
{
    LocaleInfo info;
    icu::Locale loc(name.c_str());
    UErrorCode st = U_ZERO_ERROR;
    icu::DecimalFormatSymbols sym(loc, st);
    if (U_SUCCESS(st)) {
        auto d = sym.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
        auto g = sym.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
        // ParseNumber compares one UTF-16 unit at a time, so a separator of any other length is
        // passed over and the default stays.
        if (d.length() == 1)
            info.decimal = char16_t(d.charAt(0));
        if (g.length() == 1)
            info.grouping = char16_t(g.charAt(0));
        auto c = sym.getSymbol(icu::DecimalFormatSymbols::kCurrencySymbol);
        if (c.length() > 0)
            info.currency.assign(c.getBuffer(), size_t(c.length()));
    }
    // ICU calls return at once when handed a failed status, so an error from the symbols must not
    // carry over into the currency lookup.
    st = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> cf(icu::NumberFormat::createCurrencyInstance(loc, st));
    if (auto* dcf = dynamic_cast<icu::DecimalFormat*>(cf.get()); U_SUCCESS(st) && dcf) {
        icu::UnicodeString pat;
        dcf->toPattern(pat);
        const int32_t symbol = pat.indexOf(char16_t(0x00A4));
        // The number starts at whichever of # and 0 comes first. With the symbol in front, as in
        // ¤#,##0.00, symbol is 0 and digit is 1, so the currency leads; in #,##0.00 ¤ they are 9
        // and 0, so it trails.
        int32_t digit = pat.indexOf(u'#');
        if (digit < 0 || (pat.indexOf(u'0') >= 0 && pat.indexOf(u'0') < digit))
            digit = pat.indexOf(u'0');
        if (symbol >= 0 && digit >= 0)
            info.currencyLeads = symbol < digit;
    }
    std::unique_ptr<icu::DateFormat> df(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, loc));
    if (auto* sdf = dynamic_cast<icu::SimpleDateFormat*>(df.get())) {
        icu::UnicodeString pat;
        sdf->toPattern(pat);
        // Collects each field letter at its first appearance, skipping quoted text. The pattern
        // dd.MM.yy gives D, then the separator '.', then M and Y, so the order is DMY.
        std::string order;
        bool sepFound = false;
        bool quoted = false;
        for (int32_t i = 0; i < pat.length(); ++i) {
            char16_t c = char16_t(pat.charAt(i));
            if (c == u'\'') {
                quoted = !quoted;
                continue;
            }
            if (quoted)
                continue;
            char k = c == u'y' ? 'Y' : c == u'M' || c == u'L' ? 'M' : c == u'd' ? 'D' : 0;
            if (k && order.find(k) == std::string::npos)
                order.push_back(k);
            else if (!k && !order.empty() && !sepFound && c != u' ' && !(c >= u'a' && c <= u'z') && !(c >= u'A' && c <= u'Z')) {
                // Only the first character after a field that is neither a letter nor a space
                // counts, so a pattern such as d. M. y still yields the dot.
                info.dateSep = c;
                sepFound = true;
            }
        }
        // A pattern that lacks a field leaves the default order in place, since a shorter one
        // would break the indexing in ParseDate.
        if (order.size() == 3)
            info.order = order;
    }
    return info;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

std::u16string_view Trimmed(const unistring& s)
{
    std::u16string_view v = s.str();
    while (!v.empty() && IsBlank(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && IsBlank(v.back()))
        v.remove_suffix(1);
    return v;
}

unistring Trim(const unistring& s) { return unistring(Trimmed(s)); }

// A number as typed in the locale: digits, grouping, one decimal separator,
// a sign, an exponent.
bool ParseNumber(const unistring& text, const LocaleInfo& li, double& out)
{
    // Rewrites the text into the plain form from_chars reads. With ',' as decimal and '.' as
    // grouping, 1.234,5 becomes 1234.5. Grouping marks are dropped wherever they follow a digit
    // before the decimal separator; the width of the groups is not checked.
    const std::u16string_view t = Trimmed(text);
    std::string ascii;
    bool digits = false, point = false;
    for (size_t i = 0; i < t.size(); ++i) {
        char16_t c = t[i];
        if (IsDigit(c)) {
            ascii.push_back(char(c));
            digits = true;
        } else if (c == li.decimal && !point) {
            ascii.push_back('.');
            point = true;
        } else if (c == li.grouping && digits && !point) {
            continue;
        } else if ((c == u'-' || c == u'+') && ascii.empty()) {
            // A sign is accepted only before anything else has been collected; the sign of an
            // exponent is consumed in the branch below.
            ascii.push_back(char(c));
        } else if ((c == u'e' || c == u'E') && digits && i + 1 < t.size()) {
            ascii.push_back('e');
            if (t[i + 1] == u'-' || t[i + 1] == u'+')
                ascii.push_back(char(t[++i]));
        } else {
            return false;
        }
    }
    // Rejects a lone sign or separator, and guarantees that ascii is not empty before its first
    // character is read.
    if (!digits)
        return false;
    // Correctly rounded, as strtod; from_chars takes no plus sign.
    const char* first = ascii.data() + (ascii[0] == '+' ? 1 : 0);
    const char* last = ascii.data() + ascii.size();
    const auto [end, ec] = std::from_chars(first, last, out);
    if (ec == std::errc::result_out_of_range) {
        // Past the range of a double: as strtod has it (0 or infinite).
        char* stop = nullptr;
        out = std::strtod(ascii.c_str(), &stop);
        // A number too small, such as 1e-400, is accepted as what strtod returns, while 1e400
        // becomes infinite and is refused.
        return stop && *stop == 0 && std::isfinite(out);
    }
    // The end test catches what the loop lets through: 1e5e3 is collected whole, but from_chars
    // stops at the second e.
    return ec == std::errc() && end == last && std::isfinite(out);
}

// Up to three numbers separated by anything that is not a digit.
int SplitNumbers(const unistring& t, long parts[3], size_t& consumed)
{
    int n = 0;
    size_t i = 0;
    while (i < t.size() && n < 3) {
        if (!IsDigit(t[i])) {
            // Text before the first number ends the scan with nothing found, and a space ends it
            // at any point, so a date cannot run on into a time.
            if (n == 0 || t[i] == u' ')
                break;
            ++i;
            continue;
        }
        long v = 0;
        int len = 0;
        // Nine digits at most keep the value within a 32-bit integer, which ParseDate relies on
        // when it casts to int. Further digits start the next number.
        while (i < t.size() && IsDigit(t[i]) && len < 9) {
            v = v * 10 + (t[i++] - u'0');
            ++len;
        }
        parts[n++] = v;
    }
    consumed = i;
    return n;
}

bool ParseDate(const unistring& text, const LocaleInfo& li, int64_t& day)
{
    unistring t = Trim(text);
    long p[3] = {};
    size_t used = 0;
    // Exactly three numbers must use up the whole text; anything left behind the third makes it no
    // date.
    if (SplitNumbers(t, p, used) != 3 || used != t.size())
        return false;
    int y = 0, m = 0, d = 0;
    for (int i = 0; i < 3; ++i) {
        // The locale's order decides which part each number is: 3/4/21 is 4 March under MDY and 3
        // April under DMY.
        char k = li.order[size_t(i)];
        (k == 'Y' ? y : k == 'M' ? m : d) = int(p[i]);
    }
    // Years below 100 are read as short forms: 49 becomes 2049 and 50 becomes 1950.
    if (y < 100)
        y += y < 50 ? 2000 : 1900;
    if (!DBData::ValidDate(y, m, d))
        return false;
    day = DBData::DayNumber(y, m, d);
    return true;
}

// Reads hours and minutes, optional seconds with a fraction, and an optional AM or PM. Hours have
// no limit of 24, so 30:15 is a duration of 108900 seconds.
bool ParseTime(const unistring& text, double& seconds)
{
    unistring t = Trim(text);
    int h = 0, m = 0;
    double s = 0;
    size_t i = 0;
    // Reads up to six digits at i and moves i past them, which keeps the int from overflowing.
    // Returns false if there was no digit.
    auto num = [&](int& v) {
        size_t start = i;
        while (i < t.size() && IsDigit(t[i]) && i - start < 6)
            v = v * 10 + (t[i++] - u'0');
        return i > start;
    };
    if (!num(h) || i >= t.size() || t[i] != u':')
        return false;
    ++i;
    if (!num(m))
        return false;
    if (i < t.size() && t[i] == u':') {
        ++i;
        int whole = 0;
        if (!num(whole))
            return false;
        s = whole;
        // The fraction is marked by a dot in every locale, matching what FormatTime writes.
        if (i < t.size() && t[i] == u'.') {
            double scale = 0.1;
            for (++i; i < t.size() && IsDigit(t[i]); ++i, scale /= 10)
                s += (t[i] - u'0') * scale;
        }
    }
    // Only the marker may follow, in either case and with or without a space. 12:30 am becomes
    // hour 0 and gives 1800 seconds; 1:05 PM becomes hour 13.
    unistring rest = Trim(t.substr(i)).Uppercase();
    if (rest == u"PM" && h < 12)
        h += 12;
    else if (rest == u"AM" && h == 12)
        h = 0;
    else if (!rest.empty() && rest != u"AM" && rest != u"PM")
        return false;
    if (m > 59 || s >= 60)
        return false;
    seconds = h * 3600.0 + m * 60.0 + s;
    return true;
}

unistring FormatNumber(double v, const LocaleInfo& li)
{
    char buf[64];
    // Below 1e15 a whole double converts to int64_t exactly, and negative zero comes out as 0. NaN
    // and infinity fail the first test and go to snprintf.
    if (std::fabs(v) < 1e15 && v == std::floor(v)) {
        // Whole numbers, the common case, without the formatter.
        const auto end = std::to_chars(buf, buf + sizeof buf, int64_t(v)).ptr;
        return unistring::FromASCII(std::string_view(buf, size_t(end - buf)));
    }
    // Fifteen significant digits hide binary rounding noise: the sum of 0.1 and 0.2 prints as 0.3.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    unistring out = unistring::FromASCII(buf);
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] == u'.')
            out[i] = li.decimal;
    if (out == u"-0")
        out = u"0";
    return out;
}

unistring FormatDate(int64_t day, const LocaleInfo& li)
{
    int y, m, d;
    DBData::DateParts(day, y, m, d);
    unistring out;
    for (char k : li.order) {
        if (!out.empty())
            out.push_back(li.dateSep);
        char buf[16];
        // Only the year is padded, so 4 March 2021 under DMY with a dot is 4.3.2021.
        std::snprintf(buf, sizeof buf, k == 'Y' ? "%04d" : "%d", k == 'Y' ? y : k == 'M' ? m : d);
        out += unistring::FromASCII(buf);
    }
    return out;
}

unistring FormatTime(double seconds)
{
    double whole = std::floor(seconds);
    int64_t s = ClampedInt(whole);
    char buf[48];
    // Hours are neither padded nor wrapped at 24: 3661 gives 1:01:01 and 108900 gives 30:15:00.
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", (long long)(s / 3600), (long long)((s / 60) % 60),
        (long long)(s % 60));
    unistring out = unistring::FromASCII(buf);
    double frac = seconds - whole;
    if (frac > 1e-9) {
        // A fraction of 0.25 prints as 0.25, and starting at buf + 1 drops the zero so that .25
        // joins the seconds.
        std::snprintf(buf, sizeof buf, "%.6g", frac);
        out += unistring::FromASCII(buf + 1);
    }
    return out;
}

}

char16_t DBLocale::DecimalSeparator() const { return Info(name).decimal; }
char16_t DBLocale::GroupingSeparator() const { return Info(name).grouping; }
std::string DBLocale::DateOrder() const { return Info(name).order; }
char16_t DBLocale::DateSeparator() const { return Info(name).dateSep; }
unistring DBLocale::CurrencySymbol() const { return Info(name).currency; }
bool DBLocale::CurrencySymbolLeads() const { return Info(name).currencyLeads; }

DBData DBData::Text(unistring v) { DBData d; d.m_kind = Kind::kText; d.m_text = std::move(v); return d; }
DBData DBData::Number(double v) { DBData d; d.m_kind = Kind::kNumber; d.m_number = v; return d; }
DBData DBData::Date(int64_t day) { DBData d; d.m_kind = Kind::kDate; d.m_number = double(day); return d; }
DBData DBData::Time(double s) { DBData d; d.m_kind = Kind::kTime; d.m_number = s; return d; }
DBData DBData::Timestamp(double s) { DBData d; d.m_kind = Kind::kTimestamp; d.m_number = s; return d; }
DBData DBData::Container(DBBinaryData v) { DBData d; d.m_kind = Kind::kContainer; d.m_binary = std::move(v); return d; }

// Asking for the binary data turns any other kind into an empty container, discarding the text or
// number it held. Test the kind first where that matters.
DBBinaryData& DBData::GetBinaryData()
{
    if (m_kind != Kind::kContainer)
        *this = Container({});
    return m_binary;
}

// An empty text counts as empty although its kind stays kText. A number of 0 does not.
bool DBData::IsEmpty() const
{
    return m_kind == Kind::kEmpty || (m_kind == Kind::kText && m_text.empty())
        || (m_kind == Kind::kContainer && m_binary.IsEmpty());
}

// Never fails. Texts give the number formed by their digits, skipping other characters, so
// $1,234.50 reads as 1234.5; the dot is the decimal point whatever the locale. Dates give their
// day number, times and timestamps their seconds, empty values and containers 0.
double DBData::AsNumber() const
{
    if (m_kind == Kind::kText) {
        // The digits of a text, as number conversion in calculations reads it.
        std::string digits;
        bool point = false;
        for (char16_t c : m_text) {
            if (IsDigit(c))
                digits.push_back(char(c));
            else if (c == u'.' && !point) {
                digits.push_back('.');
                point = true;
            } else if (c == u'-' && digits.empty())
                digits.push_back('-');
        }
        return digits.empty() || digits == "-" || digits == "." ? 0 : std::strtod(digits.c_str(), nullptr);
    }
    return m_kind == Kind::kEmpty || m_kind == Kind::kContainer ? 0 : m_number;
}

// A text is true by the digits in it, so 1 is true and yes is false.
bool DBData::AsBoolean() const
{
    if (m_kind == Kind::kText)
        return AsNumber() != 0;
    return AsNumber() != 0;
}

// Input that does not fit the type is kept as typed, as a text value, and kValidation is returned.
// The value is cleared first, so the argument must not refer to this object's own text.
DBError DBData::SetAsText(const unistring& text, DBDataType type, const DBLocale& locale)
{
    *this = {};
    // Text is taken before the blank test below, so spaces survive and an empty string remains a
    // text.
    if (type == DBDataType::kText) {
        *this = Text(text);
        return {};
    }
    const LocaleInfo& li = Info(locale.name);
    // Blank input for the other types is no error; it simply leaves the value empty.
    if (Trimmed(text).empty()) {
        m_kind = Kind::kEmpty;
        return {};
    }
    switch (type) {
    case DBDataType::kText:
        *this = Text(text);
        return {};
    case DBDataType::kNumber: {
        double v = 0;
        if (ParseNumber(text, li, v)) {
            *this = Number(v);
            return {};
        }
        break;
    }
    case DBDataType::kDate: {
        int64_t day = 0;
        if (ParseDate(text, li, day)) {
            *this = Date(day);
            return {};
        }
        break;
    }
    case DBDataType::kTime: {
        double s = 0;
        if (ParseTime(text, s)) {
            *this = Time(s);
            return {};
        }
        break;
    }
    case DBDataType::kTimestamp: {
        unistring t = Trim(text);
        size_t space = t.find(u' ');
        int64_t day = 0;
        double s = 0;
        // The date ends at the first space and the rest goes to ParseTime, so a marker such as PM
        // may follow another space. A time of 24 hours or more moves into later days: 30:15 shows
        // as 6:15 on the next day.
        if (space != unistring::npos && ParseDate(t.substr(0, space), li, day) && ParseTime(t.substr(space + 1), s)) {
            *this = Timestamp(double(day) * 86400.0 + s);
            return {};
        }
        break;
    }
    case DBDataType::kContainer:
        break;
    }
    *this = Text(text);
    return DBError(DBErr::kValidation);
}

unistring DBData::GetAsText(const DBLocale& locale) const
{
    switch (m_kind) {
    case Kind::kEmpty: return {};
    case Kind::kText: return m_text;
    case Kind::kNumber: return FormatNumber(m_number, Info(locale.name));
    case Kind::kDate: return FormatDate(ClampedInt(m_number), Info(locale.name));
    case Kind::kTime: return FormatTime(m_number);
    case Kind::kTimestamp: {
        // Undoes the sum made in SetAsText. For 90000 the day is 1 and 3600 seconds remain, shown
        // as 1/1/0001 1:00:00 with order MDY and a slash.
        int64_t day = ClampedInt(std::floor(m_number / 86400.0));
        return FormatDate(day, Info(locale.name)) + u" " + FormatTime(m_number - double(day) * 86400.0).str();
    }
    case Kind::kContainer: {
        // A container shows the content of its FNAM stream as text, or nothing if it has no such
        // stream.
        auto* name = m_binary.GetStream(DBBinaryData::Type("FNAM"));
        return name ? unistring::FromUTF8(std::string(name->begin(), name->end())) : unistring();
    }
    }
    return {};
}

// An empty value stays empty whatever the type. Pairs with no rule, such as a time to a date, also
// give an empty value, so the result's kind need not match the requested type.
DBData DBData::ConvertTo(DBDataType type, const DBLocale& locale) const
{
    if (m_kind == Kind::kEmpty)
        return *this;
    switch (type) {
    case DBDataType::kText:
        return m_kind == Kind::kText ? *this : Text(GetAsText(locale));
    case DBDataType::kNumber:
        return m_kind == Kind::kNumber ? *this : Number(AsNumber());
    case DBDataType::kDate:
        if (m_kind == Kind::kDate)
            return *this;
        if (m_kind == Kind::kTimestamp)
            return Date(ClampedInt(std::floor(m_number / 86400.0)));
        break;
    case DBDataType::kTime:
        if (m_kind == Kind::kTime)
            return *this;
        // Keeps the seconds within the day: 90000 gives 3600.
        if (m_kind == Kind::kTimestamp)
            return Time(std::fmod(m_number, 86400.0));
        break;
    case DBDataType::kTimestamp:
        if (m_kind == Kind::kTimestamp)
            return *this;
        if (m_kind == Kind::kDate)
            return Timestamp(m_number * 86400.0);
        break;
    case DBDataType::kContainer:
        // A text in a container refers to a file.
        return m_kind == Kind::kContainer || m_kind == Kind::kText ? *this : DBData();
    }
    if (m_kind == Kind::kText) {
        // Parses into a separate value because SetAsText clears its target first. The error is
        // dropped, so text that cannot be parsed comes back as text.
        DBData d;
        d.SetAsText(m_text, type, locale);
        return d;
    }
    // From here a number is taken as the stored unit itself: a day number for a date, seconds for
    // a time or timestamp.
    if (m_kind == Kind::kNumber && type == DBDataType::kDate)
        return Date(ClampedInt(m_number));
    if (m_kind == Kind::kNumber && type == DBDataType::kTime)
        return Time(m_number);
    if (m_kind == Kind::kNumber && type == DBDataType::kTimestamp)
        return Timestamp(m_number);
    return DBData();
}

// The types are tried in this order and the first to accept the text wins, so text readable as
// both number and date is a number. Blank text parses without error as an empty value, hence the
// kind test, and ends up as kText.
DBDataType DBData::GuessDataType(const unistring& text, const DBLocale& locale)
{
    DBData d;
    for (DBDataType t : { DBDataType::kNumber, DBDataType::kDate, DBDataType::kTime, DBDataType::kTimestamp })
        if (!d.SetAsText(text, t, locale) && d.GetKind() != Kind::kEmpty)
            return t;
    return DBDataType::kText;
}

// Runs the same parsing as SetAsText on a scratch value. Blank input passes for every type; a
// container accepts nothing else.
DBError DBData::Validate(const unistring& text, const DBLocale& locale, DBDataType type)
{
    DBData d;
    return d.SetAsText(text, type, locale);
}

// Proleptic Gregorian calendar; day 1 is 1 January of year 1.
int64_t DBData::DayNumber(int y, int m, int d)
{
    // January and February count as months 10 and 11 of the previous year, so that the leap day
    // falls at the year's end. For 1 January 1, a is 1, yy is 4800 and mm is 10.
    int64_t a = (14 - m) / 12;
    int64_t yy = y + 4800 - a;
    int64_t mm = m + 12 * a - 3;
    // (153 * mm + 2) / 5 is the number of days before month mm counted from March: 31 for April,
    // 306 for January. For 1 January 1 the sum is 1721426, which makes day 1.
    int64_t jdn = d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
    return jdn - 1721425; // JDN of 1 January 1 is 1721426
}

void DBData::DateParts(int64_t day, int& y, int& m, int& d)
{
    // The inverse of DayNumber, peeling off centuries, years and months that start in March. Day 1
    // gives b 48, c 306, dd 0, e 306 and mm 10, which is 1 January of year 1.
    int64_t a = day + 1721425 + 32044;
    int64_t b = (4 * a + 3) / 146097;
    int64_t c = a - 146097 * b / 4;
    int64_t dd = (4 * c + 3) / 1461;
    int64_t e = c - 1461 * dd / 4;
    int64_t mm = (5 * e + 2) / 153;
    d = int(e - (153 * mm + 2) / 5 + 1);
    // Months 10 and 11 are January and February; mm / 10 is 1 just for them and moves them into
    // the next calendar year.
    m = int(mm + 3 - 12 * (mm / 10));
    y = int(100 * b + dd - 4800 + mm / 10);
}

bool DBData::ValidDate(int y, int m, int d)
{
    static const int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // The month is checked before it indexes the table. ParseDate relies on this test before
    // calling DayNumber.
    if (y < 1 || y > 4000 || m < 1 || m > 12 || d < 1)
        return false;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap);
}

bool operator==(const DBData& a, const DBData& b)
{
    // Kinds must match first: the number 5 differs from the date with day 5, and an empty text
    // from an empty value.
    if (a.m_kind != b.m_kind)
        return false;
    switch (a.m_kind) {
    case DBData::Kind::kEmpty: return true;
    case DBData::Kind::kText: return a.m_text == b.m_text;
    case DBData::Kind::kContainer: return a.m_binary == b.m_binary;
    // Number, date, time and timestamp all keep their value in m_number and compare exactly,
    // without tolerance.
    default: return a.m_number == b.m_number;
    }
}

}
