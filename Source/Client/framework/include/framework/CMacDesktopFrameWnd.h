#pragma once

#include "framework/CMacFrameWnd.h"

// The invisible frame that owns the menu bar: loading installs the bar the
// creation handler set.
class CMacDesktopFrameWnd : public CMacFrameWnd {
    MAC_DECLARE_DYNAMIC(CMacDesktopFrameWnd)

public:
    bool LoadFrame(unsigned int id, CMacCreateContext* context) override;
};
