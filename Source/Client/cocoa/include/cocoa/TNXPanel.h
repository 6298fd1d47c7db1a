#pragma once

#include "cocoa/TNXWindow.h"

// A panel whose focus changes go through deferred validation, as in a
// TNXWindow, and which can be kept from ever becoming key.
class TNXPanel : public TNXWindow {
    NS_DECLARE_CLASS(TNXPanel)
public:
    TNXPanel() = default;
    explicit TNXPanel(CGRect frame) : TNXWindow(frame) {}

    bool disallowWindowBecomeKey() const { return m_disallowKey; }
    void setDisallowWindowBecomeKey(bool on) { m_disallowKey = on; }
    bool canBecomeKeyWindow() const override { return !m_disallowKey && TNXWindow::canBecomeKeyWindow(); }

private:
    bool m_disallowKey = false;
};
