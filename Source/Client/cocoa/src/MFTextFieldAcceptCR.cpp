/*
 * Turns Return without Command into a line feed in the text, if the edit control's filter accepts
 * a carriage return. A refused Return is swallowed; other keys go to the base class.
 */
#include "cocoa/MFTextFieldAcceptCR.h"

#include "cocoa/MFFormatter.h"

#include "framework/CocoaCallbacks.h"

#include "AppKit/NSEvent.h"

NS_DEFINE_CLASS_FACTORY(MFTextFieldAcceptCR, MFTextField, nullptr)

void MFTextFieldAcceptCR::keyDown(NSEvent& event)
{
    const std::string& chars = event.characters();
    if (chars.empty() || chars.front() != '\r' || (event.modifierFlags() & NSEventModifierFlagCommand)) {
        MFTextField::keyDown(event);
        return;
    }
    MFFormatter* formatter = dialogFormatter();
    if (CocoaEditCtlFilterChar(formatter ? formatter->editControl() : nullptr, u'\r'))
        insertText(u"\n");
}
