/*
 * Window that tells controls when they lose or gain the keyboard focus. A change must first pass
 * the optional veto and then the validation manager, and notices go out only after the base class
 * has made the change.
 */
#include "cocoa/TNXWindow.h"

#include "cocoa/TNXDeferredValidation.h"

NS_DEFINE_CLASS_FACTORY(TNXWindow, NSWindow, nullptr)

TNXDeferredValidationManager& TNXWindow::validationManager()
{
    if (!m_manager)
        m_manager = NSMake<TNXDeferredValidationManager>();
    return *m_manager;
}

bool TNXWindow::makeFirstResponder(NSResponder* responder)
{
    if (m_veto && !m_veto(firstResponder(), responder))
        return false;
    // Held for the whole call, since the callbacks below run in between.
    NSRef<TNXDeferredValidationManager> manager(&validationManager());
    if (!manager->shouldWindowMakeFirstResponder(*this, responder))
        return false;
    // Keeps the old responder alive until it has been told. The window itself counts as no
    // responder.
    NSRef<NSResponder> previous(firstResponder() == this ? nullptr : firstResponder());
    bool made = NSWindow::makeFirstResponder(responder);
    if (!made)
        return false;
    if (previous.get() != responder) {
        if (auto* left = dynamic_cast<TNXDeferredValidation*>(previous.get()))
            left->controlDidResignFirstResponder();
        // Asks the window who has the focus now, which need not be the responder that was
        // requested.
        if (auto* came = dynamic_cast<TNXDeferredValidation*>(firstResponder()))
            came->controlDidBecomeFirstResponder();
    }
    manager->windowDidChangeFirstResponder(*this);
    return true;
}
