#include "framework/XMDIFrameWnd.h"

MAC_IMPLEMENT_DYNAMIC(XMDIFrameWnd, CMacDesktopFrameWnd)
