#pragma once

#include "Lattice/IEvent.h"

#include <cstdint>

// Conversions from the native event values to the view system's.
class ViewSystemSupportMac {
public:
    // Native modifier flags (caps lock 1<<16, shift 1<<17, control 1<<18,
    // option 1<<19, command 1<<20) to IEvent's modifier bits.
    static uint32_t GetModifiersFromOSModifierFlags(unsigned long flags);
    // A native phase mask (began 1, stationary 2, changed 4, ended 8,
    // cancelled 16, may begin 32) to IEvent's phase.
    static IEvent::Phase NSEventPhaseToIEventPhase(unsigned long phase);
};
