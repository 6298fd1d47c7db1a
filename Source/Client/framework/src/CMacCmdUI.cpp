/*
 * Asks a command target for the state of one command: the target's update handler answers by
 * calling back into this object.
 */
#include "framework/CMacCmdUI.h"

#include "framework/CMacCmdTarget.h"

void CMacCmdUI::Enable(signed char)
{
    m_bEnableChanged = 1;
}

void CMacCmdUI::SetCheck(int) {}

void CMacCmdUI::SetRadio(signed char on)
{
    SetCheck(on ? 3 : 0);
}

void CMacCmdUI::SetText(const Vireo::unistring&) {}

bool CMacCmdUI::DoUpdate(CMacCmdTarget* target, signed char greyIfUnhandled)
{
    if (m_nID == 0 || (m_nID & 0xFFFFu) == 0xFFFFu)
        return true;
    m_bEnableChanged = 0;
    bool handled = target->OnCmdMsg(m_nID, -1, this, nullptr);
    // The handler left the enabled state alone, so the command is enabled exactly when a command
    // handler exists; passing info keeps that handler from running.
    if (greyIfUnhandled && !m_bEnableChanged) {
        MAC_CMDHANDLERINFO info;
        Enable(target->OnCmdMsg(m_nID, 0, this, &info) ? 1 : 0);
    }
    return handled;
}

void CMacTestCmdUI::Enable(signed char on)
{
    m_bEnabled = on != 0;
    m_bEnableChanged = 1;
}
