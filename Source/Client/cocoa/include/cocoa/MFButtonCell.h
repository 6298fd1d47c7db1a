#pragma once

#include "AppKit/NSCell.h"

// The check box of a list table: it toggles only for clicks in the first
// 18 points of the table; further right a click selects the row.
class MFButtonCell : public NSButtonCell {
    NS_DECLARE_CLASS(MFButtonCell)
public:
    static constexpr double kToggleWidth = 18;
    NSUInteger hitTestForEventInRectOfView(NSEvent& event, CGRect cellFrame, NSView* view) override;
};
