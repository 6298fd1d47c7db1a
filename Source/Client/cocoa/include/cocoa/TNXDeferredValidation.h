#pragma once

class NSResponder;

// A control that checks its contents only when the focus tries to leave it.
class TNXDeferredValidation {
public:
    virtual ~TNXDeferredValidation() = default;
    // True when the pending contents are valid (the control shows its own
    // message otherwise).
    virtual bool performValidation() = 0;
    virtual bool shouldValidateChangingFirstResponderTo(NSResponder* current, NSResponder* proposed) = 0;
    // The window's focus came to the control, or left it.
    virtual void controlDidBecomeFirstResponder() {}
    virtual void controlDidResignFirstResponder() {}
};
