/*
 * Loads the frame through the base class and, on success, hands the resulting m_menuBar to
 * SetMenuBar.
 */
#include "framework/CMacDesktopFrameWnd.h"

MAC_IMPLEMENT_DYNAMIC(CMacDesktopFrameWnd, CMacFrameWnd)

bool CMacDesktopFrameWnd::LoadFrame(unsigned int id, CMacCreateContext* context)
{
    CMacMenuBar* bar = nullptr;
    bool loaded = CMacFrameWnd::LoadFrame(id, context);
    bar = m_menuBar;
    if (loaded)
        SetMenuBar(bar);
    return loaded;
}
