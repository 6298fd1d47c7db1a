/*
 * Maps language types to names and ICU locales, and fetches calendar data for them from ICU. The
 * calendar functions all go through ICULocale, and the name lists share one helper that returns
 * either the full number of names or none.
 */
#include "Plinth/LocaleType.h"

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>

#include <memory>

namespace Vireo::Locale {

namespace {

struct Language {
    int32_t type;
    const char* name;
    const char* icu;
};

// Both lookups scan this table; names must match exactly, including case.
constexpr Language kLanguages[] = {
    { 2, "French", "fr" },
    { kEnglish, "English", "en" },
    { 4, "German", "de" },
    { 5, "Spanish", "es" },
    { 6, "Swedish", "sv" },
    { 7, "Danish", "da" },
    { kUnicode, "Unicode", "" },
};

}

Type GetTypeFromNonLocalizedName(const std::string& name)
{
    for (const Language& l : kLanguages)
        if (name == l.name)
            return Type(l.type);
    return kSystem;
}

std::string GetICUName(Type type)
{
    for (const Language& l : kLanguages)
        if (l.type == type)
            return l.icu;
    return {};
}

namespace {

icu::Locale ICULocale(Type type)
{
    // The system type is caught before the table lookup, as an empty ICU name would select the
    // root locale, not the user's.
    if (type == kSystem)
        return icu::Locale::getDefault();
    return icu::Locale(GetICUName(type).c_str());
}

// The symbols from first on, when there are so many; none otherwise.
std::vector<std::string> Names(Type type, const icu::UnicodeString* (icu::DateFormatSymbols::*get)(int32_t&) const,
    int32_t first, size_t wanted)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(ICULocale(type), status);
    if (U_FAILURE(status))
        return {};
    int32_t count = 0;
    const icu::UnicodeString* names = (symbols.*get)(count);
    std::vector<std::string> out;
    // Weekdays start at 1 and take entries 1 to 7; months start at 0 and take at most 12, even if
    // the calendar has more.
    for (int32_t i = first; names && i < count && out.size() < wanted; ++i) {
        std::string name;
        names[i].toUTF8String(name);
        out.push_back(std::move(name));
    }
    // A partial list is dropped, so callers can index the result once they know it is not empty.
    return out.size() == wanted ? out : std::vector<std::string> {};
}

}

int GetFirstWeekday(Type type)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(ICULocale(type), status));
    if (U_FAILURE(status) || !calendar)
        return 1;
    // ICU counts from 1 for Sunday to 7 for Saturday; every failure falls back to Sunday.
    const int first = int(calendar->getFirstDayOfWeek(status));
    return U_FAILURE(status) || first < 1 || first > 7 ? 1 : first;
}

std::vector<std::string> GetShortWeekdayNames(Type type)
{
    // ICU's weekday list starts with an empty entry: Sunday is 1.
    return Names(type, &icu::DateFormatSymbols::getShortWeekdays, 1, 7);
}

std::vector<std::string> GetMonthNames(Type type)
{
    return Names(type, &icu::DateFormatSymbols::getMonths, 0, 12);
}

std::vector<std::string> GetShortMonthNames(Type type)
{
    return Names(type, &icu::DateFormatSymbols::getShortMonths, 0, 12);
}

}
