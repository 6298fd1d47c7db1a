/*
 * Feeds edits to two text formatters as a field would while typing, and checks both the verdict
 * and the text and selection they hand back. A refused edit can still rewrite its arguments, so
 * each check works on its own copies.
 */
#include "cocoa/NSLimitTextFormatter.h"
#include "cocoa/TNXOneCharFormatter.h"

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
    // The alert is shared by all formatters and refers to a local list, so it is removed again at
    // the end of the test.
    NSLimitTextFormatter::SetOverLimitAlert([&](int64_t limit) { alerts.push_back(limit); });
    // The limit is 10, but length alone does not decide. Going from 12 to 11 characters passes
    // because the text shrinks, replacing 3 of 10 by one leaves 8, and 12 characters pass when the
    // proposed range selects text instead of being a caret.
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
    // The counter is shared as well, so only the difference counts: one refused edit, one beep,
    // one alert.
    EXPECT_EQ(NSLimitTextFormatter::beepCount(), beeps + 1);
    EXPECT_EQ(alerts, (std::vector<int64_t> { 10 }));

    // A limit of 0 means no limit.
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
    // The edit as typed is refused, yet partial is cut to its first character, so a paste of xyz
    // leaves x.
    EXPECT_FALSE(formatter.isPartialStringValid(partial, sel, u"", { 0, 0 }));
    EXPECT_EQ(partial, u"x");
    partial = u"q";
    sel = { 1, 0 };
    EXPECT_TRUE(formatter.isPartialStringValid(partial, sel, u"", { 0, 0 }));

    std::u16string object;
    // An empty field is valid; more than one character is not.
    EXPECT_TRUE(formatter.getObjectValue(object, u""));
    EXPECT_TRUE(formatter.getObjectValue(object, u"a"));
    EXPECT_EQ(object, u"a");
    EXPECT_FALSE(formatter.getObjectValue(object, u"ab"));
    // A number is no text, so there is no string at all, not an empty one.
    EXPECT_FALSE(formatter.stringForObjectValue(NSNumber::numberWithInt(3).get()).has_value());
    EXPECT_EQ(formatter.stringForObjectValue(NSString::stringWithUTF8String("k").get()), u"k");
}

} // namespace
