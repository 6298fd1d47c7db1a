// Immediate and held delivery of subjects' notifications.
#include "Plinth/NotificationSubject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Vireo::NotificationSubject;

// Logs each delivery as its name, with "+" added when a context came along, so one vector
// comparison covers order, number and context. The entry is written before onUpdate runs, so
// whatever the hook sets off is logged after it.
struct Recorder : Vireo::NotificationObserver {
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> onUpdate;
    Recorder(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(&l) {}
    void Update(NotificationSubject*, void* data) override
    {
        log->push_back(name + (data ? "+" : ""));
        if (onUpdate)
            onUpdate();
    }
};

class NotificationSubjectTest : public ::testing::Test {
protected:
    // Held notifications are processed through a static call and belong to no single subject, so
    // draining them here keeps one test's leftovers out of the next test's count.
    void TearDown() override { NotificationSubject::ProcessDelayedNotifications(); }
    std::vector<std::string> log;
};

TEST_F(NotificationSubjectTest, ImmediateObserversAreCalledAtOnceTheOthersAtTheNextProcessing)
{
    NotificationSubject subject;
    Recorder now("now", log), later("later", log);
    int context = 0;
    subject.Register(&later, false, &context);
    // "later" is registered first and yet logged last: the flag decides when an observer is
    // called, not the order of registration.
    subject.Register(&now, true, nullptr);
    subject.Notify();
    EXPECT_EQ(log, std::vector<std::string>({ "now" }));
    subject.Notify();
    EXPECT_EQ(NotificationSubject::DelayedNotificationCount(), 1u) << "held once however often notified";
    NotificationSubject::ProcessDelayedNotifications();
    EXPECT_EQ(log, std::vector<std::string>({ "now", "now", "later+" })) << "with the context it registered";
    NotificationSubject::ProcessDelayedNotifications();
    EXPECT_EQ(log.size(), 3u) << "delivered once";
}

TEST_F(NotificationSubjectTest, WhatGoesAwayBeforeDeliveryIsNotDelivered)
{
    Recorder a("a", log), b("b", log);
    const struct {
        const char* what;
        // Takes the owning pointer by reference so that a case can destroy the subject itself, not
        // merely call it.
        std::function<void(std::unique_ptr<NotificationSubject>&, Recorder&)> meanwhile;
    } cases[] = {
        { "the observer unregistered", [](auto& s, Recorder& r) { s->UnRegister(&r); } },
        { "the subject destroyed", [](auto& s, Recorder&) { s.reset(); } },
    };
    for (const auto& c : cases) {
        log.clear();
        auto subject = std::make_unique<NotificationSubject>();
        subject->Register(&a, false, nullptr);
        subject->Notify();
        c.meanwhile(subject, a);
        NotificationSubject::ProcessDelayedNotifications();
        EXPECT_TRUE(log.empty()) << c.what;
    }

    // During delivery: a's update destroys the subject b waits on.
    auto first = std::make_unique<NotificationSubject>();
    auto second = std::make_unique<NotificationSubject>();
    first->Register(&a, false, nullptr);
    second->Register(&b, false, nullptr);
    // Both notifications are already held when processing starts. Delivery to a comes first and
    // destroys second, so the entry for b has to be dropped in the middle of the pass, leaving
    // only "a" in the log.
    a.onUpdate = [&second] { second.reset(); };
    first->Notify();
    second->Notify();
    NotificationSubject::ProcessDelayedNotifications();
    EXPECT_EQ(log, std::vector<std::string>({ "a" }));
}

TEST_F(NotificationSubjectTest, NotificationsHeldDuringDeliveryWaitForTheNextProcessing)
{
    NotificationSubject subject, other;
    Recorder a("a", log), b("b", log);
    subject.Register(&a, false, nullptr);
    other.Register(&b, false, nullptr);
    // The hook notifies other while a pass is running. That pass ends with "a" alone; the next one
    // delivers "b" and does not repeat "a", since subject was notified only once.
    a.onUpdate = [&other] { other.Notify(); };
    subject.Notify();
    NotificationSubject::ProcessDelayedNotifications();
    EXPECT_EQ(log, std::vector<std::string>({ "a" }));
    NotificationSubject::ProcessDelayedNotifications();
    EXPECT_EQ(log, std::vector<std::string>({ "a", "b" }));
}

}
