#pragma once

#include "browse/PopupWindow.h"

#include "AppKit/NSObject.h"
#include "Plinth/unistring.h"

#include <cstddef>

class ActiveObject;
class CMacKeyDownEvent;
class NSWindow;
class ValueListCtrlMac;
namespace Vireo {
class DBValueListIter;
}

// The value-list drop-down of a field: the items of its iterator (the
// matching subset while it holds one) with one selected item, moved by
// the arrow, page, Home and End keys.
class TNValueListPopupWindowMac : public PopupWindow {
public:
    static constexpr int kPageItems = 8;

    TNValueListPopupWindowMac(Vireo::DBValueListIter& iter, ActiveObject& active);
    ~TNValueListPopupWindowMac() override;

    // Shows the list below the rectangle (screen coordinates from the top left).
    void Open(const Vireo::CoordRect& rect, bool) override;
    void Close(bool) override;
    bool ApplyData() override;
    bool IsWindowOpen() const override { return m_open; }
    const Vireo::CoordRect& GetRect() const { return m_rect; }

    // The items shown: the subset when there is one, else every item.
    size_t GetItemCount() const;
    Vireo::unistring GetItemText(size_t index) const;
    // The list's selection (one item or none).
    void SelectItem(int index);
    int GetNextSelection(int after) const { return after < 0 && m_selected >= 0 ? m_selected : -1; }
    int GetSelectedCount() const { return m_selected >= 0 ? 1 : 0; }
    bool HandleKeyboardEvent(const CMacKeyDownEvent& event);
    // A click on a row: the selection goes into the field.
    void ChooseSelection();
    NSWindow* GetNativeWindow() const { return m_window.get(); }
    ValueListCtrlMac* GetListControl() const { return m_list.get(); }

private:
    Vireo::DBValueListIter& m_iter;
    ActiveObject& m_active;
    Vireo::CoordRect m_rect;
    bool m_open = false;
    int m_selected = -1;
    NSRef<NSWindow> m_window;
    NSRef<ValueListCtrlMac> m_list;
};
