/*
 * Checks the helper functions that compare, combine, decode and convert Apple event descriptors,
 * and those that translate error codes. Small builders wrap C++ values in descriptors, a helper is
 * run on them, and the result is read back as a plain value. Several helpers rewrite their
 * argument in place, so the tests look at the descriptor type afterwards to see whether a change
 * took place.
 */
#include "scripting/AE.h"

#include "dialogs/TNError.h"
#include "framework/XResString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Packs four bytes with the first one highest, so "cont" gives 0x636F6E74. The casts through
// uint8_t keep bytes above 127 from being sign-extended. There is no length check, so shorter
// operators must be padded with spaces to four characters.
DescType Code(const char* s)
{
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 | uint8_t(s[3]);
}

// The size is given in bytes, two for each UTF-16 unit: "Praxis" takes 12.
AEDesc UText(const std::u16string& s)
{
    AEDesc d;
    AECreateDesc(typeUnicodeText, s.data(), s.size() * 2, &d);
    return d;
}

AEDesc Long(int32_t n)
{
    AEDesc d;
    AECreateDesc(typeSInt32, &n, sizeof n, &d);
    return d;
}

AEDesc Real(double n)
{
    AEDesc d;
    AECreateDesc(typeIEEE64BitFloatingPoint, &n, sizeof n, &d);
    return d;
}

AEDesc List(const std::vector<AEDesc>& items)
{
    AEDesc list;
    AECreateList(nullptr, 0, false, &list);
    for (const AEDesc& item : items)
        AEPutDesc(&list, 0, &item);
    return list;
}

TEST(AEUtils, UnicodeComparisonIsExact)
{
    struct Case {
        std::u16string lhs;
        const char* op;
        std::u16string rhs;
        bool result;
    };
    // Case matters, an empty right side counts as a prefix, and a right side longer than the left
    // does not match. The last row expects false although abc sorts before b, so the result must
    // not be read as an ordering.
    const Case cases[] = {
        { u"Praxis", "=   ", u"Praxis", true },
        { u"Praxis", "=   ", u"praxis", false },
        { u"Praxis", "bgwt", u"", true },
        { u"Praxis", "cont", u"axi", true },
        { u"Praxis", "ends", u"xis", true },
        { u"Praxis", "ends", u"sx", false },
        { u"ab", "bgwt", u"abc", false },
        { u"abc", "<   ", u"b", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareAsUnicodeText(UText(c.lhs), Code(c.op), UText(c.rhs)), c.result)
            << c.op << " " << std::string(c.rhs.begin(), c.rhs.end());
}

TEST(AEUtils, CombiningJoinsTextsAndAddsSizes)
{
    AEDesc texts = List({ UText(u"a"), UText(u"b"), UText(u"c") });
    CombineAEDesc(texts, kCombineWithReturns);
    Vireo::unistring joined;
    ASSERT_EQ(texts.descriptorType, typeUnicodeText);
    ExtractUniStringFromAEDesc(texts, joined);
    EXPECT_EQ(joined, u"a\rb\rc");

    // One item that is not text is enough to leave the list as it was.
    AEDesc mixed = List({ UText(u"a"), Long(1) });
    CombineAEDesc(mixed, kCombineWithTabs);
    EXPECT_EQ(mixed.descriptorType, typeAEList);

    // Numbers are not joined as text, so the tab mode keeps the list; the size mode replaces it by
    // the sum, 5 + 7 = 12.
    AEDesc sizes = List({ Long(5), Long(7) });
    AEDesc same = sizes;
    CombineAEDesc(same, kCombineWithTabs);
    EXPECT_EQ(same.descriptorType, typeAEList);
    CombineAEDesc(sizes, kCombineSizes);
    int32_t sum = 0;
    AEGetDescData(&sizes, &sum, sizeof sum);
    EXPECT_EQ(sum, 12);
}

TEST(AEUtils, FieldAndCellSpecifications)
{
    Vireo::DBFieldSpec spec;
    // A single number is the field, and the passed 4 fills the first place of the result. A list
    // of three overrides that default and sets the repetition as well.
    GetDBFieldSpecFromAE(Real(12), 4, spec);
    EXPECT_EQ(spec, (Vireo::DBFieldSpec { 4, 12, 1 }));
    int16_t three = 3;
    AEDesc repetition;
    AECreateDesc(typeSInt16, &three, sizeof three, &repetition);
    GetDBFieldSpecFromAE(List({ Real(2), Real(9), repetition }), 4, spec);
    EXPECT_EQ(spec, (Vireo::DBFieldSpec { 2, 9, 3 }));
    uint64_t record = 0;
    // Here the first number is the record, not part of the field specification, so the default 4
    // applies again.
    GetDBCellSpecFromAE(List({ Real(77), Real(9) }), 4, record, spec);
    EXPECT_EQ(record, 77u);
    EXPECT_EQ(spec, (Vireo::DBFieldSpec { 4, 9, 1 }));

    // Too many items, too few items and a negative number are refused by throwing an OSErr. e
    // starts at 0, so a call that does not throw fails the check.
    for (const AEDesc& bad : { List({ Real(1), Real(2), Real(3), Real(4) }), List({ Real(1) }), Real(-1) }) {
        OSErr e = 0;
        try {
            GetDBFieldSpecFromAE(bad, 4, spec);
        } catch (OSErr thrown) {
            e = thrown;
        }
        EXPECT_EQ(e, errAEWrongDataType);
    }
}

TEST(AEUtils, URLsAreDecodedUpToTheQuery)
{
    Vireo::unistring url;
    // Escapes after the question mark stay encoded, since decoding them could change how the query
    // is split.
    ExtractURLFromAEDesc(UText(u"file:///Praxis%20Neu.tnp12?a=b%20c"), url);
    EXPECT_EQ(url, u"file:///Praxis Neu.tnp12?a=b%20c");
    // %C3%A9 are the two UTF-8 bytes of one letter, so bytes must be gathered before conversion.
    // The incomplete %2 is kept as it stands.
    ExtractURLFromAEDesc(UText(u"http://h/%C3%A9%2"), url);
    EXPECT_EQ(url, u"http://h/é%2");
}

TEST(AEUtils, ErrorTextsAndEngineErrors)
{
    // error is both input and output: the call replaces -17008 by errAEInTransaction. A code it
    // does not know stays unchanged and appears at the end of the text.
    OSErr error = -17008;
    Vireo::unistring text;
    AE_GetAEErrorString(error, text);
    EXPECT_EQ(error, errAEInTransaction);
    EXPECT_EQ(text, XGetResString(329, 1376));
    EXPECT_FALSE(text.empty());
    error = -4242;
    AE_GetAEErrorString(error, text);
    EXPECT_EQ(error, -4242);
    EXPECT_TRUE(text.ends_with(u"-4242"));

    // Neighbouring codes can differ: 505 and 513 give -17005, while 508 and 512 between them give
    // errAEEventFailed. The unknown 9999 also ends as errAEEventFailed.
    const std::pair<int16_t, OSErr> engine[] = { { 0, 0 }, { 1, -1711 }, { 101, errAENoSuchObject },
        { 204, errAEPrivilegeError }, { 202, -10005 }, { 301, errAEInTransaction }, { 505, -17005 },
        { 508, errAEEventFailed }, { 512, errAEEventFailed }, { 513, -17005 }, { 404, -10017 }, { 9999, errAEEventFailed } };
    for (auto [code, expected] : engine)
        EXPECT_EQ(AE_TNToAEErr(TNError(code)), expected) << code;
}

TEST(AEUtils, DescriptorTypesChangeInPlaceOrNotAtAll)
{
    AEDesc d = Long(5);
    EXPECT_EQ(AE_ChangeDescType(&d, typeUnicodeText), noErr);
    Vireo::unistring text;
    ExtractUniStringFromAEDesc(d, text);
    EXPECT_EQ(text, u"5");
    // The text "5" cannot become a boolean, and the failed change must leave both type and content
    // usable.
    EXPECT_NE(AE_ChangeDescType(&d, typeBoolean), noErr);
    EXPECT_EQ(d.descriptorType, typeUnicodeText);
    // target starts as a number so that an overwrite by the failed conversion would show in its
    // type.
    AEDesc target = Long(1);
    EXPECT_EQ(AE_ConvertDescType(&d, typeBoolean, &target), errAETypeError);
    EXPECT_EQ(target.descriptorType, typeSInt32);
    // The list holds one type descriptor whose data is typeChar; the answer is that data, not the
    // descriptor's own type.
    EXPECT_EQ(GetBestType(List({ [] { AEDesc t; DescType c = typeChar; AECreateDesc(typeType, &c, 4, &t); return t; }() })),
        typeChar);
}

}
