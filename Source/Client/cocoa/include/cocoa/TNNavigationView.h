#pragma once

#include "AppKit/NSNotification.h"
#include "AppKit/NSView.h"

inline const NSNotificationName TNNavigatePrevRecordNotification = "NavigatePrevRecordNotification";
inline const NSNotificationName TNNavigateNextRecordNotification = "NavigateNextRecordNotification";

// The status toolbar's record navigation: a scroll over it asks for the
// previous record (deltas above 0) or the next (below 0).
class TNNavigationView : public NSView {
    NS_DECLARE_CLASS(TNNavigationView)
public:
    TNNavigationView() = default;
    explicit TNNavigationView(CGRect frame) : NSView(frame) {}

    void scrollWheel(NSEvent& event) override;
};
