#pragma once

class NSWindow;

// From Cocoa to the program: a command id to the command entry.
class TNCommandBridge {
public:
    static bool executeCommandID(unsigned int id);
    static bool executeCommandIDForWindow(unsigned int id, NSWindow* window);
};

// The application's command method: performs the command through the
// bridge; with a target, only when that target takes the command.
bool TNXApplicationExecuteCommandIDWithTarget(unsigned int id, void* target);
