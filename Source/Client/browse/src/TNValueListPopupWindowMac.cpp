/*
 * Shows a value list in a borderless Cocoa window and turns clicks and keys into a commit or an
 * abort. The base class drives the opening: it asks for the line height, then the window frame,
 * then the table, and last for the window to be shown. Geometry is worked out from the top left of
 * the screen and flipped for Cocoa just before the frame is set. The side on which the list opens
 * is kept from creation, so that opening and closing animate from the same edge.
 */
#include "browse/TNValueListPopupWindowMac.h"

#include "browse/ActiveObject.h"
#include "browse/CocoaPopupListControl.h"
#include "browse/ValueListCtrlMac.h"

#include "framework/CMacKeyDownEvent.h"
#include "framework/ScreenConversions.h"
#include "framework/XKeyState.h"

#include "AppKit/NSDrawing.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSScreen.h"
#include "AppKit/NSWindow.h"
#include "Trellis/FieldLayoutObject.h"

#include <algorithm>
#include <cmath>

namespace {

// A drop-down leaves the keys with the document window.
class CocoaPopupWindow : public NSWindow {
public:
    using NSWindow::NSWindow;
    bool canBecomeKeyWindow() const override { return false; }
    bool canBecomeMainWindow() const override { return false; }
};

constexpr NSInteger kFloatingWindowLevel = 5;

Vireo::XRect ToXRect(const Vireo::CoordRect& r)
{
    // The edges are rounded, not the size, so rectangles that touch still touch afterwards. Left
    // 10.4 and width 5.3 give 10 and 16.
    return { int16_t(std::lround(r.top)), int16_t(std::lround(r.left)), int16_t(std::lround(r.top + r.height)),
        int16_t(std::lround(r.left + r.width)) };
}

// The visible area of the screen holding the point, from the top left.
Vireo::CoordRect VisibleScreenAt(double x, double y)
{
    const auto screens = NSScreen::screens();
    for (const auto& s : screens) {
        const Vireo::CoordRect r = FlipScreenRect({ s->frame().origin.x, s->frame().origin.y, s->frame().size.width,
            s->frame().size.height });
        // Right and bottom edges are excluded, so a point on the border of two screens belongs to
        // one of them. The test uses the full frame, the result the visible one; a point on no
        // screen falls back to the menu screen.
        if (x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height) {
            const CGRect v = s->visibleFrame();
            return FlipScreenRect({ v.origin.x, v.origin.y, v.size.width, v.size.height });
        }
    }
    return GetMenuScreenVisibleFrame();
}

// A style without a size is measured at 12.
double RowTextSize(const Vireo::CharacterStyle& style) { return style.size > 0 ? style.size : 12; }

}

TNValueListPopupWindowMac::TNValueListPopupWindowMac(std::unique_ptr<Vireo::DBValueListIter>& iter,
    ActiveObject& active)
    : TNValueListPopupWindow_Base(iter, active)
{
    GetListCtrl().SetOwner(this);
    m_window = NSRef<NSWindow>(new CocoaPopupWindow(CGRectMake(0, 0, 0, 0)));
    m_window->setStyleMask(NSWindowStyleMaskBorderless);
    m_window->setLevel(kFloatingWindowLevel);
    m_window->setHasShadow(true);
    // The window stays transparent until ShowPopupWindow.
    m_window->setAlphaValue(0);
}

TNValueListPopupWindowMac::~TNValueListPopupWindowMac()
{
    // The table was set up with a pointer to this object, so it is shut down before the object
    // goes away.
    if (m_table)
        m_table->shutdown();
    if (m_window)
        m_window->close();
}

Vireo::CoordRect TNValueListPopupWindowMac::CalcPopupWindowFrame(const Vireo::CoordRect& fieldRect,
    const TNValueDataListData& list, bool& scrollBar, bool& opensBelow) const
{
    Vireo::XRect field = ToXRect(fieldRect);
    // The list is aligned to a field one unit narrower on both sides and one unit taller at top
    // and bottom.
    field.left += 1;
    field.right -= 1;
    field.top -= 1;
    field.bottom += 1;
    const Vireo::XRect screen = ToXRect(VisibleScreenAt(fieldRect.left, fieldRect.top));
    const ListRect r = CalcListRect(screen, field, list);
    scrollBar = r.scrollBar;
    // Read off the result: CalcListRect puts a list below the field at least 2 under its bottom
    // edge, while one above starts higher than that edge.
    opensBelow = r.top >= field.bottom;
    return { double(r.left), double(r.top), double(r.width), double(r.height) };
}

bool TNValueListPopupWindowMac::CreatePopupWindow(const Vireo::CoordRect& fieldRect, const TNValueDataListData& list,
    Vireo::CoordSize& listSize, bool& scrollBar)
{
    if (!m_window)
        return false;
    const Vireo::CoordRect frame = CalcPopupWindowFrame(fieldRect, list, scrollBar, m_opensBelow);
    listSize = { frame.width, frame.height };
    // Cocoa measures from the bottom left, so the frame is flipped; listSize keeps the unflipped
    // width and height.
    const Vireo::CoordRect cocoa = FlipScreenRect(frame);
    m_window->setFrame(CGRectMake(cocoa.left, cocoa.top, cocoa.width, cocoa.height));
    return true;
}

bool TNValueListPopupWindowMac::CreatePopupListControl(const Vireo::CoordSize& size, bool scrollBar)
{
    // An earlier table is shut down before its reference is replaced.
    if (m_table)
        m_table->shutdown();
    m_table = NSRef<CocoaPopupListControl>(
        new CocoaPopupListControl(CGRectMake(0, 0, size.width, size.height), GetLineHeight() * GetActiveObject().GetScaleFactor(), scrollBar));
    m_table->setup(this);
    m_window->setContentView(m_table);
    return true;
}

int TNValueListPopupWindowMac::CalcLineHeight() const
{
    // A capital with an accent above and a letter with a descender.
    const CGSize size = NSSizeOfText("\xC3\x8Aj", RowTextSize(GetRowStyle()));
    // Leaves 2 of spacing and rounds up so that no part of a letter is cut: a text height of 14.2
    // gives 17.
    return int(std::ceil(size.height + 2));
}

int TNValueListPopupWindowMac::CalcLineMaxDataWidth(const TNValueDataListData& list, int count) const
{
    int widest = 0;
    // Measures just the first count rows. CalcListRect passes no more than fit in view, which
    // keeps long lists quick, but a wider row further down does not widen the window.
    for (int i = 0; i < count; ++i) {
        const CGSize size = NSSizeOfText(list.GetItemText(i, 0).ToUTF8(), RowTextSize(GetRowStyle()));
        widest = std::max(widest, int(std::lround(size.width + 4)));
    }
    return widest;
}

void TNValueListPopupWindowMac::ShowPopupWindow(bool animate, bool)
{
    if (!m_window)
        return;
    // The window is made transparent; it must be opaque once it shows.
    m_window->setAlphaValue(1);
    if (animate)
        DoWindowScrollAnimation(true, m_opensBelow);
    m_window->setViewsNeedDisplay(true);
    // It never becomes key, so ordering it front is all either way asks.
    m_window->orderFront();
}

void TNValueListPopupWindowMac::Close(bool animate)
{
    // A window that is not on screen is neither animated nor ordered out, but the table is still
    // shut down and the base class still told.
    if (m_window && m_window->isVisible()) {
        if (animate)
            DoWindowScrollAnimation(false, m_opensBelow);
        m_window->orderOut();
    }
    if (m_table)
        m_table->shutdown();
    TNValueListPopupWindow_Base::Close(animate);
}

void TNValueListPopupWindowMac::DoWindowScrollAnimation(bool opening, bool opensBelow)
{
    const CGRect full = m_window->frame();
    // In Cocoa coordinates y grows upwards, so a list below its field starts as a line at the top
    // of its frame and one above starts at the bottom. With y 100 and height 200, a list opening
    // below begins at y 300 with height 0 and is at y 200 with height 100 halfway.
    const CGRect edge = opensBelow ? CGRectMake(full.origin.x, full.origin.y + full.size.height, full.size.width, 0)
                                   : CGRectMake(full.origin.x, full.origin.y, full.size.width, 0);
    const CGRect from = opening ? edge : full, to = opening ? full : edge;
    m_animation.clear();
    // Both ends are included, which gives kAnimationSteps + 1 frames.
    for (int step = 0; step <= kAnimationSteps; ++step) {
        const double t = double(step) / kAnimationSteps;
        const CGRect frame = CGRectMake(from.origin.x, from.origin.y + (to.origin.y - from.origin.y) * t, from.size.width,
            from.size.height + (to.size.height - from.size.height) * t);
        m_animation.push_back(frame);
        m_window->setFrame(frame);
    }
    // Closing ends with a height of 0, so the full frame is put back for the window's next use.
    m_window->setFrame(full);
}

void TNValueListPopupWindowMac::OnListClick(NSUInteger modifiers)
{
    // A click with Shift or Command does not commit, so the popup is not asked to close.
    if (modifiers & (NSEventModifierFlagShift | NSEventModifierFlagCommand))
        return;
    // With Option held the choice is committed without asking to move to the next field.
    if (!(modifiers & NSEventModifierFlagOption))
        SetFieldMovement(kNextField);
    CommitListSelection();
}

// True means the key was dealt with here; false leaves it to the caller.
bool TNValueListPopupWindowMac::OnListKeydown(const CMacKeyDownEvent& event)
{
    switch (XGetKeyDownType(event)) {
    case kXKeyUpArrow:
    case kXKeyDownArrow: {
        if (event.IsControlKeyDown())
            return true;
        // Steps in only while nothing is selected; from then on the arrows are left to the caller.
        if (!m_table || m_table->numberOfRows() == 0 || !m_table->selectedRows().empty())
            return false;
        const bool up = XGetKeyDownType(event) == kXKeyUpArrow;
        const int rows = m_table->numberOfRows();
        for (int i = 0; i < rows; ++i) {
            // Down looks for the first row that is no separator, Up for the last. With five rows
            // and a separator in row 4, Up selects row 3. If all rows are separators, nothing is
            // selected.
            const int row = up ? rows - 1 - i : i;
            if (!m_table->isSeparator(row)) {
                m_table->selectRow(row, false);
                m_table->scrollRowToVisible(row);
                return true;
            }
        }
        return false;
    }
    case kXKeyReturn:
        // Return goes to the next field, with Shift to the previous one. With Control or Option it
        // commits without setting a movement, as Enter does below.
        if (!event.IsControlKeyDown() && !event.IsOptionKeyDown())
            SetFieldMovement(event.IsShiftKeyDown() ? kPreviousField : kNextField);
        CommitListSelection();
        return true;
    case kXKeyEnter:
        CommitListSelection();
        return true;
    case kXKeyForwardDelete:
    case kXKeyDelete:
    case kXKeyClear:
        // The key is kept as well as closing the list, so that it is not lost with the popup.
        KeepPendingKey(event);
        AbortListSelection();
        return true;
    case kXKeyEscape:
        AbortListSelection();
        return true;
    case kXKeyTab: {
        // Tab drops the selection in any case, but the key is kept only for fields that have the
        // tab flag set.
        const Vireo::FieldLayoutObject* f = GetActiveObject().GetFieldLayoutObject();
        if (f && (f->GetFieldFlags() & Vireo::FieldLayoutObject::kTabToNext))
            KeepPendingKey(event);
        AbortListSelection();
        return true;
    }
    default:
        return false;
    }
}
