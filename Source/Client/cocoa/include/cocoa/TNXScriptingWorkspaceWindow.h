#pragma once

#include "AppKit/NSWindow.h"

// A window that can be made deaf to every event.
class TNXScriptingWorkspaceWindow : public NSWindow {
    NS_DECLARE_CLASS(TNXScriptingWorkspaceWindow)
public:
    TNXScriptingWorkspaceWindow() = default;
    explicit TNXScriptingWorkspaceWindow(CGRect frame) : NSWindow(frame) {}

    bool isModalDisabled() const { return m_isModalDisabled; }
    void setIsModalDisabled(bool disabled) { m_isModalDisabled = disabled; }
    void sendEvent(NSEvent& event) override;

private:
    bool m_isModalDisabled = false;
};
