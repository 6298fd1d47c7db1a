#include "dialogs/UserCancel.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSClock.h"

namespace {

// A mode without timers or sources, so that looking at the queue runs nothing.
const NSRunLoopMode kCancelCheckMode = "TNUserCancelCheckMode";

constexpr unsigned short kEscapeKeyCode = 53;

bool IsCancelKey(const NSEvent& event)
{
    if (event.keyCode() == kEscapeKeyCode || event.characters() == "\x1b")
        return true;
    bool command = (event.modifierFlags() & NSEventModifierFlagCommand) != 0;
    return command && (event.characters() == "." || event.charactersIgnoringModifiers() == ".");
}

}

bool CheckEventQueueForUserCancel()
{
    if (!NSApp)
        return false;
    constexpr NSEventMask keyDown = NSEventMaskFromType(NSEventTypeKeyDown);
    NSRef<NSEvent> event = NSApp->nextEventMatchingMask(keyDown, -NSClock::kDistantFuture, kCancelCheckMode, false);
    if (!event || !IsCancelKey(*event))
        return false;
    NSApp->nextEventMatchingMask(keyDown, -NSClock::kDistantFuture, kCancelCheckMode, true);
    return true;
}
