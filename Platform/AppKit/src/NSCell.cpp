#include "AppKit/NSCell.h"

NS_DEFINE_CLASS_FACTORY(NSCell, NSObject, nullptr)
NS_DEFINE_CLASS_FACTORY(NSButtonCell, NSCell, nullptr)

NSUInteger NSCell::hitTestForEventInRectOfView(NSEvent&, CGRect, NSView*) { return NSCellHitContentArea; }

NSUInteger NSButtonCell::hitTestForEventInRectOfView(NSEvent&, CGRect, NSView*)
{
    return NSCellHitContentArea | NSCellHitTrackableArea;
}
