/*
 * Turns object values into the control's text, routes bound values to the properties they name,
 * and sends the control's action. A click passes from mouseDown through performClick to
 * sendAction, which stores the bound value before it looks for a receiver.
 */
#include "AppKit/NSControl.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSString.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

NS_DEFINE_CLASS_FACTORY(NSControl, NSView, nullptr)

namespace {

bool BoolOf(NSObject* value)
{
    // A number counts by its value, so a zero is false; another object is true by being there, and
    // null is false.
    if (auto* number = NSDynamicCast<NSNumber>(value))
        return number->boolValue();
    return value != nullptr;
}

}

NSControl::NSControl()
    : m_observed([this](const std::string& binding, NSObject* value) { setValueForBinding(binding, value); })
{
}

NSControl::NSControl(CGRect frame)
    : NSView(frame), m_observed([this](const std::string& binding, NSObject* value) { setValueForBinding(binding, value); })
{
}

NSRef<NSObject> NSControl::objectValue() const
{
    return NSString::stringWithUTF8String(stringValue());
}

void NSControl::setObjectValue(NSObject* value)
{
    if (auto* text = NSDynamicCast<NSString>(value)) {
        setStringValue(text->UTF8String());
        return;
    }
    auto* number = NSDynamicCast<NSNumber>(value);
    if (!number) {
        // Null, and objects that are neither text nor number, empty the text.
        setStringValue({});
        return;
    }
    const double n = number->doubleValue();
    // The bound keeps the cast inside int64_t, which ends near 9.22e18. So 1000000.0 becomes
    // "1000000" where %g would give "1e+06", and 0.5 goes on to %g.
    if (n == std::floor(n) && std::fabs(n) < 9.2e18) {
        setStringValue(std::to_string(int64_t(n)));
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%g", n);
    setStringValue(text);
}

bool NSControl::setValueForBinding(const std::string& binding, NSObject* value)
{
    if (binding == "value")
        setObjectValue(value);
    else if (binding == "enabled")
        setEnabled(BoolOf(value));
    else if (binding == "hidden")
        setHidden(BoolOf(value));
    else
        return false;
    return true;
}

int NSControl::intValue() const
{
    return std::atoi(stringValue().c_str());
}

bool NSControl::sendAction(SEL action, NSObject* target)
{
    // The bound value is stored first; a value the object refuses sends nothing.
    if (action == m_action && !m_observed.commit("value", objectValue()))
        return false;
    if (!action)
        return false;
    // Without a target the application is asked to find a receiver; without an application the
    // answer is false.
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
