/*
 * Filters events before NSApplication handles them: it takes the window switching keys, reports
 * user input to gCMacApp and activates the application on a click. Window updates are held back
 * during a print job.
 */
#include "TNCocoaApplication.h"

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
            // Shift still counts in these characters, so Command-Shift-` arrives as '~' and passes
            // true.
            SwitchToNextWindow(chars[0] == '~');
            return;
        }
    }
    switch (event.type()) {
    case NSEventTypeKeyDown:
    case NSEventTypeLeftMouseDown:
    case NSEventTypeRightMouseDown:
    case NSEventTypeScrollWheel:
        if (gCMacApp)
            gCMacApp->NoteUserEvent();
        break;
    default:
        break;
    }
    // The click is still delivered below after activation.
    if (event.type() == NSEventTypeLeftMouseDown && !gAppInForeground)
        activateIgnoringOtherApps(true);
    NSApplication::sendEvent(event);
}
