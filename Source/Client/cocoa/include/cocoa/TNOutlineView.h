#pragma once

#include "AppKit/NSMenu.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSTimer.h"

#include <string>

class TNOutlineView;

// What a TNOutlineView asks of its delegate besides the table's questions.
// Each call has a default that does nothing, and the view asks the
// handles... methods whether the delegate takes slow clicks and wants the
// old selection.
class TNOutlineViewDelegate {
public:
    virtual NSRef<NSMenu> outlineViewMenuForEventAtColumnRow(TNOutlineView&, NSEvent&, NSInteger, NSInteger)
    {
        return nullptr;
    }
    // True when the delegate handled the key.
    virtual bool outlineViewKeyDown(TNOutlineView&, NSEvent&) { return false; }
    virtual void outlineViewMouseDownAtColumnRow(TNOutlineView&, NSEvent&, NSInteger, NSInteger) {}
    virtual bool wantsOldSelection() const { return false; }
    virtual void outlineViewSelectionDidChangeFromOldSelection(TNOutlineView&, const NSIndexSet&) {}
    virtual bool handlesSlowClicks() const { return false; }
    virtual void outlineViewSlowClickedMouseAtColumnRow(TNOutlineView&, NSEvent&, NSInteger, NSInteger) {}

protected:
    ~TNOutlineViewDelegate() = default;
};

// The outline of the dialogs' folder trees and lists. Besides the table's
// own handling it tells its delegate of context menus, keys, mouse-downs
// and selection changes (with the selection before), and of a slow click:
// a second single click on the one selected row, let go within the
// double-click interval, that no double click, drag or new selection
// follows within that interval. It can hide the disclosure triangles and
// give their room to the first column.
class TNOutlineView : public NSOutlineView {
    NS_DECLARE_CLASS(TNOutlineView)
public:
    // Posted after a click on no row emptied the selection.
    static constexpr const char* kSelectionDidChangeNotification = "NSOutlineViewSelectionDidChangeNotification";
    ~TNOutlineView() override;

    TNOutlineViewDelegate* outlineDelegate() const { return m_outlineDelegate; }
    void setOutlineDelegate(TNOutlineViewDelegate* delegate) { m_outlineDelegate = delegate; }

    bool hideDisclosureTriangles() const { return m_hideDisclosureTriangles; }
    void setHideDisclosureTriangles(bool hide);
    NSTimer* slowClickDelayTimer() const { return m_slowClickDelayTimer.get(); }
    NSEvent* slowClickedEvent() const { return m_slowClickedEvent.get(); }
    NSInteger slowClickedColumn() const { return m_slowClickedColumn; }
    NSInteger slowClickedRow() const { return m_slowClickedRow; }

    // The delegate's menu for a click on a row, null elsewhere.
    NSRef<NSMenu> menuForEvent(NSEvent& event);
    void keyDown(NSEvent& event) override;
    void mouseDown(NSEvent& event) override;
    void selectRowIndexes(const NSIndexSet& rows, bool extend) override;
    void timerFired(NSObject* timer);
    void cancelSlowClickTimer();

protected:
    NSTableCellAppearance cellAppearance(NSTableColumn* column, NSInteger row) override;

private:
    CGPoint pointOf(NSEvent& event);

    TNOutlineViewDelegate* m_outlineDelegate = nullptr;
    bool m_hideDisclosureTriangles = false;
    NSRef<NSTimer> m_slowClickDelayTimer;
    NSRef<NSEvent> m_slowClickedEvent;
    NSInteger m_slowClickedColumn = -1;
    NSInteger m_slowClickedRow = -1;
};
