/*
 * Checks the bridge that turns a change of a Vireo::Subject into selector calls on a target, and a
 * bindable bool that relies on it. Registering ties a subject to a target and a selector, a
 * changed value performs the selectors, and destroying the bridge ends its registrations.
 */
#include "cocoa/Bindables.h"
#include "cocoa/NotificationObserverBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Target : public NSObject {
    NS_DECLARE_CLASS(Target)
public:
    void first(NSObject*) { calls.push_back("first"); }
    void second(NSObject*) { calls.push_back("second"); }
    std::vector<std::string> calls;
};

// Selectors are found by name, so both must be added to the class before the bridge can perform
// them.
void AddTargetActions(NSClass& cls)
{
    cls.addMethod<Target>("first:", &Target::first);
    cls.addMethod<Target>("second:", &Target::second);
}
NS_DEFINE_CLASS(Target, NSObject, AddTargetActions)

TEST(NotificationBridgeTest, OneNoticePerformsEverySelectorOfItsSubjectInOrder)
{
    Vireo::Subject<int> a(0), b(0);
    auto target = NSMake<Target>();
    {
        NotificationObserverBridge bridge;
        bridge.Register(&a, target.get(), "first:", true, nullptr);
        bridge.Register(&b, target.get(), "first:", true, nullptr);
        bridge.Register(&a, target.get(), "second:", true, nullptr);
        bridge.Register(nullptr, target.get(), "first:", true, nullptr);
        // The call with a null subject adds no entry, so four calls leave three.
        EXPECT_EQ(bridge.EntryCount(), 3u);
        a.Set(1);
        // Each of the two registrations with a performs both of its selectors.
        EXPECT_EQ(target->calls, (std::vector<std::string> { "first", "second", "first", "second" }));
        a.Set(1); // unchanged: no notice
        EXPECT_EQ(target->calls.size(), 4u);
    }
    // The bridge unregistered every entry when it went.
    EXPECT_EQ(a.RegistrationCount(), 0u);
    EXPECT_EQ(b.RegistrationCount(), 0u);
}

TEST(NotificationBridgeTest, ABoundBoolSubjectTellsItsControlsOnlyOfChanges)
{
    Vireo::Subject<bool> subject(false);
    NotificationObserverBridge bridge;
    auto bound = NSMake<BindableBoolSubject>(&subject, &bridge);
    int reads = 0;
    bound->addObserverForKeyPath("value", [&](const std::string&) { ++reads; });
    // 0 matches the stored false, so no observer runs; the 5 below counts as true and is the first
    // change.
    bound->setValue(0);
    EXPECT_EQ(reads, 0);
    bound->setValue(5);
    EXPECT_TRUE(subject.Get());
    EXPECT_EQ(reads, 1);
    // Changed on the subject itself, not through the binding, and the observer must still hear of
    // it.
    subject.Set(false);
    EXPECT_EQ(reads, 2);
    EXPECT_FALSE(bound->value());
}

}
