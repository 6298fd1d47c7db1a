#pragma once

#include "AppKit/NSObject.h"

class NSMenuItem;

// The target of a contextual menu's items while it is shown: keeps the
// chosen item's tag (0 until one is chosen).
class ContextualMenuDelegate : public NSObject {
    NS_DECLARE_CLASS(ContextualMenuDelegate)
public:
    int lastCommandSelected() const { return m_last; }
    void dispatchContextualMenuCommand(NSObject* sender);
    bool validateMenuItem(NSMenuItem& item) const;

private:
    int m_last = 0;
};
