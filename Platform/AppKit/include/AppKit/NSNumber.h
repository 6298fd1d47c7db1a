#pragma once

#include "AppKit/NSObject.h"

#include <cstdint>

// A number object (table cell values, timer user info, key-value values):
// a double, a signed or unsigned 64-bit integer or a bool, kept exactly as
// made; each accessor converts from the kind held.
class NSNumber : public NSObject {
    NS_DECLARE_CLASS(NSNumber)
public:
    enum class Kind { Double, Integer, UnsignedInteger, Bool };

    static NSRef<NSNumber> numberWithDouble(double value) { return NSRef<NSNumber>(new NSNumber(value)); }
    static NSRef<NSNumber> numberWithInt(long value) { return numberWithLongLong(value); }
    static NSRef<NSNumber> numberWithLongLong(long long value)
    {
        return NSRef<NSNumber>(new NSNumber(Kind::Integer, double(value), int64_t(value), 0));
    }
    static NSRef<NSNumber> numberWithUnsignedLongLong(unsigned long long value)
    {
        return NSRef<NSNumber>(new NSNumber(Kind::UnsignedInteger, double(value), 0, uint64_t(value)));
    }
    static NSRef<NSNumber> numberWithBool(bool value)
    {
        return NSRef<NSNumber>(new NSNumber(Kind::Bool, value ? 1 : 0, value ? 1 : 0, value ? 1 : 0));
    }

    Kind kind() const { return m_kind; }
    double doubleValue() const { return m_double; }
    // A double's whole part; an unsigned value past the signed range wraps.
    long intValue() const { return long(longLongValue()); }
    long long longLongValue() const;
    // A negative value wraps, as a cast does.
    unsigned long long unsignedLongLongValue() const;
    bool boolValue() const { return m_kind == Kind::Double ? m_double != 0 : m_unsigned != 0 || m_signed != 0; }

private:
    explicit NSNumber(double value) : NSNumber(Kind::Double, value, 0, 0) {}
    NSNumber(Kind kind, double d, int64_t s, uint64_t u) : m_kind(kind), m_double(d), m_signed(s), m_unsigned(u) {}
    Kind m_kind;
    double m_double;
    int64_t m_signed;
    uint64_t m_unsigned;
};
