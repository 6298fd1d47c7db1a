#pragma once

#include "AppKit/NSWindow.h"

class CocoaDialog;

// The window of a nib dialog. Keys go to its controller first, then to
// the buttons' key equivalents (Return, Escape), then the usual way.
class MFWindow : public NSWindow {
    NS_DECLARE_CLASS(MFWindow)
public:
    CocoaDialog* controller() const { return m_controller; }
    void setController(CocoaDialog* controller) { m_controller = controller; }
    const std::string& nibName() const { return m_nibName; }
    void setNibName(std::string name) { m_nibName = std::move(name); }
    bool lastMouseWasInBreakpointColumn() const { return m_lastMouseInBreakpoint; }
    void setLastMouseWasInBreakpointColumn(bool on) { m_lastMouseInBreakpoint = on; }
    bool mouseDownHasBeenProcessed() const { return m_mouseDownProcessed; }
    void setMouseDownHasBeenProcessed(bool on) { m_mouseDownProcessed = on; }

    CGSize minSize() const { return m_minSize; }
    void setMinSize(CGSize size) { m_minSize = size; }

    void sendEvent(NSEvent& event) override;
    void close() override;

private:
    CocoaDialog* m_controller = nullptr;
    std::string m_nibName;
    bool m_lastMouseInBreakpoint = false;
    bool m_mouseDownProcessed = false;
    CGSize m_minSize { 100, 60 };
};

// A panel of the dialog layer.
class MFPanel : public MFWindow {
    NS_DECLARE_CLASS(MFPanel)
};

// True for the program's window classes.
bool isOurWindow(const NSWindow* window);
