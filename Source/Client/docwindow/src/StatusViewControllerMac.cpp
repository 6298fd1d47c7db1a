#include "docwindow/StatusViewControllerMac.h"

#include "docwindow/DocWinControllerMac.h"
#include "docwindow/TNDocWindowProxy.h"
#include "docwindow/TNOuterStatusViewCocoa.h"

StatusViewControllerMac::StatusViewControllerMac(TNDocWindowProxy& window, TNOuterStatusViewCocoa* view, bool kiosk)
    : m_window(window), m_view(view), m_kiosk(kiosk)
{
    DocWinControllerMac::NoteLife("new StatusViewControllerMac");
    if (!m_view)
        return;
    if (kiosk)
        m_view->setHidden(true);
    m_view->ConnectToStatusViewController(this);
    UserModeHasChangedNotification(m_window.GetDocUserMode());
}

StatusViewControllerMac::~StatusViewControllerMac()
{
    DocWinControllerMac::NoteLife("delete StatusViewControllerMac");
    if (m_view)
        m_view->ConnectToStatusViewController(nullptr);
}

void StatusViewControllerMac::UserModeHasChangedNotification(int16_t mode)
{
    if (m_view && !m_kiosk)
        m_view->InstallStatusAreaForUserMode(mode);
}

Vireo::CoordRect StatusViewControllerMac::GetFrame() const
{
    if (!m_view)
        return {};
    const CGRect f = m_view->frame();
    return { f.origin.x, f.origin.y, f.size.width, f.size.height };
}

void StatusViewControllerMac::SetIsHidden(bool hidden)
{
    if (m_view)
        m_view->setHidden(hidden || m_kiosk);
}

bool StatusViewControllerMac::IsHidden() const
{
    return !m_view || m_view->isHidden();
}
