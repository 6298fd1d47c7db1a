#pragma once

#include "XServer.h"

#include "AppKit/NSObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class GtkPresenter;
class NSWindow;

namespace tn::test {

// The presenter on the process's private X server: each test gets a fresh
// stand-in state with the presenter installed, and its windows go with it.
class PresenterTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the application's run loop (GLib's, through the presenter's
    // clock) until the condition holds; false when the hang guard passes
    // first.
    bool runUntil(const std::function<bool()>& condition, double seconds = 30);
    void runFor(double seconds);
    // The window is mapped on the X server and painted.
    bool waitForWindow(NSWindow& window);
    // xdotool's commands, run while the run loop serves the display.
    bool xdotool(const std::vector<std::string>& commands);

    const std::string& display() const;
    GtkPresenter* presenter() const { return m_presenter; }

private:
    GtkPresenter* m_presenter = nullptr;
};

// The screenshot folder for the record.
std::string ScreenshotPath(const std::string& name);

}
