/*
 * Color well that sends its action when TrackMouseDownInside succeeds, bypassing the inherited
 * mouse handling.
 */
#include "cocoa/TNXSimpleColorWell.h"

#include "cocoa/TNXFauxPopupButton.h"

NS_DEFINE_CLASS_FACTORY(TNXSimpleColorWell, NSColorWell, nullptr)

void TNXSimpleColorWell::mouseDown(NSEvent& event)
{
    if (TrackMouseDownInside(*this, event))
        sendAction(action(), target());
}
