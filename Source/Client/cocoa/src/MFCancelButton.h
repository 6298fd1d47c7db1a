#pragma once

#include "AppKit/NSButton.h"

// A button that answers Escape always, and Return or Enter only while it
// is the window's default button.
class MFCancelButton : public NSButton {
    NS_DECLARE_CLASS(MFCancelButton)
public:
    bool performKeyEquivalent(NSEvent& event) override;
};
