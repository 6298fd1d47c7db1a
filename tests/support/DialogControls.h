// A modal dialog's controls as a test reads and works them: by tag in the
// window's content view.
#pragma once

#include "AppKit/NSDrawing.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTabView.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace tn::test {

inline NSView* DialogControl(NSWindow& w, NSInteger tag) { return w.contentView()->viewWithTag(tag); }

// The tab view of a tabbed dialog.
inline NSTabView& DialogTabs(NSWindow& w)
{
    for (const auto& view : w.contentView()->subviews())
        if (auto* tabs = NSDynamicCast<NSTabView>(view.get()))
            return *tabs;
    throw std::runtime_error("no tabs");
}

// A control of the page whose tab has the identifier, showing that page first.
inline NSView* DialogPageControl(NSWindow& w, const char* page, NSInteger tag)
{
    NSTabView& tabs = DialogTabs(w);
    if (!tabs.selectedTabViewItem() || tabs.selectedTabViewItem()->identifier() != page)
        tabs.selectTabViewItemWithIdentifier(page);
    return tabs.tabViewItemAtIndex(tabs.indexOfTabViewItemWithIdentifier(page))->viewWithTag(tag);
}

// The texts of a list's first column, row by row.
inline std::vector<std::string> DialogListRows(NSWindow& w, NSInteger tag)
{
    std::vector<std::string> rows;
    auto* table = NSDynamicCast<NSTableView>(DialogControl(w, tag));
    if (!table || !table->dataSource() || table->tableColumns().empty())
        return rows;
    for (NSInteger row = 0; row < table->numberOfRows(); ++row) {
        NSRef<NSObject> value
            = table->dataSource()->tableViewObjectValueForTableColumnRow(*table, table->tableColumns()[0].get(), row);
        auto* text = NSDynamicCast<NSString>(value.get());
        rows.push_back(text ? text->UTF8String() : "");
    }
    return rows;
}

// Chooses an item of a pop-up as a click would; the item the pop-up shows.
inline void DialogChoose(NSWindow& w, NSInteger tag, NSInteger item)
{
    auto* popup = NSDynamicCast<NSPopUpButton>(DialogControl(w, tag));
    popup->selectItemAtIndex(item);
    popup->performClick(popup);
}
inline NSInteger DialogChosen(NSWindow& w, NSInteger tag)
{
    return NSDynamicCast<NSPopUpButton>(DialogControl(w, tag))->indexOfSelectedItem();
}

// Clicks the list's row that shows the name.
inline void DialogPickRow(NSWindow& w, NSInteger tag, const std::string& name)
{
    const std::vector<std::string> rows = DialogListRows(w, tag);
    const auto it = std::find(rows.begin(), rows.end(), name);
    ASSERT_NE(it, rows.end()) << name;
    NSDynamicCast<NSTableView>(DialogControl(w, tag))->clickRowColumn(NSInteger(it - rows.begin()), 0);
}

// Whether every line a label draws shows whole in its frame: each one as
// wide as the frame's room at most, all of them no taller than the frame.
inline ::testing::AssertionResult LabelFitsFrame(NSWindow& w, NSInteger tag)
{
    auto* label = NSDynamicCast<NSTextField>(DialogControl(w, tag));
    if (!label)
        return ::testing::AssertionFailure() << "no label " << tag;
    const std::vector<std::string> lines = label->displayedLines();
    for (const std::string& line : lines)
        if (NSSizeOfText(line, label->fontSize()).width > label->textWidth())
            return ::testing::AssertionFailure() << "cut off at the right: \"" << line << '"';
    const double height = double(lines.size()) * NSSizeOfText("X", label->fontSize()).height;
    if (height > label->frame().size.height)
        return ::testing::AssertionFailure() << lines.size() << " lines need " << height << " points, the frame has "
                                             << label->frame().size.height;
    return ::testing::AssertionSuccess();
}

}
