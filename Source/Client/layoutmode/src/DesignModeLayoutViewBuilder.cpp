/*
 * Builds the view tree that shows a layout while it is being designed. A rebuild stacks three
 * groups: part lines, page breaks and the grid in the parts view, then the layout's objects in
 * that same view, then a front container for badges, guides and selection. The layers come from
 * the window's selection view manager and are moved into the new tree, so without that manager the
 * objects still appear but the design aids do not.
 */
#include "layoutmode/DesignModeLayoutViewBuilder.h"

#include "DesignSurface/FrontLayerContainerView.h"
#include "DesignSurface/LayoutMsgView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/SelectionGlowLayer.h"
#include "docwindow/ExplicitLayoutWidthView.h"
#include "docwindow/GridView.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/DynamicGuideLayer.h"
#include "layoutmode/GuideViewManager.h"
#include "layoutmode/LAY_TabOrder.h"
#include "layoutmode/PartManager.h"
#include "layoutmode/SelectionLayer.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/SnappingManager.h"
#include "Trellis/TNLayout.h"

namespace {

// A layer goes on top of parent's children, covering parent.
void PutOnTop(IView* layer, IView& parent)
{
    if (!layer)
        return;
    // A layer may still hang in the tree of an earlier build, so it leaves that parent before it
    // is added here.
    layer->RemoveFromParent();
    parent.AddChild(layer);
    layer->SetFrame(parent.GetBounds());
}

}

DesignModeLayoutViewBuilder::DesignModeLayoutViewBuilder(TNDocWindow& window, LayoutView& layoutView,
    LayoutObjectViewFactory* factory, LayoutObjectRenderProxyManager& manager)
    : LayoutViewBuilder(window, layoutView, factory, manager), m_docWindow(window)
{
}

void DesignModeLayoutViewBuilder::RebuildView()
{
    DoPreRebuildView();
    InstallBackgroundView();
    const auto& layout = m_window.GetLayout();
    // Access 1 gets a message view in place of the objects. Without a layout neither branch runs,
    // yet the steps after them still do.
    if (layout && layout->GetLayoutAccess() != 1) {
        PartsView* partsView = CreatePartsView();
        // This goes before the object views so that the lines and the grid lie beneath the
        // objects.
        InstallBackLayers(*partsView);
        CreateViewsForObjectList(*partsView, false);
        RecalculateAutoresizingInfo(partsView);
        Vireo::RefCountedObjPtr<FrontLayerContainerView> container(new FrontLayerContainerView);
        m_layoutView.AddChild(container.get());
        container->SetFrame(m_layoutView.GetBounds());
        m_layoutView.SetFrontLayerContainer(container.get());
        InstallFrontLayers(*container);
    } else if (layout) {
        LayoutMsgView::CreateLayoutNoAccessView(&m_layoutView, m_window);
    }
    m_layoutView.LayoutComponentsIfNeeded(true);
    DoPostRebuildView();
    m_layoutView.NeedsDisplay();
}

void DesignModeLayoutViewBuilder::InstallBackLayers(IView& partsView)
{
    SelectionViewManager* selection = m_docWindow.GetSelectionViewManager();
    if (!selection)
        return;
    PartManager& parts = selection->GetPartManager();
    parts.InstallPartLines(partsView);
    parts.InstallPageBreaks(partsView);
    if (GridView* grid = selection->GetGridView()) {
        grid->RemoveFromParent();
        partsView.AddChild(grid);
        grid->UpdateView(m_window);
    }
}

void DesignModeLayoutViewBuilder::InstallFrontLayers(IView& container)
{
    SelectionViewManager* selection = m_docWindow.GetSelectionViewManager();
    if (!selection)
        return;
    if (ExplicitLayoutWidthView* width = selection->GetExplicitLayoutWidthView()) {
        width->RemoveFromParent();
        IView* popover = m_layoutView.GetActivePopoverView();
        // The width view has to stay under the front layers. An active popover counts only when it
        // is a direct child of the layout view, since the insertion below needs a sibling to go
        // under.
        IView* above = popover && popover->GetParent() == &m_layoutView ? popover : &container;
        m_layoutView.AddChild(width);
        m_layoutView.InsertChildViewBelowChildView(width, above);
    }
    PartManager& parts = selection->GetPartManager();
    // The labels stand in the label column left of the layout, in a layer
    // of the document view's parent that follows its scrolling.
    parts.InstallPartLabels();
    parts.InstallLayoutBadges(container);
    // From here on the order of calls is the stacking order: a later layer covers the ones before
    // it, which leaves the dynamic guides above the selection and the selection above the static
    // guides.
    if (IView* columns = selection->GetPrintColumnLayer()) {
        PutOnTop(columns, container);
        parts.ReInstallPrintColumns(*columns);
    }
    if (SelectionGlowLayer* glow = selection->GetSelectionGlowLayer()) {
        PutOnTop(glow, container);
        glow->NeedsDisplay();
    }
    PutOnTop(selection->GetDeviceGuideLayer(), container);
    PutOnTop(selection->GetStaticGuideLayer(), container);
    if (GuideViewManager* guides = selection->GetSnappingManager().GetGuideViewManager())
        guides->ReInstallGuideViews();
    PutOnTop(selection->GetSelectionLayer(), container);
    PutOnTop(selection->GetDynamicGuideLayer(), container);
    LAY_ReinstallTabOrderLayer(m_docWindow, container);
}
