/*
 * Checks calendar data for English, German and French from one table, then the system locale,
 * whose first weekday can only be held to a range because it depends on the machine.
 */
#include "Plinth/LocaleType.h"

#include <gtest/gtest.h>

namespace {

using namespace Vireo::Locale;

TEST(LocaleCalendar, FirstWeekdayAndShortNames)
{
    const struct {
        Type type;
        int first;
        const char* sunday;
        const char* january;
        const char* march;
    } cases[] = {
        { kEnglish, 1, "Sun", "Jan", "March" },
        { GetTypeFromNonLocalizedName("German"), 2, "So.", "Jan.", "M\u00E4rz" },
        { GetTypeFromNonLocalizedName("French"), 2, "dim.", "janv.", "mars" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFirstWeekday(c.type), c.first) << c.type;
        const auto days = GetShortWeekdayNames(c.type);
        const auto months = GetShortMonthNames(c.type);
        // Sizes are asserted before any indexing, so a short list ends the test instead of being
        // read past its end.
        ASSERT_EQ(days.size(), 7u);
        ASSERT_EQ(months.size(), 12u);
        // Lists start at Sunday whatever the first weekday: German answers 2 above and still has
        // "So." at index 0.
        EXPECT_EQ(days[0], c.sunday);
        EXPECT_EQ(months[0], c.january);
        ASSERT_EQ(GetMonthNames(c.type).size(), 12u);
        EXPECT_EQ(GetMonthNames(c.type)[2], c.march);
    }
    const int system = GetFirstWeekday(kSystem);
    EXPECT_GE(system, 1);
    EXPECT_LE(system, 7);
}

}
