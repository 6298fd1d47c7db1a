#include "browse/TNValueListPopupWindowMac.h"

#include "browse/ActiveObject.h"

#include "framework/XKeyState.h"
#include "Trellis/DBValueListIter.h"

#include <algorithm>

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
