/*
 * Turns wheel movement into notifications for the previous or next record, and passes control
 * actions on to handlers, which may be unset.
 */
#include "cocoa/TNNavigationView.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSSegmentedControl.h"

namespace {

void AddActions(NSClass& cls)
{
    cls.addMethod(SEL("navigate:"), &TNNavigationView::navigate);
    cls.addMethod(SEL("navigationSliderAction:"), &TNNavigationView::navigationSliderAction);
    cls.addMethod(SEL("navigationControlAction:"), &TNNavigationView::navigationControlAction);
}

}

NS_DEFINE_CLASS_FACTORY(TNNavigationView, NSView, AddActions)

void TNNavigationView::scrollWheel(NSEvent& event)
{
    const double dx = event.deltaX(), dy = event.deltaY();
    // Positive movement on either axis is tested first, so dx = -2 with dy = 1 goes to the
    // previous record. Zero on both axes posts nothing.
    if (dx > 0 || dy > 0)
        NSNotificationCenter::defaultCenter().postNotificationName(TNNavigatePrevRecordNotification, this);
    else if (dx < 0 || dy < 0)
        NSNotificationCenter::defaultCenter().postNotificationName(TNNavigateNextRecordNotification, this);
}

void TNNavigationView::navigate(NSObject* sender)
{
    auto* segments = NSDynamicCast<NSSegmentedControl>(sender);
    // The handler is given no negative index, which is what a control without a selected segment
    // reports.
    if (segments && m_segmentHandler && segments->selectedSegment() >= 0)
        m_segmentHandler(segments->selectedSegment());
}

void TNNavigationView::navigationSliderAction(NSObject*)
{
    if (m_sliderHandler)
        m_sliderHandler();
}

void TNNavigationView::navigationControlAction(NSObject*)
{
    if (m_fieldHandler)
        m_fieldHandler();
}
