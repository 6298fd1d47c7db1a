/*
 * Holds one function whose work is done at link time: its references to the class records pull in
 * the object files that hold them, and the loop itself changes nothing.
 */
#include "AppKit/NSControlClasses.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSColorWell.h"
#include "AppKit/NSComboBox.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTabView.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSSegmentedControl.h"
#include "AppKit/NSSlider.h"
#include "AppKit/NSSplitView.h"
#include "AppKit/NSTextView.h"

// A control class that nothing else refers to needs its record here, or linking from a static
// library can leave it out.
void NSRegisterControlClasses()
{
    // Naming the records links their files, which register them at start.
    for (const NSClass* cls : { &NSView::Class(), &NSControl::Class(), &NSButton::Class(), &NSCheckBoxButton::Class(),
             &NSTextField::Class(), &NSStaticText::Class(), &NSSecureTextField::Class(), &NSPopUpButton::Class(), &NSComboBox::Class(),
             &NSTabView::Class(), &NSTabViewItem::Class(), &NSTableView::Class(), &NSOutlineView::Class(), &NSTextView::Class(), &NSColorWell::Class(), &NSSegmentedControl::Class(), &NSSlider::Class(), &NSSplitView::Class() })
        (void)cls;
}
