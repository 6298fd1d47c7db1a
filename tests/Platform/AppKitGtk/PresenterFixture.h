#pragma once

#include "XServer.h"

#include "AppKit/NSObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GtkPresenter;
class NSWindow;
typedef struct _GtkWidget GtkWidget;

namespace tn::test {

// The presenter on the process's private X server: each test gets a fresh
// stand-in state with the presenter installed, and its windows go with it.
class PresenterTest : public testing::Test {
public:
    struct Answer {
        std::string display;
        std::function<GtkWidget*()> find;
        std::vector<std::string> commands;
        unsigned source = 0;
        std::unique_ptr<ChildProcess> tool;
    };

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the application's run loop (GLib's, through the presenter's
    // clock) until the condition holds; false when the hang guard passes
    // first.
    bool runUntil(const std::function<bool()>& condition, double seconds = 30);
    // The window is mapped on the X server and painted.
    bool waitForWindow(NSWindow& window);
    // xdotool's commands, run while the run loop serves the display.
    bool xdotool(const std::vector<std::string>& commands);

    // A user at the desktop: once find() names a GTK window that is mapped
    // and ready (looked for also while a dialog's or a menu's own loop
    // runs), xdotool's commands run on it, "{window}" standing for its X
    // window. The commands run once.
    void answerWhenShown(std::function<GtkWidget*()> find, std::vector<std::string> commands);

    const std::string& display() const;
    GtkPresenter* presenter() const { return m_presenter; }

private:
    GtkPresenter* m_presenter = nullptr;
    std::vector<std::unique_ptr<Answer>> m_answers;
};

// The first mapped GTK toplevel the predicate takes, or null.
GtkWidget* FindShownToplevel(const std::function<bool(GtkWidget*)>& predicate);

// The screenshot folder for the record.
std::string ScreenshotPath(const std::string& name);

}
