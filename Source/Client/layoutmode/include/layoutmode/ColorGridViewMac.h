#pragma once

#include "AppKit/NSImage.h"
#include "AppKit/NSView.h"
#include "Trellis/TNStyle.h"

#include <limits>

class ColorGridViewMac;

// The source of a grid's colours and the receiver of its clicks and of
// the colours dragged out of it or dropped on it. By default nothing is
// dragged or dropped.
class ColorGridViewMacDelegate {
public:
    virtual ~ColorGridViewMacDelegate() = default;
    virtual void colorGridViewLeftMouseClickedColorAtIndex(ColorGridViewMac& grid, NSInteger index) = 0;
    virtual void colorGridViewRightMouseClickedColorAtIndex(ColorGridViewMac& grid, NSInteger index) = 0;
    virtual Vireo::TNStyle::Color colorGridViewColorForIndex(ColorGridViewMac& grid, NSInteger index) = 0;

    virtual bool canDragColorForColorGridView(ColorGridViewMac&) { return false; }
    virtual bool canDragReorderForColorGridView(ColorGridViewMac&) { return false; }
    virtual bool canReceiveColorDropForColorGridView(ColorGridViewMac&) { return false; }
    // Starts the drag session of the cell's colour; marks the grid dragging.
    virtual void beginDragSessionForColorGridViewAtIndexWithEvent(ColorGridViewMac&, NSInteger index, NSEvent& event)
    {
        (void)index, (void)event;
    }
    virtual void colorGridViewReceivedColorDropForColumn(ColorGridViewMac&, const Vireo::TNStyle::Color& color, NSInteger column)
    {
        (void)color, (void)column;
    }
    virtual void colorGridViewReorderedColumnToColumn(ColorGridViewMac&, NSInteger from, NSInteger to) { (void)from, (void)to; }
};

// A grid of colour swatches: the cell under the pointer is framed, the
// current colour's cell carries corner ticks, a click reports its cell.
// The view is flipped: cells run from the top left.
class ColorGridViewMac : public NSView {
    NS_DECLARE_CLASS(ColorGridViewMac)
public:
    static constexpr NSInteger kNone = std::numeric_limits<NSInteger>::max();

    ColorGridViewMac() = default;
    ColorGridViewMac(CGSize cellSize, NSInteger rows, NSInteger columns, ColorGridViewMacDelegate* delegate);

    // The size of a grid: its cells, the last grid line and two margins.
    static CGSize sizeWithCellSize(CGSize cellSize, NSInteger rows, NSInteger columns);

    bool isFlipped() const override { return true; }
    NSInteger rows() const { return m_rows; }
    NSInteger columns() const { return m_columns; }
    CGSize cellSize() const { return m_cellSize; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool disableFirstColor() const { return m_disableFirstColor; }
    void setDisableFirstColor(bool disable) { m_disableFirstColor = disable; }

    NSInteger highlightedCellIndex() const { return m_highlighted; }
    // Out-of-range indices store kNone; nothing while disabled.
    void setHighlightedCellIndex(NSInteger index);
    NSInteger markedCellIndex() const { return m_marked; }
    void setMarkedCellIndex(NSInteger index);

    Vireo::TNStyle::Color colorForIndex(NSInteger index) const;
    NSInteger columnForIndex(NSInteger index) const { return index == kNone ? kNone : index % m_columns; }

    // Dragging: set by the delegate while a drag from this grid runs.
    bool dragging() const { return m_dragging; }
    void setDragging(bool dragging) { m_dragging = dragging; }
    bool reordering() const { return m_reorderSource != kNone; }
    NSInteger reorderSourceColumn() const { return m_reorderSource; }
    NSInteger reorderDestinationColumn() const { return m_reorderDestination; }
    void setReorderDestinationColumn(NSInteger column);
    // The column a dragged colour would land on, framed; kNone for none.
    NSInteger dropTargetColumnIndex() const { return m_dropTarget; }
    void setDropTargetColumnIndex(NSInteger column);
    // The images a drag of the colour shows: one cell, or a theme column
    // (darker, as it is, lighter).
    NSRef<NSImage> draggingImageForColor(const Vireo::TNStyle::Color& color) const;
    NSRef<NSImage> draggingColumnImageForColor(const Vireo::TNStyle::Color& color) const;
    // The delegate's drag session ended.
    void endDraggingSession();
    // The cell under a point of the view (flipped), or kNone. A point in
    // the margin inside the bounds takes the nearest edge cell.
    NSInteger indexForPoint(CGPoint point) const;
    NSInteger columnIndexForPoint(CGPoint point) const;
    // In the view's flipped coordinates.
    CGRect rectForIndex(NSInteger index) const;

    void drawRect(CGContext& context, CGRect dirtyRect) override;
    void mouseDown(NSEvent& event) override;
    void mouseUp(NSEvent& event) override;
    void rightMouseUp(NSEvent& event) override;
    void mouseDragged(NSEvent& event) override;
    void rightMouseDragged(NSEvent& event) override;
    void mouseMoved(NSEvent& event) override;
    void mouseEntered(NSEvent& event) override;
    void mouseExited(NSEvent& event) override;

    NSDragOperation draggingEntered(NSDraggingInfo& info) override;
    NSDragOperation draggingUpdated(NSDraggingInfo& info) override;
    void draggingExited(NSDraggingInfo* info) override;
    bool performDragOperation(NSDraggingInfo& info) override;

private:
    // Stores the index (kNone when out of range) and redraws both cells.
    void setCellIndex(NSInteger& cell, NSInteger index);
    CGPoint localPoint(const NSEvent& event) const;
    // A rectangle of the flipped view in the drawing's upward coordinates.
    CGRect unflipped(CGRect rect) const;
    void drawHighlightFrame(CGContext& context, CGRect rect) const;
    void drawMarkTicks(CGContext& context, CGRect rect, const Vireo::TNStyle::Color& color) const;
    void highlightForEvent(const NSEvent& event);

    CGSize m_cellSize {};
    NSInteger m_rows = 0;
    NSInteger m_columns = 0;
    NSInteger m_highlighted = kNone;
    NSInteger m_marked = kNone;
    CGPoint m_dragStartPoint {};
    NSInteger m_dropTarget = kNone;
    NSInteger m_reorderSource = kNone;
    NSInteger m_reorderDestination = kNone;
    bool m_dragging = false;
    bool m_enabled = true;
    bool m_disableFirstColor = false;
    ColorGridViewMacDelegate* m_delegate = nullptr;
};
