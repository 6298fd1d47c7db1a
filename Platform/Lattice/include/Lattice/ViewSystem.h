#pragma once

#include "Lattice/IView.h"

#include <cstdint>
#include <functional>
#include <vector>

// Process-wide services of the view tree: the autorelease pool of new views,
// the message queues, the view timers and the accessibility notices. Everything runs on the main thread
// and on the run loop's clock.
class ViewSystem {
public:
    // Hands a new view over: it is released at the next flush unless it was
    // retained or added to a parent meanwhile.
    static void AutoReleaseView(IView* view);
    static void RetainView(IView* view);
    static void ForceFlushAutoReleasedViews();
    static size_t AutoReleasedViewCount();

    // Queued SendMessage calls, in order; a view gets one copy of a message
    // however often it was queued before the dispatch.
    static void QueueImmediateMessage(IView::ViewID id, int32_t message);
    static void DispatchImmediateMessages();
    static size_t PendingImmediateMessageCount();
    static void PostMessage(IView::ViewID id, std::vector<uint8_t> data, int32_t message, double delaySeconds);
    static size_t PendingPostedMessageCount();

    // The run loop's clock, in seconds.
    static double Now();
    static uint64_t AcquireTimer(IView::ViewID id, double seconds);
    static void ReleaseTimer(uint64_t timerID);
    static void ReleaseTimersOfView(IView::ViewID id);
    static size_t TimerCount();
    // A view's timer is being handled (its handler may run a loop of its own).
    static bool HandlingTimer();

    // Accessibility notices a view posts (2 focus changed, 7 value changed,
    // 8 scrolled, ...) reach the listener of the accessibility bridge; without
    // one they are dropped.
    using AutomationListener = std::function<void(IView& view, int32_t notice)>;
    static void SetAutomationListener(AutomationListener listener);
    static void PostAutomationNotification(IView& view, int32_t notice);

    // Drops every queue, timer and pooled view (tests start clean).
    static void Reset();
};
