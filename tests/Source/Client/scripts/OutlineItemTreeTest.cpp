/*
 * Builds small item trees and checks their order, hiding, selection and look, and measures where a
 * text cell puts its text. Outline fills the root with two categories and an empty folder whenever
 * the model is reloaded; the tests bind it to an NSOutlineView and compare the visible rows as
 * strings whose leading spaces give the level. A change of the predicate reaches the view after
 * reloadData, and children are listed once their folder is expanded. The cell test draws into an
 * image and counts light pixels.
 */
#include "scripts/AlignedTextFieldCell.h"
#include "scripts/SEItem.h"
#include "scripts/SEItemFolder.h"
#include "scripts/SEItemStep.h"
#include "scripts/SETreeController.h"
#include "scripts/TNOutlineViewController.h"
#include "scripts/TNScriptingExtensions.h"

#include "AppKit/NSString.h"
#include "CoreGraphics/CGContext.h"
#include "AppKit/NSTableView.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Labels(const std::vector<SEItem*>& items)
{
    std::vector<std::string> out;
    for (const SEItem* item : items)
        out.push_back(item->label());
    return out;
}

// The label is set in the callback given to itemWithType, so an item has its name before a parent
// takes it. Type 2 is the plain leaf these tests use unless they pass another type.
NSRef<SEItem> Item(const char* label, NSInteger type = 2)
{
    return SEItem::itemWithType<SEItem>(type, [label](SEItem& item) { item.setLabel(label); });
}

// Two categories of leaves under the root, as the calculation dialog's lists have them.
class Outline : public TNOutlineViewController {
public:
    // Empties the root first; without that a second reload would list the three top items twice.
    void rebuildItems() override
    {
        SEItem& root = *treeController().rootNode();
        root.removeAllItems();
        auto text = SEItem::itemWithType<SEItemFolder>(SEItem::kCategory, [](SEItem& i) { i.setLabel("Text"); });
        for (const char* name : { "Left", "Length", "Upper" })
            text->insertItem(Item(name));
        auto number = SEItem::itemWithType<SEItemFolder>(SEItem::kCategory, [](SEItem& i) { i.setLabel("Number"); });
        for (const char* name : { "Abs", "Round" })
            number->insertItem(Item(name));
        root.insertItem(text);
        root.insertItem(number);
        // An expandable item that holds nothing: one test matches it by its own label, another
        // expects it to be expandable all the same.
        root.insertItem(Item("Empty folder", SEItem::kExpandable));
    }
};

// One space a level, so " Abs" stands one level below "Number". The cast is used unchecked, so
// each row of the view has to be an SEItem.
std::vector<std::string> Rows(NSOutlineView& view)
{
    std::vector<std::string> rows;
    for (NSInteger row = 0; row < view.numberOfRows(); ++row)
        rows.push_back(std::string(view.levelForRow(row), ' ') + NSDynamicCast<SEItem>(view.itemAtRow(row))->label());
    return rows;
}

TEST(OutlineItemTreeTest, InsertingKeepsTheSiblingsInOrder)
{
    NSRef<SEItem> root = SEItem::itemWithType(SEItem::kRoot);
    for (const char* name : { "a", "b", "c" })
        root->insertItem(Item(name));
    // Index 0 puts "first" before a, b, c; in the new list a is 1 and b is 2, so "middle" at 2
    // lands between them.
    root->insertItemAtIndex(Item("first"), 0);
    root->insertItemAtIndex(Item("middle"), 2);
    EXPECT_EQ(Labels(root->sortedChildren(true)), (std::vector<std::string> { "first", "a", "middle", "b", "c" }));
    std::vector<NSUInteger> orders;
    for (SEItem* item : root->sortedChildren(true))
        orders.push_back(item->order());
    // An insertion in front renumbers the items after it: the orders run from 0 to 4 without gap
    // or duplicate.
    EXPECT_EQ(orders, (std::vector<NSUInteger> { 0, 1, 2, 3, 4 }));
    EXPECT_EQ(root->sortedChildren(true)[2]->parent(), root.get());

    // Index 1 is "a". The flag of sortedChildren and numberOfChildren says whether hidden items
    // count, hence 4 without it and 5 with it.
    root->sortedChildren(true)[1]->setHidden(true);
    EXPECT_EQ(root->numberOfChildren(false), 4u);
    EXPECT_EQ(root->numberOfChildren(true), 5u);
    SEItem* b = root->sortedChildren(true)[3];
    root->removeItem(b);
    EXPECT_EQ(Labels(root->sortedChildren(false)), (std::vector<std::string> { "first", "middle", "c" }));

    EXPECT_TRUE(root->uuid().empty()) << "the root has no identity";
    NSRef<SEItem> step = SEItem::itemWithType<SEItemStep>(2, [](SEItemStep& s) { s.setDescription("Beep"); });
    EXPECT_EQ(step->uuid().size(), 36u);
    // Asked twice, the step gives the same identity, so it is kept and not made anew for each
    // call.
    EXPECT_EQ(step->uuid(), step->uuid());
    EXPECT_EQ(step->description(), "Beep");
    root->sortedChildren(false)[0]->setState(true);
    EXPECT_EQ(root->sortedChildren(false)[0]->description(), "SEItem: 'first' checked ");
    // first, a, middle and c are left after b went: the description counts the hidden a too.
    EXPECT_EQ(root->description(), "SEItem: ''  4 children");
    EXPECT_EQ(SEItem::itemWithType<SEItemFolder>(1)->imageName(), "folderTemplate");
}

// The predicate hides the leaves that fail it and every folder with nothing
// shown; the root's own answer is its last folder's, else its leaves'.
TEST(OutlineItemTreeTest, APredicateHidesLeavesAndFoldersWithoutAMatch)
{
    auto view = NSMake<NSOutlineView>();
    auto outline = NSMake<Outline>();
    view->addTableColumn(NSMake<NSTableColumn>("name"));
    outline->setOutlineView(view.get());
    outline->reloadModel();
    SETreeController& tree = outline->treeController();
    struct Case {
        const char* what;
        SETreeController::Predicate predicate;
        std::vector<std::string> top;
        bool rootHidden;
    };
    // The search for 'L' minds the case: Left and Length pass and keep Text, while "Empty folder"
    // and the leaves of Number fail. The root is then hidden although Text shows, because a folder
    // after Text shows nothing.
    const Case cases[] = {
        { "no predicate", {}, { "Text", "Number", "Empty folder" }, false },
        { "names with an L", [](const SEItem& i) { return i.label().find('L') != std::string::npos; },
            { "Text" }, true },
        { "nothing", [](const SEItem& i) { return i.label() == "Empty folder"; }, { "Empty folder" }, false },
        { "not even the leaf", [](const SEItem&) { return false; }, {}, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases run on one tree, so each predicate has to undo the hiding of the one before:
        // "Empty folder" is hidden by the second case and back in the third.
        tree.setPredicate(c.predicate);
        EXPECT_EQ(Labels(tree.rootNode()->sortedChildren(false)), c.top);
        EXPECT_EQ(tree.rootNode()->hidden(), c.rootHidden);
    }
    tree.setPredicate([](const SEItem& i) { return i.label().find('L') != std::string::npos; });
    view->reloadData();
    view->expandItem(view->itemAtRow(0));
    EXPECT_EQ(Rows(*view), (std::vector<std::string> { "Text", " Left", " Length" }));
}

// The outline shows visible children level by level; folders open and
// close, an expandable item without children still opens, and the
// selection helpers select and clear as asked.
TEST(OutlineItemTreeTest, TheOutlineExpandsCollapsesAndSelects)
{
    auto view = NSMake<NSOutlineView>();
    auto outline = NSMake<Outline>();
    view->addTableColumn(NSMake<NSTableColumn>("name"));
    outline->setOutlineView(view.get());
    EXPECT_FALSE(outline->hasItems());
    outline->reloadModel();
    EXPECT_TRUE(outline->hasItems());
    EXPECT_EQ(Rows(*view), (std::vector<std::string> { "Text", "Number", "Empty folder" }));
    EXPECT_TRUE(view->isExpandable(view->itemAtRow(2))) << "type 1 opens without children";
    // Holds the value in a local reference, since the raw pointer taken from it below does not
    // keep the string alive.
    const NSRef<NSObject> object
        = view->dataSource()->tableViewObjectValueForTableColumnRow(*view, view->tableColumns()[0].get(), 1);
    auto* value = NSDynamicCast<NSString>(object.get());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->UTF8String(), std::string("Number"));

    view->expandItem(view->itemAtRow(1));
    EXPECT_EQ(Rows(*view), (std::vector<std::string> { "Text", "Number", " Abs", " Round", "Empty folder" }));
    view->expandItem(view->itemAtRow(0));
    // Three top rows, three leaves under Text and two under Number.
    EXPECT_EQ(view->numberOfRows(), 8);
    EXPECT_EQ(outline->selectedItem(), outline->treeController().rootNode()) << "nothing selected";
    // The rows are now Text 0, Left 1, Length 2, Upper 3, Number 4, Abs 5. The helpers return
    // whether they changed the selection, so the same call repeated gives false.
    EXPECT_TRUE(TNScriptingSelectRow(*view, 2));
    EXPECT_FALSE(TNScriptingSelectRow(*view, 2)) << "already so";
    EXPECT_EQ(outline->selectedItem()->label(), "Length");
    EXPECT_FALSE(TNScriptingSetSelectionToRowIfRowNotCurrentlyInSelection(*view, 2));
    EXPECT_TRUE(TNScriptingSetSelectionToRowIfRowNotCurrentlyInSelection(*view, 5));
    EXPECT_EQ(outline->selectedItem()->label(), "Abs");

    view->collapseItem(view->itemAtRow(0));
    EXPECT_EQ(Rows(*view), (std::vector<std::string> { "Text", "Number", " Abs", " Round", "Empty folder" }));
    // The largest NSInteger is Cocoa's NSNotFound. As a row it clears the selection, which counts
    // as a change only if something was selected.
    constexpr NSInteger kNotFound = std::numeric_limits<NSInteger>::max();
    TNScriptingSelectRow(*view, 1);
    EXPECT_TRUE(TNScriptingSelectRow(*view, kNotFound));
    EXPECT_EQ(view->numberOfSelectedRows(), 0);
    EXPECT_FALSE(TNScriptingSelectRow(*view, kNotFound)) << "nothing was selected";

    // A dropped tree starts empty.
    outline->invalidateItems();
    EXPECT_FALSE(outline->hasItems());
    outline->setOutlineView(nullptr);
}

}

TEST(AlignedTextFieldCellTest, TextStandsCentredInTheCellAndWhiteWhenHighlightedOnDark)
{
    auto cell = NSMake<AlignedTextFieldCell>();
    cell->setAttributedStringValue(NSMake<NSAttributedString>(std::string("Quantity")));
    // The expected height is measured from the same string, so the checks below hold whatever the
    // font's metrics are.
    const double line = NSAttributedStringBoundingRect(*cell->attributedStringValue(), { 100, 100 }, 33).size.height;
    const CGRect bounds { { 10, 20 }, { 120, 40 } };
    // The cell is taller than the line, so half of what is left of the 40 goes above the text.
    // Across, the text starts 4 after the left edge at 10 and is 6 narrower than the 120.
    CGRect title = cell->titleRectForBounds(bounds);
    EXPECT_DOUBLE_EQ(title.size.height, line);
    EXPECT_DOUBLE_EQ(title.origin.y, 20 + (40 - line) / 2);
    EXPECT_DOUBLE_EQ(title.origin.x, 14) << "the standard margin and 2 more";
    EXPECT_DOUBLE_EQ(title.size.width, 114);

    // Text taller than the cell keeps the standard rectangle.
    cell->setAttributedStringValue(NSMake<NSAttributedString>(std::string("one two three four five six seven")));
    title = cell->titleRectForBounds({ { 0, 0 }, { 40, 10 } });
    EXPECT_DOUBLE_EQ(title.size.height, 10);
    EXPECT_DOUBLE_EQ(title.origin.y, 0);

    // Drawn on black: only the highlighted cell on a dark background shows light ink.
    auto ink = [&](bool highlighted, NSBackgroundStyle style) {
        CGContextRef image = CGContext::CreateImage(120, 40);
        image->SetRGBFillColor(0, 0, 0);
        image->FillRect({ { 0, 0 }, { 120, 40 } });
        cell->setAttributedStringValue(NSMake<NSAttributedString>(std::string("Quantity")));
        cell->setHighlighted(highlighted);
        cell->setBackgroundStyle(style);
        cell->drawInteriorWithFrameInView(*image, { { 0, 0 }, { 120, 40 } }, nullptr);
        int light = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x)
                light += (image->PixelAt(x, y) & 0xFF) > 0x80;
        return light;
    };
    EXPECT_GT(ink(true, NSBackgroundStyleEmphasized), 20);
    EXPECT_EQ(ink(true, NSBackgroundStyleNormal), 0);
    EXPECT_EQ(ink(false, NSBackgroundStyleEmphasized), 0);
}
