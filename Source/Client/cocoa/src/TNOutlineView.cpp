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
    if (m_outlineDelegate && m_outlineDelegate->outlineViewKeyDown(*this, event))
        return;
    NSOutlineView::keyDown(event);
}

void TNOutlineView::mouseDown(NSEvent& event)
{
    NSRef<TNOutlineView> keepAlive(this);
    cancelSlowClickTimer();
    const CGPoint p = pointOf(event);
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
    const bool maySlowClick = !inHeader && w && w->isKeyWindow() && w->firstResponder() == this
        && numberOfSelectedRows() == 1 && selectedRow() == row && event.clickCount() == 1;
    if (m_outlineDelegate && !inHeader)
        m_outlineDelegate->outlineViewMouseDownAtColumnRow(*this, event, column, row);
    NSOutlineView::mouseDown(event);
    // Only a delegate that takes slow clicks waits for the mouse-up here.
    if (!maySlowClick || !NSApp || !m_outlineDelegate || !m_outlineDelegate->handlesSlowClicks())
        return;
    // The table's tracking: up to the mouse-up, which a drag on the way
    // keeps from being a slow click.
    const NSEventMask follow = NSEventMaskFromType(NSEventTypeLeftMouseDragged) | NSEventMaskFromType(NSEventTypeLeftMouseUp);
    NSRef<NSEvent> up;
    bool dragged = false;
    while (!up) {
        NSRef<NSEvent> next = NSApp->nextEventMatchingMask(follow, NSClock::kDistantFuture, NSEventTrackingRunLoopMode, true);
        if (!next)
            return;
        if (next->type() == NSEventTypeLeftMouseUp)
            up = next;
        else
            dragged = true;
    }
    if (dragged || up->clickCount() > 1 || numberOfSelectedRows() != 1 || selectedRow() != row)
        return;
    if (up->timestamp() - event.timestamp() >= kDoubleClickInterval)
        return;
    m_slowClickedEvent = up;
    m_slowClickedColumn = column;
    m_slowClickedRow = row;
    NSRef<NSTimer> timer = NSTimer::timerWithTimeInterval(kDoubleClickInterval, false,
        [this](NSTimer& fired) { timerFired(&fired); });
    m_slowClickDelayTimer = timer;
    NSRunLoop::currentRunLoop().addTimer(timer, NSRunLoopCommonModes);
}

void TNOutlineView::timerFired(NSObject*)
{
    NSRef<TNOutlineView> keepAlive(this);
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
    cancelSlowClickTimer();
    if (!m_outlineDelegate || !m_outlineDelegate->wantsOldSelection()) {
        NSOutlineView::selectRowIndexes(rows, extend);
        return;
    }
    const NSIndexSet before = selectedRowIndexes();
    NSOutlineView::selectRowIndexes(rows, extend);
    if (selectedRowIndexes() != before)
        m_outlineDelegate->outlineViewSelectionDidChangeFromOldSelection(*this, before);
}
