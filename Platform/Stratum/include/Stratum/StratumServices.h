#pragma once

// Small start-up and running services of the engine that have no real work
// in this build: they answer sensibly and count what is asked of them.

#include "Plinth/unistring.h"

#include <cstdint>

namespace Vireo {

class RCNetworkStack {
public:
    static void Initialize(void* orb, bool server);
    static bool IsInitialized();
};

namespace OpenSSL {
// The per-user folder for certificates of an application type and version:
// $XDG_CONFIG_HOME (or ~/.config)/TablinumNova/<type>-<version>/pem.
unistring GetDefaultPemDirectory(int32_t applicationType, int32_t version);
}

class HCacheMgr {
public:
    static void FlushEntireCache();
    static int GetFlushCount();
};

}
