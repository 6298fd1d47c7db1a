/*
 * Checks that DialogSubject passes notices of the shared run state on to its own observers, and
 * that the shared tab order state notifies on a change alone.
 */
#include "dialogs/DialogSubject.h"

#include <gtest/gtest.h>

namespace {

struct Counter : Vireo::NotificationObserver {
    int count = 0;
    void Update(Vireo::NotificationSubject*, void*) override { ++count; }
};

TEST(DialogSubjectTest, RunStateChangesReachTheDialogSubject)
{
    Vireo::NotificationSubject& runState = DialogSubject::ScriptRunStateSubject();
    size_t before = runState.RegistrationCount();
    Counter seen;
    {
        // The inner scope ends the subject's life. Its registration must go with it, so the third
        // notice leaves the count at 2.
        DialogSubject subject;
        subject.GetSubject().Register(&seen, true, nullptr);
        runState.Notify();
        runState.Notify();
        EXPECT_EQ(seen.count, 2);
        EXPECT_FALSE(subject.GetIsScriptRunning());
        EXPECT_FALSE(subject.GetIsScriptPaused());
        EXPECT_FALSE(subject.GetIsDebugging());
        EXPECT_EQ(subject.GetTabWindowDlogSubject(), &DialogSubject::TabWindowDlogSubject());
    }
    EXPECT_EQ(runState.RegistrationCount(), before);
    runState.Notify();
    EXPECT_EQ(seen.count, 2);
}

TEST(DialogSubjectTest, TabOrderSetupNotifiesOnChangeOnly)
{
    Counter seen;
    DialogSubject::TabWindowDlogSubject().Register(&seen, true, nullptr);
    DialogSubject::SetInTabOrderSetup(true);
    // The repeated true is no change: true, true, false gives two notices.
    DialogSubject::SetInTabOrderSetup(true);
    EXPECT_TRUE(DialogSubject::IsInTabOrderSetup());
    DialogSubject::SetInTabOrderSetup(false);
    EXPECT_EQ(seen.count, 2);
    // The subject is static and would keep a pointer to the local observer.
    DialogSubject::TabWindowDlogSubject().UnRegister(&seen);
}

}
