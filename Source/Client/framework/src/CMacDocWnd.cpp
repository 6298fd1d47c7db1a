/*
 * Supplies the runtime class record of CMacDocWnd, whose behaviour comes from CMacFrameWnd.
 */
#include "CMacDocWnd.h"

MAC_IMPLEMENT_DYNAMIC(CMacDocWnd, CMacFrameWnd)
