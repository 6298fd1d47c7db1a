/*
 * Picks a dialog window's next zoom frame by comparing sizes alone, so one merely moved from its
 * standard position still counts as zoomed.
 */
#include "CocoaZoom.h"

CGRect CocoaZoomStandardFrame(CGRect current, CGRect d, CGRect previous, CGSize minSize)
{
    if (!(current.size == d.size))
        return d;
    bool noPrevious = previous.size.width <= 0 || previous.size.height <= 0;
    // Going back to a previous frame of standard size would leave the size unchanged, so such a
    // frame counts as none.
    if (previous.size == d.size || noPrevious) {
        return CGRectMake(d.origin.x + (d.size.width - minSize.width) * 0.5,
            d.origin.y + (d.size.height - minSize.height) * 0.75, minSize.width, minSize.height);
    }
    return previous;
}
