#pragma once

#include "framework/CMacFrameWnd.h"

// The frame of a document window.
class CMacDocWnd : public CMacFrameWnd {
    MAC_DECLARE_DYNAMIC(CMacDocWnd)
};
