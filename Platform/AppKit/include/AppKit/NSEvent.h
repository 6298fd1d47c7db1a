#pragma once

#include "AppKit/NSObject.h"
#include "CoreGraphics/CGGeometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum NSEventType : unsigned {
    NSEventTypeLeftMouseDown = 1,
    NSEventTypeLeftMouseUp = 2,
    NSEventTypeRightMouseDown = 3,
    NSEventTypeRightMouseUp = 4,
    NSEventTypeMouseMoved = 5,
    NSEventTypeLeftMouseDragged = 6,
    NSEventTypeRightMouseDragged = 7,
    NSEventTypeMouseEntered = 8,
    NSEventTypeMouseExited = 9,
    NSEventTypeKeyDown = 10,
    NSEventTypeKeyUp = 11,
    NSEventTypeFlagsChanged = 12,
    NSEventTypeApplicationDefined = 15,
    NSEventTypeBeginGesture = 19,
    NSEventTypeEndGesture = 20,
    NSEventTypeScrollWheel = 22,
    NSEventTypeOtherMouseDown = 25,
    NSEventTypeOtherMouseUp = 26,
    NSEventTypeOtherMouseDragged = 27,
    NSEventTypeMagnify = 30,
    NSEventTypeSwipe = 31,
};

// Phases of a trackpad scroll or gesture, as masks.
enum NSEventPhase : NSUInteger {
    NSEventPhaseNone = 0,
    NSEventPhaseBegan = 0x1,
    NSEventPhaseStationary = 0x2,
    NSEventPhaseChanged = 0x4,
    NSEventPhaseEnded = 0x8,
    NSEventPhaseCancelled = 0x10,
    NSEventPhaseMayBegin = 0x20,
};

// One finger on the trackpad: its identity lasts while the finger stays
// down; the position runs from 0 to 1 over the pad, y up.
struct NSTouch {
    std::string identity;
    CGPoint normalizedPosition;
    NSUInteger phase = NSEventPhaseNone; // NSTouchPhase: the NSEventPhase masks
};
inline constexpr NSUInteger NSTouchPhaseAny = ~NSUInteger(0);

using NSEventMask = uint64_t;
inline constexpr NSEventMask NSEventMaskAny = ~NSEventMask(0);
constexpr NSEventMask NSEventMaskFromType(NSEventType type) { return NSEventMask(1) << type; }

enum NSEventModifierFlags : NSUInteger {
    NSEventModifierFlagCapsLock = 1 << 16,
    NSEventModifierFlagShift = 1 << 17,
    NSEventModifierFlagControl = 1 << 18,
    NSEventModifierFlagOption = 1 << 19,
    NSEventModifierFlagCommand = 1 << 20,
    NSEventModifierFlagDeviceIndependentFlagsMask = 0xffff0000UL,
};

// One input event. Characters are UTF-8; locations are in the window's
// coordinates (origin lower left).
class NSEvent : public NSObject {
    NS_DECLARE_CLASS(NSEvent)
public:
    static NSRef<NSEvent> keyEvent(NSEventType type, CGPoint location, NSUInteger modifierFlags, double timestamp,
        NSInteger windowNumber, std::string characters, std::string charactersIgnoringModifiers, bool isARepeat,
        unsigned short keyCode);
    static NSRef<NSEvent> mouseEvent(NSEventType type, CGPoint location, NSUInteger modifierFlags, double timestamp,
        NSInteger windowNumber, NSInteger clickCount);
    // A scroll by the deltas in points (positive: content moves right, down).
    static NSRef<NSEvent> scrollEvent(CGPoint location, NSUInteger modifierFlags, double timestamp,
        NSInteger windowNumber, CGFloat deltaX, CGFloat deltaY);
    // The trackpad's values of a scroll or gesture event.
    struct GestureValues {
        CGFloat deltaX = 0, deltaY = 0, deltaZ = 0;
        CGFloat scrollingDeltaX = 0, scrollingDeltaY = 0;
        CGFloat magnification = 0;
        NSUInteger phase = NSEventPhaseNone, momentumPhase = NSEventPhaseNone;
        std::vector<NSTouch> touches;
    };
    // A trackpad scroll (type 22) or a gesture (19, 20, 30, 31).
    static NSRef<NSEvent> gestureEvent(NSEventType type, CGPoint location, NSUInteger modifierFlags, double timestamp,
        NSInteger windowNumber, GestureValues values);
    static NSRef<NSEvent> otherEvent(NSEventType type, CGPoint location, NSUInteger modifierFlags, double timestamp,
        NSInteger windowNumber, short subtype, NSInteger data1, NSInteger data2);
    // What the desktop's input method is composing, as a key-down without
    // characters: the text (empty once the composition ends or is dropped)
    // and the caret in it, in UTF-16 units. The key's handler hands it to
    // its text input client as marked text.
    struct Composition {
        std::string text;
        NSUInteger caret = 0;
    };
    static NSRef<NSEvent> compositionEvent(double timestamp, NSInteger windowNumber, Composition composition);

    // Where the pointer is, in screen coordinates: the last mouse event the
    // application sent to a window (or with no window, its own location).
    static CGPoint mouseLocation();
    static void noteMouseLocation(CGPoint screenPoint);

    NSEventType type() const { return m_type; }
    CGPoint locationInWindow() const { return m_location; }
    NSUInteger modifierFlags() const { return m_modifierFlags; }
    double timestamp() const { return m_timestamp; }
    void setTimestamp(double t) { m_timestamp = t; }
    NSInteger windowNumber() const { return m_windowNumber; }
    const std::string& characters() const { return m_characters; }
    const std::string& charactersIgnoringModifiers() const { return m_charactersIgnoringModifiers; }
    bool isARepeat() const { return m_isARepeat; }
    unsigned short keyCode() const { return m_keyCode; }
    NSInteger clickCount() const { return m_clickCount; }
    // The button of a mouse event: 0 left, 1 right, 2 and up the others.
    NSInteger buttonNumber() const { return m_buttonNumber; }
    void setButtonNumber(NSInteger button) { m_buttonNumber = button; }
    short subtype() const { return m_subtype; }
    NSInteger data1() const { return m_data1; }
    NSInteger data2() const { return m_data2; }
    CGFloat deltaX() const { return m_deltaX; }
    CGFloat deltaY() const { return m_deltaY; }
    CGFloat deltaZ() const { return m_gesture.deltaZ; }
    CGFloat scrollingDeltaX() const { return m_gesture.scrollingDeltaX; }
    CGFloat scrollingDeltaY() const { return m_gesture.scrollingDeltaY; }
    CGFloat magnification() const { return m_gesture.magnification; }
    NSUInteger phase() const { return m_gesture.phase; }
    NSUInteger momentumPhase() const { return m_gesture.momentumPhase; }
    // The touches whose phase is in the mask (the view is not used: every
    // touch is on the one trackpad).
    std::vector<NSTouch> touchesMatchingPhase(NSUInteger phaseMask, const NSObject* view) const;
    const std::optional<Composition>& composition() const { return m_composition; }
    bool matchesMask(NSEventMask mask) const { return (mask & NSEventMaskFromType(m_type)) != 0; }

private:
    NSEvent() = default;
    NSEventType m_type = NSEventTypeApplicationDefined;
    CGPoint m_location;
    NSUInteger m_modifierFlags = 0;
    double m_timestamp = 0;
    NSInteger m_windowNumber = 0;
    std::string m_characters;
    std::string m_charactersIgnoringModifiers;
    bool m_isARepeat = false;
    unsigned short m_keyCode = 0;
    NSInteger m_clickCount = 0;
    NSInteger m_buttonNumber = 0;
    short m_subtype = 0;
    NSInteger m_data1 = 0;
    NSInteger m_data2 = 0;
    CGFloat m_deltaX = 0;
    CGFloat m_deltaY = 0;
    GestureValues m_gesture;
    std::optional<Composition> m_composition;
};
