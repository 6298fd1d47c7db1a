/*
 * Runs deferred work for views from the run loop: releasing pooled views, delivering queued and
 * delayed messages, and firing repeating timers. All of it is kept in one shared State, and
 * Schedule makes the timers that drive it. Messages and timers carry a view's ID instead of a
 * pointer, so a view may disappear while work for it is waiting. No lock guards the state and
 * timers go to the current run loop, so the calls belong on one thread.
 */
#include "Lattice/ViewSystem.h"

#include "AppKit/NSClock.h"
#include "AppKit/NSRunLoop.h"
#include "AppKit/NSTimer.h"

#include <algorithm>
#include <map>

namespace {

struct State {
    std::vector<IViewReference> pool;
    NSRef<NSTimer> poolFlush;
    struct Immediate {
        IView::ViewID id;
        int32_t message;
    };
    std::vector<Immediate> immediate;
    NSRef<NSTimer> immediateFlush;
    uint64_t nextPosted = 1;
    std::map<uint64_t, NSRef<NSTimer>> posted;
    uint64_t nextTimer = 1;
    struct ViewTimer {
        IView::ViewID view;
        NSRef<NSTimer> timer;
    };
    std::map<uint64_t, ViewTimer> timers;
    // A count, because a timer can fire while another view's OnTimer is still running a nested run
    // loop.
    int handlingTimers = 0;
    ViewSystem::AutomationListener automation;
};

State& S()
{
    static State state;
    return state;
}

bool Pending(const NSRef<NSTimer>& timer) { return timer && timer->isValid(); }

NSRef<NSTimer> Schedule(double seconds, bool repeats, NSTimer::Block block)
{
    NSRef<NSTimer> timer = NSTimer::timerWithTimeInterval(std::max(0.0, seconds), repeats, std::move(block));
    // In the common modes the timer also fires while the run loop is in a mode other than the
    // default one, such as event tracking.
    NSRunLoop::currentRunLoop().addTimer(timer, NSRunLoopCommonModes);
    return timer;
}

}

void ViewSystem::AutoReleaseView(IView* view)
{
    if (!view)
        return;
    // Must be read before the view is added, after which the pool is no longer empty.
    bool first = S().pool.empty();
    S().pool.emplace_back(view);
    // A fresh timer for every filling of the pool, and whenever the run loop
    // dropped the last one: a timer of an earlier run loop never fires.
    if (!first && Pending(S().poolFlush))
        return;
    if (S().poolFlush)
        S().poolFlush->invalidate();
    S().poolFlush = Schedule(0, false, [](NSTimer&) { ViewSystem::ForceFlushAutoReleasedViews(); });
}

void ViewSystem::RetainView(IView* view)
{
    if (view)
        view->Retain();
}

void ViewSystem::ForceFlushAutoReleasedViews()
{
    // The pool is emptied into a local first. Releasing a view can run code that calls
    // AutoReleaseView; that then finds an empty pool and sets up a timer of its own, undisturbed
    // by this flush.
    std::vector<IViewReference> pool = std::move(S().pool);
    S().pool.clear();
    if (S().poolFlush)
        S().poolFlush->invalidate();
    S().poolFlush.reset();
    pool.clear();
}

size_t ViewSystem::AutoReleasedViewCount()
{
    return S().pool.size();
}

void ViewSystem::QueueImmediateMessage(IView::ViewID id, int32_t message)
{
    auto& queue = S().immediate;
    bool first = queue.empty();
    // The same message for the same view is queued once, however often it is asked for before the
    // dispatch; it keeps its first place in the queue.
    bool queued = std::any_of(queue.begin(), queue.end(), [&](const State::Immediate& m) {
        return m.id == id && m.message == message;
    });
    if (!queued)
        queue.push_back({ id, message });
    if (!first && Pending(S().immediateFlush))
        return;
    if (S().immediateFlush)
        S().immediateFlush->invalidate();
    S().immediateFlush = Schedule(0, false, [](NSTimer&) { ViewSystem::DispatchImmediateMessages(); });
}

void ViewSystem::DispatchImmediateMessages()
{
    // Messages sent while these are delivered wait for the next dispatch.
    std::vector<State::Immediate> queue = std::move(S().immediate);
    // A vector that was moved from has no guaranteed contents, so it is cleared explicitly.
    S().immediate.clear();
    if (queue.empty())
        return;
    for (const State::Immediate& m : queue)
        IView::SendMessage(m.id, m.message, true);
}

size_t ViewSystem::PendingImmediateMessageCount()
{
    return S().immediate.size();
}

void ViewSystem::PostMessage(IView::ViewID id, std::vector<uint8_t> data, int32_t message, double delaySeconds)
{
    // The key lets the callback remove its own entry, so that the map holds just the messages
    // still waiting.
    uint64_t key = S().nextPosted++;
    S().posted[key] = Schedule(delaySeconds, false, [key, id, message, data = std::move(data)](NSTimer&) {
        S().posted.erase(key);
        IView* view = IView::ViewByIDIfExists(id);
        if (!view)
            return;
        // Holds the view until OnMessage returns, even if the handler drops the last other
        // reference.
        IViewReference keep(view);
        view->OnMessage(message, data);
    });
}

size_t ViewSystem::PendingPostedMessageCount()
{
    return S().posted.size();
}

double ViewSystem::Now() { return NSClock::Current().now(); }

uint64_t ViewSystem::AcquireTimer(IView::ViewID id, double seconds)
{
    // Written as a negation so that NaN is refused too. IDs start at 1, which leaves 0 free to
    // mean that no timer was made.
    if (!IView::ViewByIDIfExists(id) || !(seconds > 0))
        return 0;
    uint64_t timerID = S().nextTimer++;
    NSRef<NSTimer> timer = Schedule(seconds, true, [timerID, id](NSTimer&) {
        IView* view = IView::ViewByIDIfExists(id);
        if (!view) {
            // A timer whose view has gone ends itself the next time it fires.
            ReleaseTimer(timerID);
            return;
        }
        IViewReference keep(view);
        ++S().handlingTimers;
        struct Done {
            // A destructor lowers the count, so it is also restored if OnTimer throws.
            ~Done() { --S().handlingTimers; }
        } done;
        view->OnTimer(timerID);
    });
    S().timers[timerID] = { id, timer };
    return timerID;
}

void ViewSystem::ReleaseTimer(uint64_t timerID)
{
    auto it = S().timers.find(timerID);
    // An unknown ID is ignored, so a timer may be released twice, for instance by its handler and
    // again with its view.
    if (it == S().timers.end())
        return;
    // This reference keeps the timer alive after its entry is erased, so that it can still be
    // invalidated.
    NSRef<NSTimer> timer = it->second.timer;
    S().timers.erase(it);
    timer->invalidate();
}

void ViewSystem::ReleaseTimersOfView(IView::ViewID id)
{
    // The IDs are collected first because ReleaseTimer erases from the map, which would upset the
    // loop over it.
    std::vector<uint64_t> ids;
    for (auto& [timerID, t] : S().timers) {
        if (t.view == id)
            ids.push_back(timerID);
    }
    for (uint64_t timerID : ids)
        ReleaseTimer(timerID);
}

size_t ViewSystem::TimerCount()
{
    return S().timers.size();
}

bool ViewSystem::HandlingTimer() { return S().handlingTimers > 0; }

void ViewSystem::SetAutomationListener(AutomationListener listener) { S().automation = std::move(listener); }

void ViewSystem::PostAutomationNotification(IView& view, int32_t notice)
{
    if (S().automation)
        S().automation(view, notice);
}

void ViewSystem::Reset()
{
    // The listener goes first, so that views destroyed by the flush below cannot reach it.
    S().automation = nullptr;
    ForceFlushAutoReleasedViews();
    if (S().immediateFlush)
        S().immediateFlush->invalidate();
    S().immediateFlush.reset();
    S().immediate.clear();
    for (auto& [key, timer] : S().posted)
        timer->invalidate();
    S().posted.clear();
    // Takes the first entry anew each time, since ReleaseTimer removes it from the map.
    while (!S().timers.empty())
        ReleaseTimer(S().timers.begin()->first);
}
