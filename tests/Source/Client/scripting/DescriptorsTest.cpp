/*
 * Checks how descriptors grow into lists and records, how positions and comparisons are worked
 * out, and how events hand over parameters, take errors into replies and are admitted. Much of
 * this code reports failure by throwing an OSErr, which Thrown turns into a value that can be
 * compared. The parameter test depends on call order, because reading a parameter changes what a
 * later check of the same event reports. The last test switches a state of DialogSubject that
 * lives outside the test and has to be switched back.
 */
#include "scripting/CSAppleEvent.h"
#include "scripting/StAEDescriptor.h"
#include "scripting/UAEDesc.h"
#include "scripting/UAppleEventsMgr.h"

#include "dialogs/DialogSubject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes a pointer so that a table row can hold its operator as a plain string. It reads four bytes
// unchecked, hence the padding in "<   ".
DescType Code(const char* s)
{
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 | uint8_t(s[3]);
}

// T fixes the number of bytes and type fixes their meaning, and nothing checks that they agree.
// Callers therefore cast: a plain 2 passed as typeSInt16 would store four bytes instead of two.
template <typename T>
AEDesc Value(DescType type, T value)
{
    AEDesc d;
    AECreateDesc(type, &value, sizeof value, &d);
    return d;
}

AEDesc Text(const std::string& s)
{
    AEDesc d;
    AECreateDesc(typeChar, s.data(), s.size(), &d);
    return d;
}

AEDesc Ordinal(const char (&code)[5])
{
    return Value(typeAbsoluteOrdinal, FourCharCode(code));
}

// Returns noErr when body finishes normally. Exceptions of another type are not caught here and
// reach the test framework.
OSErr Thrown(const std::function<void()>& body)
{
    try {
        body();
    } catch (OSErr e) {
        return e;
    }
    return noErr;
}

// A null target simply becomes the first item; the second call wraps both in a list. Code that
// reads such a result must therefore cope with a bare value as well as a list.
TEST(Descriptors, AddDescMakesAListOnlyFromTheSecondItem)
{
    AEDesc target;
    UAEDesc::AddDesc(&target, 0, Text("a"));
    EXPECT_EQ(target.descriptorType, typeChar);
    UAEDesc::AddDesc(&target, 0, Text("b"));
    ASSERT_EQ(target.descriptorType, typeAEList);
    long count = 0;
    AECountItems(&target, &count);
    EXPECT_EQ(count, 2);
    AEDesc first;
    AEGetNthDesc(&target, 1, typeWildCard, nullptr, &first);
    // One byte shows that the item is the bare text and not a list nested in the new one.
    EXPECT_EQ(AEGetDescDataSize(&first), 1u);

    // A record, unlike a list, exists from the first key on. Adding the same key again replaces
    // the value, so the count stays at 1.
    AEDesc record;
    UAEDesc::AddKeyDesc(&record, FourCharCode("pnam"), Text("x"));
    UAEDesc::AddKeyDesc(&record, FourCharCode("pnam"), Text("yz"));
    EXPECT_EQ(record.descriptorType, typeAERecord);
    AECountItems(&record, &count);
    EXPECT_EQ(count, 1);
}

TEST(Descriptors, AbsolutePositionsOfOrdinalsAndNumbers)
{
    struct Case {
        AEDesc key;
        int count;
        int position;
        OSErr error;
    };
    // The middle rounds up: 4 items give 2 and 5 give 3. Negative numbers count from the end, so
    // with 3 items -1 gives 3, while -4 would land on 0 and is an error. Numbers past the end are
    // not clamped: 7 of 3 stays 7, and first of none is 1, so callers have to compare with the
    // count themselves. The value -1 stands for all items.
    const Case cases[] = {
        { Ordinal("midd"), 4, 2, noErr },
        { Ordinal("midd"), 5, 3, noErr },
        { Ordinal("last"), 0, 0, noErr },
        { Ordinal("any "), 0, 0, noErr },
        { Ordinal("all "), 3, -1, noErr },
        { Ordinal("firs"), 0, 1, noErr },
        { Value(typeSInt32, int32_t(-1)), 3, 3, noErr },
        { Value(typeSInt32, int32_t(-4)), 3, 0, errAENoSuchObject },
        { Value(typeSInt32, int32_t(7)), 3, 7, noErr },
        { Value(typeSInt16, int16_t(2)), 3, 2, noErr },
        { Text("two"), 3, 0, errAETypeError },
    };
    for (const Case& c : cases) {
        int position = 0;
        EXPECT_EQ(Thrown([&] { position = UAppleEventsMgr::GetAbsolutePositionIndex(c.key, c.count); }), c.error);
        // After a throw position was never assigned, so it has no meaning for the error rows.
        if (c.error == noErr) {
            EXPECT_EQ(position, c.position);
        }
    }
    // The choice may differ from call to call, so repeated draws are checked for their range and
    // not for a fixed value.
    for (int i = 0; i < 20; ++i) {
        const int any = UAppleEventsMgr::GetAbsolutePositionIndex(Ordinal("any "), 3);
        EXPECT_TRUE(any >= 1 && any <= 3) << any;
    }
}

TEST(Descriptors, ComparisonsChooseTheirFamilyByOperatorAndType)
{
    struct Case {
        const char* what;
        AEDesc lhs;
        const char* op;
        AEDesc rhs;
        bool result;
    };
    // A number on one side makes a text on the other count as a number, so 2.5 is less than "3".
    // Two texts are compared for equality as strings, which is why "10" differs from "10.0". Text
    // matching ignores case and diacritics, unlike CompareAsUnicodeText.
    const Case cases[] = {
        { "integer equals real", Value(typeSInt32, int32_t(3)), "=   ", Value(typeIEEE64BitFloatingPoint, 3.0), true },
        { "real less than text number", Value(typeIEEE64BitFloatingPoint, 2.5), "<   ", Text("3"), true },
        { "boolean equals 1", Value(typeBoolean, uint8_t(1)), "=   ", Value(typeSInt32, int32_t(1)), true },
        { "short greater or equal", Value(typeSInt16, int16_t(4)), ">=  ", Value(typeSInt32, int32_t(5)), false },
        { "date against integer", Value(typeLongDateTime, int64_t(100)), ">   ", Value(typeSInt32, int32_t(99)), true },
        { "contains ignores case", Text("ABC"), "cont", Text("b"), true },
        { "shorter left never matches", Text("ab"), "bgwt", Text("abc"), false },
        { "diacritics ignored", Text("Élan"), "=   ", Text("elan"), true },
        { "ends with the whole text", Text("Praxis"), "ends", Text("xis"), true },
        { "ends with a letter only", Text("Praxis"), "ends", Text("sx"), false },
        { "text equality as strings", Text("10"), "=   ", Text("10.0"), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(UAppleEventsMgr::CompareDescriptors(c.lhs, Code(c.op), c.rhs), c.result) << c.what;
    // An operator outside the known set and an operand that does not fit are told apart by their
    // error codes. With "<" even two texts must be numbers, so "x" against "1" is a type error.
    EXPECT_EQ(Thrown([] { UAppleEventsMgr::CompareDescriptors(Text("a"), FourCharCode("<>  "), Text("a")); }),
        errAEEventNotHandled);
    EXPECT_EQ(Thrown([] { UAppleEventsMgr::CompareDescriptors(Text("x"), FourCharCode("<   "), Text("1")); }),
        errAETypeError);
}

TEST(Descriptors, MissedParametersAndParameterWrappers)
{
    AEDesc event;
    UAppleEventsMgr::MakeAppleEvent(FourCharCode("core"), FourCharCode("getd"), event);
    const AEDesc x = Text("x");
    AEPutParamDesc(&event, keyDirectObject, &x);
    // The direct object is in the event but has not been read yet, which is what counts as missed.
    EXPECT_EQ(Thrown([&] { UAppleEventsMgr::CheckForMissedParams(event); }), errAEParamMissed);

    // For an absent parameter the optional getter leaves the wrapper empty, while the required one
    // throws.
    StAEDescriptor optional;
    optional.GetOptionalParamDesc(event, FourCharCode("rtyp"), typeWildCard);
    EXPECT_TRUE(optional.IsNull());
    StAEDescriptor required;
    EXPECT_EQ(Thrown([&] { required.GetParamDesc(event, FourCharCode("rtyp"), typeWildCard); }), errAEDescNotFound);
    // Reading the direct object, even with a wildcard type, marks it as used, so the same check
    // passes two lines further on.
    StAEDescriptor direct(event, keyDirectObject, typeWildCard);
    EXPECT_EQ(direct.DescriptorType(), typeChar);
    EXPECT_NO_THROW(UAppleEventsMgr::CheckForMissedParams(event));

    // A failed coercion of an event's parameter leaves the wrapper empty;
    // a value that is no record cannot be asked for parameters at all.
    StAEDescriptor wrongType(event, keyDirectObject, typeSInt32);
    EXPECT_TRUE(wrongType.IsNull());
    EXPECT_EQ(Thrown([] { StAEDescriptor fromText(Text("t"), keyDirectObject, typeWildCard); }), errAECoercionFail);
}

TEST(Descriptors, RepliesTakeErrorsOnlyWhenThereIsAReply)
{
    // A null descriptor and a null pointer both mean that no reply is wanted; the error is dropped
    // and the descriptor stays null.
    AppleEvent none;
    CSAppleEvent::setReplyEventWithError(&none, errAENoSuchObject);
    CSAppleEvent::setReplyEventWithError(nullptr, errAENoSuchObject);
    EXPECT_EQ(none.descriptorType, typeNull);

    AppleEvent reply;
    AECreateAppleEvent(FourCharCode("aevt"), FourCharCode("ansr"), nullptr, 0, 0, &reply);
    CSAppleEvent::setReplyEventWithError(&reply, errAENoSuchObject);
    int32_t number = 0;
    AEGetParamPtr(&reply, keyErrorNumber, typeSInt32, nullptr, &number, sizeof number, nullptr);
    EXPECT_EQ(number, errAENoSuchObject);
    AEDesc text;
    // Setting an error code also stores a readable text, not just the number.
    EXPECT_EQ(AEGetParamDesc(&reply, keyErrorString, typeChar, &text), noErr);
    EXPECT_GT(AEGetDescDataSize(&text), 0u);

    AppleEvent copied;
    AECreateAppleEvent(FourCharCode("aevt"), FourCharCode("ansr"), nullptr, 0, 0, &copied);
    // The error is carried over from another reply, here with its text.
    CSAppleEvent::setReplyEventWithErrorEvent(&copied, reply);
    EXPECT_EQ(AEGetParamDesc(&copied, keyErrorString, typeWildCard, &text), noErr);
    // A later error replaces the earlier one: the number copied from reply was errAENoSuchObject,
    // and errAETimeout must be read now.
    CSAppleEvent::setReplyEventWithAEError(&copied, errAETimeout);
    AEGetParamPtr(&copied, keyErrorNumber, typeSInt32, nullptr, &number, sizeof number, nullptr);
    EXPECT_EQ(number, errAETimeout);
}

TEST(Descriptors, NoEventIsAdmittedDuringTabOrderSetup)
{
    AEDesc url, other;
    AECreateAppleEvent(FourCharCode("GURL"), FourCharCode("GURL"), nullptr, 0, 0, &url);
    AECreateAppleEvent(FourCharCode("core"), FourCharCode("getd"), nullptr, 0, 0, &other);
    // The login event is recognised here by its class and ID; the event carries no parameters.
    EXPECT_TRUE(CSAppleEvent::isOAuthLoginEvent(url));
    EXPECT_FALSE(CSAppleEvent::isOAuthLoginEvent(other));
    EXPECT_TRUE(CSAppleEvent::canHandleAppleEvent(other));
    // While this state is set even the login event is refused. It must be reset before the test
    // ends, or acceptEvent below and later tests in the same process would meet a closed gate.
    DialogSubject::SetInTabOrderSetup(true);
    EXPECT_FALSE(CSAppleEvent::canHandleAppleEvent(url));
    DialogSubject::SetInTabOrderSetup(false);
    EXPECT_EQ(CSAppleEvent::acceptEvent(other), noErr);
}

}
