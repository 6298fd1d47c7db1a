/*
 * Window that drops all events sent to it while m_isModalDisabled is set.
 */
#include "cocoa/TNXScriptingWorkspaceWindow.h"

NS_DEFINE_CLASS_FACTORY(TNXScriptingWorkspaceWindow, NSWindow, nullptr)

void TNXScriptingWorkspaceWindow::sendEvent(NSEvent& event)
{
    if (m_isModalDisabled)
        return;
    NSWindow::sendEvent(event);
}
