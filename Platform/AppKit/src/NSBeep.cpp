#include "AppKit/NSBeep.h"

namespace {

int sBeeps = 0;
void (*sHandler)() = nullptr;

}

void NSBeep()
{
    ++sBeeps;
    if (sHandler)
        sHandler();
}

int NSBeepCount()
{
    return sBeeps;
}

void NSSetBeepHandler(void (*handler)())
{
    sHandler = handler;
}

void NSResetBeeps()
{
    sBeeps = 0;
}
