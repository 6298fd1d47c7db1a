#pragma once

// The system-environment record of the library.
class XSysEnv {
public:
    // Nothing to set up on this platform.
    void InitSoundVars() {}
};

// The single record.
XSysEnv& XGetSysEnv();
