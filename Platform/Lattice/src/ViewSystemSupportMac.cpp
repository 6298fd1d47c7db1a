/*
 * Translates AppKit's modifier and event-phase bits into IEvent values: modifiers add up in one
 * mask, while a phase yields a single value.
 */
#include "Lattice/ViewSystemSupportMac.h"

uint32_t ViewSystemSupportMac::GetModifiersFromOSModifierFlags(unsigned long flags)
{
    uint32_t m = 0;
    // Bits outside 16 to 20 are dropped; 0x120000 gives shift and command.
    if (flags & (1ul << 16))
        m |= IEvent::kCapsLockKey;
    if (flags & (1ul << 17))
        m |= IEvent::kShiftKey;
    if (flags & (1ul << 18))
        m |= IEvent::kControlKey;
    if (flags & (1ul << 19))
        m |= IEvent::kOptionKey;
    if (flags & (1ul << 20))
        m |= IEvent::kCommandKey;
    return m;
}

IEvent::Phase ViewSystemSupportMac::NSEventPhaseToIEventPhase(unsigned long phase)
{
    // The lowest set bit wins: 5 gives kPhaseBegan.
    if (phase & 1)
        return IEvent::kPhaseBegan;
    if (phase & 2)
        return IEvent::kPhaseStationary;
    if (phase & 4)
        return IEvent::kPhaseChanged;
    if (phase & 8)
        return IEvent::kPhaseEnded;
    if (phase & 16)
        return IEvent::kPhaseCancelled;
    if (phase & 32)
        return IEvent::kPhaseMayBegin;
    return IEvent::kPhaseNone;
}
