#include "AppKit/NSControl.h"

#include "AppKit/NSApplication.h"

#include <cstdlib>

NS_DEFINE_CLASS_FACTORY(NSControl, NSView, nullptr)

int NSControl::intValue() const
{
    return std::atoi(stringValue().c_str());
}

bool NSControl::sendAction(SEL action, NSObject* target)
{
    if (!action)
        return false;
    if (target)
        return target->performSelector(action, this);
    return NSApp && NSApp->sendAction(action, nullptr, this);
}

void NSControl::performClick(NSObject*)
{
    if (!m_enabled)
        return;
    sendAction(m_action, m_target);
}

void NSControl::mouseDown(NSEvent&)
{
    performClick(this);
}
