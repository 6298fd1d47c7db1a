/*
 * Checks Apple Event descriptors from single values up to whole events: coercion, lists and
 * records, parameters and attributes, sending to the current process, resolving object specifiers,
 * and the text and flattened byte forms. Small helpers turn C++ values into descriptors and turn
 * descriptors back into raw bytes, printed text or flat bytes, so the tables of cases can compare
 * plain strings and vectors. Handlers and accessors are installed by event or object class, so the
 * tests that need them install them before sending or resolving. The text and flat forms are
 * checked against each other by a round trip, and then with damaged input.
 */
#include "Carbon/AEObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Stores the bytes of the value as they lie in memory, so T must have exactly the width the type
// calls for. That is why callers write int32_t(3) for typeSInt32, which stores four bytes, and
// uint8_t(1) for typeBoolean, which stores one.
template <typename T>
AEDesc Make(DescType type, T value)
{
    AEDesc d;
    EXPECT_EQ(AECreateDesc(type, &value, sizeof value, &d), noErr);
    return d;
}

// The length is the count of bytes without a terminating zero, so a character outside ASCII counts
// as more than one in UTF-8.
AEDesc Text(const std::string& s)
{
    AEDesc d;
    AECreateDesc(typeChar, s.data(), s.size(), &d);
    return d;
}

// The string gets its full size first, because AEGetDescData copies into a buffer of a given
// length. No coercion takes place: the result is the stored form, so a number comes back as its
// memory bytes and not as digits.
std::string Bytes(const AEDesc& d)
{
    std::string s(AEGetDescDataSize(&d), '\0');
    AEGetDescData(&d, s.data(), s.size());
    return s;
}

TEST(AppleEventsCoercion, ConvertsBetweenNumbersTextAndCodes)
{
    struct Case {
        const char* what;
        AEDesc from;
        DescType to;
        OSErr error;
        std::string bytes;
    };
    // Gives the memory bytes of a value for comparison with Bytes(). The argument's type sets the
    // length: raw(3.0) is an eight-byte double, while raw(int32_t(3)) is four bytes.
    auto raw = [](auto v) { return std::string(reinterpret_cast<const char*>(&v), sizeof v); };
    // The pairs mark where a coercion stops working. 2.6 becomes 3, so it rounds and does not
    // truncate; 40000 is above 32767, so it fails and does not wrap; blanks around -12 are
    // accepted, but a letter after 12 is not; and a long of 2 is refused as a boolean, since it is
    // neither 0 nor 1.
    const Case cases[] = {
        { "long to doub", Make(typeSInt32, int32_t(3)), typeIEEE64BitFloatingPoint, noErr, raw(3.0) },
        { "doub rounds to long", Make(typeIEEE64BitFloatingPoint, 2.6), typeSInt32, noErr, raw(int32_t(3)) },
        { "long too big for shor", Make(typeSInt32, int32_t(40000)), typeSInt16, errAECoercionFail, "" },
        { "text to comp", Text(" -12 "), typeSInt64, noErr, raw(int64_t(-12)) },
        { "text not a number", Text("12a"), typeSInt32, errAECoercionFail, "" },
        { "long to text", Make(typeSInt32, int32_t(-7)), typeChar, noErr, "-7" },
        { "bool to long", Make(typeBoolean, uint8_t(1)), typeSInt32, noErr, raw(int32_t(1)) },
        { "long 2 is no bool", Make(typeSInt32, int32_t(2)), typeBoolean, errAECoercionFail, "" },
        { "true to bool", AEDesc { typeTrue, nullptr }, typeBoolean, noErr, raw(uint8_t(1)) },
        { "enum to type", Make(typeEnumerated, FourCharCode("afte")), typeType, noErr, raw(FourCharCode("afte")) },
        { "TEXT to utf8", Text("Élan"), typeUTF8Text, noErr, "Élan" },
        { "null to long", AEDesc {}, typeSInt32, errAECoercionFail, "" },
    };
    // The result is looked at only when success is expected, so the empty byte strings in the
    // failing cases are placeholders and are not compared.
    for (const Case& c : cases) {
        AEDesc out;
        EXPECT_EQ(AECoerceDesc(&c.from, c.to, &out), c.error) << c.what;
        if (c.error == noErr) {
            EXPECT_EQ(out.descriptorType, c.to) << c.what;
            EXPECT_EQ(Bytes(out), c.bytes) << c.what;
        }
    }
}

TEST(AppleEventsLists, ListsAndRecordsKeepTheirItems)
{
    AEDesc list;
    ASSERT_EQ(AECreateList(nullptr, 0, false, &list), noErr);
    // Index 0 appends, which gives a, b. With two items index 4 is refused, and index 1 replaces
    // what is there, so the list ends as c, b and the count stays 2.
    AEPutPtr(&list, 0, typeChar, "a", 1);
    AEPutPtr(&list, 0, typeChar, "b", 1);
    EXPECT_EQ(AEPutPtr(&list, 4, typeChar, "x", 1), errAEIllegalIndex);
    AEPutPtr(&list, 1, typeChar, "c", 1);
    long count = 0;
    AECountItems(&list, &count);
    EXPECT_EQ(count, 2);
    AEDesc item;
    ASSERT_EQ(AEGetNthDesc(&list, 1, typeWildCard, nullptr, &item), noErr);
    EXPECT_EQ(Bytes(item), "c");
    EXPECT_EQ(AEGetNthDesc(&list, 3, typeWildCard, nullptr, &item), errAEIllegalIndex);

    // A copy is deep: changing it leaves the original alone.
    AEDesc copy;
    AEDuplicateDesc(&list, &copy);
    AEDeleteItem(&copy, 1);
    // Counts the original, not the copy that just lost an item: 2 here shows that the deletion did
    // not reach it.
    AECountItems(&list, &count);
    EXPECT_EQ(count, 2);

    AEDesc record;
    AECreateList(nullptr, 0, true, &record);
    AEPutKeyDesc(&record, FourCharCode("kobj"), &list);
    // The position is stored as the text "1" and read below as typeSInt32, so the keyed read has
    // to coerce. The record itself is coerced to typeInsertionLoc first and must keep its keys
    // through that.
    AEPutKeyPtr(&record, FourCharCode("kpos"), typeChar, "1", 1);
    AEDesc insl, value;
    ASSERT_EQ(AECoerceDesc(&record, typeInsertionLoc, &insl), noErr);
    int32_t n = 0;
    EXPECT_EQ(AEGetKeyPtr(&insl, FourCharCode("kpos"), typeSInt32, nullptr, &n, sizeof n, nullptr), noErr);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(AEGetKeyDesc(&insl, FourCharCode("none"), typeWildCard, &value), errAEDescNotFound);
    // A keyed put needs a record; the plain list made above refuses it.
    EXPECT_EQ(AEPutKeyDesc(&list, FourCharCode("kobj"), &record), errAEWrongDataType);
    // A single value becomes a list of one.
    AEDesc one;
    value = Text("t");
    ASSERT_EQ(AECoerceDesc(&value, typeAEList, &one), noErr);
    AECountItems(&one, &count);
    EXPECT_EQ(count, 1);
}

TEST(AppleEventsParameters, TheMissedAttributeNamesUnreadRequiredParameters)
{
    AppleEvent event;
    AECreateAppleEvent(FourCharCode("core"), FourCharCode("getd"), nullptr, 0, 0, &event);
    AEPutParamPtr(&event, keyDirectObject, typeChar, "x", 1);
    AEPutParamPtr(&event, FourCharCode("rtyp"), typeChar, "y", 1);
    AEDesc optional;
    AECreateList(nullptr, 0, false, &optional);
    // Both parameters are still unread, but rtyp is named in the optional list, so only the direct
    // object counts as missed and the list has one entry.
    const AEKeyword rtyp = FourCharCode("rtyp");
    AEPutPtr(&optional, 0, typeKeyword, &rtyp, sizeof rtyp);
    AEPutAttributeDesc(&event, keyOptionalKeywordAttr, &optional);

    AEDesc missed;
    ASSERT_EQ(AEGetAttributeDesc(&event, keyMissedKeywordAttr, typeWildCard, &missed), noErr);
    long count = 0;
    AECountItems(&missed, &count);
    EXPECT_EQ(count, 1);
    AEDesc direct;
    // Reading the parameter is what marks it as used. After this nothing required is left unread,
    // and the attribute is reported as not found instead of as an empty list.
    AEGetParamDesc(&event, keyDirectObject, typeWildCard, &direct);
    EXPECT_EQ(AEGetAttributeDesc(&event, keyMissedKeywordAttr, typeWildCard, &missed), errAEDescNotFound);
}

TEST(AppleEventsSend, AnEventToTheCurrentProcessReachesItsInstalledHandler)
{
    const AEEventClass kClass = FourCharCode("tEST");
    // The handler copies the direct parameter of the event into the reply, so the text the sender
    // reads back must have passed through both.
    ASSERT_EQ(AEInstallEventHandler(kClass, FourCharCode("echo"), [](const AppleEvent& event, AppleEvent& reply) {
        AEDesc value;
        if (OSErr e = AEGetParamDesc(&event, keyDirectObject, typeWildCard, &value))
            return e;
        return AEPutParamDesc(&reply, keyDirectObject, &value);
    }), noErr);
    // A process serial number is two 32-bit words, high then low; a high word of 0 with
    // kCurrentProcess addresses the caller itself.
    const uint32_t self[2] = { 0, kCurrentProcess };
    AEAddressDesc address;
    AECreateDesc(typeProcessSerialNumber, self, sizeof self, &address);

    AppleEvent echo, reply;
    AECreateAppleEvent(kClass, FourCharCode("echo"), &address, 0, 0, &echo);
    AEPutParamPtr(&echo, keyDirectObject, typeChar, "hi", 2);
    ASSERT_EQ(AESend(&echo, &reply, kAEWaitReply, kAENormalPriority, -1, {}), noErr);
    AEDesc answer;
    ASSERT_EQ(AEGetParamDesc(&reply, keyDirectObject, typeChar, &answer), noErr);
    EXPECT_EQ(Bytes(answer), "hi");

    // An event nobody handles comes back with the error in the reply.
    AppleEvent other;
    AECreateAppleEvent(kClass, FourCharCode("none"), &address, 0, 0, &other);
    // The send itself succeeds even though no handler exists for this event. A caller that looks
    // only at the result of AESend would miss the failure, which is in the keyErrorNumber
    // parameter of the reply.
    ASSERT_EQ(AESend(&other, &reply, kAEWaitReply, kAENormalPriority, -1, {}), noErr);
    int32_t number = 0;
    AEGetParamPtr(&reply, keyErrorNumber, typeSInt32, nullptr, &number, sizeof number, nullptr);
    EXPECT_EQ(number, errAEEventNotHandled);
    // The installed handler outlives the local descriptors, so it is removed here and later tests
    // in the process do not find it.
    AERemoveEventHandler(kClass, FourCharCode("echo"));
}

// Tokens of this test are the container's depth and the key form seen.
OSErr Accessor(DescType desiredClass, const AEDesc* container, DescType containerClass, DescType keyForm,
    const AEDesc* keyData, AEDesc* token, void*)
{
    // The outermost container is null and leaves the depth at 0. An inner step receives the token
    // made by the step before it, a typeSInt32, and counts on from there.
    int32_t depth = 0;
    if (container->descriptorType == typeSInt32)
        AEGetDescData(container, &depth, sizeof depth);
    if (desiredClass == FourCharCode("nope"))
        return errAENoSuchObject;
    EXPECT_TRUE(containerClass == typeNull || containerClass == FourCharCode("cwin"));
    (void)keyData;
    ++depth;
    // Adds a mark that survives in the token, so the test can tell from one number both how many
    // steps ran and that the last one saw formWhose.
    if (keyForm == formWhose)
        depth += 100;
    return AECreateDesc(typeSInt32, &depth, sizeof depth, token);
}

TEST(AppleEventsResolve, WalksTheSpecifierFromTheOutermostContainer)
{
    // Accessors are registered for the classes cwin and nope only; a specifier for another class,
    // such as xxxx below, finds none.
    ASSERT_EQ(AEInstallObjectAccessor(FourCharCode("cwin"), typeWildCard, Accessor, nullptr, false), noErr);
    ASSERT_EQ(AEInstallObjectAccessor(FourCharCode("nope"), typeWildCard, Accessor, nullptr, false), noErr);
    // The key is 1 for each form, which is enough because Accessor ignores the key data.
    auto spec = [](DescType want, AEDesc from, DescType form) {
        AEDesc key = Make(typeSInt32, int32_t(1)), out;
        EXPECT_EQ(CreateObjSpecifier(want, &from, form, &key, true, &out), noErr);
        return out;
    };
    const AEDesc inner = spec(FourCharCode("cwin"), AEDesc(), formAbsolutePosition);
    const AEDesc outer = spec(FourCharCode("cwin"), inner, formTest);
    AEDesc token;
    // Resolving starts at the innermost specifier: the null container gives token 1, then the
    // outer step makes 2 and adds 100 because the test form reached the accessor as formWhose,
    // hence 102.
    ASSERT_EQ(AEResolve(&outer, kAEIDoWhose, &token), noErr);
    int32_t depth = 0;
    AEGetDescData(&token, &depth, sizeof depth);
    EXPECT_EQ(depth, 102);
    // The same specifier is refused when the caller does not declare with kAEIDoWhose that it
    // handles whose tests.
    EXPECT_EQ(AEResolve(&outer, kAEIDoMinimum, &token), errAEEventNotHandled);

    // Three failures follow: an accessor that reports no object, a descriptor that is not a
    // specifier at all, and a class without an accessor. The first and last give the same error,
    // so callers cannot tell them apart by it.
    const AEDesc missing = spec(FourCharCode("nope"), inner, formAbsolutePosition);
    EXPECT_EQ(AEResolve(&missing, kAEIDoWhose, &token), errAENoSuchObject);
    const AEDesc text = Text("window 1");
    EXPECT_EQ(AEResolve(&text, kAEIDoWhose, &token), errAENotAnObjSpec);
    const AEDesc unknown = spec(FourCharCode("xxxx"), AEDesc(), formName);
    EXPECT_EQ(AEResolve(&unknown, kAEIDoWhose, &token), errAENoSuchObject);
}

}

namespace {

std::string Printed(const AEDesc& d)
{
    std::string text;
    EXPECT_EQ(AEPrintDescToHandle(&d, &text), noErr);
    return text;
}

// Allocates exactly what AESizeOfFlattenedDesc announces and then checks that flattening wrote
// that many bytes, so the size calculation and the writer are held to each other in each test that
// uses it.
std::vector<uint8_t> Flat(const AEDesc& d)
{
    std::vector<uint8_t> bytes(AESizeOfFlattenedDesc(&d));
    size_t size = 0;
    EXPECT_EQ(AEFlattenDesc(&d, bytes.data(), bytes.size(), &size), noErr);
    EXPECT_EQ(size, bytes.size());
    return bytes;
}

// A big-endian 32-bit value.
void Put(std::vector<uint8_t>& out, uint32_t v)
{
    // Writes the highest byte first whatever the byte order of the machine: 0x01020304 goes out as
    // 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

}

// An event written in the text form builds, prints back as written, and
// crosses as bytes into an equal event: parameters, attributes and every
// kind of value.
TEST(AppleEventsText, TheTextFormBuildsPrintsAndFlattensBack)
{
    // The texts are already spelled as the printer writes them, with quoted codes and its spacing,
    // because the output is compared with the input character by character. They include an
    // escaped quote and backslash, a number beyond 32 bits, hex data and an empty list.
    const char* const cases[] = {
        "'core'\\'cnte'{'----':'obj '{'want':'type'('cRow'), 'form':'indx', 'seld':1, 'from':'null'()}, 'kocl':'type'('crow')}",
        "'core'\\'setd'{'----':'obj '{'form':'name', 'seld':\"Ida \\\"R\\\\\"}, 'data':[1.5, -3, 5000000000, 'bool'($01$), []]}",
        "'aevt'\\'odoc'{'----':['utf8'(\"/tmp/a b.tnp12\")], 'misc':{'kind':'abso'('all ')}}",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        AppleEvent event;
        AEBuildError error;
        ASSERT_EQ(AEBuildAppleEventText(&event, &error, text), noErr) << error.fErrorPos;
        EXPECT_EQ(Printed(event), text);
        const std::vector<uint8_t> bytes = Flat(event);
        AppleEvent back;
        ASSERT_EQ(AEUnflattenDesc(bytes.data(), bytes.size(), &back), noErr);
        // Descriptors are compared through their printed form, so a value whose type changed on
        // the way would show up as different text.
        EXPECT_EQ(Printed(back), text);
    }
    // Curly quotes and bare codes read as their straight forms.
    AEDesc record;
    ASSERT_EQ(AEBuildDesc(&record, nullptr, "{ name : \u201CAnna\u201D , form : indx }"), noErr);
    EXPECT_EQ(Printed(record), "{'name':\"Anna\", 'form':'indx'}");

    // Attributes print after "&" and cross too.
    AppleEvent event;
    ASSERT_EQ(AEBuildAppleEventText(&event, nullptr, "core\\getd{}"), noErr);
    const int32_t pid = 4242;
    AEDesc sender = Make(typeSInt32, pid);
    ASSERT_EQ(AEPutAttributeDesc(&event, FourCharCode("spid"), &sender), noErr);
    const std::vector<uint8_t> bytes = Flat(event);
    AppleEvent back;
    ASSERT_EQ(AEUnflattenDesc(bytes.data(), bytes.size(), &back), noErr);
    EXPECT_EQ(Printed(back), "'core'\\'getd'{&'spid':4242}");

    // In order: an unclosed record, a trailing comma, a three-character code, an odd number of hex
    // digits, an unclosed string, a repeated key, two values in a row, an event header where a
    // value is expected, and a bare word longer than four characters. A failed build must also
    // leave the descriptor without data.
    for (const char* bad : { "{a:1", "[1,]", "'abc'", "'long'($0$)", "\"open", "{a:1, a:2}", "1 2", "core\\getd",
             "toolong" }) {
        AEDesc d;
        AEBuildError error;
        EXPECT_EQ(AEBuildDesc(&d, &error, bad), aeBuildSyntaxError) << bad;
        EXPECT_EQ(d.dataHandle, nullptr) << bad;
    }
    AEDesc uncoerced;
    // The syntax is correct here, but "x" cannot become a long, so the error is that of the
    // coercion and not aeBuildSyntaxError.
    EXPECT_EQ(AEBuildDesc(&uncoerced, nullptr, "'long'(\"x\")"), errAECoercionFail);
}

// Bytes from outside are read within bounds: a cut, a count past the
// bytes, a form too deep or with too many items, a key given twice, and
// any type this program does not know (a handler's token among them) are
// refused, and nothing is made.
TEST(AppleEventsFlatten, DamagedOrUnknownFormsAreRefused)
{
    AEDesc list;
    ASSERT_EQ(AEBuildDesc(&list, nullptr, "[1, \"two\", {a:3}]"), noErr);
    const std::vector<uint8_t> good = Flat(list);

    std::vector<std::vector<uint8_t>> cuts;
    // Takes each proper prefix, from no bytes up to one byte short. The full length is left out
    // because it is the valid form.
    for (size_t n = 0; n < good.size(); ++n)
        cuts.emplace_back(good.begin(), good.begin() + long(n));
    for (const auto& cut : cuts) {
        AEDesc d;
        EXPECT_NE(AEUnflattenDesc(cut.data(), cut.size(), &d), noErr) << cut.size();
        EXPECT_EQ(d.dataHandle, nullptr);
    }

    // Builds a flat form by hand: the four magic bytes, then the words in big-endian order, then
    // raw data bytes.
    const auto form = [](std::initializer_list<uint32_t> words, std::vector<uint8_t> tail = {}) {
        std::vector<uint8_t> out { 'A', 'E', 'F', '1' };
        for (uint32_t w : words)
            Put(out, w);
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    };
    std::vector<uint8_t> deep { 'A', 'E', 'F', '1' };
    // The bounds are inclusive, so this nests kAEMaxFlattenedDepth + 2 lists of one item each
    // around a null.
    for (int i = 0; i <= kAEMaxFlattenedDepth + 1; ++i) {
        Put(deep, typeAEList);
        Put(deep, 1);
    }
    Put(deep, typeNull);
    Put(deep, 0);
    std::vector<uint8_t> many = form({ typeAEList, uint32_t(kAEMaxFlattenedItems + 1) });
    // Writes as many null items as the count announces, kAEMaxFlattenedItems + 1, so the bytes are
    // complete and the item limit is the reason for refusal.
    for (size_t i = 0; i <= kAEMaxFlattenedItems; ++i) {
        Put(many, typeNull);
        Put(many, 0);
    }
    // The two errors separate two kinds of refusal: errAECoercionFail for a form that is malformed
    // or over a limit, and errAEWrongDataType for one whose lengths add up but whose type is
    // unknown, even inside a list.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        OSErr error;
    } cases[] = {
        { "no magic", { 'A', 'E', 'F', '2', 0, 0, 0, 0 }, errAECoercionFail },
        { "a length past the bytes", form({ typeChar, 100 }, { 'a' }), errAECoercionFail },
        { "a count past the bytes", form({ typeAEList, 0x7FFFFFFF }), errAECoercionFail },
        { "too deep", deep, errAECoercionFail },
        { "too many items", many, errAECoercionFail },
        { "a key twice", form({ typeAERecord, 2, FourCharCode("aaaa"), typeNull, 0, FourCharCode("aaaa"), typeNull, 0 }),
            errAECoercionFail },
        { "bytes after the form", form({ typeNull, 0, 0 }), errAECoercionFail },
        { "a handler's token", form({ FourCharCode("Toke"), 4 }, { 0, 0, 0, 1 }), errAEWrongDataType },
        { "an unknown type in a list", form({ typeAEList, 1, FourCharCode("zzzz"), 0 }), errAEWrongDataType },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AEDesc d;
        EXPECT_EQ(AEUnflattenDesc(c.bytes.data(), c.bytes.size(), &d), c.error);
        EXPECT_EQ(d.dataHandle, nullptr);
    }

    // A buffer too small for the form takes nothing.
    std::vector<uint8_t> small(good.size() - 1, 0xEE);
    // The filler 0xEE would show a partial write. The size is still reported on failure, so a
    // caller can learn from it how large the buffer must be.
    size_t size = 0;
    EXPECT_EQ(AEFlattenDesc(&list, small.data(), small.size(), &size), paramErr);
    EXPECT_EQ(size, good.size());
    EXPECT_EQ(small, std::vector<uint8_t>(good.size() - 1, 0xEE));
}
