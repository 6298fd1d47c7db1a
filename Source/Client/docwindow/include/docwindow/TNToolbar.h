#pragma once

#include "AppKit/NSToolbar.h"

class TNDocWindowControllerCocoa;

// A status toolbar: regular items only, no customisation while the
// window's status area is locked, and visibility changes made from outside
// the window's own synchronisation recorded in the window model.
class TNToolbar : public NSToolbar {
    NS_DECLARE_CLASS(TNToolbar)
public:
    using NSToolbar::NSToolbar;
    void ConnectToDocWindowControllerCocoa(TNDocWindowControllerCocoa* controller) { m_controller = controller; }
    void setSizeMode(NSUInteger) override { NSToolbar::setSizeMode(kSizeModeRegular); }
    bool allowsSizeMode(NSUInteger mode) const { return mode == kSizeModeRegular; }
    bool allowsUserCustomization() const override;
    // Lays the window's views out again for the changed toolbar.
    void setDisplayMode(NSUInteger mode) override;
    void setVisible(bool visible) override;

private:
    TNDocWindowControllerCocoa* m_controller = nullptr;
};
