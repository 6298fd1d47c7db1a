/*
 * Opens the help for the control's own topic when its link is used, and does nothing if there is
 * no application object.
 */
#include "dialogs/CHelpLinkControl.h"

#include "framework/CMacApp.h"

MAC_IMPLEMENT_DYNCREATE(CHelpLinkControl, XLinkControl)

void CHelpLinkControl::DoLinkAction()
{
    if (gCMacApp)
        gCMacApp->ShowHelpFor(mHelpTopic);
}
