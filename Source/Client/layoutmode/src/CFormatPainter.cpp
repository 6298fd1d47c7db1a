#include "layoutmode/CFormatPainter.h"

#include "docwindow/ControlMgr.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/LayoutCommands.h"

namespace {

constexpr unsigned int kCopyStyle = 51407, kPasteStyle = 51408;

}

CFormatPainter& CFormatPainter::Shared()
{
    static CFormatPainter painter;
    return painter;
}

void CFormatPainter::ApplyAttributes(TNDocWindow& window)
{
    LayoutCommands::Handle(window, kPasteStyle);
    ControlMgr& controls = window.GetControlMgr();
    if (!controls.IsToolLocked())
        controls.SetCurrentTool(ControlMgr::kPointerTool, false);
}

void CFormatPainter::GetAttributes(TNDocWindow& window) { LayoutCommands::Handle(window, kCopyStyle); }
