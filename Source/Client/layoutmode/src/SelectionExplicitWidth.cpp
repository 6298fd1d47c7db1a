// The explicit layout width of the selection manager: the strip beyond the
// layout's width and the drag of its left edge, one undo step a drag.
#include "layoutmode/SelectionViewManager.h"

#include "docwindow/DynamicTooltip.h"
#include "docwindow/ExplicitLayoutWidthView.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/LMU_Command.h"
#include "layoutmode/PartManager.h"
#include "layoutmode/SelectionPropMgr.h"

#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PartsView.h"
#include "Plinth/ParamText.h"
#include "framework/XResString.h"
#include "Trellis/TNLayout.h"

#include <memory>

namespace {

// Widths outside these bounds are refused, not clamped. The upper one is also the fixed right edge
// of the strip.
constexpr double kMinExplicitWidth = 10;
constexpr double kMaxExplicitWidth = Vireo::TNLayout::kMaxCoordinate;

}

// The strip starts at the layout's width and ends at kMaxExplicitWidth: a layout 600 wide gives
// left 600 and width kMaxExplicitWidth - 600. Without a layout the old frame stays.
void SelectionViewManager::SetupExplicitLayoutWidthViewFrame()
{
    const auto& layout = m_window.GetLayout();
    if (!layout)
        return;
    const double width = layout->GetLayoutWidth();
    m_explicitWidthFrame = { width, 0, kMaxExplicitWidth - width, double(layout->GetLayoutHeight()) };
    UpdateExplicitLayoutWidthView();
}

void SelectionViewManager::UpdateExplicitLayoutWidthView() { m_widthView->SetFrame(m_explicitWidthFrame); }

// Applies a new width to the layout, its background, the parts and the inspector. It returns
// false, with nothing changed, if there is no layout or the width is out of range. The strip's
// frame is only stored here; UpdateExplicitLayoutWidthView moves the view.
bool SelectionViewManager::UpdateExplicitLayoutWidthViewFrame(double width)
{
    const auto& layout = m_window.GetLayout();
    if (!layout || width < kMinExplicitWidth || width > kMaxExplicitWidth)
        return false;
    m_explicitWidthFrame = { width, 0, kMaxExplicitWidth - width, double(layout->GetLayoutHeight()) };
    layout->SetBaseWidth(width);
    if (LayoutView* lv = GetLayoutView()) {
        Vireo::CoordRect background = lv->GetBackgroundRect(false);
        background.width = width;
        lv->SetBackgroundRect(background);
        lv->LayoutComponentsIfNeeded(false);
        if (PartsView* parts = lv->GetPartsView())
            parts->NeedsDisplay();
    }
    m_parts->UpdateLayoutBadges(0, width);
    m_window.GetSelectionPropMgr().PropertiesMayHaveChanged(false);
    return true;
}

// One step of the drag. A refused width ends the step at once, so the strip and the layout stay at
// the last accepted width.
void SelectionViewManager::OnDragExplicitLayoutWidth(const Vireo::CoordPoint& location, Vireo::Coord width)
{
    if (!UpdateExplicitLayoutWidthViewFrame(width))
        return;
    UpdateExplicitLayoutWidthView();
    LayoutView* lv = GetLayoutView();
    if (!lv)
        return;
    constexpr int16_t kStrings = 129, kX = 1261;
    Vireo::unistring text = XGetResString(kStrings, kX);
    Vireo::Unicode::ParamText(text, ConvertPixelsToUnitsForDisplay(m_window, width, false), {}, {}, {});
    const double scale = m_window.GetScaleSetting() > 0 ? m_window.GetScaleSetting() : 1;
    // Dividing by the zoom keeps the tooltip 7 screen pixels from the edge: at zoom 2 that is 3.5
    // layout units.
    DynamicTooltip::Show(text, *lv, { width + 7 / scale, location.y + 7 / scale });
    m_parts->ResizePartLines(lv->GetBackgroundRect(false).width);
    lv->LayoutComponentsIfNeeded(true);
    m_window.FlushPendingDisplay(true);
}

void SelectionViewManager::WillDragExplicitLayoutWidth()
{
    // The edge view is inside the layout view: the snapshot must not rebuild it.
    auto command = std::make_unique<LMU_Command>(m_window, Vireo::kUndoResize, Vireo::kSnapshotPlain, true, true);
    command->SetRebuildViewFirst(false);
    m_window.GetCommandManager().DoCommand(std::move(command));
    // The command above already stands for the whole drag, so the pending flag stays off during
    // the steps until DidDragExplicitLayoutWidth sets it again.
    m_window.SetSnapshotPending(false);
    m_window.SetSnapshotTaken(false);
}

void SelectionViewManager::DidDragExplicitLayoutWidth()
{
    DynamicTooltip::Hide();
    m_window.SetSnapshotPending(true);
    m_window.SetSnapshotTaken(false);
}

void SelectionViewManager::SaveExplicitLayoutWidth()
{
    // The frame's left edge is the width itself, as both methods that fill the frame set it so.
    if (const auto& layout = m_window.GetLayout())
        layout->SetBaseWidth(m_explicitWidthFrame.left);
}

void SelectionViewManager::UpdateMinLayoutWidth()
{
    const auto& layout = m_window.GetLayout();
    // Kept as a stored value, so it must be refreshed when the contents change; it is 0 without a
    // layout.
    m_minLayoutWidth = layout ? layout->CalcMinLayoutWidth() : 0;
}

void SelectionViewManager::ShowExplicitLayoutWidthView(bool show) { m_widthView->SetVisible(show); }
