#pragma once

class XSound {
public:
    // The system beep; the number is not used.
    static void SysBeep(short);
};
