/*
 * Gives the default answers of a reconnect model: reconnecting fails, reauthentication counts as
 * done and no file is named.
 */
#include "files/NetworkResilienceModel.h"

#include "AppKit/NSClock.h"

#include <cmath>

NetworkResilienceModel::NetworkResilienceModel() : m_createdAt(NSClock::Current().now()) {}

bool NetworkResilienceModel::AttemptReconnect(bool) { return false; }

bool NetworkResilienceModel::AttemptReauthenticateIfNeeded() { return true; }

Vireo::unistring NetworkResilienceModel::GetDeadFileName() const { return {}; }

int64_t NetworkResilienceModel::GetElapsedTime() const
{
    // Rounds down: 2.9 gives 2.
    return int64_t(std::floor(NSClock::Current().now() - m_createdAt));
}

// Codes 1 and 212 also set the abort flag; other nonzero codes just return false.
bool NetworkResilienceModel::NoteReauthenticateResult(int16_t code)
{
    constexpr int16_t kCancelled = 1, kLoginRefused = 212;
    if (code == kCancelled || code == kLoginRefused)
        m_shouldAbort = true;
    return code == 0;
}
