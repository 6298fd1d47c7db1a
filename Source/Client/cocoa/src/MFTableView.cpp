/*
 * Reports focus, key presses, copy and paste in a table to the command target of its data source.
 * Control shortcuts are tried before a key is reported: an arrow moves the selected rows, and
 * space acts as a double click on the selection. Both need a target and a selected row.
 */
#include "cocoa/MFTableView.h"

#include "cocoa/CocoaDialog.h"
#include "cocoa/CocoaTableDataSource.h"

#include "framework/CocoaCallbacks.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSMenu.h"
#include "Plinth/CommandIds.h"

namespace {

constexpr unsigned kCommandMessage = 273;

void AddActions(NSClass& cls)
{
    cls.addMethod<MFTableView>("copy:", &MFTableView::copy);
    cls.addMethod<MFTableView>("paste:", &MFTableView::paste);
}

}

NS_DEFINE_CLASS_FACTORY(MFTableView, NSTableView, AddActions)

namespace {

constexpr const char* kUpArrow = "\xEF\x9C\x80";   // U+F700
constexpr const char* kDownArrow = "\xEF\x9C\x81"; // U+F701
constexpr const char* kForwardDelete = "\xEF\x9C\xA8"; // U+F728

// Gives null when the data source is missing or of another type; the callers pass that on
// unchecked.
CMacCmdTarget* TargetOf(const MFTableView& table)
{
    CocoaTableDataSource* source = table.tableDataSource();
    return source ? source->cppCmdTargetPtr() : nullptr;
}

}

CocoaTableDataSource* MFTableView::tableDataSource() const
{
    return dynamic_cast<CocoaTableDataSource*>(dataSource());
}

NSInteger MFTableView::clickedRow() const
{
    // While the flag is set, the selected row stands in for the clicked one, so a double-click
    // handler also works from the keyboard.
    return m_forceClickedToSelection ? selectedRow() : NSTableView::clickedRow();
}

NSInteger MFTableView::clickedColumn() const
{
    return m_forceClickedToSelection ? -1 : NSTableView::clickedColumn();
}

bool MFTableView::becomeFirstResponder()
{
    if (dataSource()) {
        CocoaMacExtras extras;
        InitMacExtras(&extras, tag(), -7, nullptr);
        CocoaControlEvent(TargetOf(*this), unsigned(tag()), 78, -7, &extras.notify);
    }
    return acceptsFirstResponder();
}

void MFTableView::keyDown(NSEvent& event)
{
    // Handlers run below may drop the last other reference to the table; this one keeps it alive
    // until the method ends.
    NSRef<MFTableView> keepAlive(this);
    if (performKeyEquivalent(event))
        return;
    if (target()) {
        CocoaMacExtras extras;
        InitMacExtras(&extras, tag(), -155, &event);
        CocoaControlEvent(TargetOf(*this), unsigned(tag()), 78, -155, &extras.notify);
    }
    const std::string& c = event.characters();
    // Both delete keys end here, after the report above, and never reach the base class.
    if (c == "\x7f" || c == kForwardDelete)
        return;
    NSTableView::keyDown(event);
}

bool MFTableView::reorderByKey(bool up)
{
    CocoaTableDataSource* source = tableDataSource();
    const NSIndexSet& selection = selectedRowIndexes();
    if (!source || selection.empty())
        return false;
    NSInteger first = *selection.begin();
    NSInteger last = *selection.rbegin();
    // Copied, because the move may change the selection that the reference stands for.
    NSIndexSet rows = selection;
    bool done;
    // With rows 2 and 3 selected, a swap drops on row 1 or 4. Otherwise the rows go above row 1,
    // or above row 5, which is the gap below row 4. The ends of the table are not checked here.
    if (source->reorderBySwap())
        done = dragRowsToRow(rows, up ? first - 1 : last + 1, NSTableViewDropOn);
    else
        done = dragRowsToRow(rows, up ? first - 1 : last + 2, NSTableViewDropAbove);
    if (done && !selectedRowIndexes().empty())
        scrollRowToVisible(up ? *selectedRowIndexes().begin() : *selectedRowIndexes().rbegin());
    return done;
}

bool MFTableView::performKeyEquivalent(NSEvent& event)
{
    if (!target() || event.type() != NSEventTypeKeyDown || !(event.modifierFlags() & NSEventModifierFlagControl)
        || selectedRow() < 0)
        return false;
    const std::string& c = event.characters();
    if (c == kUpArrow || c == kDownArrow) {
        // The key counts as handled even if no row could move.
        reorderByKey(c == kUpArrow);
        return true;
    }
    if (c == " ") {
        // Holds only during the call, so later mouse clicks report their real row and column
        // again.
        m_forceClickedToSelection = true;
        if (auto* dialog = NSDynamicCast<CocoaDialog>(target()))
            dialog->dblclickevent(this);
        m_forceClickedToSelection = false;
        return true;
    }
    return false;
}

bool MFTableView::validateMenuItem(NSMenuItem& item) const
{
    if (item.action() == SEL("selectAll:"))
        return allowsMultipleSelection();
    if (item.action() == SEL("copy:"))
        return CocoaCommandEnable(TargetOf(*this), cmd::kCopy);
    if (item.action() == SEL("paste:"))
        return CocoaCommandEnable(TargetOf(*this), cmd::kPaste);
    return false;
}

void MFTableView::copy(NSObject*) { CocoaControlEvent(TargetOf(*this), cmd::kCopy, kCommandMessage, 0, nullptr); }

void MFTableView::paste(NSObject*) { CocoaControlEvent(TargetOf(*this), cmd::kPaste, kCommandMessage, 0, nullptr); }
