#include "browse/ValueListCtrlMac.h"

#include "browse/TNValueListPopupWindowMac.h"

#include "AppKit/NSDrawing.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSWindow.h"

#include <algorithm>

NS_DEFINE_CLASS(ValueListCtrlMac, NSView, nullptr)

void ValueListCtrlMac::ScrollToItem(int item)
{
    if (item < 0)
        return;
    if (item < m_first)
        m_first = item;
    else if (item >= m_first + kVisibleRows)
        m_first = item - kVisibleRows + 1;
}

int ValueListCtrlMac::RowAt(CGPoint p) const
{
    const CGRect b = bounds();
    if (p.x < 0 || p.x >= b.size.width || p.y < 0 || p.y >= b.size.height)
        return -1;
    const int item = m_first + int((b.size.height - p.y) / kRowHeight);
    return item < int(m_popup.GetItemCount()) ? item : -1;
}

CGPoint ValueListCtrlMac::RowCentre(int item) const
{
    return CGPointMake(bounds().size.width / 2, bounds().size.height - (item - m_first + 0.5) * kRowHeight);
}

void ValueListCtrlMac::mouseDown(NSEvent& event)
{
    const int item = RowAt(convertPointFromWindow(event.locationInWindow()));
    if (item < 0)
        return;
    m_popup.SelectItem(item);
    m_popup.ChooseSelection();
}

void ValueListCtrlMac::drawRect(CGContext& context, CGRect)
{
    const CGRect b = bounds();
    context.SetRGBFillColor(1, 1, 1);
    context.FillRect(b);
    const int count = int(m_popup.GetItemCount());
    const int selected = m_popup.GetNextSelection(-1);
    for (int item = m_first; item < std::min(count, m_first + kVisibleRows); ++item) {
        const CGRect row = CGRectMake(0, b.size.height - (item - m_first + 1) * kRowHeight, b.size.width, kRowHeight);
        if (item == selected) {
            context.SetRGBFillColor(0.22, 0.46, 0.84);
            context.FillRect(row);
        }
        NSDrawText(context, m_popup.GetItemText(size_t(item)).ToUTF8(), CGRectMake(4, row.origin.y, b.size.width - 8, kRowHeight),
            12, false, item == selected ? 1 : 0);
    }
    context.SetRGBStrokeColor(0.5, 0.5, 0.5);
    context.SetLineWidth(1);
    context.StrokeRect(CGRectMake(0.5, 0.5, b.size.width - 1, b.size.height - 1));
}
