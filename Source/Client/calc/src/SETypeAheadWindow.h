#pragma once

#include "AppKit/NSWindow.h"

// The type-ahead list's window: the keyboard stays with the text view.
class SETypeAheadWindow : public NSWindow {
    NS_DECLARE_CLASS(SETypeAheadWindow)
public:
    using NSWindow::NSWindow;
    bool canBecomeKeyWindow() const override { return false; }
    bool worksWhenModal() const override { return true; }
};
