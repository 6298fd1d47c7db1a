/*
 * Opens the shared colour panel, with alpha shown, straight from a mouse press on an enabled well.
 */
#include "layoutmode/TNXIViewColorWellNoMenu.h"

#include "AppKit/NSColorPanel.h"

NS_DEFINE_CLASS_FACTORY(TNXIViewColorWellNoMenu, NSColorWell, nullptr)

void TNXIViewColorWellNoMenu::activate()
{
    NSColorPanel::sharedColorPanel()->setShowsAlpha(true);
    NSColorWell::activate(true);
}

void TNXIViewColorWellNoMenu::mouseDown(NSEvent&)
{
    if (isEnabled())
        activate();
}
