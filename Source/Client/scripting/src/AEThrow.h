#pragma once

#include "Carbon/MacTypes.h"

// Scripting failures travel as a thrown OSErr: these make sure the thrown
// value has that type.
[[noreturn]] inline void ThrowOSErr(OSErr error)
{
    throw error;
}

inline void ThrowIfOSErr(OSErr error)
{
    if (error != 0)
        throw error;
}
