#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstdint>

class TNDocWindowProxy;
class TNOuterStatusViewCocoa;

// The controller of the status area in a window's outer status view.
class StatusViewControllerMac {
public:
    StatusViewControllerMac(TNDocWindowProxy& window, TNOuterStatusViewCocoa* view, bool kiosk);
    ~StatusViewControllerMac();
    StatusViewControllerMac(const StatusViewControllerMac&) = delete;
    StatusViewControllerMac& operator=(const StatusViewControllerMac&) = delete;

    void UserModeHasChangedNotification(int16_t mode);
    // In the content view's coordinates, from its lower left.
    Vireo::CoordRect GetFrame() const;
    void SetIsHidden(bool hidden);
    bool IsHidden() const;

private:
    TNDocWindowProxy& m_window;
    TNOuterStatusViewCocoa* m_view;
    bool m_kiosk;
};
