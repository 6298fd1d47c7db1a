#pragma once

#include "AppKit/NSObject.h"

// A number object (table cell values, timer user info).
class NSNumber : public NSObject {
    NS_DECLARE_CLASS(NSNumber)
public:
    static NSRef<NSNumber> numberWithDouble(double value) { return NSRef<NSNumber>(new NSNumber(value)); }
    static NSRef<NSNumber> numberWithInt(long value) { return numberWithDouble(double(value)); }
    double doubleValue() const { return m_value; }
    long intValue() const { return long(m_value); }
    bool boolValue() const { return m_value != 0; }

private:
    explicit NSNumber(double value) : m_value(value) {}
    double m_value;
};
