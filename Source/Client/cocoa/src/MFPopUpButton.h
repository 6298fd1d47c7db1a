#pragma once

#include "AppKit/NSPopUpButton.h"

// The pop-up button of the dialogs.
class MFPopUpButton : public NSPopUpButton {
    NS_DECLARE_CLASS(MFPopUpButton)
};
