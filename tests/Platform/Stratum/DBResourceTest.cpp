/*
 * Checks the string resource loader against small folders that the tests write themselves, and
 * against the project's own resources. Such a test lays out files under a strings folder, builds a
 * cacher on its parent and looks texts up by list number, index and column. A lookup that finds
 * nothing gives an empty text, while trouble met in loading is gathered in a list of errors that
 * the tests read separately.
 */
#include "Stratum/DBResource.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

using namespace Vireo;

namespace {

void Write(const std::filesystem::path& p, const std::string& text)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

}

TEST(DBResource, ReadsListsAreasEscapesAndColumns)
{
    tn::test::TempDir dir;
    // The doubled backslashes put the escapes themselves into the file, so turning them into
    // characters is left to the loader. The last line ends in CR LF, and the text expected for it
    // has no CR.
    Write(dir / "strings/129.txt", "# comment\n\n1\tHello\n2\tA\\tB\\nC\\\\D\\u00E9\\u007F1\r\n");
    Write(dir / "strings/129-area.txt", "3\tname\tproto\t7\n");
    Write(dir / "strings/notes.txt", "1\tignored\n");
    DBResourceCacher c(dir.path());
    EXPECT_EQ(c.GetResourceString(129, 1), u"Hello");
    // The literal is split before the 1 because a hex escape takes every hex digit that follows,
    // so "\x7F1" would be one character too large.
    EXPECT_EQ(c.GetResourceString(129, 2), u"A\tB\nC\\D\u00E9\x7F" u"1");
    EXPECT_EQ(c.GetResourceString(129, 3, 1), u"name");
    EXPECT_EQ(c.GetResourceString(129, 3, 3), u"7");
    EXPECT_EQ(c.GetResourceString(129, 3, 4), u"");
    EXPECT_EQ(c.GetResourceString(129, 4), u"");
    EXPECT_EQ(c.GetResourceString(130, 1), u"");
    EXPECT_EQ(c.GetStringCount(129), 4) << "one past the highest index";
    EXPECT_TRUE(c.GetLoadErrors().empty());
}

TEST(DBResource, DuplicateIndexAndBadLinesAreReportedFirstKept)
{
    tn::test::TempDir dir;
    Write(dir / "strings/5.txt", "1\tfirst\nnot a line\n");
    Write(dir / "strings/5-x.txt", "1\tsecond\n");
    DBResourceCacher c(dir.path());
    EXPECT_EQ(c.GetResourceString(5, 1), u"first");
    // One error is for the line without a tab, the other for index 1 given again by the second
    // file.
    EXPECT_EQ(c.GetLoadErrors().size(), 2u);
}

TEST(DBResource, MissingFolderGivesEmptyTexts)
{
    DBResourceCacher c("/nonexistent/folder");
    EXPECT_EQ(c.GetResourceString(129, 1), u"");
    EXPECT_EQ(c.GetStringCount(129), 0);
}

TEST(DBResource, LoadsOnceUnderConcurrentReaders)
{
    tn::test::TempDir dir;
    Write(dir / "strings/7.txt", "1\tone\n");
    DBResourceCacher c(dir.path());
    std::vector<std::thread> threads;
    std::atomic<int> ok { 0 };
    // Nothing has been looked up before the threads start, so their first lookups compete.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] { ok += c.GetResourceString(7, 1) == u"one"; });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(ok, 8);
}

TEST(DBResource, ProjectResourcesLoadCleanly)
{
    const auto& c = DBResourceCacher::sDefaultResourceCacher.Get();
    for (const auto& e : c.GetLoadErrors())
        ADD_FAILURE() << e;
    EXPECT_EQ(DBResource::GetResourceString(229, 5), u".tnp12");
}

// The category is the third column of a Get parameter's row, not its last.
TEST(DBResource, TheMergeSymbolsAreTheGetParametersOfTheirCategorySorted)
{
    std::vector<unistring> names;
    DBResource::GetSortedStringsByCategory(DBResource::kGetParameterTable, 3, 1, 16, names, true);
    EXPECT_EQ(names, (std::vector<unistring> { u"AccountName", u"CurrentDate", u"CurrentTime", u"CurrentTimestamp",
                         u"FileName", u"PageNumber" }));
    DBResource::GetSortedStringsByCategory(DBResource::kGetParameterTable, 3, 1, 2, names, false);
    EXPECT_EQ(names.size(), 2u) << "at most the count asked";
}

TEST(DBResource, ParamTextSubstitution)
{
    unistring t(u"a \x7F" u"0 b \x7F" u"1 \x7F" u"0");
    EXPECT_EQ(DBResource::SetParamText(t, u"X", 0), u"a X b \x7F" u"1 X");
    // The first call puts in a marker for parameter 1, which the second call replaces like the one
    // already there: "a \x7F1 b \x7F1 \x7F1" becomes "a Y b Y Y".
    EXPECT_EQ(DBResource::SetParamText(DBResource::SetParamText(t, u"\x7F" u"1", 0), u"Y", 1), u"a Y b Y Y");
}
