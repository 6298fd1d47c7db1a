/*
 * Supplies small services of the document window that lean on the layout, the view controller and
 * the current keyboard owner. Redraw requests fan out from here: one window marks its header,
 * footer, gutter and layout view, while the static call walks the session's windows and marks
 * those on screen. Popup calls go to the keyboard owner or to the layout's active popover. Most of
 * these objects may be absent, so the code tests the pointers and then does nothing or returns an
 * empty value.
 */
#include "docwindow/TNDocWindow.h"

#include "app/CTNNovaApp.h"
#include "app/TNAppSession.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/NovaContainerRenderer.h"
#include "docwindow/DocViewController.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/FooterViewController.h"
#include "docwindow/HeaderViewController.h"
#include "docwindow/ITNKeyboardOwner.h"
#include "docwindow/TableHeaderViewController.h"
#include "framework/CMacApp.h"
#include "layoutmode/CFormatPainter.h"
#include "layoutmode/LAY_ContextMenu.h"
#include "layoutmode/SelectionViewManager.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/TNLayout.h"

bool TNDocWindow::DoChangeUserMode(unsigned command)
{
    return CMacAPP_AppExecuteCommand(gCMacApp, this, command, Scripted::No, Confirm::Yes);
}

Vireo::CoordPoint TNDocWindow::GetLayoutSize() const
{
    const auto& layout = GetLayout();
    if (!layout)
        return {};
    // The height comes from the part list and the width from the layout itself. Without a layout
    // the result is an empty point.
    return { Vireo::Coord(layout->GetLayoutWidth()), Vireo::Coord(layout->GetPartList().GetTotalHeight()) };
}

std::unique_ptr<ContainerRenderer> TNDocWindow::CreateContainerRenderer(LayoutObjectRenderProxy& proxy)
{
    return std::make_unique<NovaContainerRenderer>(proxy);
}

CFormatPainter& TNDocWindow::GetFormatPainter() { return CFormatPainter::Shared(); }

bool TNDocWindow::ActiveObjectIsContainingView() const { return m_keyboardOwner && m_keyboardOwner->IsWebViewer(); }

// The bool argument is unnamed and has no effect on what gets marked.
void TNDocWindow::ForceInvalContentArea(bool)
{
    DocViewController* doc = GetDocViewController();
    if (!doc)
        return;
    const int16_t mode = GetUserMode();
    // Headers and footers that stand outside the layout view are marked just for multi-row views
    // in browse or find mode. In other cases the layout view at the end is enough.
    if (IsMultiRowView() && (mode == kBrowseMode || mode == kFindMode)) {
        if (GetViewStyle() == kTableView) {
            if (TableHeaderViewController* header = doc->GetTableHeaderViewController())
                header->InvalViewBounds();
        } else if (HeaderViewController* header = doc->GetListHeaderViewController()) {
            header->InvalViewBounds();
        }
        if (FooterViewController* footer = doc->GetListFooterViewController())
            footer->InvalViewBounds();
        // The gutter is not marked directly: a status flag records that it needs a redraw.
        if (doc->IsListViewGutterViewInstalled())
            m_statusFlags |= kGutterRedraw;
    }
    if (LayoutView* view = doc->GetLayoutView())
        view->NeedsDisplay();
}

void TNDocWindow::InvalAllDocWindows(bool zoomControlsToo)
{
    auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
    TNAppSession* session = app ? app->GetSession() : nullptr;
    if (!session)
        return;
    // The windows are collected before any is invalidated, so the loop over the session's index
    // does not run while windows are being touched. Session windows of other types fail the cast
    // and are left out.
    std::vector<TNDocWindow*> windows;
    for (size_t i = 0; i < session->GetWindowCount(); ++i)
        if (auto* window = dynamic_cast<TNDocWindow*>(session->GetWindowByIndex(i)))
            windows.push_back(window);
    for (TNDocWindow* window : windows) {
        if (!window->IsVisible() || window->HasStateFlag(kStateMinimized))
            continue;
        window->InvalContentArea();
        if (zoomControlsToo)
            window->GetControlMgr().InvalZoomControls();
    }
}

void TNDocWindow::DoLayoutObjectContextMenu(const LayoutObjectView& view, const Vireo::CoordPoint& point)
{
    // An open contextual HUD is closed before the menu is shown, so the two are not up together.
    if (SelectionViewManager* selection = GetSelectionViewManager())
        selection->CloseContextualHUDIfExists();
    const Vireo::LayoutObject* object = view.GetLayoutObject();
    // A view without a layout object still gets a menu, with kNoObjectKey standing for the missing
    // object.
    LAY_DisplayContextMenu(*this, object ? object->GetKey() : Vireo::LayoutObject::kNoObjectKey, point);
}

void TNDocWindow::CloseActiveObjectPopupWindow(bool endAutoComplete, bool clearSubset)
{
    if (m_keyboardOwner)
        m_keyboardOwner->ClosePopupWindow(endAutoComplete, clearSubset);
}

// Returns true when the layout has an active popover, even if there is no proxy manager to notify.
bool TNDocWindow::UpdateActivePopup()
{
    const auto& layout = GetLayout();
    const Vireo::LayoutObject::Key popover = layout ? layout->GetObjectStore().GetActivePopover() : Vireo::LayoutObject::kNoObjectKey;
    if (popover == Vireo::LayoutObject::kNoObjectKey)
        return false;
    if (NovaLayoutObjectRenderProxyManager* proxies = GetLayoutObjectRenderProxyManager())
        proxies->NotifyChangeInLayoutObjectModel(popover, GetCurrentRecordID());
    return true;
}
