/*
 * Builds a check box for a panel's accessory view and reads its state back; where no box was made,
 * the caller's value stays as it was.
 */
#include "AccessoryCheckBox.h"

#include "framework/XResString.h"

#include "AppKit/NSButton.h"

NSRef<NSButton> AddAccessoryCheckBox(NSView& view, int16_t title, bool value, double y)
{
    NSRef<NSButton> box = NSMake<NSCheckBoxButton>();
    box->setFrame(CGRect { { 80, y }, { 260, 20 } });
    box->setTitle(XGetResString(329, title).ToUTF8());
    box->setState(value ? 1 : 0);
    view.addSubview(box);
    return box;
}

void ReadAccessoryCheckBox(const NSRef<NSButton>& box, bool& value)
{
    if (box)
        value = box->state() != 0;
}
