/*
 * Converts doubles to UTF-16 text and text back to numbers, with separators taken from one
 * process-wide locale. The locale is consulted on each call, so a change affects existing
 * formatters at once. Output carries no grouping separators, while input may. Parsing first
 * reduces the text to ASCII digits with a plain point, then converts it and checks the limits.
 */
#include "AppKit/NSLocale.h"
#include "AppKit/NSNumberFormatter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

NS_DEFINE_CLASS_FACTORY(NSNumberFormatter, NSFormatter, nullptr)

namespace {

NSLocale& Current()
{
    static NSLocale locale;
    return locale;
}

}

const NSLocale& NSLocale::currentLocale() { return Current(); }

void NSLocale::setCurrentLocale(std::u16string decimalSeparator, std::u16string groupingSeparator)
{
    Current().m_decimal = std::move(decimalSeparator);
    Current().m_grouping = std::move(groupingSeparator);
}

void NSLocale::resetCurrentLocale() { Current() = NSLocale(); }

std::u16string NSNumberFormatter::decimalSeparator() const { return NSLocale::currentLocale().decimalSeparator(); }

std::u16string NSNumberFormatter::groupingSeparator() const { return NSLocale::currentLocale().groupingSeparator(); }

std::u16string NSNumberFormatter::stringFromNumber(double value) const
{
    char buffer[64];
    if (m_allowsFloats) {
        std::snprintf(buffer, sizeof buffer, "%.6f", value);
        std::string s = buffer;
        // Trimming stops at the point, so zeros of the whole part survive: 100.000000 becomes
        // "100." and then "100", and 2.500000 becomes "2.5".
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        // A tiny negative such as -0.0000001 prints as -0.000000 and is trimmed to "-0".
        if (s == "-0")
            s = "0";
        std::u16string out;
        for (char c : s) {
            if (c == '.')
                out += NSLocale::currentLocale().decimalSeparator();
            else if (c == '-')
                out += m_negativePrefix;
            else
                out += char16_t(c);
        }
        return out;
    }
    // std::round takes halves away from zero, so 2.5 gives 3, where printf's usual ties-to-even
    // would print 2.
    std::snprintf(buffer, sizeof buffer, "%.0f", std::round(value));
    std::u16string out;
    for (const char* p = buffer; *p; ++p)
        out += *p == '-' ? m_negativePrefix : std::u16string(1, char16_t(*p));
    return out;
}

// Blank text succeeds with a null object, meaning no value; a false return also leaves the object
// null. The error text is written only on failure and only if the caller passed a place for it.
bool NSNumberFormatter::getObjectValue(NSRef<NSNumber>& object, const std::u16string& text, std::u16string* error)
{
    object = nullptr;
    const NSLocale& locale = NSLocale::currentLocale();
    std::u16string rest = text;
    while (!rest.empty() && rest.front() == u' ')
        rest.erase(0, 1);
    while (!rest.empty() && rest.back() == u' ')
        rest.pop_back();
    if (rest.empty())
        return true;
    bool negative = false;
    // Any string starts with an empty prefix, so without the first test an empty one would make
    // every number negative.
    if (!m_negativePrefix.empty() && rest.starts_with(m_negativePrefix)) {
        negative = true;
        rest.erase(0, m_negativePrefix.size());
    }
    std::string ascii;
    bool decimalSeen = false;
    // With "," grouping and "." decimal, "1,234.5" becomes "1234.5". Group sizes are not checked,
    // so "1,2,3" reads as 123, but a grouping separator after the decimal one is an error.
    for (size_t i = 0; i < rest.size();) {
        char16_t c = rest[i];
        if (c >= u'0' && c <= u'9') {
            ascii += char(c);
            ++i;
        } else if (m_allowsFloats && !decimalSeen && rest.compare(i, locale.decimalSeparator().size(),
                                                               locale.decimalSeparator()) == 0) {
            ascii += '.';
            decimalSeen = true;
            i += locale.decimalSeparator().size();
        } else if (!decimalSeen && !locale.groupingSeparator().empty()
            && rest.compare(i, locale.groupingSeparator().size(), locale.groupingSeparator()) == 0) {
            i += locale.groupingSeparator().size();
        } else {
            if (error)
                *error = u"Invalid number";
            return false;
        }
    }
    // A lone sign or separator leaves no digits to convert. Forms such as ".5" and "5." pass and
    // are understood by strtod.
    if (ascii.empty() || ascii == ".") {
        if (error)
            *error = u"Invalid number";
        return false;
    }
    double value = std::strtod(ascii.c_str(), nullptr);
    if (negative)
        value = -value;
    // Both limits are inclusive, and one that is not set is not checked.
    if ((m_minimum && value < *m_minimum) || (m_maximum && value > *m_maximum)) {
        if (error)
            *error = u"Value out of range";
        return false;
    }
    object = NSNumber::numberWithDouble(value);
    return true;
}
