#pragma once

#include "AppKit/NSFormatter.h"
#include "AppKit/NSNumber.h"

#include <optional>
#include <string>

// Numbers to text and back in the current locale, without grouping:
// integers, or with allowsFloats up to six decimals with trailing zeros
// dropped. A parse accepts the prefixes, digits, grouping separators and
// (with floats) one decimal separator; the empty text gives no number.
class NSNumberFormatter : public NSFormatter {
    NS_DECLARE_CLASS(NSNumberFormatter)
public:
    std::optional<double> minimum() const { return m_minimum; }
    void setMinimum(std::optional<double> v) { m_minimum = v; }
    std::optional<double> maximum() const { return m_maximum; }
    void setMaximum(std::optional<double> v) { m_maximum = v; }
    bool allowsFloats() const { return m_allowsFloats; }
    void setAllowsFloats(bool on) { m_allowsFloats = on; }

    virtual std::u16string decimalSeparator() const;
    virtual std::u16string groupingSeparator() const;
    const std::u16string& positivePrefix() const { return m_positivePrefix; }
    const std::u16string& negativePrefix() const { return m_negativePrefix; }
    const std::u16string& positiveSuffix() const { return m_positiveSuffix; }
    const std::u16string& negativeSuffix() const { return m_negativeSuffix; }

    std::u16string stringFromNumber(double value) const;
    // False for text that is not a number or lies outside the minimum and
    // maximum; error (when given) then says why.
    virtual bool getObjectValue(NSRef<NSNumber>& object, const std::u16string& text, std::u16string* error);

private:
    std::optional<double> m_minimum, m_maximum;
    bool m_allowsFloats = true;
    std::u16string m_positivePrefix, m_negativePrefix = u"-", m_positiveSuffix, m_negativeSuffix;
};
