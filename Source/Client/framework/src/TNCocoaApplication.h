#pragma once

#include "AppKit/NSApplication.h"

// The program's application class: Command-` and Command-~ switch windows,
// and the first click into an inactive application activates it.
class TNCocoaApplication : public NSApplication {
    NS_DECLARE_CLASS(TNCocoaApplication)
public:
    void updateWindows() override;
    void sendEvent(NSEvent& event) override;
};
