/*
 * Iterates over a copy of a window list taken at construction, so later changes to the source list
 * do not alter the walk. A position equal to the list's size is the end, where the current window
 * is null. Each move sets the position first and then refreshes the cached pointer.
 */
#include "framework/XNWindowListSnapshotIter.h"

XNWindowListSnapshotIter::XNWindowListSnapshotIter(const std::vector<NSWindow*>* windows, NSWindow* window)
{
    std::vector<NSWindow*> list = windows ? *windows : NSWindow::allWindows();
    for (NSWindow* w : list)
        m_windows.emplace_back(w);
    // A given window that is not in the list leaves the iterator at the end.
    m_position = window ? m_windows.size() : 0;
    for (size_t i = 0; window && i < m_windows.size(); ++i) {
        if (m_windows[i].get() == window) {
            m_position = i;
            break;
        }
    }
    UpdateCachedValue();
}

void XNWindowListSnapshotIter::UpdateCachedValue()
{
    m_current = m_position < m_windows.size() ? m_windows[m_position].get() : nullptr;
}

XNWindowListSnapshotIter& XNWindowListSnapshotIter::operator++()
{
    if (m_position < m_windows.size())
        ++m_position;
    UpdateCachedValue();
    return *this;
}

XNWindowListSnapshotIter XNWindowListSnapshotIter::operator++(int)
{
    XNWindowListSnapshotIter old = *this;
    ++*this;
    return old;
}

void XNWindowListSnapshotIter::CycleBackward()
{
    if (m_windows.empty())
        return;
    // Wraps instead of ending: with three windows, positions 0 and 3 both go to 2, and 2 goes to
    // 1.
    if (m_position == 0 || m_position >= m_windows.size())
        m_position = m_windows.size() - 1;
    else
        --m_position;
    UpdateCachedValue();
}

XNWindowListSnapshotIter XNWindowListSnapshot(const std::vector<NSWindow*>* windows, NSWindow* window)
{
    return XNWindowListSnapshotIter(windows, window);
}
