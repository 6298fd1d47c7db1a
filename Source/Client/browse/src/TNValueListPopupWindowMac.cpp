#include "browse/TNValueListPopupWindowMac.h"

#include "browse/ActiveObject.h"
#include "browse/ValueListCtrlMac.h"

#include "framework/ScreenConversions.h"

#include "framework/XKeyState.h"
#include "Trellis/DBValueListIter.h"

#include "AppKit/NSWindow.h"

#include <algorithm>

namespace {

// A drop-down leaves the keys with the document window.
class ValueListWindow : public NSWindow {
public:
    using NSWindow::NSWindow;
    bool canBecomeKeyWindow() const override { return false; }
    bool canBecomeMainWindow() const override { return false; }
};

constexpr double kMinimumWidth = 120;

}

TNValueListPopupWindowMac::TNValueListPopupWindowMac(Vireo::DBValueListIter& iter, ActiveObject& active)
    : m_iter(iter)
    , m_active(active)
{
}

TNValueListPopupWindowMac::~TNValueListPopupWindowMac()
{
    if (m_window)
        m_window->close();
}

void TNValueListPopupWindowMac::Open(const Vireo::CoordRect& rect, bool)
{
    m_rect = rect;
    m_open = true;
    const int rows = std::clamp(int(GetItemCount()), 1, ValueListCtrlMac::kVisibleRows);
    const double width = std::max(rect.width, kMinimumWidth), height = rows * ValueListCtrlMac::kRowHeight;
    const double bottom = double(FlipScreenY(float(rect.top + rect.height))) - height;
    if (!m_window) {
        m_window = NSRef<NSWindow>(new ValueListWindow(CGRectMake(rect.left, bottom, width, height)));
        m_window->setStyleMask(NSWindowStyleMaskBorderless);
        m_list = NSRef<ValueListCtrlMac>(new ValueListCtrlMac(*this));
        m_window->setContentView(m_list);
    }
    m_window->setFrame(CGRectMake(rect.left, bottom, width, height));
    m_list->setFrame(CGRectMake(0, 0, width, height));
    m_window->setViewsNeedDisplay(true);
    m_window->orderFront();
}

void TNValueListPopupWindowMac::Close(bool)
{
    m_open = false;
    if (m_window)
        m_window->orderOut();
}

void TNValueListPopupWindowMac::ChooseSelection()
{
    // Applying closes the list; the active object deletes it later.
    if (ApplyData())
        Close(true);
}

bool TNValueListPopupWindowMac::ApplyData() { return m_active.ApplyPopupList(); }

size_t TNValueListPopupWindowMac::GetItemCount() const
{
    return m_iter.GetSubsetCount() ? m_iter.GetSubsetCount() : m_iter.GetCount();
}

Vireo::unistring TNValueListPopupWindowMac::GetItemText(size_t index) const
{
    if (m_iter.GetSubsetCount()) {
        Vireo::DBData item;
        return m_iter.GetSubsetItem(index, item) ? item.GetText() : Vireo::unistring();
    }
    return index < m_iter.GetCount() ? m_iter.GetItem(index) : Vireo::unistring();
}

void TNValueListPopupWindowMac::SelectItem(int index)
{
    const int count = int(GetItemCount());
    m_selected = count == 0 ? -1 : std::clamp(index, 0, count - 1);
    if (m_list)
        m_list->ScrollToItem(m_selected);
    if (m_window)
        m_window->setViewsNeedDisplay(true);
}

bool TNValueListPopupWindowMac::HandleKeyboardEvent(const CMacKeyDownEvent& event)
{
    const int last = int(GetItemCount()) - 1;
    if (last < 0)
        return false;
    switch (XGetKeyDownType(event)) {
    case kXKeyUpArrow: SelectItem(m_selected < 0 ? last : m_selected - 1); return true;
    case kXKeyDownArrow: SelectItem(m_selected + 1); return true;
    case kXKeyPageUp: SelectItem(m_selected - kPageItems); return true;
    case kXKeyPageDown: SelectItem(m_selected + kPageItems); return true;
    case kXKeyHome: SelectItem(0); return true;
    case kXKeyEnd: SelectItem(last); return true;
    default: return false;
    }
}
