/*
 * Steps through windows by asking XMLWindow for the one after the current, and begins at
 * XMLWindow::GetWindowList() when given no window.
 */
#include "framework/XNWindowListIter.h"

#include "framework/XMLWindow.h"

XNWindowListIter& XNWindowListIter::operator++()
{
    m_window = XMLWindow::GetNextWindowPtr(m_window, false, false);
    return *this;
}

XNWindowListIter XNWindowListIter::operator++(int)
{
    XNWindowListIter old = *this;
    ++*this;
    return old;
}

XNWindowListIter XNWindowListBegin(NSWindow* window)
{
    return XNWindowListIter(window ? window : XMLWindow::GetWindowList());
}
