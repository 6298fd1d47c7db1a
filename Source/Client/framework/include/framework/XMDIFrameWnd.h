#pragma once

#include "framework/CMacDesktopFrameWnd.h"
#include "Plinth/unistring.h"

// The base of the program's main frame.
class XMDIFrameWnd : public CMacDesktopFrameWnd {
    MAC_DECLARE_DYNAMIC(XMDIFrameWnd)

public:
    virtual void OnLockButton(unsigned int) {}
    virtual void ChangeFont(const Vireo::unistring&) {}
};
