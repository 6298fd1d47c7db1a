#pragma once

#include "AppKit/NSTimer.h"

#include <functional>

class XDialog;

// A repeating timer of a dialog, counted in ticks of 1/60 second, that
// fires in the default and the modal-panel run-loop modes, so it keeps
// running while its dialog runs modally.
class CMacPeriodical {
public:
    using TickHandler = std::function<void(unsigned int id)>;

    CMacPeriodical() = default;
    ~CMacPeriodical();
    CMacPeriodical(const CMacPeriodical&) = delete;
    CMacPeriodical& operator=(const CMacPeriodical&) = delete;

    // Starts (or restarts) the timer: the handler receives the id at every
    // tick. Returns the id. (The dialog form, which calls the dialog's
    // OnTimer, comes with the dialogs.)
    unsigned int Start(TickHandler handler, unsigned int id, unsigned long ticks);
    void Stop();
    unsigned int GetID() const { return m_id; }
    bool IsRunning() const { return m_timer != nullptr; }

private:
    unsigned int m_id = 0;
    NSRef<NSTimer> m_timer;
};
