#include "cocoa/TNCommandBridge.h"

#include "framework/CMacApp.h"

bool TNCommandBridge::executeCommandID(unsigned int id)
{
    return CMacAPP_AppExecuteCommand(gCMacApp, nullptr, id, Scripted::No, Confirm::Yes);
}

bool TNCommandBridge::executeCommandIDForWindow(unsigned int id, NSWindow*)
{
    // Document windows come with the document window: until then the
    // command goes to the focused window.
    return CMacAPP_AppExecuteCommand(gCMacApp, nullptr, id, Scripted::No, Confirm::Yes);
}

bool TNXApplicationExecuteCommandIDWithTarget(unsigned int id, void* target)
{
    if (target)
        return false;
    return TNCommandBridge::executeCommandID(id);
}
