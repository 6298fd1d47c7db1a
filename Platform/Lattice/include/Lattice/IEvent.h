#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The events of the view system. The event system fills the location in the
// coordinates of the view an event is delivered to; the root location stays
// in the root view's coordinates.
class IEvent {
public:
    enum Type : int32_t {
        kMouseDown,
        kMouseUp,
        kMouseMove,
        kMouseDragBegin,
        kMouseDrag,
        kMouseDragEnd,
        kMouseEnter,
        kMouseLeave,
        kScrollWheel,
        kGesture,
        kKeyDown,
        kKeyUp,
        kKeyModifiersChanged,
        kTextInsertion,
        kSetMarkedText,
        kUnmarkText,
    };

    // Modifier bits.
    static constexpr uint32_t kShiftKey = 1;
    static constexpr uint32_t kControlKey = 2;
    static constexpr uint32_t kOptionKey = 4;
    static constexpr uint32_t kCommandKey = 8;
    static constexpr uint32_t kCapsLockKey = 16;

    enum Phase : int32_t { kPhaseNone, kPhaseBegan, kPhaseStationary, kPhaseChanged, kPhaseEnded, kPhaseCancelled, kPhaseMayBegin };

    // An underline of marked text; the last index is inclusive.
    struct IMEUnderline {
        int32_t first = 0;
        int32_t last = 0;
        bool thick = false;
        friend bool operator==(const IMEUnderline&, const IMEUnderline&) = default;
    };

    // A native key event travelling with a view-system event, freed by the
    // destroy function that came with it when the last event copy goes.
    using NativeEvent = std::shared_ptr<void>;
    using DestroyFunction = void (*)(void*);
    static NativeEvent AdoptNativeEvent(void* event, DestroyFunction destroy);

    explicit IEvent(Type type) : m_type(type) {}
    virtual ~IEvent() = default;

    Type GetType() const { return m_type; }
    double timestamp = 0;
    uint32_t modifiers = 0;
    Vireo::CoordPoint location;
    Vireo::CoordPoint rootLocation;

private:
    Type m_type;
};

class IMouseEvent : public IEvent {
public:
    using IEvent::IEvent;
    int32_t button = 0; // 0 primary, 1 secondary
    int32_t clickCount = 0;
    bool synthesized = false; // made by the program, not the window
};

class IMouseButtonDownEvent : public IMouseEvent {
public:
    IMouseButtonDownEvent() : IMouseEvent(kMouseDown) {}
};

class IMouseButtonUpEvent : public IMouseEvent {
public:
    IMouseButtonUpEvent() : IMouseEvent(kMouseUp) {}
};

class IMouseMoveEvent : public IMouseEvent {
public:
    IMouseMoveEvent() : IMouseEvent(kMouseMove) {}
};

// Begin, drag and end share one record; the type tells them apart.
class IMouseDragEvent : public IMouseEvent {
public:
    explicit IMouseDragEvent(Type type = kMouseDrag) : IMouseEvent(type) {}
    Vireo::CoordPoint downLocation; // where the button went down, in the same coordinates
    // The same point in root coordinates, when the event system knows it:
    // a view the event is passed on to gets downLocation in its own.
    std::optional<Vireo::CoordPoint> rootDownLocation;
};

class IMouseEnterEvent : public IMouseEvent {
public:
    IMouseEnterEvent() : IMouseEvent(kMouseEnter) {}
};

class IMouseLeaveEvent : public IMouseEvent {
public:
    IMouseLeaveEvent() : IMouseEvent(kMouseLeave) {}
};

class IScrollWheelEvent : public IEvent {
public:
    IScrollWheelEvent() : IEvent(kScrollWheel) {}
    double deltaX = 0, deltaY = 0, deltaZ = 0;
    Phase phase = kPhaseNone;
    Phase momentumPhase = kPhaseNone;
};

// Kinds 1 and 2 are the two swipe directions, 3 and 4 magnify in and out.
class IGestureEvent : public IEvent {
public:
    IGestureEvent() : IEvent(kGesture) {}
    int32_t kind = 0;
    int32_t phase = 0;
    Vireo::CoordPoint delta;
};

class IKeyEvent : public IEvent {
public:
    using IEvent::IEvent;
    std::string characters; // UTF-8
    std::string charactersIgnoringModifiers;
    uint16_t keyCode = 0;
    NativeEvent nativeEvent;
};

class IKeyDownEvent : public IKeyEvent {
public:
    IKeyDownEvent() : IKeyEvent(kKeyDown) {}
};

class IKeyUpEvent : public IKeyEvent {
public:
    IKeyUpEvent() : IKeyEvent(kKeyUp) {}
};

class IKeyModifiersChangedEvent : public IEvent {
public:
    IKeyModifiersChangedEvent() : IEvent(kKeyModifiersChanged) {}
};

class ITextInputInsertEvent : public IEvent {
public:
    ITextInputInsertEvent() : IEvent(kTextInsertion) {}
    std::string text; // UTF-8
    int32_t inputKind = 0;
    bool fromKeyDown = false;
    NativeEvent keyEvent;
    bool hasReplacementRange = false;
    int32_t replacementFirst = 0;
    int32_t replacementLast = -1; // inclusive
};

class ITextInputSetMarkedTextEvent : public IEvent {
public:
    ITextInputSetMarkedTextEvent() : IEvent(kSetMarkedText) {}
    std::string text; // UTF-8
    int32_t replacementFirst = 0, replacementLast = -1;
    int32_t markedFirst = 0, markedLast = -1;
    bool hasSelection = false;
    int32_t selectionFirst = 0, selectionLast = -1;
    std::vector<IMEUnderline> underlines;
    NativeEvent keyEvent;
};

class ITextInputUnmarkTextEvent : public IEvent {
public:
    ITextInputUnmarkTextEvent() : IEvent(kUnmarkText) {}
};
