/*
 * Asks the system for leave to interact with the user and lifts alert suppression only once that
 * succeeds.
 */
#include "framework/UserInteraction.h"

#include "framework/ShellGlobals.h"

#include "Carbon/AppleEvents.h"

bool AE_CanInteract()
{
    NMRec request;
    request.qType = 8;
    request.nmMark = 1;
    constexpr long kAEDefaultTimeout = -1;
    if (AEInteractWithUser(kAEDefaultTimeout, &request, {}) != noErr)
        return false;
    gSuppressAlerts = false;
    return true;
}
