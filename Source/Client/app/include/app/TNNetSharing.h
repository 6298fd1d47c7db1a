#pragma once

#include "Stratum/DBError.h"

#include <cstdint>

namespace Vireo {
class DBFileUser;
}

// The network sharing switch: "TNNetSharing" / "Enabled", 1 on, 0 off.
// The cached reading: 0 not read yet, 1 off, 2 on.
extern uint8_t gTNNetSharingFromRegistry;

void WriteTNNetSharingToRegistry(bool on);
void ReadTNNetSharingFromRegistry(bool& on);
bool IsTNNetSharingFromRegistryOn();

// Where a request to share comes from: a script or Apple event is asked
// about before it turns the switch on.
enum class SharingRequest { kUser, kScripted };

// Switches a file between the current and the backward-compatible
// multi-user mode. Error 9 without access right 8; error 1 when a scripted
// request would turn sharing on and the user declines.
Vireo::DBError SetBackwardCompatibleMultiUserMode(Vireo::DBFileUser& fileUser, bool on, bool keepAccounts,
    SharingRequest request = SharingRequest::kScripted);
