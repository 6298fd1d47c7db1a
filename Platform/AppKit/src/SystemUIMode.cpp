/*
 * Remembers the mode and options last set and hands them back, skipping null out pointers; values
 * are not checked.
 */
#include "AppKit/SystemUIMode.h"

namespace {

uint32_t gMode = kUIModeNormal;
uint32_t gOptions = 0;

}

int SetSystemUIMode(uint32_t mode, uint32_t options)
{
    gMode = mode;
    gOptions = options;
    return 0;
}

void GetSystemUIMode(uint32_t* mode, uint32_t* options)
{
    if (mode)
        *mode = gMode;
    if (options)
        *options = gOptions;
}
