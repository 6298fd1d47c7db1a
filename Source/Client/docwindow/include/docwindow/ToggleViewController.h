#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/unistring.h"

#include <cstdint>

class CVToggleArea;
class NSMenu;
class TNDocWindow;

// The controller of the toggle area: the values it shows and its commands,
// forwarded to the window.
class ToggleViewController {
public:
    ToggleViewController(TNDocWindow& window, CVToggleArea* area);
    ~ToggleViewController();
    ToggleViewController(const ToggleViewController&) = delete;
    ToggleViewController& operator=(const ToggleViewController&) = delete;

    double GetToggleAreaWidth() const;
    float GetDocViewScaleFactor() const;
    float GetScaleSetting() const;
    float GetMinZoomFactor() const;
    float GetMaxZoomFactor() const;
    void GetModeText(Vireo::unistring& text) const;

    void DoZoomInCommand();
    void DoZoomOutCommand();
    void DoToggleZoomCommand();
    // Turns the layout's part labels between across and upright.
    void DoTogglePartLabelOrientationCommand();
    // Shows or hides the status toolbar unless it is locked.
    void ToggleStatusAreaVisibility();

    void SetKioskMode(bool kiosk);
    void EnableModePopup(bool enabled);
    void UpdateModeMenu();
    void UserModeHasChangedNotification(int16_t mode);
    void WindowViewChangeNotification();
    // The menu of the mode pop-up and the item a window in the mode shows
    // chosen; none outside modes 0 to 3.
    static NSMenu* GetModePopupMenu();
    static unsigned ModeCommand(int16_t mode);
    // Shows the window's mode menu below the mode button's frame with the
    // window's mode chosen, and switches to the mode picked: its command,
    // or 0 when nothing was (or the window is in no such mode).
    unsigned TrackModePopup(const Vireo::CoordRect& buttonFrame);

private:
    TNDocWindow& m_window;
    CVToggleArea* m_area;
    int16_t m_mode = 7;
};
