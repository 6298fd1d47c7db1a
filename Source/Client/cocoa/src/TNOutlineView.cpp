/*
 * Offers menus, keys, presses and selection changes of an outline to its delegate, and reports a
 * slow click, which is a single press on the row that was already selected. mouseDown decides
 * whether a press qualifies, stores its mouse-up event and position, and starts a one-shot timer;
 * timerFired hands them to the delegate. A new press, a call to selectRowIndexes or destruction
 * cancels the wait.
 */
#include "cocoa/TNOutlineView.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSRunLoop.h"
#include "AppKit/NSWindow.h"

NS_DEFINE_CLASS_FACTORY(TNOutlineView, NSOutlineView, nullptr)

TNOutlineView::~TNOutlineView() { cancelSlowClickTimer(); }

CGPoint TNOutlineView::pointOf(NSEvent& event) { return convertPointFromWindow(event.locationInWindow()); }

void TNOutlineView::setHideDisclosureTriangles(bool hide)
{
    if (hide == m_hideDisclosureTriangles)
        return;
    m_hideDisclosureTriangles = hide;
    setNeedsDisplay(true);
}

NSTableCellAppearance TNOutlineView::cellAppearance(NSTableColumn* column, NSInteger row)
{
    NSTableCellAppearance look = NSOutlineView::cellAppearance(column, row);
    // Only the first column loses its triangle and indent; other columns keep the base look.
    if (m_hideDisclosureTriangles && !tableColumns().empty() && tableColumns().front().get() == column) {
        look.disclosure = NSTableCellAppearance::kNoDisclosure;
        look.indent = 0;
    }
    return look;
}

NSRef<NSMenu> TNOutlineView::menuForEvent(NSEvent& event)
{
    const CGPoint p = pointOf(event);
    const NSInteger row = rowAtPoint(p), column = columnAtPoint(p);
    if (row < 0 || !m_outlineDelegate)
        return nullptr;
    return m_outlineDelegate->outlineViewMenuForEventAtColumnRow(*this, event, column, row);
}

void TNOutlineView::keyDown(NSEvent& event)
{
    // A true result means the delegate has consumed the key, so the base class doesn't see it.
    if (m_outlineDelegate && m_outlineDelegate->outlineViewKeyDown(*this, event))
        return;
    NSOutlineView::keyDown(event);
}

void TNOutlineView::mouseDown(NSEvent& event)
{
    // Delegate calls and tracking can drop the last outside reference, and members are still used
    // after them.
    NSRef<TNOutlineView> keepAlive(this);
    cancelSlowClickTimer();
    const CGPoint p = pointOf(event);
    // The header is the strip at the top, where y is largest: with a height of 200 and a header of
    // 20, it starts at y = 180.
    const bool inHeader = p.y >= frame().size.height - kHeaderHeight;
    const NSInteger row = inHeader ? -1 : rowAtPoint(p);
    const NSInteger column = columnAtPoint(p);
    if (!inHeader && row < 0) {
        endCellEditing(true);
        deselectAll();
        NSNotificationCenter::defaultCenter().postNotificationName(kSelectionDidChangeNotification, this);
        return;
    }
    NSWindow* w = window();
    // Judged before the delegate and the tracking run, because either can change the selection or
    // the focus.
    const bool maySlowClick = !inHeader && w && w->isKeyWindow() && w->firstResponder() == this
        && numberOfSelectedRows() == 1 && selectedRow() == row && event.clickCount() == 1;
    if (m_outlineDelegate && !inHeader)
        m_outlineDelegate->outlineViewMouseDownAtColumnRow(*this, event, column, row);
    // Only a delegate that takes slow clicks has the press followed to its
    // mouse-up when the rows do not drag; a drag on the way, moving the rows
    // or not, keeps it from being a slow click.
    const bool slowClicks = maySlowClick && NSApp && m_outlineDelegate && m_outlineDelegate->handlesSlowClicks();
    const PressOutcome press = trackPress(event, slowClicks);
    if (!slowClicks)
        return;
    const NSRef<NSEvent> up = press.up;
    // The press must also end as a single click without a drag, with the same row still the only
    // one selected.
    if (!up || press.moved || up->clickCount() > 1 || numberOfSelectedRows() != 1 || selectedRow() != row)
        return;
    // A button held for the double-click interval or longer is no slow click.
    if (up->timestamp() - event.timestamp() >= kDoubleClickInterval)
        return;
    m_slowClickedEvent = up;
    m_slowClickedColumn = column;
    m_slowClickedRow = row;
    // Waiting one more interval gives a second press time to arrive; mouseDown then cancels this
    // timer, so a double-click isn't also reported as a slow click.
    NSRef<NSTimer> timer = NSTimer::timerWithTimeInterval(kDoubleClickInterval, false,
        [this](NSTimer& fired) { timerFired(&fired); });
    m_slowClickDelayTimer = timer;
    NSRunLoop::currentRunLoop().addTimer(timer, NSRunLoopCommonModes);
}

void TNOutlineView::timerFired(NSObject*)
{
    NSRef<TNOutlineView> keepAlive(this);
    // Taken before cancelSlowClickTimer, which drops the stored event.
    NSRef<NSEvent> event = m_slowClickedEvent;
    const NSInteger column = m_slowClickedColumn, row = m_slowClickedRow;
    cancelSlowClickTimer();
    if (event && m_outlineDelegate)
        m_outlineDelegate->outlineViewSlowClickedMouseAtColumnRow(*this, *event, column, row);
}

void TNOutlineView::cancelSlowClickTimer()
{
    m_slowClickedEvent = nullptr;
    if (NSRef<NSTimer> timer = std::move(m_slowClickDelayTimer))
        timer->invalidate();
}

void TNOutlineView::selectRowIndexes(const NSIndexSet& rows, bool extend)
{
    // A pending slow click refers to the selection as it was, so it must not outlive a change.
    cancelSlowClickTimer();
    if (!m_outlineDelegate || !m_outlineDelegate->wantsOldSelection()) {
        NSOutlineView::selectRowIndexes(rows, extend);
        return;
    }
    // Taken before the base call, since afterwards the old rows are gone. Selecting row 3 when it
    // alone is selected leaves the sets equal, and the delegate hears nothing.
    const NSIndexSet before = selectedRowIndexes();
    NSOutlineView::selectRowIndexes(rows, extend);
    if (selectedRowIndexes() != before)
        m_outlineDelegate->outlineViewSelectionDidChangeFromOldSelection(*this, before);
}
