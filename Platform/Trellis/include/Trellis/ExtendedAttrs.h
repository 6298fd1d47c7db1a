#pragma once

#include "Plinth/CharacterStyle.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vireo {

// How an object shows numbers.
struct TNumericStyle {
    enum Flags : uint16_t {
        kBoolean = 0x0001, kDecimal = 0x0010, kPercent = 0x0020, kScientific = 0x0100, kCurrency = 0x0200,
        kFormatTypeMask = 0x0331,
        kThousandsSeparator = 0x0002,
        kSymbolLeading = 0x0004,
        kSymbolSpaced = 0x0400,
        // The symbol came from the locale, which puts it before the amount.
        kLocaleSymbolLeads = 0x0800,
        kFixedDecimals = 0x0008,
        kUseNegativeColor = 0x1000,
        kBlankIfZero = 0x2000,
        // Separators come from the locale, not from the style.
        kUseSystemSettings = 0x4000,
    };
    enum NegativeStyle : uint8_t { kLeadingMinus = 0, kTrailingMinus = 1, kParentheses = 2 };
    static constexpr int kMaxDecimals = 15;

    uint16_t flags = 0;
    uint8_t charStyle = 0;
    uint8_t negativeStyle = kLeadingMinus;
    unistring currency = u"$";  // at most 6 units
    char16_t thousandsSeparator = u',';
    char16_t decimalPoint = u'.';
    BaseCharacterStyle::Color negativeColor = 0xFF0000FF;
    int16_t decimalDigits = 2;
    unistring trueText = u"Yes"; // at most 7 units each
    unistring falseText = u"No";

    uint16_t FormatType() const { return flags & kFormatTypeMask; }
    friend bool operator==(const TNumericStyle&, const TNumericStyle&) = default;
};

// How an object shows dates.
struct TDateStyle {
    enum FormatType : uint8_t { kAsEntered = 0, kCustom = 1, kNumeric = 2, kAbbreviated = 3, kLong = 4 };
    // Elements of a custom date, grouped by what they show: weekdays,
    // months, years, days, then the Japanese forms.
    enum Element : uint32_t {
        kNone = 0, kWeekdayName = 1, kWeekdayAbbrev = 2, kWeekdayLetter = 3,
        kMonthName = 4, kMonthAbbrev = 5, kMonthNumber = 6,
        kYear = 7, kYearTwoDigits = 8,
        kDayNumber = 9, kDayOfYear = 10,
        // "31日", "12月"; the era's name, its year, both with the year sign;
        // the weekday sign alone and in brackets.
        kJDay = 11, kJMonth = 12, kEraName = 13, kEraYear = 14, kEraNameAndYear = 15,
        kJWeekday = 16, kJWeekdayBracketed = 17,
        kLastElement = kJWeekdayBracketed,
    };
    // Month and day styles of numeric dates.
    enum NumberStyle : uint8_t { kPlain = 0, kLeadingZero = 1 };

    uint8_t formatType = kAsEntered;
    uint8_t charStyle = 0;
    uint8_t monthStyle = kPlain;
    uint8_t dayStyle = kPlain;
    char16_t separator = u'/';
    uint32_t elements[4] = { kMonthNumber, kDayNumber, kYear, kNone };
    unistring separators[5] = { u"", u"/", u"/", u"", u"" }; // at most 8 units each

    friend bool operator==(const TDateStyle&, const TDateStyle&) = default;
};

// How an object shows times.
struct TTimeStyle {
    enum Flags : uint16_t {
        kHoursMinutesSeconds = 0x0001, kHoursMinutes = 0x0002, kHours = 0x0004, kFormatTypeMask = 0x0607,
        k24Hour = 0x0010, k24HourTextPrefixed = 0x0020, k12HourTextPrefixed = 0x0040, kUseSeparator = 0x0080,
    };
    enum NumberStyle : uint8_t { kPlain = 0, kLeadingZero = 1 };

    uint16_t flags = 0;
    uint8_t charStyle = 0;
    uint8_t hourStyle = kPlain;
    uint8_t minSecStyle = kLeadingZero;
    char16_t separator = u':';
    unistring amText = u"AM"; // at most 7 units each
    unistring pmText = u"PM";
    unistring suffix24;       // at most 9 units, shown with 24-hour times

    uint16_t FormatType() const { return flags & kFormatTypeMask; }
    friend bool operator==(const TTimeStyle&, const TTimeStyle&) = default;
};

// A look an object takes while its condition holds for the record.
struct ConditionalFormat {
    unistring condition;
    BaseCharacterStyle::Color color = 0x000000FF;
    friend bool operator==(const ConditionalFormat&, const ConditionalFormat&) = default;
};

// The data formats an object applies to what it shows, and its conditional formats.
struct BaseExtendedAttrs {
    static constexpr size_t kMaxConditions = 64;

    TNumericStyle number;
    TDateStyle date;
    TTimeStyle time;
    std::vector<ConditionalFormat> conditions;

    friend bool operator==(const BaseExtendedAttrs&, const BaseExtendedAttrs&) = default;

    // Attribute texts of the layout format; empty when the part is at its default.
    std::string EncodeNumber() const;
    std::string EncodeDate() const;
    std::string EncodeTime() const;
    std::string EncodeConditions() const;
    // False, leaving the part as it was, for a text that is not one.
    bool DecodeNumber(std::string_view text);
    bool DecodeDate(std::string_view text);
    bool DecodeTime(std::string_view text);
    bool DecodeConditions(std::string_view text);
};

}
