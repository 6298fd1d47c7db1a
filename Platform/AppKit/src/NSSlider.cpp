/*
 * Keeps a number within a range and lets the mouse move it along a horizontal track. Changes of
 * the value or of either limit end in one setter that clamps and asks for a redraw. A press runs
 * its own event loop until the button is released, turning each position into a value and sending
 * the action for the kinds of event in the send mask. Drawing does the same sum backwards, from
 * value to position, with the same inset at both ends.
 */
#include "AppKit/NSSlider.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSDrawing.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSRunLoop.h"
#include "CoreGraphics/CGContext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

NS_DEFINE_CLASS_FACTORY(NSSlider, NSControl, nullptr)

namespace {

// The knob's diameter; its centre travels between the two insets.
constexpr double kKnob = 14;
constexpr double kInset = kKnob / 2;

}

void NSSlider::setMinValue(double value)
{
    m_min = value;
    // A minimum above the maximum takes the maximum along, so the clamp gets a valid range: with a
    // maximum of 1, a new minimum of 5 makes both 5 and the value 5.
    m_max = std::max(m_max, m_min);
    setDoubleValue(m_value);
}

void NSSlider::setMaxValue(double value)
{
    m_max = value;
    m_min = std::min(m_min, m_max);
    setDoubleValue(m_value);
}

void NSSlider::setDoubleValue(double value)
{
    // Comparisons with NaN are false, so the clamp would let it through.
    if (std::isnan(value))
        value = m_min;
    m_value = std::clamp(value, m_min, m_max);
    setNeedsDisplay(true);
}

std::string NSSlider::stringValue() const
{
    char text[64];
    // %g keeps six significant digits: 0.1234567 reads back as 0.123457.
    std::snprintf(text, sizeof text, "%g", m_value);
    return text;
}

// Text that doesn't start with a number parses as 0, which is then clamped: in a range from 2 to 5
// it gives 2.
void NSSlider::setStringValue(std::string value) { setDoubleValue(std::strtod(value.c_str(), nullptr)); }

NSRef<NSObject> NSSlider::objectValue() const
{
    return NSNumber::numberWithDouble(m_value);
}

void NSSlider::setObjectValue(NSObject* value)
{
    if (auto* number = NSDynamicCast<NSNumber>(value))
        setDoubleValue(number->doubleValue());
    else
        NSControl::setObjectValue(value);
}

bool NSSlider::setValueForBinding(const std::string& binding, NSObject* value)
{
    auto* number = NSDynamicCast<NSNumber>(value);
    // A bound value that is no number puts the limit back to 1 for the maximum and 0 for the
    // minimum.
    if (binding == "maxValue")
        setMaxValue(number ? number->doubleValue() : 1);
    else if (binding == "minValue")
        setMinValue(number ? number->doubleValue() : 0);
    else
        return NSControl::setValueForBinding(binding, value);
    return true;
}

NSEventMask NSSlider::sendActionOn(NSEventMask mask)
{
    NSEventMask previous = m_sendMask;
    m_sendMask = mask;
    return previous;
}

double NSSlider::valueAtPoint(CGPoint point) const
{
    const double travel = bounds().size.width - 2 * kInset;
    // A view no wider than the knob has no travel to divide by.
    if (travel <= 0)
        return m_min;
    // In a view 114 wide the travel is 100, so x 57 is a share of 0.5 and x 3 is clamped to 0.
    const double share = std::clamp((point.x - kInset) / travel, 0.0, 1.0);
    return m_min + share * (m_max - m_min);
}

void NSSlider::track(NSEvent& event)
{
    // The value is set before the action is sent, so the target reads the new one.
    setDoubleValue(valueAtPoint(convertPointFromWindow(event.locationInWindow())));
    if (event.matchesMask(m_sendMask))
        sendAction(action(), target());
}

void NSSlider::mouseDown(NSEvent& event)
{
    if (!isEnabled())
        return;
    track(event);
    const NSEventMask follow = NSEventMaskFromType(NSEventTypeLeftMouseDragged) | NSEventMaskFromType(NSEventTypeLeftMouseUp);
    while (NSApp) {
        NSRef<NSEvent> next = NSApp->nextEventMatchingMask(follow, NSClock::kDistantFuture, NSEventTrackingRunLoopMode, true);
        if (!next)
            return;
        // The mouse-up is tracked too before the loop ends, so the value settles where the button
        // was released.
        track(*next);
        if (next->type() == NSEventTypeLeftMouseUp)
            return;
    }
}

void NSSlider::drawRect(CGContext& context, CGRect)
{
    const CGRect b = bounds();
    const double middle = b.size.height / 2;
    const double shade = isEnabled() ? 0.55 : 0.8;
    context.SetRGBFillColor(shade, shade, shade);
    context.FillRect({ { kInset, middle - 1.5 }, { std::max(0.0, b.size.width - 2 * kInset), 3 } });
    const double span = m_max - m_min;
    // Equal limits would divide by zero; the knob then stands at the left end.
    const double share = span > 0 ? (m_value - m_min) / span : 0;
    const double x = kInset + share * std::max(0.0, b.size.width - 2 * kInset);
    const CGRect knob { { x - kInset, middle - kInset }, { kKnob, kKnob } };
    context.SetRGBFillColor(0.98, 0.98, 0.98);
    context.BeginPath();
    context.AddEllipseInRect(knob);
    context.FillPath();
    context.SetRGBStrokeColor(shade - 0.1, shade - 0.1, shade - 0.1);
    context.SetLineWidth(1);
    context.BeginPath();
    context.AddEllipseInRect(knob);
    context.StrokePath();
}
