#pragma once

#include "AppKit/NSObject.h"

class CMacCmdUI;

// Offers a command id to the Cocoa responder chain as an action that some
// responder answers, to perform it or to validate its element.
namespace CocoaResponderChain {

// True when a responder performed the command.
bool TryToPerformCommand(unsigned int id);
// True when a responder validated the command (the command-UI is set).
bool TryToUpdateCommand(CMacCmdUI* ui);

}

// The action a responder answers for a command id (the defaults of
// objects, responders and windows, or a class's own answer); null for none.
SEL TNXActionForCommandID(NSObject* responder, unsigned int id);
// A class's own answer, for it and its subclasses.
using TNXActionForCommandFn = SEL (*)(NSObject& responder, unsigned int id);
void TNXSetActionForCommandID(const NSClass& cls, TNXActionForCommandFn fn);
// The target and action of a command: the modal window (or its sheet)
// alone, else the key window, the main window, the application and its
// delegate. Null when none answers.
NSObject* TNXTargetAndActionForCommand(SEL* action, unsigned int id);
