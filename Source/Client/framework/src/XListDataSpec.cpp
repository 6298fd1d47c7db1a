#include "framework/XListDataSpec.h"

#include "framework/CMacListCtrl.h"
#include "framework/XWndObserver.h"

#include <algorithm>

XListDataSpec::XListDataSpec(CMacListCtrl* control)
{
    // The virtual attach of a subclass is not reached from here; XListData
    // attaches its control itself.
    if (control)
        XListDataSpec::AddListCtrl(control);
}

XListDataSpec::~XListDataSpec()
{
    for (CMacListCtrl* control : m_controls)
        control->ModelGone(this);
}

void XListDataSpec::NotifyDependents(XListDataNotificationType kind)
{
    if (m_controls.empty())
        return;
    XListDataNotification n(kind);
    NotifyAllObservers(nullptr, &n);
}

void XListDataSpec::InsertStyle(int row, CMacListCtrlStyle style)
{
    row = std::clamp(row, 0, GetItemCount());
    m_styles.insert(m_styles.begin() + row, style);
}

int XListDataSpec::FindItem(const Vireo::unistring& text, int start, bool partial, bool wrap)
{
    int n = GetItemCount();
    int lower = wrap ? 0 : start;
    if (n <= lower || start < 0)
        return -1;
    int row = start >= n ? 0 : start;
    for (int visited = 0; visited < n - lower; ++visited, ++row) {
        if (row >= n)
            row = 0;
        if (IsItemInGray(row, 0))
            continue;
        Vireo::unistring item = GetItemText(row, 0);
        bool match;
        if (partial) {
            if (item.starts_with(u"::"))
                item = item.substr(2);
            match = item.size() >= text.size()
                && Vireo::StringCaseCompare(std::u16string_view(item).substr(0, text.size()), text) == 0;
        } else {
            match = Vireo::StringCaseCompare(item, text) == 0;
        }
        if (match)
            return row;
    }
    return -1;
}

void XListDataSpec::SetCheck(int row, int, signed char, signed char redraw)
{
    if (redraw)
        RedrawItems(row, row);
    NotifyDependents(kListCheckChanged);
}

void XListDataSpec::SetTriCheck(int row, int, int, signed char redraw)
{
    if (redraw)
        RedrawItems(row, row);
    NotifyDependents(kListCheckChanged);
}

void XListDataSpec::SetBreakpoint(int row, bool redraw)
{
    if (redraw)
        RedrawItems(row, row);
    NotifyDependents(kListBreakpointChanged);
}

bool XListDataSpec::MoveItem(int from, int to)
{
    SetSortSubItem(4, false);
    CMacListCtrlStyle style = m_styles[size_t(from)];
    m_styles.erase(m_styles.begin() + from);
    m_styles.insert(m_styles.begin() + to, style);
    NotifyDependents(kListRowMoved);
    return true;
}

void XListDataSpec::SetSortSubItem(int column, signed char force)
{
    if (!force && column == m_sortColumn)
        return;
    for (CMacListCtrl* control : m_controls)
        control->SetSortSubItem(column, false);
    m_sortColumn = column;
    NotifyDependents(kListSortColumnSet);
}

void XListDataSpec::SetSortAscending(signed char ascending, signed char force)
{
    if (!force && (ascending != 0) == m_ascending)
        return;
    for (CMacListCtrl* control : m_controls)
        control->SetSortAscending(ascending, false);
    m_ascending = ascending != 0;
}

void XListDataSpec::AddListCtrl(CMacListCtrl* control)
{
    if (!control)
        return;
    control->SetListData(this);
    // A control attached again moves to the front; twice in the list it
    // would be left behind when it detaches.
    std::erase(m_controls, control);
    m_controls.insert(m_controls.begin(), control);
}

void XListDataSpec::RemoveListCtrl(CMacListCtrl* control)
{
    if (!control || control->GetListData() != this)
        return;
    auto it = std::find(m_controls.begin(), m_controls.end(), control);
    if (it != m_controls.end())
        m_controls.erase(it);
}

bool XListDataSpec::SetItemCount(int count)
{
    m_styles.resize(size_t(std::max(count, 0)));
    for (CMacListCtrl* control : m_controls)
        control->SetItemCount(count);
    NotifyDependents(kListCountChanged);
    return true;
}

int XListDataSpec::InsertItem(int row, int image, CMacListCtrlStyle style, signed char)
{
    InsertStyle(row, style);
    for (CMacListCtrl* control : m_controls)
        control->InsertItem(row, nullptr, image, 1, false);
    NotifyDependents(kListCountChanged);
    return row;
}

bool XListDataSpec::DeleteItem(int row, int count)
{
    if (row < 0 || count <= 0 || row >= GetItemCount())
        return false;
    int end = std::min(row + count, GetItemCount());
    m_styles.erase(m_styles.begin() + row, m_styles.begin() + end);
    for (CMacListCtrl* control : m_controls)
        control->DeleteItem(row, count);
    NotifyDependents(kListCountChanged);
    return true;
}

bool XListDataSpec::DeleteItemByName(const Vireo::unistring& text)
{
    int row = FindItem(text, 0, false, false);
    if (row < 0)
        return false;
    DeleteItem(row, 1);
    return true;
}

bool XListDataSpec::DeleteAllItems()
{
    m_styles.clear();
    for (CMacListCtrl* control : m_controls)
        control->DeleteAllItems();
    NotifyDependents(kListCountChanged);
    return true;
}

void XListDataSpec::GetAllItemsIntoMap(std::map<Vireo::unistring, int>& map)
{
    for (int row = 0; row < GetItemCount(); ++row) {
        if (!IsItemInGray(row, 0))
            map[GetItemText(row, 0)] = row;
    }
}

bool XListDataSpec::SetItemStyle(int row, CMacListCtrlStyle style, int count)
{
    if (count <= 0 || row < 0 || row >= GetItemCount())
        return true;
    int last = row + std::min(count, GetItemCount() - row);
    for (int r = row; r < last; ++r)
        m_styles[size_t(r)] = style;
    return true;
}

void XListDataSpec::RedrawItems(int first, int last)
{
    for (CMacListCtrl* control : m_controls)
        control->RedrawItems(first, last);
}

void XListDataSpec::RedrawAllItems()
{
    for (CMacListCtrl* control : m_controls)
        control->Invalidate(true);
}

XListData::XListData(CMacListCtrl* control)
{
    if (control)
        AddListCtrl(control);
}

void XListData::AddListCtrl(CMacListCtrl* control)
{
    if (!control)
        return;
    if (!m_primary)
        m_primary = control;
    XListDataSpec::AddListCtrl(control);
}

int XListData::InsertItem(int row, const Vireo::unistring& text, int image, CMacListCtrlStyle style, signed char)
{
    int clamped = std::clamp(row, 0, GetItemCount());
    InsertStyle(clamped, style);
    m_checked.insert(m_checked.begin() + clamped, false);
    m_enabled.insert(m_enabled.begin() + clamped, true);
    m_greyed.insert(m_greyed.begin() + clamped, false);
    int result = -1;
    for (CMacListCtrl* control : GetListCtrls()) {
        if (control == m_primary)
            result = int(control->InsertItem(row, text.c_str(), image, 1, false));
        else
            control->InsertItem(row, nullptr, image, 1, false);
    }
    return result;
}

bool XListData::SetItemCount(int count)
{
    size_t n = size_t(std::max(count, 0));
    m_checked.resize(n, false);
    m_enabled.resize(n, false);
    m_greyed.resize(n, false);
    return XListDataSpec::SetItemCount(count);
}

bool XListData::DeleteItem(int row, int count)
{
    if (!XListDataSpec::DeleteItem(row, count))
        return false;
    size_t end = std::min(size_t(row + count), m_checked.size());
    m_checked.erase(m_checked.begin() + row, m_checked.begin() + long(end));
    m_enabled.erase(m_enabled.begin() + row, m_enabled.begin() + long(end));
    m_greyed.erase(m_greyed.begin() + row, m_greyed.begin() + long(end));
    return true;
}

bool XListData::DeleteAllItems()
{
    XListDataSpec::DeleteAllItems();
    m_checked.clear();
    m_enabled.clear();
    m_greyed.clear();
    return true;
}

Vireo::unistring XListData::GetItemText(int row, int column) const
{
    return m_primary ? m_primary->GetItemText(row, column) : Vireo::unistring();
}

bool XListData::SetItemText(int row, int column, const Vireo::unistring& text)
{
    if (!m_primary)
        return false;
    bool done = m_primary->SetItemText(row, column, text.c_str());
    RedrawItems(row, row);
    return done;
}

int XListData::GetItemImage(int row, int column) const
{
    if (column > 0 || !m_primary)
        return -2;
    return int(m_primary->GetItemImage(row));
}

bool XListData::GetCheck(int row, int column) const
{
    return column == 0 && row >= 0 && size_t(row) < m_checked.size() && m_checked[size_t(row)];
}

void XListData::SetCheck(int row, int column, signed char check, signed char redraw)
{
    if (row >= 0 && size_t(row) < m_checked.size())
        m_checked[size_t(row)] = check != 0;
    XListDataSpec::SetCheck(row, column, check, redraw);
}

bool XListData::IsItemSeparator(int row) const
{
    return GetItemText(row, 0) == TEXT_SEPARATOR;
}

bool XListData::IsItemEnabled(int row) const
{
    if (row < 0 || size_t(row) >= m_enabled.size())
        return false;
    return m_enabled[size_t(row)];
}

bool XListData::IsItemInGray(int row, int) const
{
    return row >= 0 && size_t(row) < m_greyed.size() && m_greyed[size_t(row)];
}

void XListData::EnableItem(int row, signed char enable)
{
    if (row < 0 || size_t(row) >= m_enabled.size())
        return;
    m_enabled[size_t(row)] = enable != 0;
    m_greyed[size_t(row)] = enable == 0;
}

void XListDataBroadcaster::OnNotify(XAspect* aspect)
{
    if (m_behavior)
        m_behavior->OnNotify(aspect);
}
