/*
 * Checks three small services: resource strings read from text files, the table between line
 * widths and command indexes, and the shared environment object. Rows of cases drive the first
 * two.
 */
#include "framework/XLineWidthsPalette.h"
#include "framework/XResString.h"
#include "framework/XSysEnv.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using Vireo::unistring;

TEST(SmallServices, ResourceStringsWithAndWithoutCleanUp)
{
    // The default cacher reads the folder named when it is first used.
    static tn::test::TempDir resources;
    std::filesystem::create_directories(resources / "strings");
    // The file name is the list's number and each line holds index, tab, text. The escape for the
    // ellipsis is written out as plain characters, so the reader has to decode it.
    std::ofstream(resources / "strings" / "329.txt") << "10\t&Open File\\u2026\n11\tSave && Close\n12\tplain\n";
    setenv("TN_RESOURCE_DIR", resources.path().c_str(), 1);

    struct Case {
        int16_t index;
        int16_t cleanup;
        const char16_t* text;
    } cases[] = {
        { 10, kXCleanupDisplay, u"Open File\u2026" },
        { 10, kXCleanupAsStored, u"&Open File\u2026" },
        { 11, kXCleanupDisplay, u"Save & Close" },
        { 12, kXCleanupDisplay, u"plain" },
        { 99, kXCleanupDisplay, u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(XGetResString(329, c.index, c.cleanup, 0), unistring(c.text));
        // The old text shows that this form overwrites its argument, even with nothing for the
        // missing index 99.
        unistring out = u"stale";
        XGetResString(out, 329, c.index, c.cleanup, 0);
        EXPECT_EQ(out, unistring(c.text));
    }
    EXPECT_TRUE(XGetResString(4000, 1).empty()) << "a list that does not exist";
}

TEST(SmallServices, LineWidthTable)
{
    // Widths from 1 up sit one index higher because -1 takes index 1, so 12 gives 13.
    struct Case {
        int width;
        int index;
    } cases[] = { { 0, 0 }, { -1, 1 }, { 1, 2 }, { 12, 13 }, { 13, -1 }, { -2, -1 } };
    for (const Case& c : cases)
        EXPECT_EQ(XLineWidthsPalette::LineWidthToCmdIndex(c.width), c.index) << c.width;
    EXPECT_EQ(XLineWidthsPalette::CmdIndexToLineWidth(1), -1);
    EXPECT_EQ(XLineWidthsPalette::CmdIndexToLineWidth(13), 12);
    // An index past the end gives 0, which is also a valid width.
    EXPECT_EQ(XLineWidthsPalette::CmdIndexToLineWidth(14), 0);
    EXPECT_EQ(&XGetSysEnv(), &XGetSysEnv());
}
