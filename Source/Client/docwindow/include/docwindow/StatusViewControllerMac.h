#pragma once

#include "docwindow/PlatformBasedViewControllerMac.h"

#include <cstdint>

class TNDocWindowProxy;
class TNOuterStatusViewCocoa;

// The controller of the status area in a window's outer status view. A
// window made in kiosk style never shows a status view.
class StatusViewControllerMac : public PlatformBasedViewControllerMac {
public:
    StatusViewControllerMac(TNDocWindowProxy& window, TNOuterStatusViewCocoa* view, bool kiosk);
    ~StatusViewControllerMac() override;
    StatusViewControllerMac(const StatusViewControllerMac&) = delete;
    StatusViewControllerMac& operator=(const StatusViewControllerMac&) = delete;

    void UserModeHasChangedNotification(int16_t mode);
    void SetIsHidden(bool hidden) override;

private:
    TNOuterStatusViewCocoa* OuterView() const;

    TNDocWindowProxy& m_window;
    bool m_kiosk;
};
