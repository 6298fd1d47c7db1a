/*
 * Runs labels through CaseName and compares the resulting names, including labels that leave no
 * letter or digit.
 */
#include "CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CaseName, KeepsLettersAndDigitsAndJoinsTheirRunsWithOneUnderscore)
{
    // In the "caf" label the two bytes of é, the space and 0x01 form one run, so a single
    // underscore replaces them.
    const struct {
        const char* label;
        const char* name;
    } cases[] = {
        { "Duplicates", "Duplicates" },
        { "patient-list", "patient_list" },
        { "rgb(100%, 0%, 50%)", "rgb_100_0_50" },
        { "#FF8000", "FF8000" },
        { "  leading and trailing  ", "leading_and_trailing" },
        { "Appointments [1..8+, sorted]", "Appointments_1_8_sorted" },
        { "caf\xc3\xa9 \x01tab\tend", "caf_tab_end" },
        { "", "Unnamed" },
        { "%%-- ", "Unnamed" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(tn::test::CaseName(c.label), c.name) << c.label;
}

}
