/*
 * Shows a portal's related records as a scrolling stack of rows and loads them, at once or in the
 * background. AdjustContentViewsBasedOnSelfComponent sets the geometry, UpdateRelatedSet fetches
 * the set for the main record, and LayOutRows counts the rows and rebuilds the stack. While a
 * deferred load runs, m_taskHandler is set and the portal stays empty; OnTaskProgress ends the
 * load and lays the rows out. m_updating marks the code's own changes, so that they neither start
 * another update nor overwrite the remembered scroll position. Row indexes count from 0, portal
 * rows from GetInitialRow().
 */
#include "DesignSurface/PortalLayoutObjectView.h"

#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/PortalLayoutModeSummaryView.h"
#include "DesignSurface/PortalRowView.h"
#include "DesignSurface/ProgressOverlayView.h"
#include "DesignSurface/RenderStyle.h"
#include "DesignSurface/TNScrollBar.h"
#include "Lattice/CVScrollBar.h"
#include "Lattice/ViewSystem.h"
#include "Lattice/IEvent.h"
#include "Plinth/ParamText.h"
#include "Plinth/Task.h"
#include "Stratum/DBResource.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

using DEV = Vireo::DataEntryView;

constexpr int16_t kStrings = 129, kPortalTitle = 1274, kLoadingProgress = 1333;
constexpr int32_t kLoadedNotice = 10;

Vireo::unistring Resource(int16_t index)
{
    return Vireo::DBResourceCacher::sDefaultResourceCacher->GetResourceString(kStrings, index);
}

}

PortalLayoutObjectView::PortalLayoutObjectView() : m_rowStack(false), m_rowProvider(*this)
{
    // The rows build the portal's objects, never the layout's builder.
    SetFlag(kChildViewsCreated, true);
    m_rowStack.SetViewProvider(&m_rowProvider);
}

PortalLayoutObjectView::~PortalLayoutObjectView()
{
    // Takes this view off a running task and stops the set's deferred setup while the members
    // these steps use still exist.
    SetRelatedSet({});
    m_rowStack.ClearAll(false);
}

const Vireo::PortalLayoutObject* PortalLayoutObjectView::GetPortalObject() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    return object && object->GetKind() == Vireo::LayoutObject::kPortal
        ? static_cast<const Vireo::PortalLayoutObject*>(object) : nullptr;
}

int16_t PortalLayoutObjectView::GetMode() const
{
    return GetBehavior() ? GetBehavior()->GetMode() : int16_t(DEV::kBrowseMode);
}

int64_t PortalLayoutObjectView::GetInitialRow() const
{
    const Vireo::PortalLayoutObject* portal = GetPortalObject();
    // Portal rows count from 1, so a first row of 0 or less is raised to 1; otherwise index 0
    // could map to a position before the set's start.
    return portal ? std::max<int64_t>(1, portal->GetFirstRow()) : 1;
}

CSSBlockView* PortalLayoutObjectView::InstallComponentViews()
{
    CSSBlockView* inner = LayoutObjectView::InstallComponentViews();
    // Each part is made only if it isn't there yet, so a repeated call adds nothing twice.
    if (!m_scroll) {
        m_scroll = Vireo::MakeRefCounted<ScrollView>();
        m_scroll->Init(this, false, nullptr, true);
        IView::AddChild(m_scroll.get());
        m_scroll->GetDocumentView()->AddChild(m_rowStack.GetDocumentView());
    }
    if (!m_summary && GetMode() == DEV::kLayoutMode) {
        m_summary = Vireo::MakeRefCounted<PortalLayoutModeSummaryView>(*this);
        m_scroll->AddChild(m_summary.get());
    }
    const Vireo::PortalLayoutObject* portal = GetPortalObject();
    if (!GetScrollBar() && portal && (portal->GetPortalFlags() & Vireo::PortalLayoutObject::kShowScrollBar)
        && GetBehavior()) {
        if (TNScrollBar* bar = TNScrollBar::Create(this, &GetBehavior()->GetWindow(), TNScrollBar::kThemed)) {
            ViewSystem::AutoReleaseView(bar);
            bar->Init();
            // The callback holds the view's id rather than this, so an action that comes after the
            // portal is gone finds no owner and does nothing.
            const IView::ViewID portalID = GetViewID();
            bar->AddActionCallback([portalID](int32_t part) {
                if (auto* owner = dynamic_cast<PortalLayoutObjectView*>(IView::ViewByIDIfExists(portalID)))
                    owner->OnScrollBarAction(part);
            });
            IView::AddChild(bar);
            m_scrollBarID = bar->GetViewID();
        }
    }
    AdjustContentViewsBasedOnSelfComponent();
    return inner;
}

void PortalLayoutObjectView::AdjustContentViewsBasedOnSelfComponent()
{
    const Vireo::PortalLayoutObject* portal = GetPortalObject();
    if (!m_scroll || !portal)
        return;
    const Vireo::CoordRect bounds = GetBounds();
    // The bar takes its width at the right, inside the border.
    TNScrollBar* bar = GetScrollBar();
    // With bounds 300 wide and a bar of 15, the bar runs from 284 to 299, one unit inside the
    // right side, and the rows get a width of 284.
    const double barWidth = bar ? std::min(bar->GetPreferredScrollerSize(), bounds.width) : 0;
    if (bar)
        bar->SetFrame({ bounds.width - barWidth - 1, 1, barWidth, std::max(0.0, bounds.height - 2) });
    // The rows start at the portal's top, where its objects are placed.
    const Vireo::CoordRect scroll { 0, 0, bounds.width - (bar ? barWidth + 1 : 0), bounds.height };
    if (!(m_scroll->GetFrame() == scroll))
        m_scroll->SetFrame(scroll);
    m_rowCount = portal->GetRowCount();
    m_rowFrame = { 0, 0, scroll.width, portal->GetRowHeight() };
    if (m_overlay)
        m_overlay->OnObservedViewGeometryChange(*this);
    if (!HaveRelatedSet() || m_relatedFor != GetMainRow())
        UpdateRelatedSet();
    else
        SetDocumentBounds(CalcDocRect());
    UpdateViewport();
    if (m_summary)
        m_summary->RecalcLayout();
}

void PortalLayoutObjectView::UpdateRelatedSet()
{
    const Vireo::PortalLayoutObject* portal = GetPortalObject();
    const LayoutObjectBehavior* behavior = GetBehavior();
    if (!portal || !behavior || m_updating || !m_scroll)
        return;
    const uint64_t main = GetMainRow();
    // A load for this record goes on; its end lays the rows out.
    if (m_taskHandler && main == m_relatedFor)
        return;
    m_updating = true;
    // The current record's rows come back where they were scrolled;
    // another record's start at the top, or where they were for it.
    if (main != m_relatedFor) {
        const LayoutView* lv = GetLayoutView();
        const bool current = behavior->IsCurrentRecord() && !(lv && lv->IsPrinting());
        m_savedScroll = Vireo::CoordPoint { 0,
            current && portal->HasScrollSettingsForRow(main) ? portal->GetScrollSettings().position : 0 };
    }
    Vireo::DBRowSetPtr set;
    const int16_t mode = GetMode();
    // Layout and find mode, and a main row of 0, show no related records; a nonzero result from
    // SetupRelatedSet drops the set too.
    if (mode != DEV::kLayoutMode && mode != DEV::kFindMode && main)
        if (portal->SetupRelatedSet(behavior->GetWindow(), main, set, AllowDeferredLoading()))
            set = nullptr;
    m_relatedFor = main;
    SetRelatedSet(std::move(set));
    // A handler left here means the load still runs and OnTaskProgress will lay out the rows;
    // SetTaskHandler has already cleared one whose task had ended.
    if (!m_taskHandler)
        LayOutRows();
    m_updating = false;
}

void PortalLayoutObjectView::LayOutRows()
{
    const Vireo::PortalLayoutObject* portal = GetPortalObject();
    const LayoutObjectBehavior* behavior = GetBehavior();
    if (!portal || !behavior || !m_scroll)
        return;
    const bool ready = m_relatedSet && !m_relatedSet->IsInSetup();
    const int64_t related = ready ? m_relatedSet->GetRowCount() : 0;
    // With 12 related records and an initial row of 3, the first 2 are skipped and 10 remain; a
    // portal that can create records then shows 11. A set still in setup counts as 0 and gets no
    // extra row.
    m_relatedRowCount = std::max<int64_t>(0, related - (GetInitialRow() - 1));
    // The row after the related ones takes a new related record.
    m_shownRowCount = m_relatedRowCount + (ready && portal->CanCreateRelated(behavior->GetWindow()) ? 1 : 0);
    // Must change before RebuildMinimally: the provider's RefreshView binds a kept row again only
    // when its generation differs.
    ++m_generation;
    // The document takes its new height before the scroll, so that the saved position can lie
    // within it.
    SetDocumentBounds(CalcDocRect());
    if (m_savedScroll) {
        m_scroll->ScrollTo(*m_savedScroll, false);
        m_savedScroll.reset();
    }
    UpdateViewport();
    m_rowStack.RebuildMinimally();
    NeedsDisplay();
}

void PortalLayoutObjectView::ClearRelatedSet()
{
    SetRelatedSet({});
    // 0 stands for no main record, so the next update for a record counts as a change and also
    // chooses its scroll position anew.
    m_relatedFor = 0;
}

bool PortalLayoutObjectView::AllowDeferredLoading() const
{
    const Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime();
    if (runtime && runtime->IsUIBlocked())
        return false;
    // A printed portal needs its rows now.
    const LayoutView* lv = GetLayoutView();
    return GetMode() == DEV::kBrowseMode && !(lv && lv->IsPrinting());
}

void PortalLayoutObjectView::SetRelatedSet(Vireo::DBRowSetPtr&& set)
{
    if (set == m_relatedSet)
        return;
    // Done while m_taskHandler is still the old handler; SetTaskHandler at the end replaces it.
    if (m_taskHandler)
        m_taskHandler->RemoveUpdateFunction(this);
    if (m_relatedSet) {
        // Only a task that wasn't cancelled and whose overlay has reached 100 percent passes false
        // to StopDeferredSetupIfNeeded; a load without an overlay passes true.
        const bool completing = m_overlay && m_overlay->GetPercentComplete() >= 100 && m_taskHandler
            && !m_taskHandler->IsCancelled();
        m_relatedSet->StopDeferredSetupIfNeeded(!completing);
    }
    m_relatedSet = std::move(set);
    SetTaskHandler(m_relatedSet ? m_relatedSet->GetTaskHandler() : nullptr);
}

void PortalLayoutObjectView::SetTaskHandler(std::shared_ptr<Vireo::TaskHandler> handler)
{
    if (handler == m_taskHandler)
        return;
    m_taskHandler = std::move(handler);
    bool registered = false;
    if (m_taskHandler) {
        // Reports find the view by id: they may come after it is gone or
        // has another set.
        const IView::ViewID id = GetViewID();
        // Kept only to compare with m_taskHandler, so that a report from an earlier task is
        // ignored; it is never dereferenced.
        const Vireo::TaskHandler* running = m_taskHandler.get();
        const double registeredAt = ViewSystem::Now();
        registered = m_taskHandler->AddUpdateFunction(this, [id, running, registeredAt](const Vireo::TaskData& data) {
            auto* view = dynamic_cast<PortalLayoutObjectView*>(IView::ViewByIDIfExistsAndIsNotInOrphanedHierarchy(id));
            if (view && view->IsVisibleInHierarchy() && view->m_taskHandler.get() == running && view->GetLayoutObject())
                view->OnTaskProgress(data, registeredAt);
        });
    }
    RemoveProgressOverlay();
    if (!m_taskHandler)
        return;
    if (!registered) {
        // The task has ended: the set is complete.
        m_taskHandler = nullptr;
        NeedsDisplay();
        AnnounceLoadedIfAsked();
        return;
    }
    // The portal is empty while the set loads.
    m_relatedRowCount = m_shownRowCount = 0;
    // Emptying the portal would lose the scroll position, so it is kept for LayOutRows. One
    // already chosen by UpdateRelatedSet for a new record wins.
    if (!m_savedScroll)
        m_savedScroll = GetCurScrollPosition();
    SetDocumentBounds(CalcDocRect());
    m_rowStack.ClearAll(true);
    UpdateViewport();
    NeedsDisplay();
}

void PortalLayoutObjectView::OnTaskProgress(const Vireo::TaskData& data, double registeredAt)
{
    // PercentDone counts tenths of a percent: 505 is 50.5.
    const double percent = data.PercentDone() / 10.0;
    // The overlay waits until the load has taken 2 seconds, by this view's clock or the task's
    // own, so a quick load shows none.
    if (m_overlay) {
        m_overlay->SetPercentComplete(percent);
    } else if (ViewSystem::Now() - registeredAt >= 2.0 || data.elapsedMs > 2000) {
        m_overlay = Vireo::MakeRefCounted<ProgressOverlayView>();
        m_overlay->Init(*this);
        m_overlay->SetPercentComplete(percent);
        IView::AddChild(m_overlay.get());
    }
    if (percent < 100 || !m_taskHandler || m_taskHandler->IsCancelled())
        return;
    m_taskHandler->RemoveUpdateFunction(this);
    m_taskHandler = nullptr;
    RemoveProgressOverlay();
    // With the handler gone, m_updating alone keeps the restoring scroll from being recorded as a
    // new position. Putting the former value back leaves the guard up if the report came during
    // UpdateRelatedSet.
    const bool updating = m_updating;
    m_updating = true;
    LayOutRows();
    m_updating = updating;
    AnnounceLoadedIfAsked();
}

void PortalLayoutObjectView::AnnounceLoadedIfAsked()
{
    // Clears the request as it reads it, so one question brings at most one notice.
    if (std::exchange(m_notifyWhenLoaded, false))
        ViewSystem::PostAutomationNotification(*this, kLoadedNotice);
}

std::string PortalLayoutObjectView::Automation_GetAutomationDescriptionAsUTF8String() const
{
    std::string title = Automation_GetMeaningfulTitleForUserAsUTF8String();
    if (title.empty())
        title = Resource(kPortalTitle).ToUTF8();
    if (!m_overlay)
        return title;
    Vireo::unistring progress = Resource(kLoadingProgress);
    Vireo::Unicode::ParamText(progress, Vireo::unistring::FromUTF8(std::to_string(int(m_overlay->GetPercentComplete()))),
        {}, {}, {});
    // Whoever asks during a load is told when it ends: AnnounceLoadedIfAsked posts the notice.
    m_notifyWhenLoaded = true;
    return title + " " + progress.ToUTF8();
}

void PortalLayoutObjectView::RemoveProgressOverlay()
{
    if (!m_overlay)
        return;
    m_overlay->RemoveFromParent();
    m_overlay = nullptr;
    NeedsDisplay();
}

// Turns a row index into the related record's key value: index 2 with an initial row of 3 looks up
// position 4 in the set. 0 means there is no record, as for a negative index or a position the set
// can't give.
uint64_t PortalLayoutObjectView::GetRelatedRowFromRowIndex(int64_t index) const
{
    Vireo::DBRowKey key;
    if (!m_relatedSet || index < 0 || !m_relatedSet->GetRowAt(index + GetInitialRow() - 1, key))
        return 0;
    return key.Value();
}

bool PortalLayoutObjectView::RowContainsActiveObject(int64_t index) const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!behavior || !object || GetMode() == DEV::kLayoutMode || !behavior->IsCurrentRecord())
        return false;
    const Vireo::ActiveObjectBase* active = behavior->GetWindow().GetDataEntryModel().GetActiveObject();
    // GetPortalRow() is compared as a portal row number: index 0 with an initial row of 3 matches
    // row 3.
    return active && active->GetPortalKey() == object->GetKey() && active->GetPortalRow() == index + GetInitialRow();
}

bool PortalLayoutObjectView::RowContainsActivePopover(int64_t index) const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!behavior || !object || GetMode() == DEV::kLayoutMode || !behavior->IsCurrentRecord())
        return false;
    const auto& layout = behavior->GetWindow().GetLayout();
    const Vireo::LayoutObjectStore* store = layout ? &layout->GetObjectStore() : nullptr;
    const Vireo::LayoutObject* popover = store ? store->GetObject(store->GetActivePopover()) : nullptr;
    // The popover's row is tested first, so the walk through containers and the search over the
    // layout's objects run for the matching row alone.
    if (!popover || behavior->GetWindow().GetDataEntryModel().GetPopoverRow() != index + GetInitialRow())
        return false;
    for (const Vireo::LayoutObject* o = popover; o; o = o->GetContainerObject())
        if (o == object)
            return true;
    // A popover's own objects live outside the portal: its button decides.
    for (size_t i = 0; i < store->Count(); ++i) {
        const Vireo::LayoutObject& o = store->GetObjectAt(i);
        if (o.GetKind() == Vireo::LayoutObject::kPopoverButton && o.GetOwningPortal() == object
            && store->GetChildren(o.GetKey()).size() && store->GetChildren(o.GetKey()).front() == popover->GetKey())
            return true;
    }
    return false;
}

bool PortalLayoutObjectView::ActiveRowStyleDefined() const
{
    const Vireo::CoordRect frame = m_rowFrame;
    auto style = GetProxy() ? GetProxy()->GetRenderStyle(&frame, Vireo::TNStyle::kActivePortalRow, Vireo::TNStyle::kNormal)
                            : nullptr;
    return style && style->Background().color.alpha > 0;
}

std::vector<PortalRowView*> PortalLayoutObjectView::GetRowViewsInViewport() const
{
    std::vector<PortalRowView*> rows;
    for (IView* v : m_rowStack.GetViewsInViewport())
        if (auto* row = dynamic_cast<PortalRowView*>(v))
            rows.push_back(row);
    return rows;
}

// Searches the viewport's rows only, so a row that is scrolled out gives null even if its record
// exists.
PortalRowView* PortalLayoutObjectView::FindRowViewByIndex(int64_t index) const
{
    for (PortalRowView* row : GetRowViewsInViewport())
        if (row->GetRowIndex() == index)
            return row;
    return nullptr;
}

Vireo::CoordRect PortalLayoutObjectView::GetInnerRect() const
{
    const Vireo::CoordRect bounds = GetBounds();
    auto style = GetProxy() ? GetProxy()->GetRenderStyle(&bounds, Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal) : nullptr;
    if (!style)
        return bounds;
    const auto& b = style->Borders();
    return { bounds.left + b.BorderLeftWidth(), bounds.top + b.BorderTopWidth(),
        std::max(0.0, bounds.width - b.BorderLeftWidth() - b.BorderRightWidth()),
        std::max(0.0, bounds.height - b.BorderTopWidth() - b.BorderBottomWidth()) };
}

Vireo::CoordPoint PortalLayoutObjectView::GetCurScrollPosition() const
{
    return m_scroll ? m_scroll->GetScrollPosition() : Vireo::CoordPoint {};
}

Vireo::CoordRect PortalLayoutObjectView::CalcDocRect() const
{
    Vireo::CoordRect doc = m_rowFrame;
    // 11 rows at a pitch of 20 make 220; with a content frame 300 high the document becomes 300,
    // so it is never shorter than the visible part.
    doc.height = std::max<int64_t>(0, m_shownRowCount) * GetRowPitch();
    if (m_scroll)
        doc.height = std::max(doc.height, m_scroll->GetContentFrame().height);
    return doc;
}

void PortalLayoutObjectView::SetDocumentBounds(const Vireo::CoordRect& rect)
{
    if (!m_scroll || rect == m_rowStack.GetDocumentRect())
        return;
    // The scroll view, the stack's document view and the stack each take the rectangle and must
    // agree. The test above compares only the stack's copy, so a change to one alone would go
    // unnoticed.
    m_scroll->SetDocumentBounds(rect);
    m_rowStack.GetDocumentView()->SetFrame(rect);
    m_rowStack.SetDocumentRect(rect);
}

void PortalLayoutObjectView::UpdateViewport()
{
    if (!m_scroll)
        return;
    const Vireo::CoordPoint at = m_scroll->GetScrollPosition();
    const Vireo::CoordRect& content = m_scroll->GetContentFrame();
    // The stack works from this rectangle to know which rows are in view, so it has to follow
    // scrolls and changes of size.
    m_rowStack.SetViewport({ at.x, at.y, content.width, content.height });
    UpdateScrollBar();
}

TNScrollBar* PortalLayoutObjectView::GetScrollBar() const
{
    return dynamic_cast<TNScrollBar*>(IView::ViewByIDIfExists(m_scrollBarID));
}

void PortalLayoutObjectView::UpdateScrollBar()
{
    TNScrollBar* bar = GetScrollBar();
    if (!bar || !m_scroll)
        return;
    const double shown = m_scroll->GetContentFrame().height;
    // The distance the content can move. A content frame of 200 and an overflow of 300 give a knob
    // of 200 / 500 = 0.4; scrolled to 150, the value is 0.5.
    const double overflow = m_scroll->GetMaxScrollPosition().y - m_scroll->GetMinScrollPosition().y;
    bar->SetKnobProportion(overflow > 0 && shown > 0 ? shown / (shown + overflow) : 1.0);
    // While the user drags the knob, its value drives the scroll and mustn't be set back from it.
    if (!bar->IsTracking())
        bar->SetValue(overflow > 0 ? m_scroll->GetScrollPosition().y / overflow : 0);
}

void PortalLayoutObjectView::OnScrollBarAction(int32_t part)
{
    TNScrollBar* bar = GetScrollBar();
    if (!m_scroll || !bar || !AllowInteractiveScrolling())
        return;
    const double line = GetLineScroll().height;
    // One row stays in view from page to page: 200 high with a pitch of 20 moves 180. In a portal
    // hardly taller than a row, the step is still one line.
    const double page = std::max(line, m_scroll->GetContentFrame().height - GetRowPitch());
    const double y = m_scroll->GetScrollPosition().y;
    switch (part) {
    case CVScrollBar::kEndArrow: m_scroll->ScrollTo({ 0, y + line }, true); break;
    case CVScrollBar::kStartArrow: m_scroll->ScrollTo({ 0, y - line }, true); break;
    case CVScrollBar::kPageAfter: m_scroll->ScrollTo({ 0, y + page }, true); break;
    case CVScrollBar::kPageBefore: m_scroll->ScrollTo({ 0, y - page }, true); break;
    case CVScrollBar::kThumb:
        m_scroll->ScrollTo({ 0, bar->GetValue() * m_scroll->GetMaxScrollPosition().y }, true);
        break;
    default: break;
    }
}

bool PortalLayoutObjectView::AllowInteractiveScrolling() const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    const Vireo::PortalLayoutObject* portal = GetPortalObject();
    // Rows scroll by hand only in a portal with the scroll bar flag; both the bar and the wheel
    // ask here.
    if (!behavior || !portal || !(portal->GetPortalFlags() & Vireo::PortalLayoutObject::kShowScrollBar))
        return false;
    return GetMode() != DEV::kLayoutMode && behavior->IsCurrentRecord();
}

void PortalLayoutObjectView::ScrollPositionHasChanged()
{
    UpdateViewport();
    const Vireo::PortalLayoutObject* portal = GetPortalObject();
    const LayoutObjectBehavior* behavior = GetBehavior();
    const LayoutView* lv = GetLayoutView();
    // Scrolls made by an update, during a load or while printing aren't the user's and would
    // overwrite the remembered position.
    if (!portal || !behavior || m_updating || m_taskHandler || !m_scroll || !behavior->IsCurrentRecord()
        || (lv && lv->IsPrinting()))
        return;
    // The portal remembers, for the current record, where it was scrolled.
    const double y = m_scroll->GetScrollPosition().y;
    const double pitch = std::max(1.0, GetRowPitch());
    if (y < 1) {
        portal->ResetScrollSettings();
        return;
    }
    // Position 50 at a pitch of 20 gives n = 2 and f = -10: row 3 is the first in view, with 10
    // units of it above the top. f can pass 0 only through rounding in the division, and then row
    // n is stored with an offset one pitch less.
    const int64_t n = int64_t(y / pitch);
    const double f = double(n) * pitch - y;
    portal->SetScrollSettings(f > 0 ? Vireo::PortalLayoutObject::ScrollSettings { f - pitch, n, y, GetMainRow() }
                                    : Vireo::PortalLayoutObject::ScrollSettings { f, n + 1, y, GetMainRow() });
}

void PortalLayoutObjectView::OnScrollWheel(const IScrollWheelEvent* event)
{
    if (!event || !m_scroll || !AllowInteractiveScrolling() || event->deltaY == 0) {
        LayoutObjectView::OnScrollWheel(event);
        return;
    }
    // A positive deltaY moves towards the first row, hence the minus sign.
    m_scroll->ScrollBy(0, -event->deltaY * GetLineScroll().height);
}

bool PortalLayoutObjectView::HasEventPriority(const IEvent*, const Vireo::CoordPoint&) const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (object && object->GetOwningGroupButton())
        return false;
    return GetMode() != DEV::kLayoutMode;
}

void PortalLayoutObjectView::HandleMessage(int32_t message)
{
    LayoutObjectView::HandleMessage(message);
    switch (message) {
    // Each of these leads to a fresh fetch, but a load already running for the same record is left
    // to go on.
    case kRowChanged:
    case kFieldDataChanged:
    case kRefresh:
    case kRelatedSetCleared:
    case kActiveRelatedRowChanged:
        UpdateRelatedSet();
        break;
    default:
        break;
    }
}

void PortalLayoutObjectView::AddedToLayoutView(bool newObject, bool forceComponents)
{
    ClearRelatedSet();
    LayoutObjectView::AddedToLayoutView(newObject, forceComponents);
    if (m_summary)
        m_summary->RecalcLayout();
}

std::string PortalLayoutObjectView::DebugStr() const
{
    return "PortalLayoutObjectView " + LayoutObjectView::DebugStr();
}
