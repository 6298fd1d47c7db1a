#pragma once

#include "framework/CMacControlBase.h"

// A button that opens a colour choice; the dialog's handler learns where
// the button is on the screen.
class CMacColorButton : public CMacControlBase {
    MAC_DECLARE_DYNCREATE(CMacColorButton)
public:
    bool SetupControl(XWndView* view, unsigned id) override;
    virtual void HandleClick(short, short, short, short) {}
    void SetIcon(int imageId);
};

// From the colour button's action: the button's rectangle on the screen,
// measured from the top of its screen.
void CocoaDoColorButtonClick(CMacCmdTarget* target, unsigned id, short left, short top, short right, short bottom);
