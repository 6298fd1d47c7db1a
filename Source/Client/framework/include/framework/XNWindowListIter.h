#pragma once

class NSWindow;

// Steps through the application's windows front to back, from a window.
class XNWindowListIter {
public:
    explicit XNWindowListIter(NSWindow* window) : m_window(window) {}
    NSWindow* operator*() const { return m_window; }
    XNWindowListIter& operator++();
    XNWindowListIter operator++(int);
    friend bool operator==(const XNWindowListIter& a, const XNWindowListIter& b) { return a.m_window == b.m_window; }

private:
    NSWindow* m_window;
};

// The given window, or the frontmost when none is given.
XNWindowListIter XNWindowListBegin(NSWindow* window = nullptr);
