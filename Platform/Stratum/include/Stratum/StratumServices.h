#pragma once

// Small start-up and running services of the engine that have no real work
// in this build: they answer sensibly and count what is asked of them.

#include "Plinth/unistring.h"

#include <atomic>
#include <cstdint>
#include <filesystem>

namespace Vireo {

class RCNetworkStack {
public:
    static void Initialize(void* orb, bool server);
    static bool IsInitialized();
};

// The user's folder of settings: $XDG_CONFIG_HOME, else ~/.config.
std::filesystem::path GetUserConfigFolder();

namespace OpenSSL {
// The per-user folder for certificates of an application type and version:
// $XDG_CONFIG_HOME (or ~/.config)/TablinumNova/<type>-<version>/pem.
unistring GetDefaultPemDirectory(int32_t applicationType, int32_t version);
}

// The engine's page cache. The flush delay (in the engine's units; 0
// writes changes at once) is kept as given: SQLite writes each commit.
class HCacheMgr {
public:
    static HCacheMgr gHCacheMgr;

    static void FlushEntireCache();
    static int GetFlushCount();
    void SetFlushDelay(int32_t delay) { m_flushDelay = delay; }
    int32_t GetFlushDelay() const { return m_flushDelay; }

private:
    std::atomic<int32_t> m_flushDelay = 0;
};

}
