#include "dialogs/UserCancel.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSClock.h"

namespace {

// A mode without timers or sources, so that looking at the queue runs nothing.
const NSRunLoopMode kCancelCheckMode = "TNUserCancelCheckMode";

constexpr unsigned short kEscapeKeyCode = 53;

bool IsCommandPeriod(const NSEvent& event)
{
    bool command = (event.modifierFlags() & NSEventModifierFlagCommand) != 0;
    return command && (event.characters() == "." || event.charactersIgnoringModifiers() == ".");
}

bool IsCancelKey(const NSEvent& event)
{
    return event.keyCode() == kEscapeKeyCode || event.characters() == "\x1b" || IsCommandPeriod(event);
}

// Takes the next key-down out of the queue when it is such a key.
bool TakeKeyDown(bool (*matches)(const NSEvent&))
{
    if (!NSApp)
        return false;
    constexpr NSEventMask keyDown = NSEventMaskFromType(NSEventTypeKeyDown);
    NSRef<NSEvent> event = NSApp->nextEventMatchingMask(keyDown, -NSClock::kDistantFuture, kCancelCheckMode, false);
    if (!event || !matches(*event))
        return false;
    NSApp->nextEventMatchingMask(keyDown, -NSClock::kDistantFuture, kCancelCheckMode, true);
    return true;
}

}

bool CheckEventQueueForUserCancel()
{
    return TakeKeyDown(IsCancelKey);
}

bool PollCmdPeriod()
{
    return TakeKeyDown(IsCommandPeriod);
}
