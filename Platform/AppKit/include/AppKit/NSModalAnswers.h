#pragma once

#include "AppKit/NSObject.h"

#include <functional>
#include <optional>

class NSWindow;

using NSModalResponse = NSInteger;
inline constexpr NSModalResponse NSModalResponseOK = 1;
inline constexpr NSModalResponse NSModalResponseCancel = 0;
inline constexpr NSModalResponse NSModalResponseStop = -1000;
inline constexpr NSModalResponse NSModalResponseAbort = -1001;
inline constexpr NSModalResponse NSModalResponseContinue = -1002;
inline constexpr NSModalResponse NSAlertFirstButtonReturn = 1000;
inline constexpr NSModalResponse NSAlertSecondButtonReturn = 1001;
inline constexpr NSModalResponse NSAlertThirdButtonReturn = 1002;

// Scripted answers for modal windows, panels and alerts, so that no person
// is needed: each modal run takes the next answer. The modal session runs
// for `after` seconds (in the modal-panel mode, so its timers and idle
// notifications happen), then `action` runs with the modal window, and the
// session ends with `response`.
struct NSModalAnswer {
    NSModalResponse response = NSModalResponseOK;
    double after = 0;
    std::function<void(NSWindow*)> action;
    // An alert's check box is ticked when the answer is given.
    bool suppression = false;
};

class NSModalAnswers {
public:
    static void push(NSModalAnswer answer);
    static std::optional<NSModalAnswer> pop();
    static size_t count();
    static void clear();
};
