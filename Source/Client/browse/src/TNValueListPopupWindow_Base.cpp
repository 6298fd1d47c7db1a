/*
 * Holds what a value list popup does apart from its window: filling the rows, placing the list,
 * selecting the field's current values and ending the choice. Open sets the rows first, because
 * the line height and then the frame are worked out from them, and calls the platform methods in
 * that order. Commit and abort do not close anything themselves; they set the deferred close flag
 * on the active object, and abort also clears the selection. While a script blocks the interface,
 * both merely beep.
 */
#include "browse/TNValueListPopupWindow_Base.h"

#include "browse/ActiveObject.h"
#include "browse/ValueListCtrlMac.h"

#include "docwindow/TNDocWindow.h"
#include "framework/CMacKeyDownEvent.h"
#include "framework/XSound.h"
#include "text/XInteractiveText.h"

#include "Trellis/DBValueListIter.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/ScriptRuntimeBase.h"

#include <algorithm>
#include <cmath>

namespace {

// The field's values: one a paragraph.
template <typename Fn>
void ForEachValue(const Vireo::unistring& text, Fn fn)
{
    if (text.empty())
        return;
    // A return at the end yields one more, empty value: "A\rB\r" gives "A", "B" and "". Empty text
    // yields none at all.
    size_t from = 0;
    for (;;) {
        const size_t cr = text.find(u'\r', from);
        fn(text.substr(from, cr == Vireo::unistring::npos ? Vireo::unistring::npos : cr - from));
        if (cr == Vireo::unistring::npos)
            return;
        from = cr + 1;
    }
}

}

TNValueListPopupWindow_Base::TNValueListPopupWindow_Base(std::unique_ptr<Vireo::DBValueListIter>& iter,
    ActiveObject& active)
    : m_active(active)
    , m_listData(&iter)
    , m_listCtrl(std::make_unique<ValueListCtrlMac>())
{
    if (XInteractiveText* text = active.GetText())
        text->GetStyleSelection(m_rowStyle);
}

TNValueListPopupWindow_Base::~TNValueListPopupWindow_Base() = default;

bool TNValueListPopupWindow_Base::IsUserInputBlocked() const
{
    const Vireo::ScriptRuntimeBase* runtime = m_active.GetWindow().GetScriptRuntime();
    return runtime && runtime->IsUIBlocked();
}

void TNValueListPopupWindow_Base::Open(const Vireo::CoordRect& fieldRect, bool animate)
{
    Vireo::DBValueListIter* iter = m_listData.GetIter();
    // In subset mode the rows are those of the subset, and a row to show all is added when the
    // subset was cut short. Otherwise the full count is used, or 0 without an iterator.
    if (m_active.IsInSubsetMode() && iter) {
        if (m_active.HasFlag(Vireo::ActiveObjectBase::kFlagValueListSubset) && m_active.IsSubsetCut()) {
            m_listData.SetItemCount(int(iter->GetSubsetCount()));
            m_listData.AddShowAllItem();
        } else {
            m_listData.ResetShowAllItem();
            m_listData.SetItemCount(int(iter->GetSubsetCount()));
        }
    } else {
        m_listData.SetItemCount(iter ? int(iter->GetCount()) : 0);
    }
    // Follows the value count, since a special row takes the next free index: after five values,
    // with no other special row before it, the other row is 5.
    if (const Vireo::FieldLayoutObject* f = m_active.GetFieldLayoutObject()) {
        if (f->GetFieldFlags() & Vireo::FieldLayoutObject::kOtherItem)
            m_listData.AddOtherItem();
        if (f->GetFieldFlags() & Vireo::FieldLayoutObject::kEditItem)
            m_listData.AddEditItem();
    }
    // CalcListRect divides by this height while the window is created, so it has to be known by
    // now.
    m_lineHeight = CalcLineHeight();
    Vireo::CoordSize size {};
    bool scrollBar = false;
    if (!CreatePopupWindow(fieldRect, m_listData, size, scrollBar))
        return;
    if (!CreatePopupListControl(size, scrollBar))
        return;
    AdjustWindowFrameToList(fieldRect, m_listData);
    ShowPopupWindow(animate, false);
    // In subset mode the list does not take the focus.
    if (!m_active.IsInSubsetMode())
        m_listCtrl->SetFocus();
    m_open = true;
}

TNValueListPopupWindow_Base::ListRect TNValueListPopupWindow_Base::CalcListRect(const Vireo::XRect& screen,
    const Vireo::XRect& field, const TNValueDataListData& list) const
{
    ListRect r;
    const int n = list.GetItemCount();
    // On a screen 900 high with lines of 18, at most 50 rows show, so 80 values get a scroll bar.
    // The divisor has a lower bound, so a line height of 0 cannot divide by zero, and short lists
    // still get kMinRows.
    const int rows = std::max(kMinRows, std::min(n, screen.Height() / std::max(m_lineHeight, kMinRowDivisor)));
    const int measured = int16_t(CalcLineMaxDataWidth(list, std::min(n, rows)) + 12);
    const int text = int(std::lround(measured * m_active.GetWindow().GetDataEntryScaleFactor()));
    r.width = std::max(text, field.Width());
    r.scrollBar = rows < n;
    if (r.scrollBar)
        r.width += GetPopupScrollbarWidth();
    // Cut to the screen after the scroll bar is added, so that the bar counts as part of the
    // width.
    r.width = std::min(r.width, screen.Width());
    // Moves the list left until it fits: on a screen from 0 to 1000, a field at 900 with a list
    // 200 wide puts it at 800.
    r.left = std::max<int>(screen.left, std::min<int>(field.left, screen.right - r.width));
    r.height = int(std::lround(rows * m_lineHeight * m_active.GetScaleFactor()));
    // Below is preferred if the list fits there with a gap of 2. With the field's bottom at 500
    // and the screen's at 900, a height of 398 still fits and 399 goes above, where the top is
    // held to the screen.
    if (field.bottom + 2 <= screen.bottom - r.height)
        r.top = field.bottom + 2;
    else
        r.top = std::max<int>(screen.top, field.top - r.height - 2);
    return r;
}

void TNValueListPopupWindow_Base::SetData()
{
    Vireo::DBValueListIter* iter = m_listData.GetIter();
    XInteractiveText* text = m_active.GetText();
    if (!iter || !text)
        return;
    const bool capped = m_active.HasFlag(Vireo::ActiveObjectBase::kFlagValueListSubset);
    bool other = false;
    ForEachValue(text->GetString(), [&](const Vireo::unistring& value) {
        const int position = iter->GetPosition(value);
        // A value not in the list, or past the cap in a subset, is represented by the other row.
        // Several such values select that row once, and without that row they select nothing.
        if (position < 0 || (capped && position > int(kSubsetCap))) {
            other = true;
            return;
        }
        m_listCtrl->SelectItem(position, true, true, 1);
    });
    if (other && m_listData.GetOtherItem() >= 0)
        m_listCtrl->SelectItem(m_listData.GetOtherItem(), true, true, 1);
}

bool TNValueListPopupWindow_Base::ApplyData() { return m_active.ApplyPopupList(); }

PopupWindow::FieldMovement TNValueListPopupWindow_Base::GetFieldMovement() const
{
    // Choosing the edit or show-all row is an action, not a value, so it keeps the user in the
    // field whatever movement the key or click asked for.
    for (int item : { m_listData.GetEditItem(), m_listData.GetShowAllItem() })
        if (item >= 0 && m_listCtrl->IsItemSelected(item))
            return kStayInField;
    return m_movement;
}

void TNValueListPopupWindow_Base::CommitListSelection()
{
    if (IsUserInputBlocked()) {
        XSound::SysBeep(1);
        return;
    }
    m_active.SetFlag(Vireo::ActiveObjectBase::kFlagDeferredPopupClose, true);
}

void TNValueListPopupWindow_Base::AbortListSelection()
{
    if (IsUserInputBlocked()) {
        XSound::SysBeep(1);
        return;
    }
    // The selection is emptied before the deferred close, so the abandoned rows do not count as
    // chosen.
    m_listCtrl->SelectNone();
    m_active.SetFlag(Vireo::ActiveObjectBase::kFlagDeferredPopupClose, true);
}

void TNValueListPopupWindow_Base::KeepPendingKey(const CMacKeyDownEvent& event)
{
    // The first key is the one kept; later ones do not replace it, and none is kept while input is
    // blocked.
    if (m_pendingKey || IsUserInputBlocked())
        return;
    // A duplicate is kept because the event belongs to the caller and may not outlive this call.
    m_pendingKey = event.Duplicate();
}
