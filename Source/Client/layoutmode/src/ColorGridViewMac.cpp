/*
 * Draws a grid of colour cells and turns mouse and drag events over it into cell or column indexes
 * for a delegate, which also supplies the colours. Layout, hit testing and invalidation use
 * coordinates that run down from the top left; unflipped() turns them into the upward ones the
 * context draws in. The event methods store highlight, drop target and reorder columns in members,
 * ask for a redraw, and drawRect reads them back. A drag begun here can move a column, while one
 * from elsewhere drops a colour on a column. endDraggingSession clears what the view's own drag
 * left behind.
 */
#include "layoutmode/ColorGridViewMac.h"

#include "layoutmode/ColorSwatchMac.h"
#include "layoutmode/IColorThemePalette.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "CoreGraphics/CGContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS(ColorGridViewMac, NSView, nullptr)

namespace {

// Room on each side for the highlight frame, which reaches 2 units past a cell at the left and top
// and 3 at the right and bottom.
constexpr CGFloat kMargin = 4;
constexpr float kBackgroundColorStart = 0.004f, kBackgroundColorEnd = 0.455f;
constexpr CGFloat kSystemGrey = 0.5;

// A negative amount shrinks the rectangle; drawHighlightFrame uses that for its inner line.
CGRect Grown(CGRect r, CGFloat by)
{
    return CGRectMake(r.origin.x - by, r.origin.y - by, r.size.width + 2 * by, r.size.height + 2 * by);
}

// The comparisons are strict, so rectangles that only share an edge do not count as meeting.
bool Intersects(CGRect a, CGRect b)
{
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// What a colour reads as in device grey.
double GreyOf(const Vireo::TNStyle::Color& c) { return 0.3 * c.red + 0.59 * c.green + 0.11 * c.blue; }

}

// The frame is computed from the arguments because the base class is built before the members hold
// their values.
ColorGridViewMac::ColorGridViewMac(CGSize cellSize, NSInteger rows, NSInteger columns, ColorGridViewMacDelegate* delegate)
    : NSView(CGRect { {}, sizeWithCellSize(cellSize, rows, columns) })
    , m_cellSize(cellSize)
    , m_rows(rows)
    , m_columns(columns)
    , m_delegate(delegate)
{
    // Without the moved option the highlight would change only on entering and leaving the view,
    // not from cell to cell.
    addTrackingArea(NSTrackingMouseEnteredAndExited | NSTrackingMouseMoved);
    registerForDraggedTypes({ NSColorPboardType });
}

CGSize ColorGridViewMac::sizeWithCellSize(CGSize cellSize, NSInteger rows, NSInteger columns)
{
    // The extra 1 holds the closing grid line: 10 columns of width 13 need 130 + 1 + 8 = 139.
    return { cellSize.width * CGFloat(columns) + 1 + 2 * kMargin, cellSize.height * CGFloat(rows) + 1 + 2 * kMargin };
}

void ColorGridViewMac::setHighlightedCellIndex(NSInteger index)
{
    // While the grid is disabled the request is dropped, one to clear included. The mark has no
    // such check.
    if (m_enabled)
        setCellIndex(m_highlighted, index);
}

void ColorGridViewMac::setMarkedCellIndex(NSInteger index) { setCellIndex(m_marked, index); }

// Shared by highlight and mark: the caller passes the member to change by reference. An index
// outside the grid becomes kNone, so a stored index can always be turned into a cell; with 3 rows
// of 10, index 30 clears the member.
void ColorGridViewMac::setCellIndex(NSInteger& cell, NSInteger index)
{
    if (index < 0 || index >= m_rows * m_columns)
        index = kNone;
    if (index == cell)
        return;
    // The old cell has to be redrawn as well as the new one, or its frame would stay on screen.
    // Growing by 3 covers the frame where it reaches beyond the cell.
    if (cell != kNone)
        setNeedsDisplayInRect(Grown(rectForIndex(cell), 3));
    cell = index;
    if (index != kNone)
        setNeedsDisplayInRect(Grown(rectForIndex(index), 3));
}

Vireo::TNStyle::Color ColorGridViewMac::colorForIndex(NSInteger index) const
{
    return m_delegate ? m_delegate->colorGridViewColorForIndex(*const_cast<ColorGridViewMac*>(this), index)
                      : Vireo::TNStyle::kNoColor;
}

// Gives the cell under a point, or kNone. Inside the bounds a point on the margin counts for the
// nearest cell; outside them it matches nothing.
NSInteger ColorGridViewMac::indexForPoint(CGPoint point) const
{
    if (m_cellSize.width <= 0 || m_cellSize.height <= 0 || m_rows <= 0 || m_columns <= 0)
        return kNone;
    // Rounding down matters left of and above the grid: with cells 13 wide, x = -3 gives -7 / 13,
    // which floor makes -1, while plain truncation would make it column 0.
    NSInteger row = NSInteger(std::floor((point.y - kMargin) / m_cellSize.height));
    NSInteger column = NSInteger(std::floor((point.x - kMargin) / m_cellSize.width));
    const CGRect b = bounds();
    if (point.x >= b.minX() && point.x < b.maxX() && point.y >= b.minY() && point.y < b.maxY()) {
        // With 10 columns of 13, x = 2 gives column -1 and is moved to 0, and x = 136 gives column
        // 10 and is moved to 9.
        row = std::clamp<NSInteger>(row, 0, m_rows - 1);
        column = std::clamp<NSInteger>(column, 0, m_columns - 1);
    }
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return kNone;
    const NSInteger index = row * m_columns + column;
    // With the first colour disabled its cell answers like empty space, so the mouse can neither
    // highlight, click nor drag it, and columnIndexForPoint finds no column there.
    return m_disableFirstColor && index == 0 ? kNone : index;
}

NSInteger ColorGridViewMac::columnIndexForPoint(CGPoint point) const
{
    // The row is dropped: with 10 columns, index 23 gives column 3. Dividing is sound because
    // indexForPoint returns kNone when there are no columns.
    const NSInteger index = indexForPoint(point);
    return index == kNone ? kNone : index % m_columns;
}

// Divides by m_columns, so callers must rule out a grid without columns first, as drawRect does on
// entry and setCellIndex by its range check.
CGRect ColorGridViewMac::rectForIndex(NSInteger index) const
{
    const NSInteger row = index / m_columns, column = index % m_columns;
    return CGRectMake(kMargin + CGFloat(column) * m_cellSize.width, kMargin + CGFloat(row) * m_cellSize.height,
        m_cellSize.width, m_cellSize.height);
}

// Mirrors a rectangle within the height of the view. It is its own inverse, so it serves both
// ways: in a view 60 high, y = 4 with height 10 becomes 46, and 46 becomes 4 again.
CGRect ColorGridViewMac::unflipped(CGRect r) const
{
    return CGRectMake(r.origin.x, bounds().size.height - r.origin.y - r.size.height, r.size.width, r.size.height);
}

// Paints in layers: cells, grid lines over their edges, then frames and ticks, and last the veil
// of a disabled grid. A later layer covers an earlier one, so the order matters.
void ColorGridViewMac::drawRect(CGContext& context, CGRect dirtyRect)
{
    if (m_rows <= 0 || m_columns <= 0)
        return;
    const CGFloat w = m_cellSize.width, h = m_cellSize.height;
    // The dirty rectangle is mirrored once here so that it can be compared with rectForIndex,
    // which counts from the top.
    const CGRect dirty = unflipped(dirtyRect);
    for (NSInteger row = 0; row < m_rows; ++row) {
        for (NSInteger column = 0; column < m_columns; ++column) {
            const CGRect cell = rectForIndex(row * m_columns + column);
            if (!Intersects(cell, dirty))
                continue;
            // While a column is dragged to another place the columns between
            // close up and the place shows white.
            NSInteger index = row * m_columns + column;
            // Dragging column 1 to 3 makes columns 1 and 2 show the colours of 2 and 3. Dragging 3
            // to 1 makes columns 2 and 3 show those of 1 and 2. The shift never leaves the row,
            // since it applies only between the two columns.
            const NSInteger from = m_reorderSource, to = m_reorderDestination;
            if (from != kNone && to != kNone) {
                if (from <= column && column < to)
                    ++index;
                else if (to < column && column <= from)
                    --index;
            }
            // The white place is decided before the delegate is asked, so no colour is looked up
            // for it.
            const Vireo::TNStyle::Color color = from != kNone && column == to ? Vireo::TNStyle::Color { 1, 1, 1, 1 }
                                                                                : colorForIndex(index);
            // Only a fully opaque colour is filled as it is; one with an alpha of 0.5 is shown as
            // the struck-through swatch too.
            if (!color.none && color.alpha == 1) {
                context.SetRGBFillColor(color.red, color.green, color.blue, 1);
                context.FillRect(unflipped(cell));
                continue;
            }
            // The transparent swatch: white, struck through in red.
            context.SetRGBFillColor(1, 1, 1, 1);
            context.FillRect(unflipped(cell));
            const CGRect up = unflipped(cell);
            context.SetRGBStrokeColor(1, 0, 0, 1);
            context.SetLineWidth(1);
            context.BeginPath();
            context.MoveToPoint(up.minX(), up.minY());
            context.AddLineToPoint(up.maxX(), up.maxY());
            context.StrokePath();
        }
    }
    // Grid lines darkest at the top, lightest at the bottom.
    auto greyAt = [](double t) { return (1 - t) * kBackgroundColorStart + t * kBackgroundColorEnd; };
    // One line more than there are rows, to close the grid at the bottom. With 4 rows the middle
    // line has t = 0.5 and a grey of 0.2295. The extra unit of width fills the corner with the
    // last column line.
    for (NSInteger i = 0; i <= m_rows; ++i) {
        const double g = greyAt(double(i) / double(m_rows));
        context.SetRGBFillColor(g, g, g, 1);
        context.FillRect(unflipped(CGRectMake(kMargin, kMargin + CGFloat(i) * h, CGFloat(m_columns) * w + 1, 1)));
    }
    const CGFloat height = CGFloat(m_rows) * h;
    // The column lines are built from squares of one unit because their grey changes on the way
    // down. A height of 0 skips the loop, so the division by it is never reached.
    for (CGFloat y = 0; y < height; ++y) {
        const double g = greyAt(double(y) / double(height));
        context.SetRGBFillColor(g, g, g, 1);
        for (NSInteger i = 0; i <= m_columns; ++i)
            context.FillRect(unflipped(CGRectMake(kMargin + CGFloat(i) * w, kMargin + y, 1, 1)));
    }
    // Highlight, mark and drop frame are left out during a reorder, when the colours are shifted
    // and an index no longer matches the cell it was taken from.
    if (!reordering() && m_highlighted != kNone)
        drawHighlightFrame(context, rectForIndex(m_highlighted));
    if (!reordering() && m_marked != kNone)
        drawMarkTicks(context, rectForIndex(m_marked), colorForIndex(m_marked));
    // The drop frame spans all rows, because a colour is dropped on a column and not on a single
    // cell.
    if (!reordering() && m_dropTarget != kNone)
        drawHighlightFrame(context, CGRectMake(kMargin + CGFloat(m_dropTarget) * w, kMargin, w, CGFloat(m_rows) * h));
    // A grid that takes no clicks shows at half strength.
    if (!m_enabled) {
        context.SetRGBFillColor(1, 1, 1, 0.5);
        context.FillRect(bounds());
    }
}

namespace {

// A frame of the width inside the rectangle, as the platform draws one.
void FrameRect(CGContext& context, CGRect r, CGFloat width)
{
    context.FillRect(CGRectMake(r.minX(), r.minY(), r.size.width, width));
    context.FillRect(CGRectMake(r.minX(), r.maxY() - width, r.size.width, width));
    context.FillRect(CGRectMake(r.minX(), r.minY(), width, r.size.height));
    context.FillRect(CGRectMake(r.maxX() - width, r.minY(), width, r.size.height));
}

}

// Draws a white band 2 wide between two grey lines of 1. For a cell from 10 to 23 the white covers
// 9 to 11 and 23 to 25, the outer grey 8 to 9 and 25 to 26, and the inner grey 11 to 12 and 22 to
// 23.
void ColorGridViewMac::drawHighlightFrame(CGContext& context, CGRect r) const
{
    const CGRect white = CGRectMake(r.origin.x - 1, r.origin.y - 1, r.size.width + 3, r.size.height + 3);
    const CGRect outer = Grown(white, 1);
    context.SetRGBFillColor(1, 1, 1, 1);
    FrameRect(context, unflipped(white), 2);
    context.SetRGBFillColor(kSystemGrey, kSystemGrey, kSystemGrey, 1);
    FrameRect(context, unflipped(outer), 1);
    FrameRect(context, unflipped(Grown(outer, -3)), 1);
}

void ColorGridViewMac::drawMarkTicks(CGContext& context, CGRect r, const Vireo::TNStyle::Color& color) const
{
    const CGRect mark = CGRectMake(r.origin.x, r.origin.y, r.size.width + 1, r.size.height + 1);
    context.SaveGState();
    // The clip keeps the thick strokes off the grid lines around the cell; the saved state takes
    // it away again afterwards.
    context.ClipToRect(unflipped(CGRectMake(r.origin.x + 1, r.origin.y + 1, r.size.width - 1, r.size.height - 1)));
    // Ticks are black on light colours and white on dark ones: pure green reads as 0.59 and gets
    // black, pure red as 0.3 and gets white.
    const double tick = !color.none && GreyOf(color) > 0.5 ? 0 : 1;
    context.SetRGBStrokeColor(tick, tick, tick, 1);
    context.SetLineWidth(3);
    const CGFloat top = bounds().size.height;
    // Takes coordinates counted from the top and flips each y itself, since unflipped() handles
    // only rectangles.
    auto line = [&](CGFloat x0, CGFloat y0, CGFloat x1, CGFloat y1) {
        context.BeginPath();
        context.MoveToPoint(x0, top - y0);
        context.AddLineToPoint(x1, top - y1);
        context.StrokePath();
    };
    // One tick cuts the top left corner, the next one the bottom right corner.
    line(mark.minX(), mark.minY() + 4, mark.minX() + 4, mark.minY());
    line(mark.maxX() - 4, mark.maxY(), mark.maxX(), mark.maxY() - 4);
    context.SetLineWidth(1);
    context.RestoreGState();
}

CGPoint ColorGridViewMac::localPoint(const NSEvent& event) const
{
    // A null view stands for the window's own coordinates, which is what the event carries.
    return convertPointFromView(event.locationInWindow(), nullptr);
}

void ColorGridViewMac::highlightForEvent(const NSEvent& event) { setHighlightedCellIndex(indexForPoint(localPoint(event))); }

void ColorGridViewMac::mouseDown(NSEvent& event)
{
    // Kept for mouseDragged, which measures the distance from here and drags the cell that was
    // pressed.
    if (m_enabled)
        m_dragStartPoint = localPoint(event);
}

void ColorGridViewMac::mouseUp(NSEvent& event)
{
    if (!m_enabled)
        return;
    // The cell under the release counts, not the one under the press, so sliding to a neighbour
    // before letting go picks the neighbour.
    const NSInteger index = indexForPoint(localPoint(event));
    if (index != kNone && m_delegate)
        m_delegate->colorGridViewLeftMouseClickedColorAtIndex(*this, index);
}

void ColorGridViewMac::rightMouseUp(NSEvent& event)
{
    if (!m_enabled)
        return;
    const NSInteger index = indexForPoint(localPoint(event));
    if (index != kNone && m_delegate)
        m_delegate->colorGridViewRightMouseClickedColorAtIndex(*this, index);
}

// Without permission to drag, a held button moves the highlight as plain movement does. Otherwise
// a drag session starts once the pointer is more than 5 units from the press.
void ColorGridViewMac::mouseDragged(NSEvent& event)
{
    if (!m_delegate || !m_enabled || !m_delegate->canDragColorForColorGridView(*this)) {
        highlightForEvent(event);
        return;
    }
    const CGPoint p = localPoint(event);
    // Squared distances avoid a root: a move of 3 and 4 gives exactly 25 and does not start a
    // drag, 4 and 4 gives 32 and does.
    const double dx = p.x - m_dragStartPoint.x, dy = p.y - m_dragStartPoint.y;
    if (m_dragging || dx * dx + dy * dy <= 25)
        return;
    // The start point is used because the pointer may already be over another cell.
    const NSInteger index = indexForPoint(m_dragStartPoint);
    if (index == kNone)
        return;
    setHighlightedCellIndex(index);
    // Has to be set before the session begins, as the drag methods compare the hovered column with
    // it.
    if (m_delegate->canDragReorderForColorGridView(*this))
        m_reorderSource = columnForIndex(index);
    // Holds a reference so that the view outlives the call even if the delegate lets go of it.
    NSRef<ColorGridViewMac> keep(this);
    m_delegate->beginDragSessionForColorGridViewAtIndexWithEvent(*this, index, event);
}

void ColorGridViewMac::rightMouseDragged(NSEvent& event) { highlightForEvent(event); }

void ColorGridViewMac::mouseMoved(NSEvent& event) { highlightForEvent(event); }

void ColorGridViewMac::mouseEntered(NSEvent& event) { highlightForEvent(event); }

void ColorGridViewMac::mouseExited(NSEvent&) { setHighlightedCellIndex(kNone); }

void ColorGridViewMac::setReorderDestinationColumn(NSInteger column)
{
    // Drag updates keep arriving over the same column; this avoids a redraw for each. When the
    // column does change the whole view is redrawn, since several columns may shift.
    if (column == m_reorderDestination)
        return;
    m_reorderDestination = column;
    setNeedsDisplay(true);
}

void ColorGridViewMac::setDropTargetColumnIndex(NSInteger column)
{
    if (column < 0 || column >= m_columns)
        column = kNone;
    if (column == m_dropTarget)
        return;
    m_dropTarget = column;
    setNeedsDisplay(true);
}

namespace {

// Looks only at the types on offer; the data itself is read and checked at the drop.
bool OffersColor(NSDraggingInfo& info)
{
    for (const std::string& type : info.draggingPasteboard().types())
        if (type == NSColorPboardType)
            return true;
    return false;
}

// One swatch of a drag image at y (cairo's rows run down): the colour, or
// the transparent swatch, framed in grey.
void DrawDragSwatch(cairo_t* cr, double y, double w, double h, const Vireo::TNStyle::Color& c)
{
    if (!c.none && c.alpha == 1) {
        cairo_set_source_rgb(cr, c.red, c.green, c.blue);
        cairo_rectangle(cr, 0, y, w, h);
        cairo_fill(cr);
    } else {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, 0, y, w, h);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, 0, y + h);
        cairo_line_to(cr, w, y);
        cairo_stroke(cr);
    }
    // Inset by half a unit so that a stroke of width 1 covers whole pixels instead of straddling
    // two.
    cairo_set_source_rgb(cr, 0.52, 0.52, 0.52);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 0.5, y + 0.5, w - 1, h - 1);
    cairo_stroke(cr);
}

// Stacks the swatches from the top down, each overlapping the one before by a row so that they
// share a border. Three swatches 18 high start at 0, 17 and 34 and need 3 * 17 + 1 = 52 rows.
NSRef<NSImage> DragImage(int w, int h, const std::vector<Vireo::TNStyle::Color>& colors)
{
    const int height = int(colors.size()) * (h - 1) + 1;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, height);
    cairo_t* cr = cairo_create(surface);
    for (size_t i = 0; i < colors.size(); ++i)
        DrawDragSwatch(cr, double(i) * (h - 1), w, h, colors[i]);
    cairo_destroy(cr);
    // Completes any pending cairo drawing before the surface is handed on as an image.
    cairo_surface_flush(surface);
    return NSImage::imageWithSurface(surface);
}

}

NSRef<NSImage> ColorGridViewMac::draggingImageForColor(const Vireo::TNStyle::Color& color) const
{
    // Truncated before doubling, so the size is always even: a cell 13 wide gives 9, then 18.
    const int w = 2 * int(0.7f * float(m_cellSize.width)), h = 2 * int(0.7f * float(m_cellSize.height));
    return DragImage(w, h, { color });
}

NSRef<NSImage> ColorGridViewMac::draggingColumnImageForColor(const Vireo::TNStyle::Color& color) const
{
    const int w = 2 * int(0.7f * float(m_cellSize.width)), h = 2 * int(0.7f * float(m_cellSize.height));
    // The darkened colour goes on top and the lightened one at the bottom.
    return DragImage(w, h, { IColorThemePalette::Darken(color), color, IColorThemePalette::Lighten(color) });
}

// Clears source and destination along with the drag state; otherwise drawRect would go on showing
// shifted columns after a drag that ended without a drop.
void ColorGridViewMac::endDraggingSession()
{
    m_dragging = false;
    m_reorderSource = kNone;
    m_reorderDestination = kNone;
    setNeedsDisplay(true);
}

NSDragOperation ColorGridViewMac::draggingEntered(NSDraggingInfo& info)
{
    const bool reorder = m_delegate && m_delegate->canDragReorderForColorGridView(*this);
    // The view's own drag is welcome back only as a reorder.
    if (m_dragging && !reorder)
        return NSDragOperationNone;
    if (!OffersColor(info) || !(info.draggingSourceOperationMask() & NSDragOperationGeneric) || !m_delegate
        || !m_delegate->canReceiveColorDropForColorGridView(*this))
        return NSDragOperationNone;
    return draggingUpdated(info);
}

// A drag from elsewhere moves the drop frame, the view's own moves the gap. The foreign one is
// accepted even where there is no column, so performDragOperation looks at the column again.
NSDragOperation ColorGridViewMac::draggingUpdated(NSDraggingInfo& info)
{
    const NSInteger column = columnIndexForPoint(convertPointFromView(info.draggingLocation(), nullptr));
    if (!m_dragging) {
        if (!m_delegate || !m_delegate->canReceiveColorDropForColorGridView(*this))
            return NSDragOperationNone;
        setDropTargetColumnIndex(column);
        return NSDragOperationGeneric;
    }
    // Over its own column or over none there is nothing to move, so the gap closes and the columns
    // return to their places.
    if (!m_delegate || !m_delegate->canDragReorderForColorGridView(*this) || column == kNone || column == m_reorderSource) {
        setReorderDestinationColumn(kNone);
        return NSDragOperationNone;
    }
    setReorderDestinationColumn(column);
    return NSDragOperationGeneric;
}

void ColorGridViewMac::draggingExited(NSDraggingInfo*)
{
    setDropTargetColumnIndex(kNone);
    setReorderDestinationColumn(kNone);
}

bool ColorGridViewMac::performDragOperation(NSDraggingInfo& info)
{
    // The delegate may drop the view while handling the change, and members are still touched
    // after that call.
    NSRef<ColorGridViewMac> keep(this);
    if (m_dragging) {
        // Copied and cleared before the delegate is called, so that a redraw it causes shows the
        // columns unshifted.
        const NSInteger from = m_reorderSource, to = m_reorderDestination;
        m_reorderSource = m_reorderDestination = kNone;
        if (m_delegate && from != kNone && to != kNone && m_delegate->canDragReorderForColorGridView(*this))
            m_delegate->colorGridViewReorderedColumnToColumn(*this, from, to);
        setNeedsDisplay(true);
    } else {
        Vireo::TNStyle::Color color;
        const NSInteger column = columnIndexForPoint(convertPointFromView(info.draggingLocation(), nullptr));
        // The pasteboard is read last, and a colour that fails to parse never reaches the
        // delegate.
        if (m_delegate && m_delegate->canReceiveColorDropForColorGridView(*this) && column != kNone
            && ReadColorFromPasteboard(info.draggingPasteboard(), color))
            m_delegate->colorGridViewReceivedColorDropForColumn(*this, color, column);
    }
    setDropTargetColumnIndex(kNone);
    return true;
}
