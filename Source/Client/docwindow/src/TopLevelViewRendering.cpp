/*
 * Brings a document window's layout up to date before drawing and brackets the drawing itself.
 * BeginRendering opens the window's update batch and then creates two data-access guards;
 * EndRendering closes the batch and drops the guards once the nesting is back to zero, so nested
 * renderings share one pair. The window is fetched from the host on each call, and without one
 * these steps are skipped.
 */
#include "TopLevelViewRendering.h"

#include "DesignSurface/LayoutView.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "Lattice/ViewSystem.h"
#include "Trellis/DataAccessFilter.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/TNSession.h"
#include "Trellis/TemporaryFullAccessDisabler.h"
#include "app/ShellTrace.h"
#include "docwindow/DocViewController.h"
#include "ITopLevelViewRenderingHost.h"
#include "docwindow/NotificationConsolidator.h"
#include "docwindow/TNDocWindow.h"
#include "text/TextView.h"
#include "layoutmode/SelectionPropMgr.h"

TopLevelViewRendering::TopLevelViewRendering(ITopLevelViewRenderingHost& host) : m_host(host) {}

// Drops guards still held if a rendering was left open.
TopLevelViewRendering::~TopLevelViewRendering() { EndDataFetching(); }

void TopLevelViewRendering::DoPreUpdateBehavior()
{
    TNDocWindow* window = m_host.GetTNDocWindow();
    if (!window)
        return;
    DocViewController* docView = window->GetDocViewController();
    if (window->GetUserMode() == Vireo::DataEntryView::kLayoutMode) {
        SHELL_Trace("render: analyse selection");
        window->GetSelectionPropMgr().AnalyzeSelection(false);
    }
    SHELL_Trace("render: pending scale");
    window->GetConsolidator().HandlePendingScale();
    SHELL_Trace("render: rebuild layout view");
    if (docView)
        docView->RebuildLayoutViewIfNeeded();
    SHELL_Trace("render: display bounds");
    window->RecalcLayoutDisplayBoundsIfNeeded(false);
    SHELL_Trace("render: notifications");
    window->GetConsolidator().SendPendingNotifications(true);
    SHELL_Trace("render: messages");
    ViewSystem::DispatchImmediateMessages();
    LayoutObjectRenderProxyManager* proxies = window->GetLayoutObjectRenderProxyManager();
    SHELL_Trace("render: related sets");
    if (proxies && proxies->ViewsNeedRelatedSet())
        proxies->MakeViewsRebuildRelatedSetIfNeeded();
    SHELL_Trace("render: component layout of the layout view");
    if (LayoutView* layoutView = docView ? docView->GetLayoutView() : nullptr)
        layoutView->LayoutComponentsIfNeeded(false);
    SHELL_Trace("render: gutter");
    window->UpdateGutterAreaAsNeeded();
    SHELL_Trace("render: messages");
    // Dispatched a second time so that messages posted by the layout and gutter passes arrive
    // before the views lay out their components.
    ViewSystem::DispatchImmediateMessages();
    SHELL_Trace("render: component layout of the views");
    if (proxies)
        proxies->MakeViewsDoComponentLayoutIfNeeded();
    SHELL_Trace("render: text providers");
    TextView::UpdatePendingTextObjectProvidersForTopLevelView(m_host.GetIView());
}

bool TopLevelViewRendering::BeginRendering()
{
    TNDocWindow* window = m_host.GetTNDocWindow();
    if (!window || window->GetUserMode() == Vireo::DataEntryView::kPrintingMode)
        return false;
    // The guards come only after the batch has opened, so a false return leaves nothing to undo.
    if (!window->BeginUpdate())
        return false;
    BeginDataFetching();
    return true;
}

void TopLevelViewRendering::EndRendering()
{
    TNDocWindow* window = m_host.GetTNDocWindow();
    if (!window)
        return;
    window->EndUpdate();
    // When an inner rendering ends, nesting falls from 2 to 1 and the guards stay for the outer
    // one.
    if (window->GetUpdateNesting() == 0)
        EndDataFetching();
}

void TopLevelViewRendering::BeginDataFetching()
{
    TNDocWindow* window = m_host.GetTNDocWindow();
    // Guards already in place are kept, not replaced, when renderings nest.
    if (!window || m_filter || m_disabler)
        return;
    m_filter = std::make_unique<Vireo::DataAccessFilter>(*window, false);
    m_disabler = std::make_unique<Vireo::TemporaryFullAccessDisabler>(window->GetSession().GetScriptRuntime());
}

void TopLevelViewRendering::EndDataFetching()
{
    // Released in the reverse order of creation. Calling this with no guards held does nothing.
    m_disabler.reset();
    m_filter.reset();
}
