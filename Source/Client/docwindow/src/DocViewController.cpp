#include "docwindow/DocViewController.h"

#include "docwindow/DocWinControllerMac.h"
#include "docwindow/NDSDocumentView.h"
#include "docwindow/NotificationConsolidator.h"
#include "docwindow/NovaLayoutViewController.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNDocWindow.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"

DocViewController::DocViewController(TNDocWindow& window, NDSDocumentView* documentView,
    ScrollerViewController* scroller)
    : m_window(window), m_documentView(documentView), m_scroller(scroller),
      m_layoutController(std::make_unique<NovaLayoutViewController>(window))
{
    DocWinControllerMac::NoteLife("new DocViewController");
    m_layoutController->Init(documentView);
    if (documentView)
        documentView->ConnectToDocViewController(this);
}

DocViewController::~DocViewController()
{
    if (m_documentView)
        m_documentView->ConnectToDocViewController(nullptr);
    m_layoutController.reset();
    m_documentView = nullptr;
    DocWinControllerMac::NoteLife("delete DocViewController");
}

LayoutView* DocViewController::GetLayoutView() const
{
    return m_layoutController ? m_layoutController->GetView() : nullptr;
}

void DocViewController::LayoutViewNeedsUpdate(bool needs)
{
    m_needsUpdate = needs;
    if (needs)
        m_rebuildAuxFully = true;
}

bool DocViewController::GetLayoutViewNeedsUpdate() const
{
    return m_needsUpdate || m_window.NeedLayoutReload();
}

void DocViewController::RebuildLayoutViewIfNeeded()
{
    const bool reload = m_window.NeedLayoutReload();
    if (!reload && !m_needsUpdate)
        return;
    if (m_rebuilding)
        return;
    m_rebuilding = true;
    if (reload)
        (void)m_window.GotoLayout(m_window.GetLayoutKey());
    m_needsUpdate = false;
    WindowViewChangeNotification();
    m_window.GetConsolidator().OnLayoutViewRebuild();
    if (auto* proxies = m_window.GetLayoutObjectRenderProxyManager())
        proxies->InvalidateAllStyles();
    // A new layout view has new display bounds.
    m_window.LayoutDisplayBoundsNeedsUpdate();
    m_window.RecalcLayoutDisplayBoundsIfNeeded(false);
    const double viewport = m_scroller && m_scroller->GetScrollView() ? m_scroller->GetScrollView()->GetFrame().height : 600;
    m_layoutController->Rebuild(viewport);
    m_rebuildAuxFully = false;
    if (m_scroller)
        m_scroller->AdjustScrollbars();
    ++m_rebuilds;
    m_rebuilding = false;
}

void DocViewController::WindowViewChangeNotification()
{
    if (GetLayoutViewNeedsUpdate())
        return;
    if (m_scroller)
        m_scroller->AdjustScrollbars();
    if (!m_documentView)
        return;
    Vireo::CoordPoint offset = CalcDocViewOffset();
    Vireo::Coord3x3Matrix t = m_documentView->GetAffineTransform();
    t.e = offset.x;
    t.f = offset.y;
    m_documentView->SetAffineTransform(t);
}

void DocViewController::SetScaleFactor(float scale)
{
    m_scale = scale;
    if (!m_documentView)
        return;
    const Vireo::Coord3x3Matrix t = m_documentView->GetAffineTransform();
    m_documentView->SetAffineTransform({ scale, 0, 0, scale, t.e, t.f });
}

Vireo::CoordPoint DocViewController::CalcDocViewOffset() const
{
    if (m_window.GetUserMode() != Vireo::DataEntryView::kLayoutMode)
        return { 0, 0 };
    return { m_window.GetPartWidth(), 0 };
}
