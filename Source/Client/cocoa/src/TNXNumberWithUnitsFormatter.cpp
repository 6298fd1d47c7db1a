/*
 * Formats and parses numbers, with an optional unit after the number, using decimal and grouping
 * separators that may differ from the system's. One separator source serves all formatters, and
 * the base class's separators apply when it is unset or declines. Output is formatted by the base
 * class and then translated to the file separators. Input goes the other way: characters become
 * ASCII, separators become the system's, the base class parses, and the limits are applied last.
 * While the user types, isPartialStringValid turns away text that could not be part of a number.
 */
#include "cocoa/TNXNumberWithUnitsFormatter.h"

#include "framework/XResString.h"

#include "AppKit/NSLocale.h"
#include "AppKit/NSString.h"
#include "Plinth/unistring.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

NS_DEFINE_CLASS_FACTORY(TNXNumberWithUnitsFormatter, NSNumberFormatter, nullptr)

const std::u16string TNXNumberWithUnitsFormatterShouldCorrectError = u"TNXNumberWithUnitsFormatterShouldCorrectError";

namespace {

TNXNumberWithUnitsFormatter::FileSeparators& Source()
{
    // Built on first use, so it can be set at any point of start-up.
    static TNXNumberWithUnitsFormatter::FileSeparators source;
    return source;
}

// Counts refused edits over all formatters, not per instance.
int sBeeps = 0;

void ReplaceAll(std::u16string& text, const std::u16string& from, const std::u16string& to)
{
    // An empty search text matches at every position, so the loop below would never end.
    if (from.empty())
        return;
    // The search goes on after the inserted text, so a replacement that contains the searched text
    // is not replaced again.
    for (size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The ASCII form of a character; the character itself when it has none.
char16_t ToASCII(char16_t c)
{
    // For example, 0xFF11 minus 0xFEE0 is 0x31, the digit 1.
    if (c >= 0xFF01 && c <= 0xFF5E) // full-width forms
        return char16_t(c - 0xFEE0);
    if (c == 0x3000 || c == 0x00A0 || c == 0x2007 || c == 0x202F)
        return u' ';
    if (c == 0x2212 || c == 0x2010 || c == 0x2011 || c == 0xFE63)
        return u'-';
    return c;
}

// Writes a limit for the range message. A missing limit reads as 0. A limit of 2.7 gives "2.700"
// when fractions are allowed and "2" when they are not.
std::u16string FormatBound(std::optional<double> bound, bool floats)
{
    char buffer[64];
    if (floats)
        std::snprintf(buffer, sizeof buffer, "%1.3f", bound.value_or(0));
    else
        std::snprintf(buffer, sizeof buffer, "%d", int(bound.value_or(0)));
    return Vireo::unistring::FromUTF8(buffer).str();
}

} // namespace

void TNXNumberWithUnitsFormatter::SetFileSeparatorsSource(FileSeparators source)
{
    Source() = std::move(source);
}

int TNXNumberWithUnitsFormatter::beepCount() { return sBeeps; }

std::u16string TNXNumberWithUnitsFormatter::decimalSeparator() const
{
    std::u16string decimal, grouping;
    if (Source() && Source()(decimal, grouping))
        return decimal;
    return NSNumberFormatter::decimalSeparator();
}

std::u16string TNXNumberWithUnitsFormatter::groupingSeparator() const
{
    std::u16string decimal, grouping;
    if (Source() && Source()(decimal, grouping))
        return grouping;
    return NSNumberFormatter::groupingSeparator();
}

// Translates separators from the system's to the file's when toFile is true, and back when it is
// false.
std::u16string TNXNumberWithUnitsFormatter::stringUsingFileLocale(bool toFile, const std::u16string& text) const
{
    const NSLocale& system = NSLocale::currentLocale();
    std::u16string fromDecimal = toFile ? system.decimalSeparator() : decimalSeparator();
    std::u16string fromGrouping = toFile ? system.groupingSeparator() : groupingSeparator();
    std::u16string toDecimal = toFile ? decimalSeparator() : system.decimalSeparator();
    std::u16string toGrouping = toFile ? groupingSeparator() : system.groupingSeparator();
    std::u16string out = text;
    // Goes through placeholders because the two sets may use the same characters in opposite
    // roles. To turn "1,234.5" into "1.234,5", the text first becomes "1[G]234[D]5". Replacing
    // directly would turn the point into a comma and then both commas into points.
    ReplaceAll(out, fromDecimal, u"[D]");
    ReplaceAll(out, fromGrouping, u"[G]");
    // When groups are split by a no-break space, a plain space counts as one too. On the parsing
    // path convertToASCIIString has already made that change.
    if (!fromGrouping.empty() && fromGrouping[0] == 0x00A0)
        ReplaceAll(out, u" ", u"[G]");
    ReplaceAll(out, u"[D]", toDecimal);
    ReplaceAll(out, u"[G]", toGrouping);
    return out;
}

// Changes the text in place and stops at the first character with no ASCII form. The characters
// before it stay converted even though the result is false.
bool TNXNumberWithUnitsFormatter::convertToASCIIString(std::u16string& text)
{
    for (char16_t& c : text) {
        char16_t ascii = ToASCII(c);
        c = ascii;
        if (ascii > 127)
            return false;
    }
    return true;
}

std::u16string TNXNumberWithUnitsFormatter::editingStringForObjectValue(NSObject* value) const
{
    auto* number = NSDynamicCast<NSNumber>(value);
    if (!number)
        return {};
    // Leaves the unit out, so that only the number is edited.
    return stringUsingFileLocale(true, stringFromNumber(number->doubleValue()));
}

std::u16string TNXNumberWithUnitsFormatter::stringForObjectValue(NSObject* value) const
{
    NSRef<NSNumber> number(NSDynamicCast<NSNumber>(value));
    // A string is accepted as well and read as far as it looks like a number. Without fractions,
    // "12.7" is cut to 12 rather than rounded.
    if (auto* s = NSDynamicCast<NSString>(value)) {
        double d = std::strtod(s->UTF8String().c_str(), nullptr);
        number = NSNumber::numberWithDouble(allowsFloats() ? d : std::trunc(d));
    }
    if (!number)
        return {};
    std::u16string text = stringFromNumber(number->doubleValue());
    if (m_unit)
        text += u" " + *m_unit;
    return stringUsingFileLocale(true, text);
}

std::u16string TNXNumberWithUnitsFormatter::RangeMessage(std::optional<double> minimum,
    std::optional<double> maximum) const
{
    // The bounds go into the message as text: the message is never used
    // as a format.
    std::u16string message = XGetResString(329, 77).str();
    // The character 0x7F followed by 0 or 1 marks where the minimum or the maximum goes in the
    // resource text.
    ReplaceAll(message, u"\u007F0", FormatBound(minimum, allowsFloats()));
    ReplaceAll(message, u"\u007F1", FormatBound(maximum, allowsFloats()));
    return message;
}

// Parses the text and then treats the limits in one of two ways. With m_shouldCorrect set, a
// number outside them is moved to the nearest limit. Otherwise it is refused with a message that
// names the range.
bool TNXNumberWithUnitsFormatter::getObjectValue(NSRef<NSNumber>& object, const std::u16string& text,
    std::u16string* error)
{
    const std::optional<double> minimum = this->minimum(), maximum = this->maximum();
    // The limits are lifted while the base class parses, so that a number outside them still
    // reaches the checks below. They must be put back before returning, which is why no branch
    // returns early.
    setMinimum(-DBL_MAX);
    setMaximum(DBL_MAX);
    std::u16string copy = text;
    convertToASCIIString(copy);
    copy = stringUsingFileLocale(false, copy);
    std::u16string ignored;
    bool parsed = NSNumberFormatter::getObjectValue(object, copy, &ignored);
    // Empty text that yields no number counts as a failure even when the base class accepts it.
    bool failed = !parsed || (text.empty() && !object);
    bool result;
    if (failed && error && m_shouldCorrect) {
        *error = TNXNumberWithUnitsFormatterShouldCorrectError;
        result = false;
    } else if (!failed && m_shouldCorrect) {
        // With limits 1 and 10, "15" becomes 10 and "0" becomes 1. A limit that is not set holds
        // nothing back.
        if (object && minimum && object->doubleValue() < *minimum)
            object = NSNumber::numberWithDouble(*minimum);
        if (object && maximum && object->doubleValue() > *maximum)
            object = NSNumber::numberWithDouble(*maximum);
        result = true;
    } else {
        result = !failed;
        if (error && !m_shouldCorrect) {
            // Text that gave no number gets the same range message as a number outside the limits.
            bool outside = !object || (minimum && object->doubleValue() < *minimum)
                || (maximum && object->doubleValue() > *maximum);
            if (outside) {
                *error = RangeMessage(minimum, maximum);
                result = false;
            }
        }
    }
    setMinimum(minimum);
    setMaximum(maximum);
    return result;
}

// Checks the text after each edit. Only a copy is converted to ASCII, so accepted text stays just
// as it was typed.
bool TNXNumberWithUnitsFormatter::isPartialStringValid(std::u16string& partial, NSRange& proposedSelection,
    const std::u16string& original, NSRange originalSelection)
{
    std::u16string copy = partial;
    convertToASCIIString(copy);
    const std::u16string grouping = groupingSeparator(), decimal = decimalSeparator();
    const bool spaceGroups = !grouping.empty() && grouping[0] == 0x00A0;
    // When fractions are not allowed, an empty entry takes the place of the decimal separator.
    // Empty entries are passed over below and so permit nothing.
    const std::u16string allowedTexts[] = { grouping, allowsFloats() ? decimal : std::u16string(), positivePrefix(),
        negativePrefix(), positiveSuffix(), negativeSuffix() };
    bool ok = true;
    for (char16_t c : copy) {
        // Control characters and digits pass. A plain space passes only when groups are split by a
        // no-break space, which the conversion above has made plain.
        bool allowed = c <= 0x1F || (c >= u'0' && c <= u'9') || (c == u' ' && spaceGroups);
        for (const std::u16string& t : allowedTexts)
            allowed = allowed || (!t.empty() && t.find(c) != std::u16string::npos);
        if (!allowed) {
            ok = false;
            break;
        }
    }
    // At most one decimal separator may appear, so "1.2.3" is refused with a point as separator.
    if (ok && allowsFloats() && !decimal.empty()) {
        size_t first = copy.find(decimal);
        ok = first == std::u16string::npos || copy.find(decimal, first + decimal.size()) == std::u16string::npos;
    }
    if (ok)
        return true;
    ++sBeeps;
    // A refused edit puts back both the earlier text and its selection.
    partial = original;
    proposedSelection = originalSelection;
    return false;
}
