#pragma once

#include "AppKit/NSCell.h"

#include "Plinth/unistring.h"

// The breakpoint mark of a list table. A hit in one of the program's
// windows marks that window's mouse-down as in the breakpoint column; a
// mouse-down the window has already processed does not hit again.
class MFBreakpointCell : public NSButtonCell {
    NS_DECLARE_CLASS(MFBreakpointCell)
public:
    // The mark's interior is filled with this white before it is drawn.
    static constexpr double kBackgroundWhite = 0.92;

    NSUInteger hitTestForEventInRectOfView(NSEvent& event, CGRect cellFrame, NSView* view) override;
    // The spoken description of the mark for a value (1 set, else clear).
    static Vireo::unistring accessibilityRoleDescription(int value);
};
