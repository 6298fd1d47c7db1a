#pragma once

#include "AppKit/NSView.h"

class TNValueListPopupWindowMac;

// The list of a value-list drop-down: one row an item, the selected one
// highlighted, scrolled so that it shows; a click chooses the row.
class ValueListCtrlMac : public NSView {
    NS_DECLARE_CLASS(ValueListCtrlMac)
public:
    static constexpr double kRowHeight = 18;
    static constexpr int kVisibleRows = 8;

    explicit ValueListCtrlMac(TNValueListPopupWindowMac& popup) : m_popup(popup) {}

    void drawRect(CGContext& context, CGRect dirtyRect) override;
    void mouseDown(NSEvent& event) override;
    // The item at the point (view coordinates, origin lower left), or -1.
    int RowAt(CGPoint point) const;
    // The centre of the row of an item that shows, for clicks.
    CGPoint RowCentre(int item) const;
    int GetFirstVisible() const { return m_first; }
    // Scrolls the item into the visible rows.
    void ScrollToItem(int item);

private:
    TNValueListPopupWindowMac& m_popup;
    int m_first = 0;
};
