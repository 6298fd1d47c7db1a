#pragma once

#include "AppKit/NSWindow.h"

class NSEvent;

// The script debugger's panel: while it is key, the first click into a
// document window reaches the window's content (it answers
// allowsFirstMouseClickInDocWindow).
class TNXDebuggerPanel : public NSWindow {
    NS_DECLARE_CLASS(TNXDebuggerPanel)
public:
    TNXDebuggerPanel() = default;
    explicit TNXDebuggerPanel(CGRect frame) : NSWindow(frame) {}

    void allowsFirstMouseClickInDocWindow(NSObject*) {}
    bool acceptsFirstMouse(NSEvent*) const { return true; }
};
