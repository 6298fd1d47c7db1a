/*
 * Runs script steps for a document window and adds what the base runtime cannot do alone: waiting
 * out a pause on the event loop, holding back idle work during a click, scrolling the window and
 * refreshing objects. Each pass of DoRunLoop lets the base class run first and then, if the script
 * is paused, handles at most one event before it returns. Scroll and refresh steps act on the
 * window that GetWindow(true) yields and use its notification consolidator. DispatchStep looks in
 * one handler table, shared by every runtime, before it falls back to the base class.
 */
#include "docwindow/DSScriptRuntimeBase.h"

#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "docwindow/DSDocWindow.h"
#include "docwindow/NotificationConsolidator.h"
#include "docwindow/PopoverExit.h"
#include "docwindow/TNDocWindow.h"
#include "AppKit/NSApplication.h"
#include "AppKit/NSClock.h"
#include "Lattice/Animation.h"
#include "Lattice/IView.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/TNLayout.h"

#include <cmath>
#include <cstdlib>
#include <map>

namespace {

constexpr uint8_t kNoAccess = 1;

std::map<int16_t, DSScriptRuntimeBase::StepHandler>& StepHandlers()
{
    // Created on the first call, so a handler may be registered even from another file's static
    // initializer.
    static std::map<int16_t, DSScriptRuntimeBase::StepHandler> handlers;
    return handlers;
}

DSDocWindow* DocWindowOf(Vireo::TNWindowModel* window)
{
    return dynamic_cast<DSDocWindow*>(window);
}

// The layout-object view that holds the mouse capture, or owns the view
// that does.
LayoutObjectView* CapturingObjectView()
{
    IView* view = IView::GetMouseCapture();
    if (auto* object = dynamic_cast<LayoutObjectView*>(view))
        return object;
    if (!view)
        return nullptr;
    return dynamic_cast<LayoutObjectView*>(
        view->GetAncestorView([](IView* v) { return dynamic_cast<LayoutObjectView*>(v) != nullptr; }));
}

}

bool DSScriptRuntimeBase::IsWindowUpdatingFrozen() const
{
    // Without the hold, a freeze counts only while a script runs: after frozen = true, hold =
    // false the answer turns false when the script stops, although the subject still holds true.
    return m_freezeSubject.Get() && (m_freezeHeld || IsScriptRunning());
}

void DSScriptRuntimeBase::SetWindowUpdatingFrozen(bool frozen, bool hold)
{
    m_freezeSubject.Set(frozen);
    m_freezeHeld = hold;
}

void DSScriptRuntimeBase::SetScriptAnimation(bool on)
{
    Vireo::ScriptRuntimeBase::SetScriptAnimation(on);
    // Outside a run only the base class is told; OnRunStateChange applies the choice to the global
    // switch when a script starts.
    if (IsScriptRunning())
        Animation::SetAllowAnimation(GetScriptAnimation());
}

void DSScriptRuntimeBase::OnRunStateChange(bool)
{
    m_waitingForCardMove = false;
    // Animation is allowed again whenever no script runs, so a script that turned it off cannot
    // leave it off for the application.
    Animation::SetAllowAnimation(IsScriptRunning() ? GetScriptAnimation() : true);
}

void DSScriptRuntimeBase::DoRunLoop()
{
    if (m_waitingForCardMove)
        return;
    Vireo::ScriptRuntimeBase::DoRunLoop();
    if (!IsScriptPaused())
        return;
    NSClock& clock = NSClock::Current();
    // The pause count tells a new pause from the one already being waited for. The end is worked
    // out once per pause: 5 seconds begun at clock 100 end at 105, and a pass at 102 must not move
    // that to 107.
    if (m_seenPause != GetPauseCount()) {
        m_seenPause = GetPauseCount();
        m_pauseEnd = GetPauseTime() < 0 ? NSClock::kDistantFuture : clock.now() + GetPauseTime();
    }
    // A timed pause ends at its time on the run loop's clock.
    if (clock.now() >= m_pauseEnd) {
        ResumeScript();
        return;
    }
    if (!NSApp) {
        if (!std::isinf(m_pauseEnd))
            clock.waitUntil(m_pauseEnd);
        return;
    }
    // A paused script waits for the user's events; with nothing left to
    // wait for an indefinite pause cannot be ended, so the script ends.
    NSRef<NSEvent> event = NSApp->nextEventMatchingMask(NSEventMaskAny, m_pauseEnd, NSDefaultRunLoopMode, true);
    if (!event) {
        if (std::isinf(m_pauseEnd))
            AbortScript();
        else if (clock.now() >= m_pauseEnd)
            ResumeScript();
        return;
    }
    // One event per pass, because handling it may resume or end the script, and the next pass has
    // to look at that state again.
    NSApp->sendEvent(*event);
    NSApp->updateWindows();
}

void DSScriptRuntimeBase::OnIdle()
{
    if (IsScriptPaused() || IsDeferring()) {
        // A click held on the active field or a button must not see a
        // script start under it.
        if (LayoutObjectView* view = CapturingObjectView()) {
            const LayoutObjectBehavior* behavior = view->GetBehavior();
            const Vireo::LayoutObject* object = behavior ? behavior->GetLayoutObject() : nullptr;
            const bool holds = view->IsActiveView(true) || (object && object->GetKind() == Vireo::LayoutObject::kButton);
            if (holds && behavior && !(behavior->GetWindow().GetFlags() & Vireo::TNWindowModel::kFlagCard))
                return;
        }
    }
    Vireo::ScriptRuntimeBase::OnIdle();
}

void DSScriptRuntimeBase::DoScrollWindow()
{
    DSDocWindow* window = DocWindowOf(GetWindow(true));
    if (!window)
        return;
    const int16_t option = GetStepScrollOption();
    // Options outside 1 to 5 become command 0: 3 stays 3, while 7 or -1 gives 0.
    const int command = option >= 1 && option <= 5 ? option : 0;
    NotificationConsolidator& consolidator = window->GetConsolidator();
    if (!window->GetLayoutViewNeedsUpdate() && !consolidator.IsMultiRowViewRefreshPending()) {
        // A scroll recorded earlier is dropped, or it could be replayed after this newer one.
        consolidator.ClearPendingScroll();
        window->ScrollWindow(command);
        return;
    }
    if (IsWindowUpdatingFrozen()) {
        consolidator.NeedsToScrollWindow(command);
        return;
    }
    // The view is rebuilt and the waiting notifications are sent first, so that the scroll works
    // on current rows.
    window->RebuildLayoutViewIfNeeded();
    consolidator.SendPendingNotifications(true);
    window->ScrollWindow(command);
}

Vireo::Error DSScriptRuntimeBase::DoRefreshObject(Vireo::TNWindowModel&, bool refreshPortalRecords)
{
    DSDocWindow* window = DocWindowOf(GetWindow(true));
    const Vireo::TNLayout* layout = window ? window->GetLayout().get() : nullptr;
    if (!layout || layout->GetLayoutAccess() == kNoAccess)
        return {};
    if (Vireo::Error e = SolveCalculation(Vireo::TNScriptStep::kValue))
        return e;
    // Copied out before the next calculation, which leaves its result in the same scratch data.
    const Vireo::unistring name = GetScratchData().GetAsText();
    if (Vireo::Error e = SolveCalculation(Vireo::TNScriptStep::kRepetition))
        return e;
    const int16_t repetition = int16_t(int64_t(GetScratchData().AsNumber()));
    const Vireo::LayoutObject* object = layout->GetObjectStore().FindObjectByName(name);
    if (!object)
        return Vireo::Error(kErrObjectNotFound);
    if (refreshPortalRecords && object->GetKind() == Vireo::LayoutObject::kPortal) {
        // The related set is read again under the account's own access.
        const bool fullAccess = IsRunningWithFullAccess();
        SetRunWithFullAccess(false);
        window->GetConsolidator().OnRowDataChange(window->GetCurrentRecordID(), true, true);
        SetRunWithFullAccess(fullAccess);
    }
    if (NovaLayoutObjectRenderProxyManager* proxies = window->GetLayoutObjectRenderProxyManager())
        proxies->NotifyRefreshObject(object->GetKey(), repetition);
    return {};
}

Vireo::Error DSScriptRuntimeBase::DoClosePopover(Vireo::TNWindowModel& window)
{
    // The active object gets the first chance to leave its popover; without one the document
    // window does it, and any other kind of window leaves it to its data entry model.
    if (Vireo::ActiveObjectBase* active = window.GetDataEntryModel().GetActiveObject())
        return active->ExitPopover(true);
    auto* doc = dynamic_cast<TNDocWindow*>(&window);
    return doc ? ExitOpenPopover(*doc, true) : window.GetDataEntryModel().ExitPopover(true);
}

void DSScriptRuntimeBase::SetStepHandler(int16_t step, StepHandler handler)
{
    // An empty handler removes the entry, so DispatchStep passes that step to the base class
    // again.
    if (handler)
        StepHandlers()[step] = handler;
    else
        StepHandlers().erase(step);
}

Vireo::Error DSScriptRuntimeBase::DispatchStep(Vireo::ScriptStackElement& frame, const Vireo::TNScriptStep& step)
{
    // A negative id is the same step.
    const auto it = StepHandlers().find(int16_t(std::abs(int(step.id))));
    if (it != StepHandlers().end())
        return it->second(*this, step);
    return Vireo::ScriptRuntimeBase::DispatchStep(frame, step);
}
