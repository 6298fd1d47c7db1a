#pragma once

#include "cocoa/MFWindow.h"

// The dialog layer's debugger panel: while it is key, the first click into
// a document window reaches the window's content (it answers
// allowsFirstMouseClickInDocWindow).
class MFDebuggerPanel : public MFPanel {
    NS_DECLARE_CLASS(MFDebuggerPanel)
public:
    void allowsFirstMouseClickInDocWindow(NSObject*) {}
};
