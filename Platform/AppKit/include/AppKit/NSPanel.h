#pragma once

#include "AppKit/NSWindow.h"

// Above documents, below status windows.
inline constexpr NSInteger NSFloatingWindowLevel = 3;

// An auxiliary window (an inspector, the colour and font panels): it may
// take the keyboard but never becomes main, so the menus' commands stay
// with the document window under it. A floating panel keeps above the
// document windows.
class NSPanel : public NSWindow {
    NS_DECLARE_CLASS(NSPanel)
public:
    using NSWindow::NSWindow;

    bool canBecomeMainWindow() const override { return false; }
    bool isFloatingPanel() const { return level() >= NSFloatingWindowLevel; }
    void setFloatingPanel(bool floating) { setLevel(floating ? NSFloatingWindowLevel : NSNormalWindowLevel); }
};
