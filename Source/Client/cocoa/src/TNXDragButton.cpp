/*
 * Sends the action on mouse-down instead of mouse-up, so the highlight lasts while the target's
 * method runs.
 */
#include "cocoa/TNXDragButton.h"

NS_DEFINE_CLASS_FACTORY(TNXDragButton, NSButton, nullptr)

void TNXDragButton::mouseDown(NSEvent&)
{
    m_highlighted = true;
    if (NSObject* t = target(); t && action() && t->respondsToSelector(action()))
        t->performSelector(action(), this);
    m_highlighted = false;
}

void TNXDragButton::mouseUp(NSEvent&)
{
    m_highlighted = false;
}
