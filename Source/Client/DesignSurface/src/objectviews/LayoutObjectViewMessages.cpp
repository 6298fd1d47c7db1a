// Model-change messages and visibility of layout object views.
#include "DesignSurface/LayoutObjectView.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/ILayoutObjectViewDelegate.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/PortalRowView.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>

Vireo::ScriptRuntimeBase* LayoutObjectView::GetScriptRuntime() const
{
    return m_behavior ? m_behavior->GetWindow().GetSession().GetScriptRuntime() : nullptr;
}

bool LayoutObjectView::IsInPrintingLayoutView() const
{
    const LayoutView* lv = GetLayoutView();
    return lv && lv->IsPrinting();
}

void LayoutObjectView::Queue(int32_t message)
{
    // Each message waits at most once, in the place of its first arrival: two model changes and a
    // refresh leave two entries. Only the number is kept, so a message that needs its data cannot
    // be replayed from here.
    if (std::find(m_queued.begin(), m_queued.end(), uint64_t(message)) == m_queued.end())
        m_queued.push_back(uint64_t(message));
}

void LayoutObjectView::OnMessage(int32_t message, const std::vector<uint8_t>& data)
{
    // Treats the message numbers from kModelChanged to kRelatedSetCleared as one unbroken range; a
    // new message outside it would go to the base class.
    if (message < kModelChanged || message > kRelatedSetCleared) {
        DragHandlerView::OnMessage(message, data);
        return;
    }
    // A handler may remove the view; it lives until the delivery ends.
    Vireo::RefCountedObjPtr<LayoutObjectView> keep(this);
    // A message that arrives while another is being handled is queued, so handlers do not run
    // inside each other. If handling a model change sends a refresh, the depth is 2 and the
    // refresh waits until the outer call is back at 0.
    if (++m_messageDepth > 1)
        Queue(message);
    else
        OnMessageImpl(message);
    if (--m_messageDepth == 0 && !(m_flags & kVisibleMessagePending) && !m_queued.empty() && CanAcceptMessage())
        ProcessQueuedMessages();
}

void LayoutObjectView::RemoveFromLayoutView()
{
    if (LayoutView* lv = GetLayoutView())
        lv->RemoveView(this);
    RemoveFromParent();
}

// Returns true when the message is dealt with and false when it was queued for later.
bool LayoutObjectView::OnMessageImpl(int32_t message)
{
    // Removal and deletion are handled before CanAcceptMessage is asked. That is false once the
    // object is gone, so a deletion message would be queued and the view would stay in the tree.
    if (message == kRemoveView) {
        // The registry must not keep a view that has left the tree.
        RemoveFromLayoutView();
        return true;
    }
    if (message == kObjectMayBeDeleted) {
        if (GetLayoutObjectFresh())
            return true;
        if (m_delegate)
            m_delegate->WillDeselectObject(*this);
        RemoveFromLayoutView();
        return true;
    }
    if (message == kBecameVisible) {
        // Lifts the hold that keeps OnMessage from emptying the queue, then replays what has
        // gathered.
        SetFlag(kVisibleMessagePending, false);
        ProcessQueuedMessages();
        return true;
    }
    if (!CanAcceptMessage()) {
        Queue(message);
        if (!HasAccuratelyVisibleArea())
            RequestVisibilityNotice();
        return false;
    }
    const bool printing = IsInPrintingLayoutView();
    const LayoutObjectBehavior* behavior = m_behavior.get();
    Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime();
    Vireo::NotificationSubject* freeze = runtime ? runtime->GetFreezeSubject() : nullptr;
    // While the script runtime freezes window updates, messages wait in the queue. The view
    // registers once with the freeze subject, and Update replays the queue when that subject
    // notifies.
    if (!printing && behavior && behavior->GetWindow().GetUpdateNesting() == 0 && freeze
        && runtime->IsWindowUpdatingFrozen()) {
        if (!m_observingRuntime) {
            freeze->Register(this, true, nullptr);
            m_observingRuntime = true;
        }
        Queue(message);
        return false;
    }
    IActiveObjectView* active = behavior ? behavior->GetActiveObjectView() : nullptr;
    const Vireo::CoordRect bounds = GetBounds();
    // These messages are worth handling even for a view that is not known to be on screen; the
    // others wait unless the view is visible, active or, when printing, still without size.
    const bool now = message == kModelChanged || message == kPositionChanged || message == kRefresh
        || message == kVisibilityChanged || (printing && (bounds.width == 0 || bounds.height == 0))
        || HasAccuratelyVisibleArea() || IsActiveView(false)
        || (active && !active->GetOriginalView() && behavior && behavior->IsActiveObject(false));
    if (now) {
        HandleMessage(message);
        return true;
    }
    // Replayed once the view is shown: ViewVisibleNotification posts kBecameVisible, which empties
    // the queue.
    Queue(message);
    RequestVisibilityNotice();
    return false;
}

bool LayoutObjectView::CanAcceptMessage() const
{
    // A view that is gone, cut off from its window or retired to the pool must not touch the
    // model.
    if (!IView::Exists(GetViewID()) || IsInOrphanedHierarchy() || IsRetiredToPool())
        return false;
    if (!IsInPrintingLayoutView() && LayoutViewAwaitsRebuild())
        return false;
    return GetLayoutObjectFresh() != nullptr;
}

void LayoutObjectView::ProcessQueuedMessages()
{
    if (!IsInPrintingLayoutView() && LayoutViewAwaitsRebuild())
        return;
    // The queue is swapped out first because OnMessageImpl may queue a message again. Adding to
    // the deque during the loop would invalidate its iterators; this way such messages wait for
    // the next pass.
    std::deque<uint64_t> queue;
    queue.swap(m_queued);
    for (uint64_t message : queue)
        OnMessageImpl(int32_t(message));
}

void LayoutObjectView::ViewVisibleNotification()
{
    // Cleared first, so another draw does not start the notice again.
    m_wantsVisibleNotice = false;
    InstallComponentViewsIfNeeded();
    LayoutComponentsIfNeeded(false);
    // The components are laid out by now. The flag is set before posting and holds the queue until
    // kBecameVisible arrives.
    SetFlag(kVisibleMessagePending, true);
    PostMessage(GetViewID(), {}, kBecameVisible);
}

void LayoutObjectView::Update(Vireo::NotificationSubject* subject, void*)
{
    ProcessQueuedMessages();
    // Stays registered while messages remain, for instance if updates are still frozen, so the
    // next notification tries again.
    if (m_queued.empty() && subject && m_observingRuntime) {
        subject->UnRegister(this);
        m_observingRuntime = false;
    }
}

void LayoutObjectView::HandleMessage(int32_t message)
{
    switch (message) {
    case kModelChanged:
        DoSetObjectVisible(false);
        ScheduleComponentLayout(true, false);
        UpdateFromModel();
        break;
    case kRenderingChanged:
        DoSetObjectVisible(false);
        NeedsDisplay();
        break;
    case kPositionChanged:
        UpdateFrame();
        break;
    case kDoComponentLayout:
        LayoutComponentsIfNeeded(false);
        break;
    case kStyleChanged:
        ScheduleComponentLayout(true, true);
        if (m_delegate)
            m_delegate->ObjectStyleDidChange();
        // A new style can change how the text is set, so the proxy must not go on using its
        // earlier text.
        if (m_proxy)
            m_proxy->SetTextDirty(true);
        break;
    case kFieldRenderStateChanged:
        DoSetObjectVisible(false);
        NeedsDisplay();
        break;
    case kRowChanged:
    case kRowStateChanged:
        DoSetObjectVisible(false);
        if (m_behavior)
            m_behavior->UpdateIfActiveView();
        NeedsDisplay();
        // In list and table views a row change can alter the layout of the components; in form
        // view a redraw is enough.
        if (m_behavior && m_behavior->GetViewStyle() != Vireo::DataEntryView::kFormView && !IsInPrintingLayoutView())
            ScheduleComponentLayout(true, true);
        break;
    case kPressedOn:
        if (m_behavior)
            m_behavior->SetState(Vireo::TNStyle::kPressed, true);
        break;
    case kPressedOff:
        if (m_behavior)
            m_behavior->SetState(Vireo::TNStyle::kPressed, false);
        break;
    case kRefresh:
        NeedsDisplay();
        break;
    case kVisibilityChanged:
        DoSetObjectVisible(false);
        break;
    default:
        break;
    }
}

void LayoutObjectView::UpdateFromModel()
{
    // Outside a live tree there is no frame or selection to bring up to date.
    if (IsInOrphanedHierarchy())
        return;
    if (m_self)
        ScheduleComponentLayout(true, false);
    UpdateFrame();
    if (m_delegate && IsSelectable()) {
        // The delegate is told the current selection again, since the frame it goes by may just
        // have changed.
        if (IsSelected())
            m_delegate->WillSelectObject(*this, false, false);
        else
            m_delegate->WillDeselectObject(*this);
    }
    if (m_behavior)
        m_behavior->UpdateIfActiveView();
    if (m_proxy)
        m_proxy->SetTextDirty(true);
}

bool LayoutObjectView::IsObjectVisible(bool evaluate) const
{
    // The objects of a portal row without a record stay hidden.
    for (const IView* v = GetParent(); v; v = v->GetParent())
        if (const auto* row = dynamic_cast<const PortalRowView*>(v); row && !row->IsPopulated())
            return false;
    return !m_behavior || m_behavior->IsVisible(evaluate);
}

void LayoutObjectView::DoSetObjectVisible(bool force)
{
    if (!m_behavior)
        return;
    // If the behavior has a cloned view, only that view may change visibility.
    if (m_behavior->GetClonedView() && m_behavior->GetClonedView() != this)
        return;
    const bool visible = IsObjectVisible(false);
    if (!visible && !force) {
        // An object being edited is never hidden under the user.
        if (IsActiveView(false))
            return;
        // Also covers containers: hiding a group would hide the field inside it that is being
        // edited. With force set, none of these exceptions apply.
        if (IActiveObjectView* active = m_behavior->GetActiveObjectView())
            if (const LayoutObjectView* original = active->GetOriginalView();
                original && (original == this || original->IsDescendantOf(this)))
                return;
    }
    SetObjectVisible(visible);
}

void LayoutObjectView::SetObjectVisible(bool visible)
{
    // Without a change there is nothing to redraw.
    if (visible == IsVisible())
        return;
    SetVisible(visible);
    NeedsDisplay();
}

void LayoutObjectView::OnViewOrphanedFromTopLevelHierarchy()
{
    DragHandlerView::OnViewOrphanedFromTopLevelHierarchy();
    // The became-visible message died with the tree; ask again when shown.
    if (m_flags & kVisibleMessagePending) {
        SetFlag(kVisibleMessagePending, false);
        RequestVisibilityNotice();
    }
}
