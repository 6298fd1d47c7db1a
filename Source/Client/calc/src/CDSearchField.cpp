/*
 * Hands editing commands to the command target, and Return as insertNewline:; without a target, or
 * when it declines, the text field handles the key.
 */
#include "calc/CDSearchField.h"

#include "calc/CDBaseOutlineViewController.h"

#include "AppKit/NSEvent.h"

NS_DEFINE_CLASS_FACTORY(CDSearchField, NSTextField, nullptr)

bool CDSearchField::doCommandBySelector(SEL command)
{
    return m_target && m_target->controlTextViewDoCommandBySelector(command);
}

void CDSearchField::keyDown(NSEvent& event)
{
    if (event.characters() == "\r" && doCommandBySelector("insertNewline:"))
        return;
    NSTextField::keyDown(event);
}
