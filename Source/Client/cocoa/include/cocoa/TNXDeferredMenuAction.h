#pragma once

#include "AppKit/NSObject.h"

// Sends the menu action to the target, with the sender, on the run loop's
// next pass (after the current event); nothing when the target does not
// answer it.
void TNXPerformMenuActionLater(NSObject* target, SEL action, NSObject* sender);

// The menu target (not retained) and menu action of a button with a menu.
class TNXMenuTarget {
public:
    NSObject* menuTarget() const { return m_menuTarget; }
    void setMenuTarget(NSObject* target) { m_menuTarget = target; }
    SEL menuAction() const { return m_menuAction; }
    void setMenuAction(SEL action) { m_menuAction = action; }

protected:
    ~TNXMenuTarget() = default;
    void requestMenuLater(NSObject* sender) const { TNXPerformMenuActionLater(m_menuTarget, m_menuAction, sender); }

private:
    NSObject* m_menuTarget = nullptr;
    SEL m_menuAction;
};
