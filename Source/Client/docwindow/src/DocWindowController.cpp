/*
 * Ties the scroller to the window's top level view: setting a view builds a scroller for it, and
 * clearing the view removes the scroller. User mode and view changes reach the scroller only while
 * there is one. The translucent layer can be added only once a view is set.
 */
#include "docwindow/DocWindowController.h"

#include "docwindow/DocWinControllerMac.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNDocWindow.h"
#include "TranslucentLayer.h"

DocWindowController::DocWindowController(TNDocWindow& window) : m_window(window) {}

DocWindowController::~DocWindowController()
{
    RemoveCardParentTranslucentLayer();
    SetTopLevelView(nullptr, false);
}

void DocWindowController::CreateCardParentTranslucentLayer()
{
    if (m_translucentLayer || !m_topLevelView)
        return;
    m_translucentLayer = Vireo::MakeRefCounted<TranslucentLayer>(m_window);
    const Vireo::CoordRect bounds = m_topLevelView->GetBounds();
    // The layer starts out covering the view's whole bounds, and the resizing mask lets it follow
    // later changes of size.
    m_translucentLayer->SetFrame({ 0, 0, bounds.width, bounds.height });
    m_translucentLayer->SetAutoresizingMask(IView::kWidthSizable | IView::kHeightSizable);
    m_topLevelView->AddChild(m_translucentLayer.get());
    m_translucentLayer->NeedsDisplay();
}

void DocWindowController::RemoveCardParentTranslucentLayer()
{
    if (!m_translucentLayer)
        return;
    m_translucentLayer->Close();
    m_translucentLayer = nullptr;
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
    // The scroller was built on the old view's raw pointer, so it goes before that view is
    // replaced. Setting the same view again returns above and ignores kiosk.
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
