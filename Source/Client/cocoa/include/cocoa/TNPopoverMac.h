#pragma once

#include "AppKit/NSPopover.h"

class NSNotification;

// A popover the program closes itself: on a click anywhere outside its
// window (without animation; the click goes on), when a menu of the menu
// bar opens or sends an action, when the application is deactivated, and
// on Escape (without animation). Close it through this class.
class TNPopoverMac : public NSPopover {
    NS_DECLARE_CLASS(TNPopoverMac)
public:
    // The application closes it: no transiency of the platform's own.
    static constexpr int kBehaviorApplicationDefined = 0;

    TNPopoverMac() = default;
    ~TNPopoverMac() override;

    int behavior() const { return m_behavior; }
    bool animates() const { return m_animates; }
    void setAnimates(bool animates) { m_animates = animates; }
    // Whether the last closing was animated.
    bool closedWithAnimation() const { return m_closedAnimated; }
    bool isMonitoring() const { return m_monitor != nullptr; }

    // Installs the monitor and the observations, then shows.
    void showRelativeToRect(CGRect rect, NSView& view, int preferredEdge = 1);
    void showRelativeToView(NSView& view, int preferredEdge = 1);
    void performClose(NSObject* sender);
    void close();
    // Escape.
    void cancelOperation(NSObject* sender);
    void onNotificationReceived(NSObject* notification);
    // Removes the monitor and every observation.
    void popoverWillClose(NSNotification* notification);

private:
    int m_behavior = kBehaviorApplicationDefined;
    bool m_animates = true;
    bool m_closedAnimated = false;
    NSRef<NSObject> m_monitor;
};
