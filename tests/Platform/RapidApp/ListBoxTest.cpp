/*
 * Exercises the list box's cell bounds and sorting, then the names a folder accepts for a child.
 */
#include "RapidApp/ListBox.h"
#include "RapidApp/FolderItem.h"

#include <gtest/gtest.h>

namespace {

TEST(ListBox, RowsFollowTheColumnCountAndSortStably)
{
    RapidApp::ListBox grid("ListBox1", 0, 0, 10, 10);
    grid.SetColumnCount(3);
    for (const char* key : {"b", "a", "b", "Ä", "a"}) {
        grid.AddRow(key);
        // Column 1 records the insertion index, so the sorted order shows that equal keys keep
        // their sequence: a1 before a4, b0 before b2.
        grid.SetCell(grid.LastIndex(), 1, std::to_string(grid.LastIndex()));
    }
    // With three columns, index 3 is outside: the write is ignored and the read gives an empty
    // string.
    grid.SetCell(0, 3, "outside");
    EXPECT_EQ(grid.Cell(0, 3), "");
    grid.SortByColumn(0);
    std::vector<std::string> order;
    for (int row = 0; row < grid.ListCount(); ++row)
        order.push_back(grid.Cell(row, 0) + grid.Cell(row, 1));
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "a4", "b0", "b2", "Ä3"}));
    grid.SetColumnCount(2);
    EXPECT_EQ(grid.Cell(0, 2), "");
    grid.DeleteAllRows();
    EXPECT_EQ(grid.ListCount(), 0);
    EXPECT_EQ(grid.LastIndex(), -1);
}

TEST(FolderItem, ChildTakesBareNamesOnly)
{
    RapidApp::FolderItem folder("/tmp");
    for (const char* bad : {"", ".", "..", "a/b", "../x", "a\\b", "a\nb", "a\x7f"})
        EXPECT_FALSE(folder.Child(bad).has_value()) << bad;
    // Dots are refused only as a whole name, so "..hidden" is accepted.
    for (const char* good : {"Transak.", "Transak.tnp12", "Grüße.csv", "..hidden"})
        EXPECT_TRUE(folder.Child(good).has_value()) << good;
}

}
