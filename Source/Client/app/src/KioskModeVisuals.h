#pragma once

#include <deque>
#include <functional>

class CMacMenuBar;
class CTNMainFrame;
class TNAppSession;
namespace Vireo {
class TNWindowModel;
}

// What kiosk mode changes on the screen: the black backdrop over every
// screen, the menu bar and the Dock hidden with process switching and
// force quit disabled, and the document windows in their kiosk appearance.
// Made for the top document window; it stays inactive (and the application
// drops it) unless that window's file asks for kiosk mode.
class KioskModeVisuals {
public:
    explicit KioskModeVisuals(const Vireo::TNWindowModel* topWindow);
    ~KioskModeVisuals();
    KioskModeVisuals(const KioskModeVisuals&) = delete;
    KioskModeVisuals& operator=(const KioskModeVisuals&) = delete;

    bool IsActive() const { return m_active; }
    void DeactivateKioskMode();
    void HideMenu(CTNMainFrame* frame);
    void ShowMenu(CTNMainFrame* frame);
    // Card and modal windows keep their appearance. With selectAfter the
    // top document window is selected afterwards.
    void KioskizeDocumentWindows(TNAppSession& session, Vireo::TNWindowModel* selectAfter);
    static void UnKioskizeDocumentWindows(TNAppSession& session, Vireo::TNWindowModel* selectAfter);

private:
    static void ApplyToWindows(TNAppSession& session, Vireo::TNWindowModel* selectAfter, int appearance);

    const Vireo::TNWindowModel* m_topWindow;
    bool m_active = false;
    int m_busy = 0;
    CMacMenuBar* m_savedMenuBar = nullptr;
};

// Collects the windows that take the kiosk appearance (not modal, not
// card windows) and hands them out from the last collected to the first.
class KioskWindowListBuilder {
public:
    void operator()(Vireo::TNWindowModel& window);
    void ForEachKioskWindowDo(const std::function<void(Vireo::TNWindowModel&)>& functor) const;

private:
    std::deque<Vireo::TNWindowModel*> m_windows;
};
