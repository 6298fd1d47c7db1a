/*
 * Runs the colour panel modally on a starting colour and hands back the pick, leaving the out
 * parameter untouched unless the user confirms.
 */
#include "framework/XDoColorDialog.h"

#include "AppKit/NSColorPanel.h"
#include "framework/XColorDialogPanel.h"

#include <cmath>

namespace {

uint32_t Byte(double component) { return uint32_t(std::lround(std::fmin(std::fmax(component, 0.0), 1.0) * 255)); }

}

bool XDoColorDialog(uint32_t colorRef, uint32_t& chosen)
{
    // Red sits in the low byte here: 0x0000FF is pure red. The result is packed the same way.
    NSRef<NSColor> initial = NSColor::colorWithDeviceRed(
        (colorRef & 0xFF) / 255.0, ((colorRef >> 8) & 0xFF) / 255.0, ((colorRef >> 16) & 0xFF) / 255.0, 1);
    NSRef<XColorDialogPanel> panel = NSMake<XColorDialogPanel>();
    NSColorWell* well = panel->chosenWell();
    well->setColor(initial);
    NSColorPanel* colors = NSColorPanel::sharedColorPanel();
    colors->setShowsAlpha(false);
    // The colour panel edits the dialog's well while the dialog runs.
    well->activate(true);
    const NSModalResponse response = panel->runModal();
    well->deactivate();
    colors->close();
    if (response != NSModalResponseOK)
        return false;
    const NSColor* color = well->color();
    chosen = Byte(color->redComponent()) | Byte(color->greenComponent()) << 8 | Byte(color->blueComponent()) << 16;
    return true;
}
