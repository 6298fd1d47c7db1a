#pragma once

#include "AppKit/NSPopUpButtonCell.h"

// The cell of a pop-up bound to several selected objects: while its
// "selectedIndex" binding yields the multiple-values marker the title is
// left empty, so no one object's choice shows as everyone's.
class TNXSeparatorPopUpButtonCell : public NSPopUpButtonCell {
    NS_DECLARE_CLASS(TNXSeparatorPopUpButtonCell)
public:
    void drawInteriorWithFrameInView(CGContext& context, CGRect frame, NSView& controlView) override;
};
