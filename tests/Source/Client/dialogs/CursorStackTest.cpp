/*
 * Checks the cursor stack, a set of free functions that work on one stack shared by the process.
 * Pushes and pops change the stack and the cursor shown, while the script state and the
 * open-dialog flag can replace the kind that was asked for. The fixture supplies both through
 * callbacks and resets the stack before and after a test, so no depth or overflow count carries
 * over.
 */
#include "dialogs/CursorStack.h"

#include "AppKit/NSCursor.h"

#include <gtest/gtest.h>

namespace {

class CursorStackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CursorStackReset();
        // The callbacks read the fixture's members when they are called, so a test changes the
        // rule's input by assigning to script or dialogOpen.
        SetCursorScriptStateSource([this] { return script; });
        SetCursorDialogOpenSource([this] { return dialogOpen; });
    }
    void TearDown() override
    {
        // The callbacks hold this, so they are removed before the fixture is destroyed.
        SetCursorScriptStateSource(nullptr);
        SetCursorDialogOpenSource(nullptr);
        CursorStackReset();
    }

    CursorScriptState script;
    bool dialogOpen = false;
};

}

TEST_F(CursorStackTest, StartsWithTheArrowAndNeverEmpties)
{
    EXPECT_EQ(CursorStackDepth(), 1);
    EXPECT_EQ(CursorStackTop(), kCursorArrow);
    // With a depth of 1 the pop has no effect: the bottom entry stays.
    PopCursor();
    EXPECT_EQ(CursorStackDepth(), 1);
    PushCursor(kCursorBusy);
    EXPECT_EQ(CursorShownKind(), kCursorBusy);
    PopCursor();
    EXPECT_EQ(CursorShownKind(), kCursorArrow);
}

TEST_F(CursorStackTest, TheKindShownIsTheCursorSetOnTheDesktop)
{
    const struct {
        unsigned char kind;
        NSCursor* cursor;
    } cases[] = {
        { 1, NSCursor::IBeamCursor() },
        { 13, NSCursor::resizeLeftRightCursor() },
        { 15, NSCursor::pointingHandCursor() },
        { kCursorArrow, NSCursor::arrowCursor() },
    };
    for (const auto& c : cases) {
        ForceChangeCursor(c.kind);
        EXPECT_EQ(NSCursor::currentCursor(), c.cursor) << int(c.kind);
    }
    PushCursor(2);
    EXPECT_EQ(NSCursor::currentCursor(), NSCursor::crosshairCursor());
    PopCursor();
    EXPECT_EQ(NSCursor::currentCursor(), NSCursor::arrowCursor()) << "the pop shows the cursor below";
}

TEST_F(CursorStackTest, BusyInsideCancellableWorkKeepsCommandPeriod)
{
    PushCursor(kCursorCmdPeriod);
    PushCursor(kCursorBusy);
    EXPECT_EQ(CursorStackTop(), kCursorCmdPeriod);
}

TEST_F(CursorStackTest, ARefusedPushDoesNotCostAnOuterEntry)
{
    // 19 nested pushes fill the 20 entries.
    for (int i = 0; i < 19; ++i)
        PushCursor(i == 0 ? 5 : kCursorBusy);
    EXPECT_EQ(CursorStackDepth(), kCursorStackSize);
    unsigned shows = CursorShowCount();
    // The stack is full at 1 + 19 = 20 entries. The refused push is counted as overflow, and the
    // next pop uses up that count instead of removing an entry.
    PushCursor(7);
    EXPECT_EQ(CursorStackDepth(), kCursorStackSize);
    EXPECT_EQ(CursorStackOverflow(), 1);
    EXPECT_EQ(CursorShowCount(), shows) << "the cursor does not change";
    PopCursor();
    EXPECT_EQ(CursorStackDepth(), kCursorStackSize) << "the refused push's pop";
    // 20 - 18 = 2 entries remain: the bottom arrow and the 5 pushed first.
    for (int i = 0; i < 18; ++i)
        PopCursor();
    EXPECT_EQ(CursorStackDepth(), 2);
    EXPECT_EQ(CursorStackTop(), 5) << "the outermost push is still in place";
}

TEST_F(CursorStackTest, TheScriptRule)
{
    script.running = true;
    script.allowAbort = true;
    ChangeCursor(kCursorArrow);
    EXPECT_EQ(CursorShownKind(), kCursorCmdPeriod);
    dialogOpen = true;
    ChangeCursor(kCursorBusy);
    EXPECT_EQ(CursorShownKind(), kCursorArrow);
    ChangeCursor(7);
    EXPECT_EQ(CursorShownKind(), 7) << "kinds 5 and 7 are never replaced";

    struct Case { int step; unsigned char pushed; };
    // The dialog still counts as open here, so step 5 turns busy into the arrow, while steps 19
    // and -129 give the Command-Period cursor in spite of it.
    for (Case c : { Case { 19, kCursorCmdPeriod }, Case { -129, kCursorCmdPeriod }, Case { 5, kCursorArrow } }) {
        script.stepID = c.step;
        PushCursor(kCursorBusy);
        EXPECT_EQ(CursorStackTop(), c.pushed) << c.step;
        PopCursor();
    }
    script.secondAbort = true;
    dialogOpen = false;
    PushCursor(kCursorArrow);
    EXPECT_EQ(CursorStackTop(), kCursorBusy);
    // Kind 5 is kept after a second abort too, although the arrow has just been replaced by busy.
    PushCursor(5);
    EXPECT_EQ(CursorStackTop(), 5);
}

TEST_F(CursorStackTest, WaitCursorScope)
{
    {
        // The constructor pushes the busy cursor and the destructor pops it, so the depth goes
        // from 1 to 2 and back when the block ends.
        CAWaitCursor wait;
        EXPECT_EQ(CursorStackTop(), kCursorBusy);
        EXPECT_EQ(CursorStackDepth(), 2);
    }
    EXPECT_EQ(CursorStackDepth(), 1);
    EXPECT_EQ(CursorShownKind(), kCursorArrow);
}
