#pragma once

#include "docwindow/PlatformBasedViewControllerMac.h"

#include <cstdint>

class NSView;
class TNDocWindowProxy;

// The controller of a window's formatting bar.
class FormattingViewControllerMac : public PlatformBasedViewControllerMac {
public:
    FormattingViewControllerMac(TNDocWindowProxy& window, NSView* view);
    ~FormattingViewControllerMac() override;
    FormattingViewControllerMac(const FormattingViewControllerMac&) = delete;
    FormattingViewControllerMac& operator=(const FormattingViewControllerMac&) = delete;

    // The bar shows its shape controls in layout mode only.
    void UserModeHasChangedNotification(int16_t mode);
    int16_t GetUserMode() const { return m_mode; }

private:
    TNDocWindowProxy& m_window;
    int16_t m_mode = 0;
};
