#pragma once

#include "AppKit/NSView.h"

#include <set>

class TNValueListPopupWindowMac;

// The rows of a value-list drop-down, drawn in the field's style: a
// selection of any number of rows, separators as thin lines that cannot be
// selected, a vertical scroll offset, clicks and keys handed to the drop-down.
class CocoaPopupListControl : public NSView {
    NS_DECLARE_CLASS(CocoaPopupListControl)
public:
    CocoaPopupListControl(CGRect frame, double rowHeight, bool scrollBar);

    // Also reads from the value list whether typing matches the second field.
    void setup(TNValueListPopupWindowMac* popup);
    bool doTypeAheadInSecondColumn() const { return m_doTypeAheadInSecondColumn; }
    // Clears the back pointer: the drop-down is going.
    void shutdown() { m_popup = nullptr; }

    int numberOfRows() const;
    double rowHeight() const { return m_rowHeight; }
    bool hasScrollBar() const { return m_scrollBar; }
    const std::set<int>& selectedRows() const { return m_selection; }
    bool isRowSelected(int row) const { return m_selection.count(row) != 0; }
    bool isSeparator(int row) const;
    void selectRow(int row, bool extend);
    void deselectRow(int row) { m_selection.erase(row); setNeedsDisplay(true); }
    void deselectAll();
    // A drag's rows (while the current event is a drag, or there is none):
    // a second call for one drag event is ignored, and without Shift,
    // Command or extend the proposal shrinks to one row, its last when it
    // starts at the selection's first row, else its first.
    void selectRowIndexesByExtendingSelection(const std::set<int>& proposed, bool extend);
    int firstVisibleRow() const { return m_first; }
    void scrollRowToVisible(int row);
    // The row at a point of the view (origin lower left), or -1.
    int rowAtPoint(CGPoint p) const;
    CGPoint rowCentre(int row) const;

    bool acceptsFirstResponder() const override { return true; }
    void drawRect(CGContext& context, CGRect dirtyRect) override;
    // A press selects its row; a drag moves the selection with the pointer
    // (Shift or Command extend it from the pressed row); the release hands
    // the click to the drop-down.
    void mouseDown(NSEvent& event) override;
    void mouseDragged(NSEvent& event) override;
    void mouseUp(NSEvent& event) override;
    void keyDown(NSEvent& event) override;

private:
    int VisibleRows() const;
    // The table's own keys: arrows, pages, Home, End and type-select.
    void StandardKey(NSEvent& event);
    void MoveSelection(int to, int step);

    TNValueListPopupWindowMac* m_popup = nullptr;
    bool m_doTypeAheadInSecondColumn = false;
    double m_rowHeight;
    bool m_scrollBar;
    std::set<int> m_selection;
    int m_first = 0;
    // The row of the press being tracked (-1 none), its modifiers and the
    // time of the last drag handled.
    int m_pressRow = -1;
    NSUInteger m_pressModifiers = 0;
    double m_lastDragTime = -1;
};
