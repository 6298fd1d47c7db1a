/*
 * Reads a stored number as a signed or unsigned integer according to the kind it holds. Doubles
 * lose their fraction and are held to the range, while integers are simply cast.
 */
#include "AppKit/NSNumber.h"

#include <cmath>
#include <limits>

NS_DEFINE_CLASS(NSNumber, NSObject, nullptr)

namespace {

// A double's whole part, held to the range of the type.
template <typename T> T WholePart(double v)
{
    // NaN would pass both range tests below and reach a cast that is undefined for it.
    if (std::isnan(v))
        return 0;
    const double whole = std::trunc(v);
    if (whole <= double(std::numeric_limits<T>::lowest()))
        return std::numeric_limits<T>::lowest();
    // For a 64-bit type, double(max) rounds up to a power of two that no longer fits, so equality
    // must be caught here too.
    if (whole >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(whole);
}

}

long long NSNumber::longLongValue() const
{
    switch (m_kind) {
    case Kind::Double:
        return WholePart<long long>(m_double);
    case Kind::UnsignedInteger:
        return (long long)(m_unsigned);
    case Kind::Integer:
    case Kind::Bool:
        break;
    }
    return m_signed;
}

unsigned long long NSNumber::unsignedLongLongValue() const
{
    switch (m_kind) {
    case Kind::Double:
        // Negative values go through the signed type and wrap: -1.5 becomes -1, then the largest
        // unsigned value. Clamping directly would give 0.
        return m_double < 0 ? (unsigned long long)(WholePart<long long>(m_double))
                            : WholePart<unsigned long long>(m_double);
    case Kind::Integer:
        return (unsigned long long)(m_signed);
    case Kind::UnsignedInteger:
    case Kind::Bool:
        break;
    }
    return m_unsigned;
}
