#pragma once

#include <string>

// The user's locale, as far as numbers need it. Headless it is the
// English one (full stop and comma); tests may replace it.
class NSLocale {
public:
    static const NSLocale& currentLocale();
    static void setCurrentLocale(std::u16string decimalSeparator, std::u16string groupingSeparator);
    static void resetCurrentLocale();

    const std::u16string& decimalSeparator() const { return m_decimal; }
    const std::u16string& groupingSeparator() const { return m_grouping; }

private:
    std::u16string m_decimal = u".";
    std::u16string m_grouping = u",";
};
