#pragma once

#include "HeadlessApp.h"

#include "framework/XDialog.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

#include <functional>
#include <memory>

// Template id of IDD_SPECIFY_NUMBER, the description of one control of each kind
// that the dialog layer's cases share.
inline constexpr unsigned kNumberDialog = 1498;

// A headless application on a virtual clock, with helpers that act on the
// modal dialog while it runs.
class DialogFixture {
public:
    DialogFixture();
    ~DialogFixture();

    tn::test::HeadlessApp& app() { return *m_app; }
    // Runs the action inside the modal run, after `after` virtual seconds.
    void during(double after, std::function<void()> action);
    // Clicks the control with the tag in the modal window, later.
    void clickLater(double after, NSInteger tag);

private:
    std::unique_ptr<tn::test::HeadlessApp> m_app;
};

NSView* ControlOf(CMacDialog& dialog, NSInteger tag);
