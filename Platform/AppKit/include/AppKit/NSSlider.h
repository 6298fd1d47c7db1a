#pragma once

#include "AppKit/NSControl.h"
#include "AppKit/NSEvent.h"

// A horizontal slider over a range of values. A press moves the knob to
// the pointer and follows it until the release; the action goes out for
// the event types of the send mask (the release alone by default), with
// the application's current event telling which.
class NSSlider : public NSControl {
    NS_DECLARE_CLASS(NSSlider)
public:
    NSSlider() = default;
    explicit NSSlider(CGRect frame) : NSControl(frame) {}

    double minValue() const { return m_min; }
    void setMinValue(double value);
    double maxValue() const { return m_max; }
    void setMaxValue(double value);
    // Kept within the range.
    double doubleValue() const { return m_value; }
    void setDoubleValue(double value);
    std::string stringValue() const override;
    void setStringValue(std::string value) override;
    NSRef<NSObject> objectValue() const override;
    void setObjectValue(NSObject* value) override;
    // The event types that send the action; the previous mask is returned.
    NSEventMask sendActionOn(NSEventMask mask);

    // The value under a point in the slider's coordinates.
    double valueAtPoint(CGPoint point) const;

    void mouseDown(NSEvent& event) override;
    void drawRect(CGContext& context, CGRect dirtyRect) override;

protected:
    // Adds "minValue" and "maxValue".
    bool setValueForBinding(const std::string& binding, NSObject* value) override;

private:
    void track(NSEvent& event);

    double m_min = 0;
    double m_max = 1;
    double m_value = 0;
    NSEventMask m_sendMask = NSEventMaskFromType(NSEventTypeLeftMouseUp);
};
