// Papers as the system lists them, and the paper chosen for a size.
#include "CorePrinting/PMPaper.h"
#include "CommandOutput.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

namespace {

using tn::test::CommandOutput;

// Reads the tool's names and sizes as two streams in step with the list, so a paper missing, added
// or out of order shows at the first entry where they part.
TEST(PMPaperTest, TheListAgreesWithPaperconfInNamesSizesAndOrder)
{
    std::istringstream names(CommandOutput("paperconf -a -n"));
    std::istringstream sizes(CommandOutput("paperconf -a -s"));
    const std::vector<PMPaper> papers = PMPaper::List();
    ASSERT_FALSE(papers.empty());
    for (const PMPaper& p : papers) {
        SCOPED_TRACE(p.name);
        std::string name;
        double width = 0, height = 0;
        ASSERT_TRUE(names >> name && sizes >> width >> height);
        EXPECT_EQ(p.name, name);
        EXPECT_NEAR(p.width, width, 0.01);
        EXPECT_NEAR(p.height, height, 0.01);
    }
    // A name still unread here means the list ended before the tool's did.
    std::string extra;
    EXPECT_FALSE(names >> extra) << "paperconf lists more: " << extra;
}

TEST(PMPaperTest, ASizeFindsTheFirstListedPaperWithinTheToleranceElseTheCustomPaper)
{
    struct Case {
        double width, height, tolerance;
        const char* name;
    };
    // 595 by 842 is 0.2756 and 0.1102 away from A4's 595.2756 by 841.8898: within 0.5, but not
    // within 0.0001, where the custom paper takes over. The width of -612 still finds letter, so
    // its sign does not count.
    for (Case c : { Case { 595.2756, 841.8898, 0.001, "a4" }, Case { 595, 842, 0.5, "a4" },
             Case { -612, 792, 0.0001, "letter" }, Case { 595, 842, 0.0001, PMPaper::kCustomName },
             Case { 300, 400, 1, PMPaper::kCustomName } }) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const PMPaper p = PMPaper::ForSize(c.width, c.height, c.tolerance);
        EXPECT_EQ(p.name, c.name);
        if (p.name == PMPaper::kCustomName) {
            EXPECT_EQ(p.width, std::abs(c.width));
            EXPECT_EQ(p.height, c.height);
        }
    }
    const std::optional<PMPaper> fallback = PMPaper::Default();
    ASSERT_TRUE(fallback);
    std::string system = CommandOutput("paperconf -n");
    // The tool ends its line with a newline, which the paper's own name does not have.
    while (!system.empty() && system.back() == '\n')
        system.pop_back();
    EXPECT_EQ(fallback->name, system);
}

}
