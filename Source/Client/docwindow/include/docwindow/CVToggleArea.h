#pragma once

#include "Lattice/IView.h"

#include <cstdint>
#include <string>

class TNDocWindow;
class ToggleViewController;

// The bar in a document window's bottom-left corner: zoom buttons, the zoom
// level and the mode pop-up.
class CVToggleArea : public IView {
public:
    static constexpr double kWidth = 220;

    explicit CVToggleArea(TNDocWindow& window) : m_window(window) {}
    void InitWithPositionAndSize(const Vireo::CoordPoint& origin, const Vireo::CoordSize& size);
    void ConnectToToggleViewController(ToggleViewController* controller) { m_controller = controller; }
    ToggleViewController* GetController() const { return m_controller; }
    double GetWidth() const { return IsVisible() ? m_width : 0; }

    void UserModeHasChangedNotification(int16_t mode);
    int GetModeNotificationCount() const { return m_modeNotifications; }
    void WindowViewChangeNotification() { NeedsDisplay(); }
    void SetUserModePopupEnabled(bool enabled) { m_popupEnabled = enabled; }
    bool IsUserModePopupEnabled() const { return m_popupEnabled; }
    void SetKioskMode(bool kiosk) { SetVisible(!kiosk); }
    void UpdateUserModeMenu() {}

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    // A click on the zoom-out, zoom-in or zoom-level box.
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    std::string DebugStr() const override { return "CVToggleArea"; }

private:
    TNDocWindow& m_window;
    ToggleViewController* m_controller = nullptr;
    double m_width = kWidth;
    bool m_popupEnabled = true;
    int m_modeNotifications = 0;
};
