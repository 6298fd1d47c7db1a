#include "cocoa/TNNavigationView.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSNotificationCenter.h"

NS_DEFINE_CLASS_FACTORY(TNNavigationView, NSView, nullptr)

void TNNavigationView::scrollWheel(NSEvent& event)
{
    const double dx = event.deltaX(), dy = event.deltaY();
    if (dx > 0 || dy > 0)
        NSNotificationCenter::defaultCenter().postNotificationName(TNNavigatePrevRecordNotification, this);
    else if (dx < 0 || dy < 0)
        NSNotificationCenter::defaultCenter().postNotificationName(TNNavigateNextRecordNotification, this);
}
