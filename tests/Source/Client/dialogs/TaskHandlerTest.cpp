#include "dialogs/TNTaskHandler.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSEvent.h"
#include "HeadlessApp.h"
#include "dialogs/CursorStack.h"
#include "dialogs/ProgressModel.h"
#include "dialogs/ProgressUI.h"
#include "framework/ShellGlobals.h"
#include "framework/XResString.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using Vireo::Task;
using Vireo::unistring;

// A progress dialog without a window: counts what the handler asks of it.
struct Shown {
    int opened = 0;
    int closed = 0;
    int sessionRuns = 0;
};

class CountingProgressUI : public ProgressUI {
public:
    CountingProgressUI(ProgressModel* model, Shown& shown) : m_model(model), m_shown(shown) { ++m_shown.opened; }
    ~CountingProgressUI() override { ++m_shown.closed; }
    void SetVisible(bool visible) override { m_visible = visible; }
    bool IsVisible() const override { return m_visible; }
    bool IsActive() const override { return m_visible; }
    NSWindow* GetDialogWindowPtr() override { return nullptr; }
    ProgressModel* GetModel() override { return m_model; }
    void BeginModalSession() override { m_session = true; }
    void EndModalSession() override { m_session = false; }
    void RunModalSession() override { ++m_shown.sessionRuns; }
    bool HasModalSession() const override { return m_session; }

private:
    ProgressModel* m_model;
    Shown& m_shown;
    bool m_visible = false;
    bool m_session = false;
};

unistring Text(const char* s) { return unistring::FromUTF8(s); }

class TaskHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSApplication::sharedApplication();
        CursorStackReset();
        m_suppressBefore = gSuppressUpdates;
        ProgressUI::SetMaker([this](ProgressModel* model) {
            return std::make_unique<CountingProgressUI>(model, shown);
        });
    }
    void TearDown() override
    {
        ProgressUI::SetMaker(nullptr);
        TNTaskHandler::SetLogFileOpener(nullptr);
        TNTaskHandler::SetDoingConsistencyCheck(false);
        EXPECT_EQ(gSuppressUpdates, m_suppressBefore);
        EXPECT_EQ(TNTaskHandlerCount(), 0);
    }

    // Advances the virtual clock in steps, calling Continue after each.
    bool RunFor(Task& task, double seconds, double step = 0.1)
    {
        bool goOn = true;
        for (double t = 0; t < seconds - 1e-9; t += step) {
            app.clock().advance(step);
            goOn = task.Continue();
        }
        return goOn;
    }

    tn::test::HeadlessApp app;
    TNTaskHandler handler;
    Shown shown;
    int m_suppressBefore = 0;
};

TEST_F(TaskHandlerTest, CursorAfterOneSecondAndDialogAfterTwo)
{
    for (bool abortable : {true, false}) {
        SCOPED_TRACE(abortable);
        CursorStackReset();
        shown = {};
        double began = app.now();
        Task task(&handler, 150, abortable, 0, 100);
        unistring name = Text("Invoices.tnp12");
        task.Begin(&name);
        bool sawCursorEarly = false, sawDialogEarly = false;
        double cursorAt = -1, dialogAt = -1;
        for (int i = 0; i < 40; ++i) {
            app.clock().advance(0.1);
            task.SetCurrentValue(i);
            EXPECT_TRUE(task.Continue());
            double elapsed = app.now() - began;
            if (handler.IsCursorPushed() && cursorAt < 0)
                cursorAt = elapsed;
            if (handler.GetProgressModel() && dialogAt < 0)
                dialogAt = elapsed;
            sawCursorEarly |= elapsed < 1.0 - 1e-9 && handler.IsCursorPushed();
            sawDialogEarly |= elapsed < 2.0 - 1e-9 && handler.GetProgressModel();
        }
        EXPECT_FALSE(sawCursorEarly);
        EXPECT_FALSE(sawDialogEarly);
        // The first refresh at or after the delay; refreshes come every 0.75 s.
        EXPECT_GE(cursorAt, 1.0 - 1e-9);
        EXPECT_LE(cursorAt, 1.75 + 1e-9);
        EXPECT_GE(dialogAt, 2.0 - 1e-9);
        EXPECT_LE(dialogAt, 2.75 + 1e-9);
        EXPECT_EQ(CursorStackTop(), abortable ? kCursorCmdPeriod : kCursorBusy);
        EXPECT_EQ(gSuppressUpdates, m_suppressBefore + 1);

        ProgressModel* model = handler.GetProgressModel();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->GetTitle(), XGetResString(329, 2778));
        EXPECT_EQ(model->GetNameLine1(), name);
        EXPECT_EQ(model->IsAbortAllowed(), abortable);
        EXPECT_GT(model->mCurrent.Get(), 0);
        EXPECT_GT(shown.sessionRuns, 0);

        task.End();
        EXPECT_EQ(shown.closed, 1);
        EXPECT_EQ(handler.GetProgressModel(), nullptr);
        EXPECT_EQ(handler.GetCurrentKind(), 0);
        EXPECT_EQ(CursorStackDepth(), 1);
        EXPECT_TRUE(handler.GetItemName().empty());
    }
}

TEST_F(TaskHandlerTest, HiddenApplicationOpensNoDialogUntilShown)
{
    handler.SetDialogDelay(0);
    NSApp->hide(nullptr);
    Task task(&handler, 2400, true, 0, 10);
    task.Begin();
    RunFor(task, 2.0);
    EXPECT_EQ(shown.opened, 0);
    NSApp->unhide(nullptr);
    RunFor(task, 0.8);
    EXPECT_EQ(shown.opened, 1);
    task.End();
}

TEST_F(TaskHandlerTest, ResetReplacesTheMessageOfTheTopTask)
{
    handler.SetDialogDelay(0);
    Task closing(&handler, 145, true);
    closing.Begin();
    RunFor(closing, 0.8);
    ProgressModel* model = handler.GetProgressModel();
    ASSERT_NE(model, nullptr);
    unistring file = Text("Clients");
    closing.Reset(&file);
    unistring expected = XGetResString(329, 2636);
    ASSERT_NE(expected.find(u'\u007F'), unistring::npos);
    expected = expected.substr(0, expected.find(u'\u007F')) + std::u16string_view(file)
        + std::u16string_view(expected.substr(expected.find(u'\u007F') + 2));
    EXPECT_EQ(handler.GetTopMessage(), expected);
    EXPECT_EQ(model->GetMessage(), expected);
    unistring empty;
    closing.Reset(&empty);
    EXPECT_EQ(model->GetMessage(), XGetResString(329, 2635));
    // Without a text nothing changes.
    closing.Reset(nullptr);
    EXPECT_EQ(handler.GetTopMessage(), XGetResString(329, 2635));
    closing.End();
}

TEST_F(TaskHandlerTest, TaskOfTypeFiveShowsTheStopButtonAgainWhenItEnds)
{
    handler.SetDialogDelay(0);
    Task import(&handler, 2300, true, 0, 10);
    import.Begin();
    RunFor(import, 0.8);
    ProgressModel* model = handler.GetProgressModel();
    ASSERT_NE(model, nullptr);
    model->mAbortRequest.Set(true);
    EXPECT_FALSE(RunFor(import, 0.6));
    {
        Task confirm(&handler, 5, false);
        confirm.Begin();
        EXPECT_EQ(model->GetButtonTitle(), XGetResString(329, 117));
        EXPECT_EQ(handler.GetStackDepth(), 1u);
    }
    EXPECT_FALSE(handler.IsAborted());
    EXPECT_FALSE(model->mAbortRequest.Get());
    EXPECT_FALSE(model->IsAbortButtonHidden());
    EXPECT_TRUE(RunFor(import, 0.6));
    import.End();
}

TEST_F(TaskHandlerTest, ShortTaskShowsNeitherCursorNorDialog)
{
    Task task(&handler, 150, true, 0, 10);
    task.Begin();
    RunFor(task, 0.9);
    task.End();
    EXPECT_EQ(shown.opened, 0);
    EXPECT_EQ(CursorShowCount(), 0u);
}

TEST_F(TaskHandlerTest, NestedTasksChangeOnlyTheMessageLine)
{
    handler.SetDialogDelay(0);
    Task outer(&handler, 150, true, 0, 10);
    unistring name = Text("Old.fp7");
    outer.Begin(&name);
    RunFor(outer, 0.8);
    ProgressModel* model = handler.GetProgressModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetMessage(), XGetResString(329, 828));
    {
        Task inner(&handler, 151, true);
        inner.Begin();
        EXPECT_EQ(handler.GetCurrentKind(), 14100);
        EXPECT_EQ(handler.GetStackDepth(), 2u);
        EXPECT_EQ(model->GetMessage(), XGetResString(329, 829));
        // A nested task of a type without an entry pushes nothing.
        Task sort(&handler, 999, true);
        sort.Begin();
        EXPECT_EQ(handler.GetStackDepth(), 2u);
        sort.End();
        inner.End();
    }
    EXPECT_EQ(handler.GetProgressModel(), model);
    EXPECT_EQ(model->GetMessage(), XGetResString(329, 828));
    outer.End();
    EXPECT_EQ(shown.opened, 1);
    EXPECT_EQ(shown.closed, 1);
}

TEST_F(TaskHandlerTest, EntriesChosenByTypeAndCurrentKind)
{
    struct Case {
        int32_t type;
        const char* text;
        size_t depth;
        uint16_t kind;
    };
    const Case cases[] = {
        {4, "", 0, 0},
        {4, "Clients", 1, 5038},
        {147, nullptr, 1, 5038},
        {5, nullptr, 0, 0},
        {144, nullptr, 1, 1287},
        {2300, "Termin.csv", 1, 2300},
        {9, nullptr, 0, 0},
        {11, nullptr, 0, 0},
        {153, nullptr, 1, 0},
        {302, nullptr, 1, 23023},
    };
    handler.SetDialogDelay(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Task task(&handler, c.type, true, 0, 5);
        unistring text = c.text ? Text(c.text) : unistring();
        task.Begin(c.text ? &text : nullptr);
        EXPECT_EQ(handler.GetStackDepth(), c.depth);
        EXPECT_EQ(handler.GetCurrentKind(), c.kind);
        RunFor(task, 1.0);
        // Kind 1287 has no dialog: cursor and cancellation only.
        EXPECT_EQ(handler.GetProgressModel() != nullptr, c.kind != 0 && c.kind != 1287);
        if (c.kind == 5038) {
            ASSERT_NE(handler.GetProgressModel(), nullptr);
            EXPECT_EQ(handler.GetProgressModel()->GetNameLine1(), text);
        }
        task.End();
        EXPECT_EQ(handler.GetStackDepth(), 0u);
    }
}

TEST_F(TaskHandlerTest, ItemNameOfTwoLinesFillsBothNameLines)
{
    struct Case {
        int32_t type;
        const char* name;
        const char* line1;
        const char* line2;
    };
    const Case cases[] = {
        {2300, "Termin.csv\rImporting (a\rb)", "Termin.csv", "Importing (a\rb)"},
        {2300, "Termin.csv", "Termin.csv", ""},
        {1296, "Termin.csv", "", "Termin.csv"},
    };
    handler.SetDialogDelay(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Task task(&handler, c.type, true, 0, 5);
        unistring name = Text(c.name);
        task.Begin(&name);
        RunFor(task, 0.8);
        ProgressModel* model = handler.GetProgressModel();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->GetNameLine1(), Text(c.line1));
        EXPECT_EQ(model->GetNameLine2(), Text(c.line2));
        task.End();
    }
}

TEST_F(TaskHandlerTest, CancelKeyStopsAnAbortableTask)
{
    struct Case {
        const char* characters;
        unsigned short keyCode;
        NSUInteger flags;
        bool cancels;
    };
    const Case cases[] = {
        {".", 47, NSEventModifierFlagCommand, true},
        {"\x1b", 53, 0, true},
        {".", 47, 0, false},
        {"a", 0, NSEventModifierFlagCommand, false},
    };
    for (const Case& c : cases) {
        for (bool abortable : {true, false}) {
            SCOPED_TRACE(std::string(c.characters) + (abortable ? " abortable" : " not abortable"));
            CursorStackReset();
            NSApp->discardEventsMatchingMask(NSEventMaskAny);
            Task task(&handler, 150, abortable, 0, 100);
            task.Begin();
            EXPECT_TRUE(RunFor(task, 0.5));
            app.keyDown(c.characters, c.keyCode, c.flags);
            bool goOn = RunFor(task, 0.6);
            EXPECT_EQ(handler.IsAborted(), c.cancels);
            EXPECT_EQ(goOn, !(c.cancels && abortable));
            // A cursor first pushed after the cancel is busy, not Command-period.
            RunFor(task, 1.0);
            ASSERT_TRUE(handler.IsCursorPushed());
            EXPECT_EQ(CursorStackTop(), abortable && !c.cancels ? kCursorCmdPeriod : kCursorBusy);
            task.End();
            EXPECT_FALSE(handler.IsAborted());
        }
    }
}

TEST_F(TaskHandlerTest, CursorPushedBeforeCancelStays)
{
    Task task(&handler, 150, true, 0, 100);
    task.Begin();
    RunFor(task, 1.6);
    ASSERT_EQ(CursorStackTop(), kCursorCmdPeriod);
    app.keyDown(".", 47, NSEventModifierFlagCommand);
    EXPECT_FALSE(RunFor(task, 0.6));
    EXPECT_EQ(CursorStackTop(), kCursorCmdPeriod);
    task.End();
    EXPECT_EQ(CursorStackDepth(), 1);
}

TEST_F(TaskHandlerTest, StopButtonAndLogFileRequests)
{
    std::vector<std::string> opened;
    TNTaskHandler::SetLogFileOpener([&](const std::string& path) { opened.push_back(path); });
    TNTaskHandler::SetDoingConsistencyCheck(true);
    handler.SetDialogDelay(0);
    Task check(&handler, 7, true, 0, 100);
    unistring path = Text("/home/ann/Clinic/Clients.tnp12");
    check.Begin(&path);
    EXPECT_EQ(handler.GetCurrentKind(), 1299);
    ASSERT_TRUE(TNTaskHandler::IsLogPathSet());
    EXPECT_EQ(TNTaskHandler::GetLogFilePath(), "/home/ann/Clinic/" + XGetResString(151, 0).ToUTF8());
    RunFor(check, 0.8);
    ProgressModel* model = handler.GetProgressModel();
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->Status1().ToUTF8().find("Clients.tnp12"), std::string::npos);

    model->mOpenLogRequest.Set(true);
    EXPECT_TRUE(RunFor(check, 0.6));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], TNTaskHandler::GetLogFilePath());
    EXPECT_FALSE(model->mOpenLogRequest.Get());

    model->mAbortRequest.Set(true);
    EXPECT_TRUE(model->IsAbortButtonHidden());
    EXPECT_FALSE(RunFor(check, 0.6));
    check.End();
    EXPECT_FALSE(TNTaskHandler::IsLogPathSet());
}

TEST_F(TaskHandlerTest, PostponedUpdatesStayBalanced)
{
    {
        Task find(&handler, 4, true);
        unistring name = Text("Clients");
        find.Begin(&name);
        EXPECT_EQ(gSuppressUpdates, m_suppressBefore + 1);
        Task quiet(&handler, 1297, true);
        quiet.Begin();
        Task nested(&handler, 9, true);
        nested.Begin();
        EXPECT_EQ(gSuppressUpdates, m_suppressBefore + 1);
        Task sort(&handler, 172, true);
        sort.Begin();
        EXPECT_EQ(gSuppressUpdates, m_suppressBefore + 2);
        EXPECT_EQ(TNTaskHandlerCount(), 4);
        // Ending out of order leaves the top alone and keeps no entry of
        // the ended task.
        EXPECT_EQ(handler.GetStackDepth(), 3u);
        find.End();
        EXPECT_EQ(handler.GetStackDepth(), 2u);
        EXPECT_EQ(handler.GetTopMessage(), XGetResString(129, 20));
        EXPECT_EQ(handler.GetCurrentKind(), 5038);
        sort.End();
        nested.End();
        quiet.End();
    }
    EXPECT_EQ(handler.GetStackDepth(), 0u);
    EXPECT_EQ(handler.GetCurrentKind(), 0);
    EXPECT_EQ(handler.GetRunningCount(), 0);
}

TEST_F(TaskHandlerTest, TasksOnOtherThreadsKeepTheStateSound)
{
    handler.SetDialogDelay(0);
    Task main(&handler, 150, true, 0, 1000);
    unistring name = Text("Main");
    main.Begin(&name);
    std::atomic<bool> stop {false};
    auto worker = [&](int32_t firstType) {
        for (int i = 0; i < 300; ++i) {
            Task a(&handler, firstType, true, 0, 10);
            unistring text = Text("item");
            a.Begin(&text);
            Task b(&handler, 151, true);
            b.Begin();
            b.Reset(&text);
            a.Continue();
            b.End();
            a.End();
        }
    };
    std::thread one(worker, 170);
    std::thread two(worker, 4);
    std::thread three(worker, 2300);
    int steps = 0;
    while (!stop) {
        main.Step(steps++);
        if (steps > 2000)
            stop = true;
        if (steps % 50 == 0)
            app.clock().advance(0.1);
    }
    one.join();
    two.join();
    three.join();
    main.Continue();
    EXPECT_EQ(TNTaskHandlerCount(), 1);
    EXPECT_EQ(gSuppressUpdates, m_suppressBefore + 1);
    EXPECT_EQ(handler.GetStackDepth(), 1u);
    EXPECT_EQ(handler.GetCurrentKind(), 14100);
    EXPECT_EQ(handler.GetTopMessage(), XGetResString(329, 828));
    main.End();
    EXPECT_EQ(handler.GetStackDepth(), 0u);
    EXPECT_EQ(handler.GetProgressModel(), nullptr);
    EXPECT_EQ(shown.opened, shown.closed);
    EXPECT_EQ(CursorStackDepth(), 1);
}

TEST_F(TaskHandlerTest, ContinueWorkPollsAtMostEveryTwelveTicks)
{
    EXPECT_TRUE(TNTaskHandler::ContinueWork());
    app.keyDown(".", 47, NSEventModifierFlagCommand);
    // Within 12 ticks of the last check nothing is looked at.
    app.clock().advance(0.1);
    EXPECT_TRUE(TNTaskHandler::ContinueWork());
    app.clock().advance(0.2);
    EXPECT_FALSE(TNTaskHandler::ContinueWork());
    app.clock().advance(0.3);
    EXPECT_TRUE(TNTaskHandler::ContinueWork());
    EXPECT_EQ(CursorShownKind(), kCursorBusy);
}

}
