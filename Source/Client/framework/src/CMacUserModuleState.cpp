/*
 * Hands out the one shared menu state, created on the first call.
 */
#include "CMacUserModuleState.h"

CMacUserModuleState& XGetMacUserModuleState()
{
    static CMacUserModuleState state;
    return state;
}
