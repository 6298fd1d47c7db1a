#pragma once

#include "AppKit/NSNumberFormatter.h"

#include <functional>
#include <optional>
#include <string>

class NSObject;

// The error description by which a formatter tells its caller that it has
// dealt with the bad input itself.
extern const std::u16string TNXNumberWithUnitsFormatterShouldCorrectError;

// A number shown with a unit ("1,5 pt"), written and read with the
// separators of the frontmost file. Out-of-range values are clamped, or,
// with shouldCorrectInvalidRange off, refused with the range message.
class TNXNumberWithUnitsFormatter : public NSNumberFormatter {
    NS_DECLARE_CLASS(TNXNumberWithUnitsFormatter)
public:
    // The decimal and grouping separators of the top document window's
    // file; false when there is no document window. The application
    // installs it.
    using FileSeparators = std::function<bool(std::u16string& decimal, std::u16string& grouping)>;
    static void SetFileSeparatorsSource(FileSeparators source);

    const std::optional<std::u16string>& unit() const { return m_unit; }
    void setUnit(std::optional<std::u16string> unit) { m_unit = std::move(unit); }
    bool shouldCorrectInvalidRange() const { return m_shouldCorrect; }
    void setShouldCorrectInvalidRange(bool on) { m_shouldCorrect = on; }

    // A number (or a string read as one) with the unit; empty for others.
    std::u16string stringForObjectValue(NSObject* value) const;
    // The number without the unit.
    std::u16string editingStringForObjectValue(NSObject* value) const;
    bool getObjectValue(NSRef<NSNumber>& object, const std::u16string& text, std::u16string* error) override;
    // Only characters a number may hold, and one decimal separator; a
    // refused edit beeps.
    bool isPartialStringValid(std::u16string& partial, NSRange& proposedSelection, const std::u16string& original,
        NSRange originalSelection) override;

    std::u16string decimalSeparator() const override;
    std::u16string groupingSeparator() const override;
    // toFile: from the system's separators to the file's; else back.
    std::u16string stringUsingFileLocale(bool toFile, const std::u16string& text) const;
    // Full-width and other compatibility forms become ASCII; false when a
    // character had no ASCII form (the walk stops there).
    static bool convertToASCIIString(std::u16string& text);
    static int beepCount();

private:
    std::u16string RangeMessage(std::optional<double> minimum, std::optional<double> maximum) const;

    std::optional<std::u16string> m_unit;
    bool m_shouldCorrect = true;
};
