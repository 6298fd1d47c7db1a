#pragma once

#include "AppKit/NSWindow.h"

#include <vector>

// Steps through a snapshot of windows taken once, so windows that open or
// close meanwhile do not disturb the walk. The snapshot holds its windows.
class XNWindowListSnapshotIter {
public:
    // The windows front to back when none are given; positioned at the
    // window (past the end when it is not among them, at the first when
    // none is given).
    XNWindowListSnapshotIter(const std::vector<NSWindow*>* windows, NSWindow* window);

    NSWindow* operator*() const { return m_current; }
    XNWindowListSnapshotIter& operator++();
    XNWindowListSnapshotIter operator++(int);
    // One back; from the first position or past the end, to the last.
    void CycleBackward();
    void UpdateCachedValue();
    size_t GetCount() const { return m_windows.size(); }

private:
    std::vector<NSRef<NSWindow>> m_windows;
    size_t m_position = 0;
    NSWindow* m_current = nullptr;
};

XNWindowListSnapshotIter XNWindowListSnapshot(const std::vector<NSWindow*>* windows, NSWindow* window);
