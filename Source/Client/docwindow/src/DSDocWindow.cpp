/*
 * Implements the document window's side of layout, charts and row display. Changes to rows,
 * visibility and multi-row views go through the notification consolidator, which also takes over
 * work that cannot be done at once, such as scrolling to a row while views await a rebuild. The
 * chart renderer, print controller and layout width are made on first use; the width is dropped
 * again when the layout or mode changes. When autoresizing alters the layout, the affected
 * objects' render proxies are told first, then the views are brought up to date.
 */
#include "docwindow/DSDocWindow.h"

#include "docwindow/NotificationConsolidator.h"
#include "app/TNAppFileUser.h"
#include "DesignSurface/ChartRenderer.h"
#include "DesignSurface/DSDocPreviewControllerBase.h"
#include "DesignSurface/ExternalLayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewController.h"
#include "DesignSurface/LayoutViewBuilder.h"
#include "DesignSurface/MultiRowViewBuilder.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "Lattice/ScrollView.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNSession.h"

#include <algorithm>

namespace {

// External object views reach the window's charts through these.
void InstallExternalObjectServices()
{
    // Both constructors call this function, but the initialiser of a static local runs once, so
    // the services are installed a single time for the whole process.
    static const bool installed = [] {
        ExternalLayoutObjectView::SetWindowServices({
            [](Vireo::TNWindowModel& model, uint64_t table) {
                // The services receive the base window model. For a model of another class the
                // flush does nothing and the renderer lookup returns null.
                auto* window = dynamic_cast<DSDocWindow*>(&model);
                if (!window)
                    return;
                window->FlushAllChartCaches(table, nullptr, &window->GetFileUser());
                window->GetConsolidator().OnChartCacheFlushed();
            },
            [](Vireo::TNWindowModel& model) {
                auto* window = dynamic_cast<DSDocWindow*>(&model);
                return window ? window->GetChartRenderer() : nullptr;
            },
        });
        return true;
    }();
    (void)installed;
}

}

DSDocWindow::DSDocWindow(const Vireo::TNFileUser& fileUser, uint32_t layoutKey, const Vireo::unistring* name,
    const Vireo::XRect* frame, int options)
    : Vireo::TNWindowModel(fileUser, layoutKey, name, frame, options),
      m_consolidator(std::make_unique<NotificationConsolidator>(*this))
{
    InstallExternalObjectServices();
}

DSDocWindow::DSDocWindow(const DSDocWindow& source, uint32_t layoutKey, const Vireo::unistring* name,
    const Vireo::XRect* frame, int options)
    : Vireo::TNWindowModel(source, layoutKey, name, frame, options),
      m_consolidator(std::make_unique<NotificationConsolidator>(*this))
{
    InstallExternalObjectServices();
}

DSDocWindow::~DSDocWindow()
{
    // The print controller and the consolidator were built with a reference to this window.
    // Releasing them here fixes the order whatever the order of the members, and does so before
    // the base class is torn down.
    m_chartRenderer.reset();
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
    // Dropped before the base class reacts, so that a width asked for during its work is computed
    // afresh.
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

// Walks the objects below container and tells the manager which ones change size or position. The
// active object is left out; the return value says whether it, at any depth, is affected, so that
// the caller can notify it. With moveAll false, a top-level object anchored left, right and top
// resizes, one anchored top and right moves, and one anchored left and top does neither.
bool NotifyObjectsInListOfAutosize(const Vireo::LayoutObjectStore& store, uint32_t container, bool moveAll,
    uint32_t parentFlags, LayoutObjectRenderProxyManager* manager, uint32_t active)
{
    using O = Vireo::LayoutObject;
    constexpr uint32_t kLeftTop = O::kAnchorLeft | O::kAnchorTop;
    const bool inGroup = container != O::kNoObjectKey && store.GetObject(container)
        && store.GetObject(container)->GetKind() == O::kGroup;
    bool activeAffected = false;
    for (const uint32_t key : store.GetChildren(container)) {
        const O* object = store.GetObject(key);
        if (!object)
            continue;
        const uint32_t f = object->GetConstrainedAutoresizingFlags();
        auto has = [f](uint32_t bits) { return (f & bits) == bits; };
        bool resizes = false, moves = false;
        if (f == kLeftTop) {
            // An object fixed to the left and top of a group follows the group, so the group's own
            // anchors decide. Outside a group parentFlags plays no part.
            moves = inGroup ? parentFlags != kLeftTop : moveAll;
        } else if (has(O::kAnchorLeft | O::kAnchorRight)) {
            resizes = true;
            moves = moveAll;
        } else if (has(O::kAnchorTop | O::kAnchorBottom) && moveAll) {
            resizes = moves = true;
        } else {
            // Without moveAll, an object held on the left alone stays put horizontally, while one
            // held on the right, or on neither side, shifts.
            moves = !(f & (O::kAnchorLeft | O::kAnchorRight)) || (f & O::kAnchorRight) || moveAll;
        }
        if (key == active)
            activeAffected = activeAffected || resizes || moves;
        else if (manager && resizes)
            manager->NotifyChangeInLayoutObjectSize(key);
        else if (manager && moves)
            manager->NotifyChangeInLayoutObjectPosition(key);
        // The recursive call stands on the left of the || so that it runs even when activeAffected
        // is already true; the other way round, the remaining children would go without
        // notification.
        if (!store.GetChildren(key).empty())
            activeAffected = NotifyObjectsInListOfAutosize(store, key, moveAll, f, manager, active) || activeAffected;
    }
    return activeAffected;
}

// Does nothing when the autoresize changed nothing, while printing, or without a layout.
void DSDocWindow::RelayoutIfNeeded(Vireo::TNLayout::AutoresizeChange change)
{
    if (change == Vireo::TNLayout::kAutoresizeUnchanged || GetUserMode() == kPrintingMode || !GetLayout())
        return;
    // Views about to be rebuilt take their sizes then; rebuilding here could
    // replace the layout under a caller that holds it (a print job does).
    if (GetLayoutViewNeedsUpdate())
        return;
    NovaLayoutObjectRenderProxyManager* proxies = GetLayoutObjectRenderProxyManager();
    const Vireo::ActiveObjectBase* active = GetDataEntryModel().GetActiveObject();
    const uint32_t activeKey = active ? active->GetObjectKey() : Vireo::LayoutObject::kNoObjectKey;
    // The top level has no parent object, so the flags passed for it have no effect. The active
    // object is told last, and as a size change even if it just moved, because the walk reports
    // both as one answer.
    if (NotifyObjectsInListOfAutosize(GetLayout()->GetObjectStore(), Vireo::LayoutObject::kNoObjectKey,
            change == Vireo::TNLayout::kAutoresizeSizeChanged, Vireo::LayoutObject::kAnchorMask, proxies, activeKey)
        && proxies)
        proxies->NotifyChangeInLayoutObjectSize(activeKey);
    // Multi-row views are refreshed later by the consolidator; a single layout view has its
    // autoresizing data recalculated right here.
    if (IsMultiRowView()) {
        m_consolidator->NeedsToUpdateMultiRowView(false);
        return;
    }
    LayoutViewController* controller = GetLayoutViewController();
    LayoutView* view = controller ? controller->GetView() : nullptr;
    if (view && view->GetPartsView() && controller->GetLayoutViewBuilder())
        controller->GetLayoutViewBuilder()->RecalculateAutoresizingInfo(view->GetPartsView());
}

void DSDocWindow::OnReallyClosingWindow()
{
    SetStateFlag(kStateClosing, true);
    // Work still waiting is called off, as the window is about to go away.
    m_consolidator->SetHasPendingNotifications(false);
}

void DSDocWindow::OnWindowVisibleStateChange(int, int second)
{
    if (second == 0)
        m_consolidator->OnAllChange();
}

void DSDocWindow::FlushAllChartCaches(uint64_t table, const Vireo::DBFieldSpec* field, const Vireo::TNFileUser* file)
{
    // Looks at the member and not through GetChartRenderer, which would create a renderer merely
    // to empty it.
    if (ChartRenderer* renderer = m_chartRenderer.get())
        renderer->FlushCaches(table, field, file);
}

ChartRenderer* DSDocWindow::GetChartRenderer()
{
    if (!m_chartRenderer)
        m_chartRenderer = std::make_unique<ChartRenderer>();
    return m_chartRenderer.get();
}

// Scrolls a multi-row view so that the current record's body part can be seen; other views are
// left alone.
void DSDocWindow::SetRowSelectionInView()
{
    if (!IsMultiRowView())
        return;
    // Row positions cannot be relied on while a rebuild or refresh is due, or while a script has
    // frozen updating, so the request is handed to the consolidator.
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
    // The static_cast is sound because the predicate accepts nothing but a ScrollView; a null
    // result passes through it and is caught below.
    auto* scroll = static_cast<ScrollView*>(
        view->GetAncestorView([](IView* v) { return dynamic_cast<ScrollView*>(v) != nullptr; }));
    if (!scroll)
        return;
    // Only the vertical position follows the row.
    const Vireo::CoordRect viewport = GetScrollableViewportBoundsInTermsOfLayoutView();
    // The target is 1 wide and sits at the middle of what is already visible, so no sideways
    // scroll is needed. A viewport with left 100 and width 400 gives x = 300.
    scroll->ScrollRectOfDescendentViewToVisible({ viewport.left + viewport.width / 2, body.top, 1, body.height }, view);
}

Vireo::ScriptRuntimeBase* DSDocWindow::GetScriptRuntime() const
{
    return GetFileUser().GetScriptRuntime();
}

bool DSDocWindow::IsUpdatingFrozenByScript() const
{
    Vireo::ScriptRuntimeBase* rt = GetScriptRuntime();
    // A freeze counts only while a script is running; with no runtime the answer is false.
    return rt && rt->IsScriptRunning() && rt->IsWindowUpdatingFrozen();
}

// In layout mode the width is computed at each call, since the layout can change under the user's
// hands. In other modes the cached value stands until DropCachedLayoutWidth.
int16_t DSDocWindow::GetLayoutWidth()
{
    if (!m_layoutWidth || GetUserMode() == kLayoutMode)
        m_layoutWidth = ComputeLayoutWidth(nullptr);
    return *m_layoutWidth;
}

// Without a layout the result is 0 and the out parameter is not written, so callers should
// initialise it. The out parameter may be null.
int16_t DSDocWindow::ComputeLayoutWidth(bool* hasAutoresizingObject) const
{
    if (!GetLayout())
        return 0;
    const Vireo::TNLayout& layout = *GetLayout();
    int16_t width = int16_t(GetShownLayoutWidth());
    bool autoresizing = false;
    const auto& store = layout.GetObjectStore();
    // Stops at the first object anchored both left and right, as one is enough for the answer.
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
    // The bits as they are: a file made with none set (every file here)
    // breaks text at its words. Read through a swap of 0 and 3, it broke
    // between almost any two letters.
    return int(options & 3);
}

// A file user of another class counts as having no options set, which gives 0. Bits above the
// lowest two are ignored: options of 6 give 2.
int DSDocWindow::GetLineBreakOption() const
{
    const auto* file = dynamic_cast<const TNAppFileUser*>(&GetFileUser());
    return LineBreakOptionFromFileOptions(file ? file->GetFileOptions() : 0);
}
