#pragma once

#include "AppKit/NSObject.h"

class NSResponder;
class NSWindow;

// Remembers the one control of a window whose validation is pending and
// runs it when the focus tries to leave the control.
class TNXDeferredValidationManager : public NSObject {
    NS_DECLARE_CLASS(TNXDeferredValidationManager)
public:
    NSResponder* controlPendingValidation() const { return m_pending.get(); }
    void setControlPendingValidation(NSResponder* control) { m_pending = NSRef<NSResponder>(control); }
    bool suppressValidation() const { return m_suppress; }
    void setSuppressValidation(bool suppress) { m_suppress = suppress; }

    bool performPendingValidation();
    bool shouldWindowMakeFirstResponder(NSWindow& window, NSResponder* proposed);
    void windowDidChangeFirstResponder(NSWindow& window);

private:
    NSRef<NSResponder> m_pending;
    bool m_suppress = false;
};
