/*
 * Checks that a binary terminology resource turns into Apple event descriptors for an event class
 * or an object class. Fixture encodes two small suites with WriteAETE, ParseAETEResource reads the
 * bytes back for one code, and Codes flattens a resulting list so that it can be compared. The
 * bool argument selects an object class when true and an event class when false. The last test
 * leaves the fixture aside, configures the application's handlers and reads the replies it gets
 * through AESend.
 */
#include "scripting/AETE.h"
#include "scripting/CSModelDirector.h"
#include "scripting/UAppleEventsMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The array reference takes four characters plus the terminator, so a literal of another length
// does not compile.
constexpr OSType C(const char (&code)[5])
{
    return FourCharCode(code);
}

// Both suites hold events of class core and an object class cwin, so the tests can tell merging
// across suites from taking the first match.
std::vector<uint8_t> Fixture()
{
    const AETESuite first { "First", C("frst"),
        { { "get", C("core"), C("getd"), C("****"), 0, C("obj "), 0, { { "as", C("rtyp"), C("type"), 0x8000 } } },
            { "run", C("aevt"), C("oapp"), C("null"), 0, C("null"), 0, {} } },
        { { "window", C("cwin"), { { "name", C("pnam"), C("utxt"), 1 } },
              { { C("crow"), { C("indx"), C("name"), C("ID  "), C("test") } }, { C("ccel"), {} } } },
            { "bare", C("bare"), {}, {} } } };
    // If this empty cwin replaced the first one, the properties and elements expected below would
    // be missing.
    const AETESuite second { "Second", C("scnd"),
        { { "set", C("core"), C("setd"), C("null"), 0, C("obj "), 0, {} } },
        { { "window again", C("cwin"), {}, {} } } };
    return WriteAETE({ first, second });
}

// Collects the code stored under key in every item, in list order. Results of the calls are
// ignored and code restarts at 0, so an item without the key still takes a place in the vector.
std::vector<OSType> Codes(const AEDesc& list, AEKeyword key)
{
    std::vector<OSType> codes;
    long count = 0;
    AECountItems(&list, &count);
    for (long i = 1; i <= count; ++i) {
        AEDesc item;
        AEGetNthDesc(&list, i, typeWildCard, nullptr, &item);
        OSType code = 0;
        AEGetKeyPtr(&item, key, typeType, nullptr, &code, sizeof code, nullptr);
        codes.push_back(code);
    }
    return codes;
}

TEST(AETE, EventInfoListsTheEventsOfAClassInSuiteOrder)
{
    const std::vector<uint8_t> bytes = Fixture();
    unsigned code = C("core");
    AEDesc events;
    ASSERT_EQ(ParseAETEResource(bytes.data(), bytes.size(), code, false, events), noErr);
    // getd comes from the first suite and setd from the second; oapp is left out because its class
    // is aevt.
    EXPECT_EQ(Codes(events, C("evti")), (std::vector<OSType> { C("getd"), C("setd") }));
    AEDesc set, parameters;
    AEGetNthDesc(&events, 2, typeWildCard, nullptr, &set);
    // The fixture gives set an empty parameter list, yet its direct object is listed as a
    // parameter.
    ASSERT_EQ(AEGetKeyDesc(&set, C("prms"), typeAEList, &parameters), noErr);
    EXPECT_EQ(Codes(parameters, C("kywd")), (std::vector<OSType> { keyDirectObject }));
}

TEST(AETE, ClassInfoComesFromTheFirstSuiteAndLosesMaskedKeyForms)
{
    const std::vector<uint8_t> bytes = Fixture();
    unsigned code = C("cwin");
    AEDesc info;
    ASSERT_EQ(ParseAETEResource(bytes.data(), bytes.size(), code, true, info), noErr);
    AEDesc properties, elements;
    ASSERT_EQ(AEGetKeyDesc(&info, C("qpro"), typeAEList, &properties), noErr);
    EXPECT_EQ(Codes(properties, C("prop")), (std::vector<OSType> { C("pnam") }));
    ASSERT_EQ(AEGetKeyDesc(&info, C("elms"), typeAEList, &elements), noErr);
    EXPECT_EQ(Codes(elements, C("clID")), (std::vector<OSType> { C("crow"), C("ccel") }));
    AEDesc cell, forms;
    AEGetNthDesc(&elements, 2, typeWildCard, nullptr, &cell);
    // An element without key forms has no keyf entry at all, rather than an empty list.
    EXPECT_EQ(AEGetKeyDesc(&cell, C("keyf"), typeWildCard, &forms), errAEDescNotFound);

    // The call edits info itself, so elements and forms are fetched again afterwards. Of the four
    // forms of crow, indx and name remain.
    ASSERT_EQ(DeleteKeyFormsInClassInfo(info, C("crow"), 94), noErr);
    AEGetKeyDesc(&info, C("elms"), typeAEList, &elements);
    AEDesc row;
    AEGetNthDesc(&elements, 1, typeWildCard, nullptr, &row);
    AEGetKeyDesc(&row, C("keyf"), typeAEList, &forms);
    // typeType serves here as the keyword under which a form's code is stored, not as a requested
    // type.
    EXPECT_EQ(Codes(forms, typeType), (std::vector<OSType> { C("indx"), C("name") }));

    // info still holds the cwin record, so the missing qpro also shows that parsing replaces the
    // old content.
    code = C("bare");
    ASSERT_EQ(ParseAETEResource(bytes.data(), bytes.size(), code, true, info), noErr);
    EXPECT_EQ(AEGetKeyDesc(&info, C("qpro"), typeWildCard, &properties), errAEDescNotFound);
    // An unknown class is no error but gives an empty record. count starts at -1 so that a call
    // that writes nothing cannot pass for zero.
    code = C("none");
    ASSERT_EQ(ParseAETEResource(bytes.data(), bytes.size(), code, true, info), noErr);
    long count = -1;
    AECountItems(&info, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(DeleteKeyFormsInClassInfo(info, C("crow"), 94), errAEDescNotFound);
}

// Tries every proper prefix, including the empty one. bare lies in the first suite, so a cut
// inside the second must fail even though the wanted class has already been passed.
TEST(AETE, CutOffTerminologyIsAnErrorAndLeavesTheResult)
{
    const std::vector<uint8_t> bytes = Fixture();
    for (size_t size = 0; size < bytes.size(); ++size) {
        for (bool classInfo : { false, true }) {
            unsigned code = classInfo ? C("bare") : C("core");
            AEDesc result;
            const OSErr e = ParseAETEResource(bytes.data(), size, code, classInfo, result);
            EXPECT_EQ(e, errAECorruptData) << size;
            EXPECT_EQ(result.descriptorType, typeNull) << size;
        }
    }
}

TEST(AETE, ClassInfoEventOfTheApplicationOffersIndexAndNameForDocuments)
{
    CSModelDirector::sharedModelDirector()->configureAppleEventHandlers();
    AppleEvent event, reply;
    UAppleEventsMgr::MakeAppleEvent(C("core"), C("qobj"), event);
    ASSERT_EQ(AESend(&event, &reply, kAEWaitReply, kAENormalPriority, -1, {}), noErr);
    AEDesc info, elements;
    ASSERT_EQ(AEGetParamDesc(&reply, keyDirectObject, typeAERecord, &info), noErr);
    ASSERT_EQ(AEGetKeyDesc(&info, C("elms"), typeAEList, &elements), noErr);
    const std::vector<OSType> classes = Codes(elements, C("clID"));
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(classes.empty());
    for (long i = 1; i <= long(classes.size()); ++i) {
        AEDesc element, forms;
        AEGetNthDesc(&elements, i, typeWildCard, nullptr, &element);
        AEGetKeyDesc(&element, C("keyf"), typeAEList, &forms);
        EXPECT_EQ(Codes(forms, typeType), (std::vector<OSType> { C("indx"), C("name") })) << i;
    }

    // A class the terminology does not describe answers an empty record;
    // one whose key forms are cut fails when it is not described.
    AEPutParamPtr(&event, keyDirectObject, typeType, "zzzz", 4);
    ASSERT_EQ(AESend(&event, &reply, kAEWaitReply, kAENormalPriority, -1, {}), noErr);
    // Starting at 0 makes a reply without an error number count as success.
    int32_t number = 0;
    AEGetParamPtr(&reply, keyErrorNumber, typeSInt32, nullptr, &number, sizeof number, nullptr);
    EXPECT_EQ(number, 0);
    long count = -1;
    AEGetParamDesc(&reply, keyDirectObject, typeAERecord, &info);
    AECountItems(&info, &count);
    EXPECT_EQ(count, 0);
}

}
