/*
 * Builds events through one factory for each kind, which fills in the fields that kind uses and
 * leaves the others at the class's defaults. The pointer's last position is kept apart from the
 * events, as one value for the process: mouseLocation gives back what noteMouseLocation was last
 * told, and making a mouse event does not change it.
 */
#include "AppKit/NSEvent.h"

NS_DEFINE_CLASS(NSEvent, NSObject, nullptr)

NSRef<NSEvent> NSEvent::keyEvent(NSEventType type, CGPoint location, NSUInteger modifierFlags, double timestamp,
    NSInteger windowNumber, std::string characters, std::string charactersIgnoringModifiers, bool isARepeat,
    unsigned short keyCode)
{
    NSRef<NSEvent> e(new NSEvent());
    e->m_type = type;
    e->m_location = location;
    e->m_modifierFlags = modifierFlags;
    e->m_timestamp = timestamp;
    e->m_windowNumber = windowNumber;
    e->m_characters = std::move(characters);
    e->m_charactersIgnoringModifiers = std::move(charactersIgnoringModifiers);
    e->m_isARepeat = isARepeat;
    e->m_keyCode = keyCode;
    return e;
}

// Composed text travels as a key-down event with no characters and key code 0, so code that
// handles key-down events receives these too and must expect the empty text.
NSRef<NSEvent> NSEvent::compositionEvent(double timestamp, NSInteger windowNumber, Composition composition)
{
    NSRef<NSEvent> e = keyEvent(NSEventTypeKeyDown, {}, 0, timestamp, windowNumber, {}, {}, false, 0);
    e->m_composition = std::move(composition);
    return e;
}

NSRef<NSEvent> NSEvent::mouseEvent(NSEventType type, CGPoint location, NSUInteger modifierFlags, double timestamp,
    NSInteger windowNumber, NSInteger clickCount)
{
    NSRef<NSEvent> e(new NSEvent());
    e->m_type = type;
    e->m_location = location;
    e->m_modifierFlags = modifierFlags;
    e->m_timestamp = timestamp;
    e->m_windowNumber = windowNumber;
    e->m_clickCount = clickCount;
    // The button follows from the event type. The "other" types do not say which further button it
    // was, so they share number 2, and the remaining types keep the default.
    switch (type) {
    case NSEventTypeRightMouseDown:
    case NSEventTypeRightMouseUp:
    case NSEventTypeRightMouseDragged:
        e->m_buttonNumber = 1;
        break;
    case NSEventTypeOtherMouseDown:
    case NSEventTypeOtherMouseUp:
    case NSEventTypeOtherMouseDragged:
        e->m_buttonNumber = 2;
        break;
    default:
        break;
    }
    return e;
}

// The subtype and the two data values are stored as given; what they mean depends on the type.
NSRef<NSEvent> NSEvent::otherEvent(NSEventType type, CGPoint location, NSUInteger modifierFlags, double timestamp,
    NSInteger windowNumber, short subtype, NSInteger data1, NSInteger data2)
{
    NSRef<NSEvent> e(new NSEvent());
    e->m_type = type;
    e->m_location = location;
    e->m_modifierFlags = modifierFlags;
    e->m_timestamp = timestamp;
    e->m_windowNumber = windowNumber;
    e->m_subtype = subtype;
    e->m_data1 = data1;
    e->m_data2 = data2;
    return e;
}

NSRef<NSEvent> NSEvent::scrollEvent(CGPoint location, NSUInteger modifierFlags, double timestamp,
    NSInteger windowNumber, CGFloat deltaX, CGFloat deltaY)
{
    NSRef<NSEvent> e(new NSEvent());
    e->m_type = NSEventTypeScrollWheel;
    e->m_location = location;
    e->m_modifierFlags = modifierFlags;
    e->m_timestamp = timestamp;
    e->m_windowNumber = windowNumber;
    e->m_deltaX = deltaX;
    e->m_deltaY = deltaY;
    // The deltas are stored twice, so that readers of the plain fields and readers of the gesture
    // values see the same scroll.
    e->m_gesture.scrollingDeltaX = deltaX;
    e->m_gesture.scrollingDeltaY = deltaY;
    return e;
}

NSRef<NSEvent> NSEvent::gestureEvent(NSEventType type, CGPoint location, NSUInteger modifierFlags, double timestamp,
    NSInteger windowNumber, GestureValues values)
{
    NSRef<NSEvent> e(new NSEvent());
    e->m_type = type;
    e->m_location = location;
    e->m_modifierFlags = modifierFlags;
    e->m_timestamp = timestamp;
    e->m_windowNumber = windowNumber;
    // Copied out before values is moved into the event.
    e->m_deltaX = values.deltaX;
    e->m_deltaY = values.deltaY;
    e->m_gesture = std::move(values);
    return e;
}

std::vector<NSTouch> NSEvent::touchesMatchingPhase(NSUInteger phaseMask, const NSObject*) const
{
    std::vector<NSTouch> out;
    for (const NSTouch& t : m_gesture.touches) {
        // Phases are bits, so a mask of two phases picks the touches in either. The result holds
        // copies, in the order of the event.
        if (phaseMask == NSTouchPhaseAny || (t.phase & phaseMask))
            out.push_back(t);
    }
    return out;
}

namespace {
// The last point noted, in screen coordinates and not those of a window.
CGPoint gMouseLocation;
}

CGPoint NSEvent::mouseLocation() { return gMouseLocation; }

void NSEvent::noteMouseLocation(CGPoint screenPoint) { gMouseLocation = screenPoint; }
