#pragma once

#include "cocoa/TNXDeferredValidationManager.h"

#include "AppKit/NSWindow.h"

#include <functional>

// A window whose focus changes go through deferred validation: leaving a
// control with invalid contents keeps the focus in it.
class TNXWindow : public NSWindow {
    NS_DECLARE_CLASS(TNXWindow)
public:
    TNXWindow() = default;
    explicit TNXWindow(CGRect frame) : NSWindow(frame) {}

    TNXDeferredValidationManager& validationManager();
    bool makeFirstResponder(NSResponder* responder) override;
    bool performPendingValidation() { return validationManager().performPendingValidation(); }

    // The delegate's veto of a focus change (current, proposed).
    using ShouldChangeFirstResponder = std::function<bool(NSResponder* from, NSResponder* to)>;
    void setShouldChangeFirstResponder(ShouldChangeFirstResponder veto) { m_veto = std::move(veto); }

private:
    NSRef<TNXDeferredValidationManager> m_manager;
    ShouldChangeFirstResponder m_veto;
};
