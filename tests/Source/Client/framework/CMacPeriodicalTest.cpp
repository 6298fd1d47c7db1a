/*
 * Checks a repeating timer on the headless run loop: its period in sixtieths of a second, the loop
 * modes it fires in, and its end through Stop, a second Start or destruction.
 */
#include "framework/CMacPeriodical.h"

#include "AppKit/NSRunLoop.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tn::test::HeadlessApp;

TEST(CMacPeriodicalTest, TicksOfASixtiethInTheDefaultAndModalPanelModes)
{
    HeadlessApp headless;
    std::vector<unsigned> ids;
    CMacPeriodical timer;
    EXPECT_EQ(timer.Start([&](unsigned id) { ids.push_back(id); }, 7, 6), 7u);
    EXPECT_EQ(timer.GetID(), 7u);
    // Six sixtieths are 0.1 s, so one second holds ten ticks; the extra microsecond lets in the
    // tenth, due right at the edge.
    headless.runFor(1.0 + 1e-6);
    EXPECT_EQ(ids.size(), 10u);
    headless.runFor(0.5 + 1e-6, NSModalPanelRunLoopMode);
    EXPECT_EQ(ids.size(), 15u);
    // Event tracking is not among the timer's modes, so the count stands still.
    headless.runFor(0.5, NSEventTrackingRunLoopMode);
    EXPECT_EQ(ids.size(), 15u);
    EXPECT_EQ(ids.front(), 7u);

    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    headless.runFor(1.0);
    EXPECT_EQ(ids.size(), 15u);
}

TEST(CMacPeriodicalTest, RestartReplacesAndDestructionStops)
{
    HeadlessApp headless;
    int first = 0, second = 0;
    {
        CMacPeriodical never;
        // Stopping a timer that was never started must do no harm.
        never.Stop();
        CMacPeriodical timer;
        timer.Start([&](unsigned) { ++first; }, 1, 60);
        timer.Start([&](unsigned) { ++second; }, 2, 30);
        EXPECT_EQ(timer.GetID(), 2u);
        headless.runFor(1.0 + 1e-6);
    }
    EXPECT_EQ(first, 0);
    // 30 sixtieths are 0.5 s, so one second gives two ticks.
    EXPECT_EQ(second, 2);
    EXPECT_EQ(NSRunLoop::currentRunLoop().timerCount(), 1u); // the harness's own guard
}

}
