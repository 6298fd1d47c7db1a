#pragma once

#include "Plinth/unistring.h"
#include "Trellis/CFCondition.h"

#include <cstdint>
#include <vector>

namespace Vireo {
struct DBLocale;
}

// Display texts of conditional-formatting rules: values are written as a
// formula would write them (quoted texts, bare numbers, dates and times as
// the functions that make them).
class ConditionalFormattingUtils {
public:
    enum Column : int { kConditionColumn = 0, kFormattingColumn = 1 };

    // Column 0: the rule; column 1: what its formatting sets; else empty.
    static Vireo::unistring GetItemText(const Vireo::DBLocale& locale, std::vector<Vireo::CFCondition> conditions,
        size_t index, int column);
    static Vireo::unistring GetParameterStr(const Vireo::unistring& value, const Vireo::DBLocale& locale, bool asText);
    static void GetParameterStr(const Vireo::unistring& first, const Vireo::unistring& second,
        const Vireo::DBLocale& locale, bool asText, Vireo::unistring& outFirst, Vireo::unistring& outSecond,
        bool sort);
    // Day numbers, seconds since midnight and seconds since the start of
    // day 1, as the engine keeps them.
    static Vireo::unistring GetDateString(int64_t day);
    static Vireo::unistring GetTimeString(double seconds);
    static Vireo::unistring GetTimeStampString(double seconds);
};
