/*
 * Exercises observer notification with recorders that append their names to one shared list, so a
 * single comparison shows who was called and in which order. The list outlives the tests, so those
 * that read it clear it first.
 */
#include "framework/XAspect.h"
#include "framework/XModel.h"
#include "framework/XObserver.h"
#include "framework/XSubject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct TestAspect : XAspect {
    TestAspect() : XAspect(MakeSignature("TEST")) {}
};

std::vector<std::string> gSeen;

class Recorder : public XObserver {
public:
    explicit Recorder(std::string name) : m_name(std::move(name)) {}
    void OnNotify(XAspect* aspect) override
    {
        // A question mark after the name marks a null aspect or a wrong signature, which then
        // fails the comparison of names as well.
        gSeen.push_back(m_name + (aspect && aspect->GetSignature() == XAspect::MakeSignature("TEST") ? "" : "?"));
        if (then)
            then();
    }
    std::function<void()> then;

private:
    std::string m_name;
};

}

TEST(Subject, NotifiesInOrderSkippingTheCause)
{
    gSeen.clear();
    XSubject subject;
    Recorder a("a"), b("b"), c("c");
    subject.AddObserver(&a);
    subject.AddObserver(&b);
    subject.AddObserver(&a);
    subject.AddObserver(&c);
    TestAspect aspect;

    subject.NotifyAllObservers(nullptr, &aspect);
    EXPECT_EQ(gSeen, (std::vector<std::string> { "a", "b", "a", "c" })) << "an observer added twice hears twice";

    gSeen.clear();
    // Naming a as the cause skips both of its entries: a, b, a, c becomes b, c.
    subject.NotifyAllObservers(&a, &aspect);
    EXPECT_EQ(gSeen, (std::vector<std::string> { "b", "c" }));

    gSeen.clear();
    subject.RemoveObserver(&a);
    EXPECT_EQ(subject.GetObserverCount(), 2u) << "one call removes every occurrence";
    subject.NotifyAllObservers(nullptr, &aspect);
    EXPECT_EQ(gSeen, (std::vector<std::string> { "b", "c" }));

    subject.RemoveAllObservers();
    EXPECT_EQ(subject.GetObserverCount(), 0u);
    // Reads the first four bytes of the object itself, so the signature has to stay at its very
    // start.
    EXPECT_EQ(std::memcmp(&aspect, "TEST", 4), 0) << "the signature's bytes spell the text";
}

TEST(Subject, ObserversRemovedDuringANotificationAreNotCalledAgain)
{
    gSeen.clear();
    XSubject subject;
    Recorder a("a"), b("b"), late("late");
    // Changes the list in the middle of a round: b is removed before its turn and must not be
    // called, while the newly added observer waits for the next round.
    a.then = [&] {
        subject.RemoveObserver(&b);
        subject.AddObserver(&late);
    };
    subject.AddObserver(&a);
    subject.AddObserver(&b);
    TestAspect aspect;
    subject.NotifyAllObservers(nullptr, &aspect);
    EXPECT_EQ(gSeen, (std::vector<std::string> { "a" }));

    gSeen.clear();
    a.then = nullptr;
    subject.NotifyAllObservers(nullptr, &aspect);
    EXPECT_EQ(gSeen, (std::vector<std::string> { "a", "late" }));
}

TEST(Subject, ModelHasNoHelpContextUnlessOverridden)
{
    XModel model;
    EXPECT_TRUE(model.GetHelpContextIDForPage(3).empty());
}
