/*
 * Remembers the one control whose value still needs validation and validates it as the focus moves
 * away. One entry point judges a focus change beforehand and can refuse it; the other runs
 * afterwards and records the newly focused control. Both rely on performPendingValidation, which
 * reports success without validating while m_suppress is set.
 */
#include "cocoa/TNXDeferredValidationManager.h"

#include "cocoa/TNXDeferredValidation.h"
#include "cocoa/TNXWindow.h"

#include "AppKit/NSTextView.h"
#include "AppKit/NSWindow.h"

NS_DEFINE_CLASS_FACTORY(TNXDeferredValidationManager, NSObject, nullptr)

namespace {

TNXDeferredValidation* Validating(NSResponder* responder)
{
    return dynamic_cast<TNXDeferredValidation*>(responder);
}

} // namespace

bool TNXDeferredValidationManager::performPendingValidation()
{
    if (!m_pending || m_suppress)
        return true;
    NSRef<NSResponder> control = std::move(m_pending);
    // Emptied before validation runs, so a nested call returns at once instead of validating the
    // same control again.
    m_pending = nullptr;
    TNXDeferredValidation* validating = Validating(control.get());
    bool valid = !validating || validating->performValidation();
    // A failed control becomes pending again, unless its validation made another one pending,
    // which then wins.
    if (valid || m_pending)
        return valid;
    m_pending = control;
    return false;
}

bool TNXDeferredValidationManager::shouldWindowMakeFirstResponder(NSWindow& window, NSResponder* proposed)
{
    if (m_suppress || !m_pending)
        return true;
    bool answer = true;
    NSRef<NSResponder> pending = m_pending;
    TNXDeferredValidation* validating = Validating(pending.get());
    if (validating && validating->shouldValidateChangingFirstResponderTo(window.firstResponder(), proposed)
        && !performPendingValidation()) {
        // With nothing pending, the focus change below passes this method at once rather than
        // validating the failed control a second time.
        m_pending = nullptr;
        // Through the window's own routing, which makes the control pending
        // again once it has the focus.
        if (auto* tnx = NSDynamicCast<TNXWindow>(&window))
            tnx->makeFirstResponder(pending.get());
        else
            window.makeFirstResponder(pending.get());
        // The change is refused only if the failed control really got the focus back.
        answer = window.firstResponder() != pending.get();
    }

    // What is pending now: nothing after a successful validation.
    NSResponder* current = m_pending.get();
    NSResponder* first = window.firstResponder();
    if (answer && NSDynamicCast<NSTextView>(proposed) && Validating(proposed))
        m_pending = NSRef<NSResponder>(proposed);
    else if (current && (first == current || proposed == &window || (proposed && first == &window)))
        return answer;
    else
        m_pending = nullptr;
    return answer;
}

void TNXDeferredValidationManager::windowDidChangeFirstResponder(NSWindow& window)
{
    NSResponder* first = window.firstResponder();
    // Also covers a window without a first responder when nothing is pending.
    if (first == m_pending.get())
        return;
    if (!Validating(first))
        return;
    performPendingValidation();
    // Validation can move the focus, for instance back to a failed control, so the new one is
    // recorded only if it still has it.
    if (window.firstResponder() == first)
        m_pending = NSRef<NSResponder>(first);
}
