/*
 * Turns a key-down event into a click on the button, judging by its first character alone, and
 * returns true when the key is consumed.
 */
#include "MFCancelButton.h"

#include "AppKit/NSEvent.h"

NS_DEFINE_CLASS_FACTORY(MFCancelButton, NSButton, nullptr)

bool MFCancelButton::performKeyEquivalent(NSEvent& event)
{
    if (event.type() != NSEventTypeKeyDown || event.characters().empty())
        return false;
    char c = event.characters()[0];
    bool isDefault = keyEquivalent() == "\r";
    if (c == 27 || ((c == 3 || c == 13) && isDefault)) {
        performClick(this);
        return true;
    }
    return false;
}
