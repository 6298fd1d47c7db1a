#include "docwindow/DSDocWindow.h"

#include "docwindow/NotificationConsolidator.h"
#include "DesignSurface/DSDocPreviewControllerBase.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewController.h"
#include "DesignSurface/MultiRowViewBuilder.h"
#include "Lattice/ScrollView.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNSession.h"

#include <algorithm>

DSDocWindow::DSDocWindow(const Vireo::TNFileUser& fileUser, uint32_t layoutKey, const Vireo::unistring* name,
    const Vireo::XRect* frame, int options)
    : Vireo::TNWindowModel(fileUser, layoutKey, name, frame, options),
      m_consolidator(std::make_unique<NotificationConsolidator>(*this))
{
}

DSDocWindow::DSDocWindow(const DSDocWindow& source, uint32_t layoutKey, const Vireo::unistring* name,
    const Vireo::XRect* frame, int options)
    : Vireo::TNWindowModel(source, layoutKey, name, frame, options),
      m_consolidator(std::make_unique<NotificationConsolidator>(*this))
{
}

DSDocWindow::~DSDocWindow()
{
    m_printController.reset();
    m_consolidator.reset();
    m_layoutWidth.reset();
}

DSDocPreviewControllerBase& DSDocWindow::GetPrintController()
{
    if (!m_printController)
        m_printController = std::make_unique<DSDocPreviewControllerBase>(*this, kPrintRenderTargetPage);
    return *m_printController;
}

void DSDocWindow::OnLayoutChange()
{
    DropCachedLayoutWidth();
    Vireo::TNWindowModel::OnLayoutChange();
}

Vireo::Error DSDocWindow::SetUserMode(int16_t mode)
{
    DropCachedLayoutWidth();
    return Vireo::TNWindowModel::SetUserMode(mode);
}

void DSDocWindow::RecalcLayoutDisplayBoundsIfNeeded()
{
    DropCachedLayoutWidth();
}

void DSDocWindow::OnReallyClosingWindow()
{
    SetStateFlag(kStateClosing, true);
    m_consolidator->SetHasPendingNotifications(false);
}

void DSDocWindow::OnWindowVisibleStateChange(int, int second)
{
    if (second == 0)
        m_consolidator->OnAllChange();
}

void DSDocWindow::SetRowSelectionInView()
{
    if (!IsMultiRowView())
        return;
    if (GetLayoutViewNeedsUpdate() || m_consolidator->IsMultiRowViewRefreshPending() || IsUpdatingFrozenByScript()) {
        m_consolidator->NeedsToSetRowSelectionInView();
        return;
    }
    LayoutViewController* controller = GetLayoutViewController();
    MultiRowViewBuilder* rows = controller ? controller->GetMultiRowViewBuilder() : nullptr;
    LayoutView* view = controller ? controller->GetView() : nullptr;
    if (!rows || !view)
        return;
    const Vireo::CoordRect body = rows->GetCurrentRecordBodyPartBounds();
    if (body.width <= 0 || body.height <= 0)
        return;
    auto* scroll = static_cast<ScrollView*>(
        view->GetAncestorView([](IView* v) { return dynamic_cast<ScrollView*>(v) != nullptr; }));
    if (!scroll)
        return;
    // Only the vertical position follows the row.
    const Vireo::CoordRect viewport = GetScrollableViewportBoundsInTermsOfLayoutView();
    scroll->ScrollRectOfDescendentViewToVisible({ viewport.left + viewport.width / 2, body.top, 1, body.height }, view);
}

Vireo::ScriptRuntimeBase* DSDocWindow::GetScriptRuntime() const
{
    return GetFileUser().GetScriptRuntime();
}

bool DSDocWindow::IsUpdatingFrozenByScript() const
{
    Vireo::ScriptRuntimeBase* rt = GetScriptRuntime();
    return rt && rt->IsScriptRunning() && rt->IsWindowUpdatingFrozen();
}

int16_t DSDocWindow::GetLayoutWidth()
{
    if (!m_layoutWidth || GetUserMode() == kLayoutMode)
        m_layoutWidth = ComputeLayoutWidth(nullptr);
    return *m_layoutWidth;
}

int16_t DSDocWindow::ComputeLayoutWidth(bool* hasAutoresizingObject) const
{
    if (!GetLayout())
        return 0;
    const Vireo::TNLayout& layout = *GetLayout();
    int16_t width = int16_t(GetShownLayoutWidth());
    bool autoresizing = false;
    const auto& store = layout.GetObjectStore();
    for (size_t i = 0; i < store.Count() && !autoresizing; ++i) {
        uint32_t f = store.GetObjectAt(i).GetConstrainedAutoresizingFlags();
        autoresizing = (f & Vireo::LayoutObject::kAnchorRight) && (f & Vireo::LayoutObject::kAnchorLeft);
    }
    if (hasAutoresizingObject)
        *hasAutoresizingObject = autoresizing;
    return width;
}

void DSDocWindow::RowDataChange(uint64_t row)
{
    m_consolidator->OnDataChange(row);
}

int DSDocWindow::LineBreakOptionFromFileOptions(uint32_t options)
{
    static constexpr int kMap[4] = { 3, 1, 2, 0 };
    return kMap[options & 3];
}
