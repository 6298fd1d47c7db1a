#pragma once

#include <cstdint>

#include "Plinth/Error.h"
#include "Plinth/CommandIds.h"
#include "framework/CommandCall.h"

class IGestureEvent;
class NSWindow;
class TNDocWindow;
namespace Vireo {
class TNWindowModel;
}

// The one entry of every command: by the id's range to the application's
// message map, to the Cocoa responder chain, or (when enabled) to the
// command switch.
bool AppExecuteCommand(TNDocWindow* window, unsigned int id, Scripted scripted, Confirm confirm);
bool AppExecuteCommand_Wrapper(TNDocWindow* window, unsigned int id, Scripted scripted, Confirm confirm);
// Runs the command without an enabled test.
void AppHandleCommand(TNDocWindow* window, unsigned int id, Confirm confirm);
// The real id of an alias.
unsigned int MapProxyIDToRealID(unsigned int id, TNDocWindow* window = nullptr);
void DoFile(NSWindow* cocoaWindow, TNDocWindow* window, unsigned int id);
// Page setup of the window's file; 1 when cancelled.
Vireo::Error DoFilePrintSetup(Vireo::TNWindowModel* window);
// Prints the window's found set (cmd::kPrint asks first, cmd::kPrintWithoutDialog does not); 1 when
// cancelled.
Vireo::Error DoPrinting(Vireo::TNWindowModel* window, unsigned int id);
// Runs the script at a catalogue position in the window.
void DoScript(TNDocWindow* window, int position, bool countHidden);
// The window a command acts on: the given one, else the focused or top
// document window; a window shown over another stands for that one.
Vireo::TNWindowModel* AppCommandTarget(TNDocWindow* window);
// The address resource (list 329) of a help-page command; 0 for others.
int16_t AppHelpPageOf(unsigned int id);
// The position (from 1) of a point-size command in the size menu, or -1.
int CmdToPtSizeIndex(unsigned int id);
// The handler the switch gives an id (after alias mapping), "" for none.
const char* AppCommandHandlerName(unsigned int id);
// A gesture on a window: a swipe pages through the top document window's
// records or zooms it; true when it was taken.
bool DoGesture(const IGestureEvent* event);
