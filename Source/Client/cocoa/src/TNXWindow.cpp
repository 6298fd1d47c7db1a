#include "cocoa/TNXWindow.h"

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
    NSRef<TNXDeferredValidationManager> manager(&validationManager());
    if (!manager->shouldWindowMakeFirstResponder(*this, responder))
        return false;
    bool made = NSWindow::makeFirstResponder(responder);
    if (made)
        manager->windowDidChangeFirstResponder(*this);
    return made;
}
