#include "docwindow/DocWindowController.h"

#include "docwindow/DocWinControllerMac.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNDocWindow.h"

DocWindowController::DocWindowController(TNDocWindow& window) : m_window(window) {}

DocWindowController::~DocWindowController()
{
    SetTopLevelView(nullptr, false);
}

void DocWindowController::UserModeHasChangedNotification()
{
    if (m_scroller)
        m_scroller->UserModeHasChangedNotification(m_window.GetUserMode());
}

void DocWindowController::WindowViewChangeNotification(bool skipToggleArea)
{
    ReconfigureWindowViews();
    if (m_scroller)
        m_scroller->WindowViewChangeNotification(skipToggleArea);
}

void DocWindowController::SetTopLevelView(IView* view, bool kiosk)
{
    if (view == m_topLevelView.get())
        return;
    m_scroller.reset();
    m_topLevelView = view;
    if (view)
        InstallViewsIntoTopLevelView(kiosk);
}

void DocWindowController::InstallViewsIntoTopLevelView(bool kiosk)
{
    m_scroller = std::make_unique<ScrollerViewController>(m_window, m_topLevelView.get(), kiosk);
}

DocViewController* DocWindowController::GetDocViewController() const
{
    return m_scroller ? m_scroller->GetDocViewController() : nullptr;
}
