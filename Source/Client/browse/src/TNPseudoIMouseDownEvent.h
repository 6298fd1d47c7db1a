#pragma once

#include "Lattice/IEvent.h"

#include <memory>

// The mouse-down handed to the engine when a go-to put off by a trigger
// script is repeated: the click's buttons and modifiers, at no place.
class TNPseudoIMouseDownEvent : public IMouseButtonDownEvent {
public:
    TNPseudoIMouseDownEvent(uint64_t modifiers, int32_t clickCount, int32_t button, bool synthesized);
    static std::unique_ptr<TNPseudoIMouseDownEvent> CreateEvent(const IMouseButtonDownEvent* event);
};
