/*
 * Ties the status area of a Mac document window to the window's user mode. The view may be
 * missing, so each use of it is guarded. In kiosk mode the area starts hidden, mode changes
 * install nothing, and a request to show it still hides it.
 */
#include "docwindow/StatusViewControllerMac.h"

#include "docwindow/DocWinControllerMac.h"
#include "docwindow/TNDocWindowProxy.h"
#include "docwindow/TNOuterStatusViewCocoa.h"

StatusViewControllerMac::StatusViewControllerMac(TNDocWindowProxy& window, TNOuterStatusViewCocoa* view, bool kiosk)
    : PlatformBasedViewControllerMac(view), m_window(window), m_kiosk(kiosk)
{
    DocWinControllerMac::NoteLife("new StatusViewControllerMac");
    if (!view)
        return;
    if (kiosk)
        view->setHidden(true);
    view->ConnectToStatusViewController(this);
    UserModeHasChangedNotification(m_window.GetDocUserMode());
}

StatusViewControllerMac::~StatusViewControllerMac()
{
    DocWinControllerMac::NoteLife("delete StatusViewControllerMac");
    // The view can outlive this controller, so its pointer back is cleared.
    if (TNOuterStatusViewCocoa* view = OuterView())
        view->ConnectToStatusViewController(nullptr);
}

TNOuterStatusViewCocoa* StatusViewControllerMac::OuterView() const
{
    // The cast relies on the constructor, which accepts no other view type.
    return static_cast<TNOuterStatusViewCocoa*>(GetPlatformView());
}

void StatusViewControllerMac::UserModeHasChangedNotification(int16_t mode)
{
    if (TNOuterStatusViewCocoa* view = OuterView(); view && !m_kiosk)
        view->InstallStatusAreaForUserMode(mode);
}

void StatusViewControllerMac::SetIsHidden(bool hidden)
{
    PlatformBasedViewControllerMac::SetIsHidden(hidden || m_kiosk);
}
