#include "framework/TNCocoaApplication.h"

#include "framework/CMacApp.h"
#include "framework/MFAppDelegate.h"

NS_DEFINE_CLASS_FACTORY(TNCocoaApplication, NSApplication, nullptr)

void TNCocoaApplication::updateWindows()
{
    if (IsPrintJobInProgress())
        return;
    NSApplication::updateWindows();
}

void TNCocoaApplication::sendEvent(NSEvent& event)
{
    if (event.type() == NSEventTypeKeyDown && (event.modifierFlags() & NSEventModifierFlagCommand)) {
        const std::string& chars = event.charactersIgnoringModifiers();
        if (!chars.empty() && (chars[0] == '`' || chars[0] == '~')) {
            SwitchToNextWindow(chars[0] == '~');
            return;
        }
    }
    if (event.type() == NSEventTypeLeftMouseDown && !gAppInForeground)
        activateIgnoringOtherApps(true);
    NSApplication::sendEvent(event);
}
