// The dialog form of the periodic timer, in a file of its own so that
// programs without dialogs do not link the dialog side.
#include "framework/CMacPeriodical.h"

#include "AppKit/NSApplication.h"
#include "framework/CMacDialog.h"

unsigned int CMacPeriodical::Start(CMacDialog& dialog, unsigned int id, unsigned long ticks)
{
    return Start(
        [&dialog](unsigned int tick) {
            dialog.OnTimer(tick);
            if (CocoaDialogGetResult(dialog.GetCocoaDialog()) != 0 && NSApp)
                NSApp->abortModal();
        },
        id, ticks);
}
