/*
 * Runs style copying and pasting as layout commands on the window it is given, through one shared
 * painter. Pasting then returns to the pointer tool, unless the tool is locked.
 */
#include "layoutmode/CFormatPainter.h"

#include "docwindow/ControlMgr.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/LayoutCommands.h"
#include "Plinth/CommandIds.h"

namespace {
}

CFormatPainter& CFormatPainter::Shared()
{
    static CFormatPainter painter;
    return painter;
}

void CFormatPainter::ApplyAttributes(TNDocWindow& window)
{
    LayoutCommands::Handle(window, cmd::kPasteStyle);
    ControlMgr& controls = window.GetControlMgr();
    if (!controls.IsToolLocked())
        controls.SetCurrentTool(ControlMgr::kPointerTool, false);
}

void CFormatPainter::GetAttributes(TNDocWindow& window) { LayoutCommands::Handle(window, cmd::kCopyStyle); }
