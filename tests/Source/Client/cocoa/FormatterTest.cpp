#include "cocoa/NSLimitTextFormatter.h"
#include "cocoa/TNXNumberWithUnitsFormatter.h"
#include "cocoa/TNXOneCharFormatter.h"

#include "AppKit/NSLocale.h"

#include "AppKit/NSNumber.h"
#include "AppKit/NSString.h"
#include "Plinth/unistring.h"

#include <gtest/gtest.h>

namespace {

struct EditCase {
    const char16_t* original;
    NSRange originalSelection;
    const char16_t* partial;
    NSRange proposed;
    bool accepted;
};

TEST(Formatters, LimitTextRefusesOnlyEditsPastTheLimit)
{
    NSLimitTextFormatter formatter(10);
    std::vector<int64_t> alerts;
    NSLimitTextFormatter::SetOverLimitAlert([&](int64_t limit) { alerts.push_back(limit); });
    const EditCase cases[] = {
        { u"abcdefghijkl", { 12, 0 }, u"abcdefghijk", { 11, 0 }, true },  // deleting from 12 characters
        { u"abcdefghij", { 10, 0 }, u"abcdefghijX", { 11, 0 }, false },   // an eleventh character
        { u"abcdefghij", { 2, 3 }, u"abXfghij", { 3, 0 }, true },         // replacing a selection
        { u"abcdefghi", { 9, 0 }, u"abcdefghiX", { 10, 0 }, true },      // the tenth character
        { u"abcdefghij", { 0, 0 }, u"abcdefghijXY", { 0, 12 }, true },    // a selection is proposed
    };
    int beeps = NSLimitTextFormatter::beepCount();
    for (const EditCase& c : cases) {
        std::u16string partial = c.partial;
        NSRange proposed = c.proposed;
        EXPECT_EQ(formatter.isPartialStringValid(partial, proposed, c.original, c.originalSelection), c.accepted)
            << Vireo::unistring(c.partial).ToUTF8();
        if (!c.accepted) {
            EXPECT_EQ(partial, std::u16string(c.original)) << "the original text comes back";
            EXPECT_EQ(proposed, (NSRange { 0, 10 }));
        }
    }
    EXPECT_EQ(NSLimitTextFormatter::beepCount(), beeps + 1);
    EXPECT_EQ(alerts, (std::vector<int64_t> { 10 }));

    NSLimitTextFormatter unlimited(0);
    std::u16string longText(500, u'x');
    NSRange sel { 500, 0 };
    EXPECT_TRUE(unlimited.isPartialStringValid(longText, sel, u"", { 0, 0 }));
    EXPECT_EQ(formatter.stringForObjectValue(nullptr), u"");
    EXPECT_EQ(formatter.stringForObjectValue(NSString::stringWithUTF8String("t\xC3\xA9").get()), u"t\u00E9");
    NSLimitTextFormatter::SetOverLimitAlert(nullptr);
}

TEST(Formatters, OneCharacterKeepsTheFirstOfAPaste)
{
    TNXOneCharFormatter formatter;
    std::u16string partial = u"xyz";
    NSRange sel { 3, 0 };
    EXPECT_FALSE(formatter.isPartialStringValid(partial, sel, u"", { 0, 0 }));
    EXPECT_EQ(partial, u"x");
    partial = u"q";
    sel = { 1, 0 };
    EXPECT_TRUE(formatter.isPartialStringValid(partial, sel, u"", { 0, 0 }));

    std::u16string object;
    EXPECT_TRUE(formatter.getObjectValue(object, u""));
    EXPECT_TRUE(formatter.getObjectValue(object, u"a"));
    EXPECT_EQ(object, u"a");
    EXPECT_FALSE(formatter.getObjectValue(object, u"ab"));
    EXPECT_FALSE(formatter.stringForObjectValue(NSNumber::numberWithInt(3).get()).has_value());
    EXPECT_EQ(formatter.stringForObjectValue(NSString::stringWithUTF8String("k").get()), u"k");
}

// A file whose numbers use a decimal comma and a grouping no-break space,
// on a system with a full stop and a comma.
class NumberWithUnits : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSLocale::setCurrentLocale(u".", u",");
        TNXNumberWithUnitsFormatter::SetFileSeparatorsSource([this](std::u16string& d, std::u16string& g) {
            d = m_decimal;
            g = m_grouping;
            return true;
        });
        m_formatter.setMinimum(0);
        m_formatter.setMaximum(100);
    }
    void TearDown() override
    {
        TNXNumberWithUnitsFormatter::SetFileSeparatorsSource(nullptr);
        NSLocale::resetCurrentLocale();
    }
    // The number read, or the error description.
    std::u16string Read(const std::u16string& text, bool correct)
    {
        m_formatter.setShouldCorrectInvalidRange(correct);
        NSRef<NSNumber> number;
        std::u16string error;
        if (!m_formatter.getObjectValue(number, text, &error))
            return u"error: " + error;
        return number ? m_formatter.stringFromNumber(number->doubleValue()) : u"nil";
    }

    std::u16string m_decimal = u",", m_grouping = u"\u00A0";
    TNXNumberWithUnitsFormatter m_formatter;
};

TEST_F(NumberWithUnits, NumbersShowAndReadInTheFileLocale)
{
    auto number = NSNumber::numberWithDouble(1.5);
    EXPECT_EQ(m_formatter.stringForObjectValue(number.get()), u"1,5");
    EXPECT_EQ(m_formatter.editingStringForObjectValue(number.get()), u"1,5");
    m_formatter.setUnit(u"pt");
    EXPECT_EQ(m_formatter.stringForObjectValue(number.get()), u"1,5 pt");
    EXPECT_EQ(m_formatter.editingStringForObjectValue(number.get()), u"1,5") << "editing shows no unit";
    EXPECT_EQ(m_formatter.stringForObjectValue(NSString::stringWithUTF8String("2.25").get()), u"2,25 pt");
    EXPECT_EQ(m_formatter.stringForObjectValue(nullptr), u"");

    struct Case {
        std::u16string text;
        bool correct;
        std::u16string want;
    };
    const std::u16string range = u"error: Please enter a value between 0.000 and 100.000.";
    const Case cases[] = {
        { u"1,5", true, u"1.5" },
        { u"1 000,5", true, u"100" }, // typed spaces group: read, then clamped
        { u"\uFF14\uFF12", true, u"42" },                                                   // full-width digits
        { u"250", true, u"100" },                                                           // clamped
        { u"-3", true, u"0" },
        { u"250", false, range },
        { u"", true, u"error: " + TNXNumberWithUnitsFormatterShouldCorrectError },
        { u"", false, range },
        { u"abc", true, u"error: " + TNXNumberWithUnitsFormatterShouldCorrectError },
        { u"99,75", false, u"99.75" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.text, c.correct), c.want) << Vireo::unistring(c.text).ToUTF8();
    EXPECT_EQ(m_formatter.minimum(), 0.0) << "the bounds come back after every parse";
    EXPECT_EQ(m_formatter.maximum(), 100.0);

    m_formatter.setAllowsFloats(false);
    m_formatter.setShouldCorrectInvalidRange(false);
    NSRef<NSNumber> n;
    std::u16string error;
    EXPECT_FALSE(m_formatter.getObjectValue(n, u"500", &error));
    EXPECT_EQ(error, u"Please enter a value between 0 and 100.");
}

TEST_F(NumberWithUnits, TypingKeepsToTheCharactersOfANumber)
{
    struct Case {
        std::u16string partial;
        bool floats;
        bool accepted;
    };
    const Case cases[] = {
        { u"12,5", true, true },
        { u"12,5,", true, false }, // a second decimal separator
        { u"-1 000", true, true }, // spaces group with a no-break-space grouping
        { u"12x", true, false },
        { u"12,5", false, false }, // no decimal separator without floats
        { u"\uFF11\uFF12", false, true },
    };
    for (const Case& c : cases) {
        m_formatter.setAllowsFloats(c.floats);
        std::u16string partial = c.partial;
        NSRange sel { partial.size(), 0 };
        int beeps = TNXNumberWithUnitsFormatter::beepCount();
        EXPECT_EQ(m_formatter.isPartialStringValid(partial, sel, u"12", { 2, 0 }), c.accepted)
            << Vireo::unistring(c.partial).ToUTF8();
        EXPECT_EQ(TNXNumberWithUnitsFormatter::beepCount(), beeps + (c.accepted ? 0 : 1));
        if (!c.accepted) {
            EXPECT_EQ(partial, u"12");
        }
    }
    std::u16string odd = u"1\u4E002";
    EXPECT_FALSE(TNXNumberWithUnitsFormatter::convertToASCIIString(odd));
    std::u16string none;
    EXPECT_TRUE(TNXNumberWithUnitsFormatter::convertToASCIIString(none));
}

} // namespace
