#pragma once

#include "DesignSurface/IActiveObjectViewEventTarget.h"
#include "Lattice/CVComposite.h"
#include "Plinth/CharacterStyle.h"

#include <cstdint>
#include <optional>
#include <string>

class CVToggleAreaPopupButton;
class CVToggleAreaPushButton;
class ScrollView;
class TNDocWindow;
class ToggleViewController;

// The strip at a document window's bottom edge, beside the horizontal
// scroll bar: the connection's security, the zoom level, zoom out and in,
// the status toolbar's toggle, the part labels' toggle (layout mode) and
// the mode pop-up; a filler takes the rest.
class CVToggleArea : public CVComposite, public IActiveObjectViewEventTarget {
public:
    enum SecurityState : int32_t { kNotEncrypted = 0, kEncrypted = 1, kVerified = 2 };
    static constexpr double kControlsWidth = 170;
    static constexpr double kIndicatorWidth = 16;
    static constexpr double kLabelToggleWidth = 20;

    explicit CVToggleArea(TNDocWindow& window);

    void InitWithPositionAndSize(const Vireo::CoordPoint& origin, const Vireo::CoordSize& size);
    void ConnectToToggleViewController(ToggleViewController* controller) { m_controller = controller; }
    ToggleViewController* GetController() const { return m_controller; }
    // The width the area takes beside the scroll bar: none while hidden.
    double GetWidth() const { return IsVisible() ? m_controlsWidth : 0; }
    double GetControlsWidth() const { return m_controlsWidth; }
    bool AreControlsShown() const { return m_controlsShown; }

    void SetUserModePopupEnabled(bool enabled);
    void SetKioskMode(bool kiosk);
    void UpdateUserModeMenu() {}
    void UserModeHasChangedNotification(int16_t mode);
    int GetModeNotificationCount() const { return m_modeNotifications; }
    void WindowViewChangeNotification();
    void UpdateSecurityState();
    void UpdateToggleAreaForPlatformPreferredScrollerStyle(ScrollView* scrollView);
    const Vireo::CharacterStyle& GetToggleAreaTitleStyle();
    // The connection of a hosted file: plain, encrypted, or encrypted with a verified certificate.
    static SecurityState GetSecurityState(const TNDocWindow& window);

    CVToggleAreaPushButton* GetZoomPercentageButton() const { return m_zoomPercentage.get(); }
    CVToggleAreaPushButton* GetZoomOutButton() const { return m_zoomOut.get(); }
    CVToggleAreaPushButton* GetZoomInButton() const { return m_zoomIn.get(); }
    CVToggleAreaPushButton* GetStatusToggle() const { return m_statusToggle.get(); }
    CVToggleAreaPushButton* GetPartLabelToggle() const { return m_partLabelToggle.get(); }
    CVToggleAreaPopupButton* GetModePopup() const { return m_modePopup.get(); }
    CVToggleAreaPushButton* GetSecurityIndicator() const { return m_indicator.get(); }
    CVToggleAreaPushButton* GetFiller() const { return m_filler.get(); }

    void ResizeSubviewsWithOldSize(const Vireo::CoordSize& oldSize) override;
    bool CanAcceptEvent(const IEvent*) const override { return true; }
    // Held still beside the scroll bar, in a native view of its own.
    int32_t GetFloatingViewOption() const override { return kFloatingFixed; }
    bool WantsNativeView() const override { return true; }
    std::string DebugStr() const override { return "CVToggleArea"; }

    bool Automation_IsIgnored() const override { return !IsVisible(); }
    std::string Automation_GetTitle() const;
    std::string Automation_GetAutomationIdentificationAsUTF8String() const { return "Toggle Area View"; }
    int32_t Automation_GetViewType() const override { return kAutomationGroup; }
    static constexpr int32_t kAutomationGroup = 24;

protected:
    ~CVToggleArea() override;

private:
    Vireo::RefCountedObjPtr<CVToggleAreaPushButton> MakeButton(int16_t tooltip, const char* image, bool acts);
    void InvokeButtonAction(IView& button);
    void ShowHideLabelToggle(bool show);

    TNDocWindow& m_window;
    ToggleViewController* m_controller = nullptr;
    double m_controlsWidth = 0;
    bool m_controlsShown = true;
    bool m_initialised = false;
    int m_modeNotifications = 0;
    Vireo::RefCountedObjPtr<CVToggleAreaPushButton> m_zoomPercentage, m_zoomOut, m_zoomIn, m_statusToggle,
        m_partLabelToggle, m_indicator, m_filler;
    Vireo::RefCountedObjPtr<CVToggleAreaPopupButton> m_modePopup;
    std::optional<Vireo::CharacterStyle> m_titleStyle;
    SecurityState m_security = kNotEncrypted;
    std::optional<SecurityState> m_shownSecurity;
    // What the zoom and status controls show.
    struct ZoomState {
        std::string title;
        bool locked = false, zoomIn = false, zoomOut = false, statusLocked = false;
        Vireo::CharacterStyle style;
        friend bool operator==(const ZoomState&, const ZoomState&) = default;
    };
    std::optional<ZoomState> m_shownZoom;
};
