#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

// The model of the connection-lost dialog, made by the session for one
// dialog run: the dialog retries through it while the user decides. The
// session's own model binds the reconnect and re-login to the session.
class NetworkResilienceModel {
public:
    NetworkResilienceModel();
    virtual ~NetworkResilienceModel() = default;

    // Reconnects the session's dead files (with the user asked when
    // interactive); true when that worked.
    virtual bool AttemptReconnect(bool interactive);
    // Logs in again where a reconnected file needs it; true when all went
    // well. A cancelled or refused login makes further tries pointless.
    virtual bool AttemptReauthenticateIfNeeded();
    virtual bool GetResult() const { return m_result; }
    // True: the user chose to reconnect.
    virtual void SetResult(bool result) { m_result = result; }
    // One of the files whose connection is lost; empty when none is.
    virtual Vireo::unistring GetDeadFileName() const;
    // Whole seconds since the model was made.
    virtual int64_t GetElapsedTime() const;
    virtual bool ShouldAbort() const { return m_shouldAbort; }

protected:
    // A re-login's result: codes 1 (cancelled) and 212 (refused) end the tries.
    bool NoteReauthenticateResult(int16_t code);

private:
    bool m_result = false;
    bool m_shouldAbort = false;
    double m_createdAt;
};
