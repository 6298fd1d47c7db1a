/*
 * Draws the rows of a value list popup and turns mouse and key events into a selection. The rows
 * are read from the popup's list data as needed, so setup must come first; without a popup the
 * count is 0. A press selects and the release reports the click to the popup, while a key goes to
 * the popup first and to StandardKey only if it is declined. m_first, the top visible row, ties
 * scrolling, hit testing and drawing together, with y growing upwards.
 */
#include "browse/CocoaPopupListControl.h"

#include "browse/ActiveObject.h"
#include "browse/TNValueListPopupWindowMac.h"

#include "docwindow/TNDocWindow.h"
#include "framework/CMacCocoaKeyDownEvent.h"
#include "framework/XKeyState.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSDrawing.h"
#include "AppKit/NSEvent.h"
#include "CoreGraphics/CGContext.h"
#include "Stratum/DBData.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBValueList.h"
#include "Trellis/DBValueListIter.h"
#include "Trellis/TNFileUser.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS(CocoaPopupListControl, NSView, nullptr)

namespace {

constexpr int kPageRows = 8;
constexpr double kScrollBarWidth = 15;

// A list of field values that shows its second field after the first and
// is sorted by the second.
bool TypesAheadInSecondField(const TNValueListPopupWindowMac& popup)
{
    const Vireo::DBValueListIter* iter = popup.GetListData().GetIter();
    if (!iter || !iter->GetValueListKey() || iter->IsEditable())
        return false;
    const Vireo::DBValueList list(popup.GetActiveObject().GetWindow().GetFileUser().GetSchema(), iter->GetValueListKey());
    const uint16_t options = list.GetOptions();
    return list.GetType() == Vireo::DBValueList::kFieldValues && list.HasSecondaryField()
        && (options & Vireo::DBValueList::kSortBySecond) && !(options & Vireo::DBValueList::kOnlySecond);
}

// The second field's value of a value row: what the row shows after its
// value and a space.
bool SecondFieldText(const Vireo::DBValueListIter& iter, int row, Vireo::unistring& out)
{
    Vireo::DBData value;
    Vireo::unistring shown;
    if (row < 0 || !iter.GetValue(size_t(row), value) || !iter.GetShownText(size_t(row), shown))
        return false;
    // A value "12" shown as "12 Bolts" gives "Bolts". A row that doesn't start with its value
    // gives an empty text but still true, so type-select finds no match there and doesn't fall
    // back to the whole row.
    const Vireo::unistring first = value.GetAsText() + u" ";
    out = shown.starts_with(first) ? shown.substr(first.size()) : Vireo::unistring();
    return true;
}

}

// A height of zero or less becomes 18, since VisibleRows and rowAtPoint divide by it.
CocoaPopupListControl::CocoaPopupListControl(CGRect frame, double rowHeight, bool scrollBar)
    : NSView(frame)
    , m_rowHeight(rowHeight > 0 ? rowHeight : 18)
    , m_scrollBar(scrollBar)
{
}

void CocoaPopupListControl::setup(TNValueListPopupWindowMac* popup)
{
    m_popup = popup;
    // Worked out once here, so a popup whose value list changes needs another setup.
    m_doTypeAheadInSecondColumn = popup && TypesAheadInSecondField(*popup);
}

int CocoaPopupListControl::numberOfRows() const { return m_popup ? m_popup->GetListData().GetItemCount() : 0; }

bool CocoaPopupListControl::isSeparator(int row) const
{
    return m_popup && m_popup->GetListData().IsItemSeparator(row);
}

// Whole rows only: a height of 100 with rows of 18 gives 5. The minimum of 1 keeps
// scrollRowToVisible from putting m_first past the row it should show.
int CocoaPopupListControl::VisibleRows() const { return std::max(1, int(bounds().size.height / m_rowHeight)); }

void CocoaPopupListControl::selectRow(int row, bool extend)
{
    // The test comes before the clearing, so asking for a separator or a row out of range keeps
    // the old selection.
    if (row < 0 || row >= numberOfRows() || isSeparator(row))
        return;
    if (!extend)
        m_selection.clear();
    m_selection.insert(row);
    setNeedsDisplay(true);
}

void CocoaPopupListControl::deselectAll()
{
    m_selection.clear();
    setNeedsDisplay(true);
}

void CocoaPopupListControl::scrollRowToVisible(int row)
{
    if (row < 0)
        return;
    // Scrolls no further than needed: with 5 rows visible from row 0, showing row 7 makes row 3
    // the first.
    if (row < m_first)
        m_first = row;
    else if (row >= m_first + VisibleRows())
        m_first = row - VisibleRows() + 1;
    setNeedsDisplay(true);
}

int CocoaPopupListControl::rowAtPoint(CGPoint p) const
{
    const CGRect b = bounds();
    if (p.x < 0 || p.x >= b.size.width || p.y < 0 || p.y >= b.size.height)
        return -1;
    // Height minus y is the distance from the top. At height 90, row height 18 and m_first 2, a y
    // of 50 lies 40 below the top, which is 2 rows down, so row 4.
    const int row = m_first + int((b.size.height - p.y) / m_rowHeight);
    return row < numberOfRows() ? row : -1;
}

CGPoint CocoaPopupListControl::rowCentre(int row) const
{
    // The half puts the point in the middle of the row, so rowAtPoint gives the same row back
    // while the row is visible.
    return CGPointMake(bounds().size.width / 2, bounds().size.height - (row - m_first + 0.5) * m_rowHeight);
}

void CocoaPopupListControl::mouseDown(NSEvent& event)
{
    const int row = rowAtPoint(convertPointFromWindow(event.locationInWindow()));
    if (row < 0 || isSeparator(row) || !m_popup)
        return;
    const NSUInteger modifiers = event.modifierFlags();
    if (modifiers & (NSEventModifierFlagShift | NSEventModifierFlagCommand)) {
        if (isRowSelected(row))
            deselectRow(row);
        else
            selectRow(row, true);
    } else {
        selectRow(row, false);
    }
    m_pressRow = row;
    m_pressModifiers = modifiers;
    // No event has this time, so the first drag after the press isn't taken for a repeat.
    m_lastDragTime = -1;
}

void CocoaPopupListControl::mouseDragged(NSEvent& event)
{
    const int row = rowAtPoint(convertPointFromWindow(event.locationInWindow()));
    if (m_pressRow < 0 || row < 0 || isSeparator(row))
        return;
    // Shift or Command extend from the pressed row; a plain drag proposes
    // the rows from the selection's first to the pointer.
    const bool extend = event.modifierFlags() & (NSEventModifierFlagShift | NSEventModifierFlagCommand);
    const int anchor = extend || m_selection.empty() ? m_pressRow : *m_selection.begin();
    std::set<int> proposed;
    // The range is filled from the lower to the higher row, so dragging up and down work alike.
    for (int r = std::min(row, anchor); r <= std::max(row, anchor); ++r)
        proposed.insert(r);
    selectRowIndexesByExtendingSelection(proposed, extend);
}

void CocoaPopupListControl::selectRowIndexesByExtendingSelection(const std::set<int>& proposed, bool extend)
{
    std::set<int> rows = proposed;
    const NSEvent* event = NSApp ? NSApp->currentEvent() : nullptr;
    // Without a current event the call is handled as a drag, but the repeat test is skipped as
    // there is no time to compare.
    if (!event || event->type() == NSEventTypeLeftMouseDragged) {
        const double time = event ? event->timestamp() : -1;
        // The same drag may ask more than once.
        if (event && time == m_lastDragTime)
            return;
        const NSUInteger modifiers = event ? event->modifierFlags() : 0;
        if (!extend && !(modifiers & (NSEventModifierFlagShift | NSEventModifierFlagCommand)) && !rows.empty()) {
            // A plain drag selects one row, the end of the range away from the selection. With row
            // 3 selected and the pointer on 5, {3, 4, 5} starts at the selection, so 5 is taken;
            // going from 5 up to 2, {2, 3, 4, 5} doesn't, so 2 is taken.
            const bool fromFirst = !m_selection.empty() && *rows.begin() == *m_selection.begin();
            rows = { fromFirst ? *rows.rbegin() : *rows.begin() };
        }
        m_lastDragTime = time;
    }
    if (!extend)
        m_selection.clear();
    // selectRow drops the separators that lie within the range.
    for (int row : rows)
        selectRow(row, true);
    setNeedsDisplay(true);
}

void CocoaPopupListControl::mouseUp(NSEvent&)
{
    if (m_pressRow < 0 || !m_popup)
        return;
    // The press is cleared before the popup acts, so its handler finds none in progress and the
    // view isn't touched after the call.
    m_pressRow = -1;
    m_popup->OnListClick(m_pressModifiers);
}

void CocoaPopupListControl::keyDown(NSEvent& event)
{
    CMacCocoaKeyDownEvent key(&event);
    if (m_popup && m_popup->OnListKeydown(key))
        return;
    StandardKey(event);
}

void CocoaPopupListControl::MoveSelection(int to, int step)
{
    const int rows = numberOfRows();
    // Needs at least one row, as std::clamp is undefined when its upper bound is below the lower.
    // StandardKey returns early on an empty list for this reason.
    to = std::clamp(to, 0, rows - 1);
    // Separators are stepped over in the direction of the move.
    while (to >= 0 && to < rows && isSeparator(to))
        to += step;
    // Only separators lay that way, so the selection stays: moving up from row 1 with a separator
    // at row 0 ends here.
    if (to < 0 || to >= rows)
        return;
    selectRow(to, false);
    scrollRowToVisible(to);
}

void CocoaPopupListControl::StandardKey(NSEvent& event)
{
    const int rows = numberOfRows();
    if (rows == 0)
        return;
    // With no selection this is -1, so the down arrow reaches row 0, and the up arrow is clamped
    // to it.
    const int current = m_selection.empty() ? -1 : *m_selection.begin();
    CMacCocoaKeyDownEvent key(&event);
    switch (XGetKeyDownType(key)) {
    case kXKeyUpArrow: MoveSelection(current - 1, -1); return;
    case kXKeyDownArrow: MoveSelection(current + 1, 1); return;
    case kXKeyPageUp: MoveSelection(current - kPageRows, -1); return;
    case kXKeyPageDown: MoveSelection(current + kPageRows, 1); return;
    case kXKeyHome: MoveSelection(0, 1); return;
    case kXKeyEnd: MoveSelection(rows - 1, -1); return;
    default: break;
    }
    // Type-select: the next row after the selection whose text (or second
    // field value) begins with the key.
    const Vireo::unistring typed = key.GetInputText().Lowercase();
    // Control characters don't start a search.
    if (typed.empty() || typed[0] < u' ' || !m_popup)
        return;
    const Vireo::DBValueListIter* iter = m_popup->GetListData().GetIter();
    for (int i = 1; i <= rows; ++i) {
        // The search wraps and tries the current row last: with 5 rows and row 3 selected it goes
        // 4, 0, 1, 2, 3. Typing the same letter again thus steps through the matches.
        const int row = (current + i + rows) % rows;
        Vireo::unistring text;
        if (!m_doTypeAheadInSecondColumn || !iter || !SecondFieldText(*iter, row, text))
            text = m_popup->GetListData().GetItemText(row, 0);
        text = text.Lowercase();
        if (!isSeparator(row) && text.substr(0, typed.size()) == typed) {
            MoveSelection(row, 1);
            return;
        }
    }
}

void CocoaPopupListControl::drawRect(CGContext& context, CGRect)
{
    const CGRect b = bounds();
    context.SetRGBFillColor(1, 1, 1);
    context.FillRect(b);
    const double width = b.size.width - (m_scrollBar ? kScrollBarWidth : 0);
    const int rows = numberOfRows();
    const double size = m_popup ? std::max<double>(m_popup->GetRowStyle().size, 1) : 12;
    // One row more than fits is drawn, so that a row cut off by the bottom edge still shows.
    for (int row = m_first; row < std::min(rows, m_first + VisibleRows() + 1); ++row) {
        const CGRect r = CGRectMake(0, b.size.height - (row - m_first + 1) * m_rowHeight, width, m_rowHeight);
        if (isSeparator(row)) {
            context.SetRGBFillColor(0.33, 0.33, 0.33);
            context.FillRect(CGRectMake(r.origin.x + 5, r.origin.y + r.size.height / 2, r.size.width - 10, 0.5));
            continue;
        }
        const bool selected = isRowSelected(row);
        if (selected) {
            context.SetRGBFillColor(0.22, 0.46, 0.84);
            context.FillRect(r);
        }
        const uint16_t face = m_popup ? m_popup->GetRowStyle().face : 0;
        // m_popup needs no test here: without a popup the row count is 0 and the loop doesn't run.
        NSDrawStyledText(context, m_popup->GetListData().GetItemText(row, 0).ToUTF8(),
            CGRectMake(3, r.origin.y, width - 6, m_rowHeight), size, face & 0x0100, face & 0x0200, selected ? 1 : 0);
    }
    if (m_scrollBar && rows > 0) {
        const CGRect track = CGRectMake(width, 0, kScrollBarWidth, b.size.height);
        context.SetRGBFillColor(0.93, 0.93, 0.93);
        context.FillRect(track);
        const double visible = std::min(1.0, double(VisibleRows()) / rows);
        // Both values are fractions of the whole list. With 40 rows, 8 visible and row 10 first,
        // top is 0.25 and visible 0.2, so the thumb starts at 0.55 of the height and ends at 0.75.
        const double top = double(m_first) / rows;
        context.SetRGBFillColor(0.6, 0.6, 0.6);
        context.FillRect(CGRectMake(width + 3, b.size.height * (1 - top - visible), kScrollBarWidth - 6, b.size.height * visible));
    }
    context.SetRGBStrokeColor(0.5, 0.5, 0.5);
    context.SetLineWidth(1);
    // The half point inset keeps the whole width of the line inside the view.
    context.StrokeRect(CGRectMake(0.5, 0.5, b.size.width - 1, b.size.height - 1));
}
