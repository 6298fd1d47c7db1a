#pragma once

#include "Plinth/unistring.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBError.h"
#include "Stratum/DBField.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Vireo {

// How a file's values are written as text: an ICU locale name; dates follow
// the order of the locale's short date pattern, with a four-digit year.
struct DBLocale {
    std::string name = "en_US";
    char16_t DecimalSeparator() const;
    char16_t GroupingSeparator() const;
    // "MDY", "DMY" or "YMD", and the separator between the parts.
    std::string DateOrder() const;
    char16_t DateSeparator() const;
    unistring CurrencySymbol() const;
    // The currency symbol goes before the amount.
    bool CurrencySymbolLeads() const;
};

// One value of a field or a calculation. Dates are day numbers (1 is
// 1 January of year 1), times seconds since midnight, timestamps seconds
// since the start of day 1.
class DBData {
public:
    enum class Kind : int16_t { kEmpty, kText, kNumber, kDate, kTime, kTimestamp, kContainer };

    DBData() = default;
    static DBData Text(unistring v);
    static DBData Number(double v);
    static DBData Date(int64_t day);
    static DBData Time(double seconds);
    static DBData Timestamp(double seconds);
    static DBData Container(DBBinaryData v);
    static DBData Boolean(bool v) { return Number(v ? 1 : 0); }

    // This value made the one Text(v), or the maker of a number kind (a
    // number, date, time or timestamp), gives, in place.
    void SetText(unistring v)
    {
        m_kind = Kind::kText;
        m_text = std::move(v);
        m_number = 0;
        m_binary.Clear();
    }
    void SetNumeric(Kind kind, double v)
    {
        m_kind = kind;
        m_text.clear();
        m_number = v;
        m_binary.Clear();
    }

    Kind GetKind() const { return m_kind; }
    bool IsEmpty() const;
    const unistring& GetText() const { return m_text; }
    double GetNumber() const { return m_number; }
    const DBBinaryData& GetBinary() const { return m_binary; }
    // The streams to change; a value of another kind becomes an empty
    // container first.
    DBBinaryData& GetBinaryData();
    // Text as typed of a value given for another type, kept as text.
    bool AsBoolean() const;
    double AsNumber() const;

    // Reads a typed value from text of the locale; error 500 when the text
    // is not a value of that type (the value is then kept as text).
    DBError SetAsText(const unistring& text, DBDataType type, const DBLocale& locale = {});
    unistring GetAsText(const DBLocale& locale = {}) const;
    // Converts to the type of a field (text to number takes its digits).
    DBData ConvertTo(DBDataType type, const DBLocale& locale = {}) const;

    // Type a text looks like: 2 number, 3 date, 4 time, 5 timestamp, 1 text.
    static DBDataType GuessDataType(const unistring& text, const DBLocale& locale = {});
    static DBError Validate(const unistring& text, const DBLocale& locale, DBDataType type);

    static int64_t DayNumber(int year, int month, int day);
    static void DateParts(int64_t dayNumber, int& year, int& month, int& day);
    static bool ValidDate(int year, int month, int day);

    friend bool operator==(const DBData& a, const DBData& b);

private:
    Kind m_kind = Kind::kEmpty;
    unistring m_text;
    double m_number = 0;
    DBBinaryData m_binary;
};

}
