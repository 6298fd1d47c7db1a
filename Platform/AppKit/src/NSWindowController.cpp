/*
 * Loads a window from its nib the first time it is asked for, then keeps it, with a pointer from
 * the window back to the controller. Showing goes through this lazy load, while closing and
 * destruction touch only a window already loaded.
 */
#include "AppKit/NSWindowController.h"

#include "AppKit/NSControlClasses.h"
#include "AppKit/NSWindow.h"

NS_DEFINE_CLASS_FACTORY(NSWindowController, NSResponder, nullptr)

NSWindowController::~NSWindowController()
{
    // The window may have been given another controller since, whose pointer must stay.
    if (m_window && m_window->windowController() == this)
        m_window->setWindowController(nullptr);
}

NSWindow* NSWindowController::window()
{
    if (m_window || m_triedLoading)
        return m_window.get();
    // Set before the load, so a failed load is not tried again and a nested call gets null.
    m_triedLoading = true;
    NSRegisterControlClasses();
    NSNibContents contents;
    if (!NSNib::loadNibNamed(m_nibName, this, contents, &m_loadError))
        return nullptr;
    NSWindow* found = contents.windowNamed(m_nibName);
    for (size_t i = 0; !found && i < contents.topLevelObjects.size(); ++i)
        found = NSDynamicCast<NSWindow>(contents.topLevelObjects[i].get());
    if (!found) {
        m_loadError = m_nibName + " holds no window";
        return nullptr;
    }
    m_contents = std::move(contents);
    m_window = NSRef<NSWindow>(found);
    m_window->setWindowController(this);
    windowDidLoad();
    return m_window.get();
}

void NSWindowController::showWindow(NSObject*)
{
    if (NSWindow* w = window())
        w->makeKeyAndOrderFront(this);
}

void NSWindowController::close()
{
    if (m_window && m_window->isVisible())
        m_window->close();
}
