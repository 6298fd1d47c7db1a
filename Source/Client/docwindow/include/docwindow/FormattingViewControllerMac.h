#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstdint>

class NSView;
class TNDocWindowProxy;

// The controller of a window's formatting bar.
class FormattingViewControllerMac {
public:
    FormattingViewControllerMac(TNDocWindowProxy& window, NSView* view);
    ~FormattingViewControllerMac();
    FormattingViewControllerMac(const FormattingViewControllerMac&) = delete;
    FormattingViewControllerMac& operator=(const FormattingViewControllerMac&) = delete;

    // The bar shows its shape controls in layout mode only.
    void UserModeHasChangedNotification(int16_t mode);
    int16_t GetUserMode() const { return m_mode; }
    Vireo::CoordRect GetFrame() const;
    void SetFrame(const Vireo::CoordRect& frame);
    void SetIsHidden(bool hidden);
    bool IsHidden() const;
    void InvalViewBounds() {}

private:
    TNDocWindowProxy& m_window;
    NSView* m_view;
    int16_t m_mode = 0;
};
