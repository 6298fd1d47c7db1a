#pragma once

#include "AppKit/NSTimer.h"

#include <functional>

class CMacDialog;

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
    // tick. Returns the id.
    unsigned int Start(TickHandler handler, unsigned int id, unsigned long ticks);
    // The dialog form: each tick goes to the dialog's OnTimer, and a tick
    // that ended the dialog also ends its modal run.
    unsigned int Start(CMacDialog& dialog, unsigned int id, unsigned long ticks);
    void Stop();
    unsigned int GetID() const { return m_id; }
    bool IsRunning() const { return m_timer != nullptr; }

private:
    unsigned int m_id = 0;
    NSRef<NSTimer> m_timer;
};
