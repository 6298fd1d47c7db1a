#pragma once

#include "AppKit/NSNotification.h"
#include "AppKit/NSView.h"

#include <functional>

inline const NSNotificationName TNNavigatePrevRecordNotification = "NavigatePrevRecordNotification";
inline const NSNotificationName TNNavigateNextRecordNotification = "NavigateNextRecordNotification";

// The status toolbar's record navigation: a scroll over it asks for the
// previous record (deltas above 0) or the next (below 0); its previous/next
// segments send "navigate:", which hands the clicked segment on, and its
// record slider "navigationSliderAction:" and its number field
// "navigationControlAction:".
class TNNavigationView : public NSView {
    NS_DECLARE_CLASS(TNNavigationView)
public:
    TNNavigationView() = default;
    explicit TNNavigationView(CGRect frame) : NSView(frame) {}

    void scrollWheel(NSEvent& event) override;
    void setSegmentHandler(std::function<void(NSInteger segment)> handler) { m_segmentHandler = std::move(handler); }
    void navigate(NSObject* sender);
    void setSliderHandler(std::function<void()> handler) { m_sliderHandler = std::move(handler); }
    void navigationSliderAction(NSObject* sender);
    void setFieldHandler(std::function<void()> handler) { m_fieldHandler = std::move(handler); }
    void navigationControlAction(NSObject* sender);

private:
    std::function<void(NSInteger)> m_segmentHandler;
    std::function<void()> m_sliderHandler;
    std::function<void()> m_fieldHandler;
};
