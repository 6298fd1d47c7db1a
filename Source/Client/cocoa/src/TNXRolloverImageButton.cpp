/*
 * Button whose picture changes while the mouse is over it. It only watches for the mouse entering
 * and leaving: its cell picks the picture, after which the button asks to be redrawn.
 */
#include "cocoa/TNXRolloverImageButton.h"

NS_DEFINE_CLASS_FACTORY(TNXRolloverImageButton, NSButton, nullptr)

TNXRolloverImageButton::TNXRolloverImageButton(CGRect frame)
    : NSButton(frame)
    , m_cell(NSMake<TNXRolloverImageButtonCell>())
{
    m_cell->setControlView(this);
    // Not assumed inside: the first move over the button enters it.
    addTrackingArea(NSTrackingMouseEnteredAndExited | NSTrackingActiveAlways);
}

void TNXRolloverImageButton::mouseEntered(NSEvent& event)
{
    m_cell->mouseEntered(event);
    setNeedsDisplay(true);
}

void TNXRolloverImageButton::mouseExited(NSEvent& event)
{
    m_cell->mouseExited(event);
    setNeedsDisplay(true);
}
