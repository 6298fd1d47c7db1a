/*
 * Builds a mouse-down from given values or from an existing event, whose position is not carried
 * over.
 */
#include "TNPseudoIMouseDownEvent.h"

TNPseudoIMouseDownEvent::TNPseudoIMouseDownEvent(uint64_t modifiers, int32_t clickCount, int32_t button,
    bool isSynthesized)
{
    // Just the low 32 bits of the modifiers are kept.
    this->modifiers = uint32_t(modifiers);
    this->clickCount = clickCount;
    this->button = button;
    synthesized = isSynthesized;
    location = rootLocation = { -1, -1 };
}

std::unique_ptr<TNPseudoIMouseDownEvent> TNPseudoIMouseDownEvent::CreateEvent(const IMouseButtonDownEvent* event)
{
    // No event in gives no event out.
    if (!event)
        return nullptr;
    return std::make_unique<TNPseudoIMouseDownEvent>(event->modifiers, event->clickCount, event->button,
        event->synthesized);
}
