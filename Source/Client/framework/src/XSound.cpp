/*
 * Plays the system beep; the short argument has no effect.
 */
#include "framework/XSound.h"

#include "AppKit/NSBeep.h"

void XSound::SysBeep(short)
{
    NSBeep();
}
