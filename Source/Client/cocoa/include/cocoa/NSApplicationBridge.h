#pragma once

// What Cocoa code may ask of the script runtime: whether a script runs or
// is paused. The shell installs the source of both states at start-up;
// until then no script runs.
class NSApplicationBridgeCPP {
public:
    using StateFn = bool (*)();
    static void SetScriptStateSource(StateFn running, StateFn paused);
    static bool IsScriptRunning();
    static bool IsScriptPaused();
};

class NSApplicationBridge {
public:
    static bool isScriptRunning() { return NSApplicationBridgeCPP::IsScriptRunning(); }
    static bool isScriptPaused() { return NSApplicationBridgeCPP::IsScriptPaused(); }
};
