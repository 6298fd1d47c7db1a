#pragma once

#include "Plinth/TextBuffer.h"

#include <string>
#include <vector>

// The engine's index languages by their numbering.
namespace Vireo::Locale {

constexpr Type kEnglish = Type(3), kUnicode = Type(76);

// The type of a language by its engine name ("English"); kSystem when unknown.
Type GetTypeFromNonLocalizedName(const std::string& name);
// The ICU name of a language; "" (the root order) for an unknown one.
std::string GetICUName(Type type);

// Of a language's calendar (kSystem: the system's): the first day of the
// week, 1 Sunday to 7 Saturday; the short names of the weekdays from
// Sunday, the names and short names of the months from January (none when
// the locale has no such list).
int GetFirstWeekday(Type type);
std::vector<std::string> GetShortWeekdayNames(Type type);
std::vector<std::string> GetMonthNames(Type type);
std::vector<std::string> GetShortMonthNames(Type type);

}
