#pragma once

namespace Vireo {
class TNWindowModel;
}

// A subsystem's handler of its own commands: the window the command
// targets (null when there is none) and the command's id.
using CommandHandler = void (*)(Vireo::TNWindowModel* target, unsigned id);

// Commands first to last go to the handler in place of the shell's own
// dispatch; registering the same range again replaces its handler.
void APP_RegisterCommandHandler(unsigned first, unsigned last, CommandHandler handler);
// The handler registered for the command, null when none is.
CommandHandler APP_CommandHandlerOf(unsigned id);
