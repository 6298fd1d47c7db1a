#pragma once

#include "AppKit/NSToolbar.h"

#include <string>
#include <vector>

class TNDocWindowControllerCocoa;

// The status toolbar of one mode: an NSToolbar with the mode's identifier
// and items.
class TNStatusToolbar {
public:
    virtual ~TNStatusToolbar() = default;
    NSToolbar* toolbar() const { return m_toolbar.get(); }
    NSRef<NSToolbar> toolbarRef() const { return m_toolbar; }
    void ConnectToDocWindowControllerCocoa(TNDocWindowControllerCocoa* controller) { m_controller = controller; }
    TNDocWindowControllerCocoa* controller() const { return m_controller; }
    void disconnect() { m_controller = nullptr; }
    int menuState() const { return m_menuState; }
    void setMenuState(int state) { m_menuState = state; }
    // Focus requests from the keyboard; counted.
    void focusNavigationControl() { ++m_navigationFocus; }
    int navigationFocusCount() const { return m_navigationFocus; }

protected:
    TNStatusToolbar(const char* identifier, const std::vector<std::string>& items)
        : m_toolbar(NSMake<NSToolbar>(identifier))
    {
        for (const auto& item : items)
            m_toolbar->insertItemWithItemIdentifier(item);
    }

private:
    NSRef<NSToolbar> m_toolbar;
    TNDocWindowControllerCocoa* m_controller = nullptr;
    int m_menuState = 0;
    int m_navigationFocus = 0;
};
