#include "scripting/AE.h"

#include "app/Globals.h"

bool AE_CanInteract()
{
    // Every event reaches a program that runs in the user's session, so the
    // user is always there to answer.
    gSuppressAlerts = false;
    return true;
}
