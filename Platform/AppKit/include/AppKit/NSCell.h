#pragma once

#include "AppKit/NSObject.h"
#include "CoreGraphics/CGGeometry.h"

class NSEvent;
class NSView;

// Where a click falls in a cell (bits).
enum NSCellHitResult : NSUInteger {
    NSCellHitNone = 0,
    NSCellHitContentArea = 1,
    NSCellHitEditableTextArea = 2,
    NSCellHitTrackableArea = 4,
};

// The object a table column shows its values with. A click tracks (a
// check box toggles) only where the hit test answers the trackable area.
class NSCell : public NSObject {
    NS_DECLARE_CLASS(NSCell)
public:
    ~NSCell() override = default;
    // The event's location lies in the cell's frame of the view.
    virtual NSUInteger hitTestForEventInRectOfView(NSEvent& event, CGRect cellFrame, NSView* view);
};

// A cell that works as a button: its whole frame tracks.
class NSButtonCell : public NSCell {
    NS_DECLARE_CLASS(NSButtonCell)
public:
    NSUInteger hitTestForEventInRectOfView(NSEvent& event, CGRect cellFrame, NSView* view) override;
};
