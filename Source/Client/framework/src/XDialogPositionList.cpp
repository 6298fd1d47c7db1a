/*
 * Forgets saved window frames and one split-view divider by deleting their user defaults, then
 * reports whether the defaults were synchronized.
 */
#include "framework/XDialogPositionList.h"

#include "AppKit/NSUserDefaults.h"

bool XDialogPositionList::RemoveAllDialogs()
{
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    for (const std::string& key : defaults.allKeys()) {
        if (key.starts_with("NSWindow Frame "))
            defaults.removeObjectForKey(key);
    }
    defaults.removeObjectForKey("CalcDialogControllerMac NSSplitView Divider 0");
    return defaults.synchronize();
}
