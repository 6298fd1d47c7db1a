#include "layoutmode/TNXIViewColorWellNoMenu.h"

#include "AppKit/NSColorPanel.h"

NS_DEFINE_CLASS_FACTORY(TNXIViewColorWellNoMenu, NSColorWell, nullptr)

void TNXIViewColorWellNoMenu::activate()
{
    NSColorPanel* panel = NSColorPanel::sharedColorPanel();
    panel->setShowsAlpha(true);
    if (color())
        panel->setColor(NSRef<NSColor>(color()));
    panel->orderFront(this);
}

void TNXIViewColorWellNoMenu::mouseDown(NSEvent&)
{
    if (isEnabled())
        activate();
}
