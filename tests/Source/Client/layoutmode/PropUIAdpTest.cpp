// The inspector's adapter between stored property encodings and the item
// indexes of the controls that show them. The pair and text lists it
// consults are the selection's, read through the selection proxy of a
// window in layout mode.
#include "LayoutModeFixture.h"

#include "layoutmode/PropGroup.h"
#include "layoutmode/PropTypes.h"
#include "layoutmode/PropUIAdp.h"
#include "layoutmode/SelectionPropMgr.h"

#include <cmath>
#include <optional>

namespace {

// Checks both directions of the inspector's value conversion: a stored code is read as an item
// index, and a chosen index is written back as a code. Most tests run a table of cases, building a
// fresh property per row and passing it to the static adapter calls. The two directions are tabled
// apart because they are not exact inverses: several codes can read as one item, while an index
// writes a single code. The fixture supplies the lists some conversions depend on. This value
// marks a property before a write; no row expects it as a real code, so finding it afterwards
// means nothing was stored.
constexpr uint16_t kUntouched = 777;

class PropUIAdpTest : public tn::test::LayoutModeTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since Group() goes through the inherited m_w.
        LayoutModeTest::SetUp();
        // The adapter calls take only a property, so the lists reach them through this shared
        // proxy. It must point at the same group that SymbolTexts() and Pairs() fill.
        PropGroupProxy::GetSelectionPropsProxy().SetPropGroup(&Group());
        // A fatal failure here keeps the test body from running against some other group's lists.
        ASSERT_EQ(PropGroupProxy::GetSelectionPropsProxy().GetPropGroup(), &Group());
    }
    PropGroup& Group() { return m_w->GetSelectionPropMgr().GetPropGroup(); }
    // Only the number of texts matters to the tests, so each entry is the same.
    void SymbolTexts(size_t count)
    {
        Group().GetProp(PropBase::kNumSymbolPositionStrings)
            ->SetValueUnistringVector(UnistringVectorValue(count, Vireo::unistring(u"x")));
    }
    // Each pair holds the stored value first and its text second; the position in the vector is
    // the item index.
    void Pairs(PropBase::Key list, const UnistringKeyVectorValue& pairs)
    {
        Group().GetProp(list)->SetValueUnistringKeyVector(pairs);
    }
};

TEST_F(PropUIAdpTest, CharacterStylesFoldTheDateAndTimeCodeIntoTheThirdItem)
{
    // Code 4 reads as item 3 for all three character styles, and so does 3 for the number style.
    // The separator row keeps its 4, which shows that the folding depends on the key.
    const struct {
        PropBase::Key key;
        uint8_t stored;
        uint8_t shown;
    } reads[] = {
        { PropBase::kNumCharStyle, 0, 0 }, { PropBase::kNumCharStyle, 2, 2 }, { PropBase::kNumCharStyle, 3, 3 },
        { PropBase::kDateCharStyle, 4, 3 }, { PropBase::kTimeCharStyle, 4, 3 }, { PropBase::kNumCharStyle, 4, 3 },
        { PropBase::kTimeCharStyle, 7, 7 }, { PropBase::kDateFormatAsSep, 4, 4 } };
    for (const auto& r : reads) {
        PropUChar prop(r.key, nullptr, 0, 0, r.stored);
        EXPECT_EQ(PropUIAdp::ConvertToUChar(prop), r.shown) << r.key << " " << int(r.stored);
    }
    // Writing undoes the folding by key: item 3 stores 4 for date and time but 3 for numbers.
    // Index 4 or 200 has no character style and stores nothing, while the month style takes 200 as
    // it is.
    const struct {
        PropBase::Key key;
        uint8_t index;
        uint8_t stored; // 99: nothing stored
    } writes[] = { { PropBase::kNumCharStyle, 1, 1 }, { PropBase::kNumCharStyle, 3, 3 }, { PropBase::kDateCharStyle, 3, 4 },
        { PropBase::kTimeCharStyle, 3, 4 }, { PropBase::kTimeCharStyle, 2, 2 }, { PropBase::kDateCharStyle, 4, 99 },
        { PropBase::kNumCharStyle, 200, 99 }, { PropBase::kDateMonthStyle, 200, 200 } };
    for (const auto& w : writes) {
        PropUChar prop(w.key, nullptr, 0, 0, 99);
        PropUIAdp::SetUChar(prop, w.index);
        // The cast makes the message print a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(prop.GetValueUChar(), w.stored) << w.key << " " << int(w.index);
    }
}

TEST_F(PropUIAdpTest, BitSetsAndGappedCodesReadAsItemIndexes)
{
    // Some codes are tested bit by bit: 0x21 reads as item 1 though 0x20 alone is item 2, and 0xC2
    // reads as 1 like 0x42, so 0x40 wins over 0x80. Without the 0x2 bit, 0x40 and 0x80 come back
    // raw. Alignments also show unknown codes raw: 16 is item 0 vertically but stays 16
    // horizontally.
    const struct {
        PropBase::Key key;
        uint16_t stored;
        uint16_t shown;
        // Matters only for symbol position 0x404, which reads as item 4 with exactly five texts
        // and as item 3 with four or six.
        size_t symbolTexts = 4;
    } reads[] = {
        { PropBase::kNumFormatTypeCombined, 0x101, 0 }, { PropBase::kNumFormatTypeCombined, 0x21, 1 },
        { PropBase::kNumFormatTypeCombined, 0x20, 2 }, { PropBase::kNumFormatTypeCombined, 0x204, 4 },
        { PropBase::kNumFormatTypeCombined, 0x14, 5 }, { PropBase::kNumFormatTypeCombined, 0x4, 3 },
        { PropBase::kNumFormatTypeCombined, 0, 3 },
        { PropBase::kNumSymbolPosition, 0xC00, 0 }, { PropBase::kNumSymbolPosition, 0xC04, 1 },
        { PropBase::kNumSymbolPosition, 0x804, 2 }, { PropBase::kNumSymbolPosition, 0x4, 3 },
        { PropBase::kNumSymbolPosition, 0x404, 3, 4 }, { PropBase::kNumSymbolPosition, 0x404, 4, 5 },
        { PropBase::kNumSymbolPosition, 0x404, 3, 6 },
        { PropBase::kNumThousandsSepKanji, 0x42, 1 }, { PropBase::kNumThousandsSepKanji, 0xC2, 1 },
        { PropBase::kNumThousandsSepKanji, 0x82, 2 }, { PropBase::kNumThousandsSepKanji, 0x80, 0x80 },
        { PropBase::kNumThousandsSepKanji, 0x40, 0x40 },
        { PropBase::kTimeFormatType, 15, 0 }, { PropBase::kTimeFormatType, 6, 3 }, { PropBase::kTimeFormatType, 4, 6 },
        { PropBase::kTimeFormatType, 1024, 8 }, { PropBase::kTimeFormatType, 5, 5 },
        { PropBase::kGraphicHorizAlignment, 8, 0 }, { PropBase::kGraphicHorizAlignment, 0, 1 },
        { PropBase::kGraphicHorizAlignment, 32, 2 }, { PropBase::kGraphicHorizAlignment, 16, 16 },
        { PropBase::kGraphicVertAlignment, 16, 0 }, { PropBase::kGraphicVertAlignment, 0, 1 },
        { PropBase::kGraphicVertAlignment, 128, 2 }, { PropBase::kGraphicVertAlignment, 8, 8 },
        { PropBase::kLineStyle, 300, 300 } };
    for (const auto& r : reads) {
        // Set again for each row, so that a count from an earlier row cannot carry over.
        SymbolTexts(r.symbolTexts);
        PropUShort prop(r.key, nullptr, 0, 0, r.stored);
        EXPECT_EQ(PropUIAdp::ConvertToUShort(prop), r.shown)
            << r.key << " " << std::hex << r.stored << " with " << r.symbolTexts << " texts";
    }
}

TEST_F(PropUIAdpTest, AnItemIndexStoresItsCodeAndAnIndexWithoutOneStoresNothing)
{
    // The codes are in decimal here: 516 is 0x204 and 3076 is 0xC04. Some items write a plainer
    // code than they accept: format item 0 stores 256 though 0x101 also reads as 0, and symbol
    // position 0 stores 0 though 0xC00 reads as 0. The first index past each item list leaves the
    // property alone, as does index 0 for the Kanji separator, whose items start at 1.
    const struct {
        PropBase::Key key;
        uint16_t index;
        uint16_t stored;
    } writes[] = {
        { PropBase::kNumFormatTypeCombined, 0, 256 }, { PropBase::kNumFormatTypeCombined, 1, 1 },
        { PropBase::kNumFormatTypeCombined, 2, 32 }, { PropBase::kNumFormatTypeCombined, 3, 0 },
        { PropBase::kNumFormatTypeCombined, 4, 516 }, { PropBase::kNumFormatTypeCombined, 5, 20 },
        { PropBase::kNumFormatTypeCombined, 6, kUntouched },
        { PropBase::kNumSymbolPosition, 0, 0 }, { PropBase::kNumSymbolPosition, 1, 3076 },
        { PropBase::kNumSymbolPosition, 2, 2052 }, { PropBase::kNumSymbolPosition, 3, 4 },
        { PropBase::kNumSymbolPosition, 4, 1028 }, { PropBase::kNumSymbolPosition, 5, kUntouched },
        { PropBase::kNumThousandsSepKanji, 1, 66 }, { PropBase::kNumThousandsSepKanji, 2, 130 },
        { PropBase::kNumThousandsSepKanji, 0, kUntouched }, { PropBase::kNumThousandsSepKanji, 3, kUntouched },
        { PropBase::kTimeFormatType, 0, 15 }, { PropBase::kTimeFormatType, 3, 6 }, { PropBase::kTimeFormatType, 6, 4 },
        { PropBase::kTimeFormatType, 7, 512 }, { PropBase::kTimeFormatType, 8, 1024 },
        { PropBase::kTimeFormatType, 9, kUntouched },
        { PropBase::kGraphicHorizAlignment, 0, 8 }, { PropBase::kGraphicHorizAlignment, 1, 0 },
        { PropBase::kGraphicHorizAlignment, 2, 32 }, { PropBase::kGraphicHorizAlignment, 3, kUntouched },
        { PropBase::kGraphicVertAlignment, 0, 16 }, { PropBase::kGraphicVertAlignment, 2, 128 },
        { PropBase::kGraphicVertAlignment, 3, kUntouched }, { PropBase::kLineStyle, 9, 9 } };
    for (const auto& w : writes) {
        PropUShort prop(w.key, nullptr, 0, 0, kUntouched);
        PropUIAdp::SetUShort(prop, w.index);
        EXPECT_EQ(prop.GetValueUShort(), w.stored) << w.key << " " << w.index;
    }
}

TEST_F(PropUIAdpTest, DateFormatsAndElementsGoThroughTheirPairLists)
{
    // The values are out of numeric order, so that a lookup by position cannot be confused with
    // one by rank: 10 is the smallest but is item 1.
    Pairs(PropBase::kDateFormatTypeStrings, { { 40, u"Short" }, { 10, u"Long" }, { 25, u"Custom" } });
    Pairs(PropBase::kDateElementStrings, { { 3, u"Day" }, { 1, u"Month" } });
    // Each row holds two separate checks: stored reads as shown, and index writes storedForIndex.
    // In the first row 10 reads as item 1, while item 2 writes 25. Index 3 is past the three
    // formats and index 2 past the two elements, so neither stores anything.
    const struct {
        PropBase::Key key;
        uint16_t stored;
        uint16_t shown;
        uint16_t index;
        uint16_t storedForIndex;
    } cases[] = {
        { PropBase::kDateFormatType, 10, 1, 2, 25 },
        { PropBase::kDateFormatType, 40, 0, 0, 40 },
        { PropBase::kDateFormatType, 99, 99, 3, kUntouched }, // a value the list lacks shows raw
        { PropBase::kDateElement0, 1, 1, 0, 3 },
        { PropBase::kDateElement3, 3, 0, 1, 1 },
        { PropBase::kDateElement2, 2, 2, 2, kUntouched },
        { PropBase::kDateMonthStyle, 1, 1, 5, 5 }, // not a date element: no list
    };
    for (const auto& c : cases) {
        PropUShort shown(c.key, nullptr, 0, 0, c.stored);
        EXPECT_EQ(PropUIAdp::ConvertToUShort(shown), c.shown) << c.key << " " << c.stored;
        PropUShort written(c.key, nullptr, 0, 0, kUntouched);
        PropUIAdp::SetUShort(written, c.index);
        EXPECT_EQ(written.GetValueUShort(), c.storedForIndex) << c.key << " item " << c.index;
    }
    PropUShort format(PropBase::kDateFormatType, nullptr, 0, 0, 25);
    // The list is picked by the name passed in, not by the property's key: the same 25 is item 2
    // here but is not found among the elements. A miss gives -1, unlike ConvertToUShort(), which
    // falls back to the raw value.
    EXPECT_EQ(PropUIAdp::GetIndexUsingUnistringKeyVector(format, u"DateFormatTypeStrings"), 2);
    EXPECT_EQ(PropUIAdp::GetIndexUsingUnistringKeyVector(format, u"DateElementStrings"), -1);
    EXPECT_EQ(PropUIAdp::GetIndexUsingUnistringKeyVector(format, u"NoSuchList"), -1);
    EXPECT_EQ(PropUIAdp::GetIndexUsingUnistringKeyVector(format, u"NumSymbolPositionStrings"), -1) << "no pair list";
}

TEST_F(PropUIAdpTest, CoordinatesAndIntegersByType)
{
    PropCoord coord(PropBase::kObjectPositionLeft, nullptr);
    // One number fills both x and y. 12.5 is exact in binary, so the floats can be compared
    // without a tolerance.
    PropUIAdp::SetCoord(coord, 12.5);
    EXPECT_EQ(coord.GetValueCoord().x.value, 12.5f);
    EXPECT_EQ(coord.GetValueCoord().y.value, 12.5f);
    EXPECT_EQ(coord.GetValueCoord().x.unit, Vireo::TNStyle::Length::kPoints);
    EXPECT_EQ(coord.GetValueCoord().y.unit, 6);
    // Same key as the coordinate, so it is the property's type that makes the call leave the 3
    // alone.
    PropFloat other(PropBase::kObjectPositionLeft, nullptr, 0, 0, 3);
    PropUIAdp::SetCoord(other, 12.5);
    EXPECT_EQ(other.GetValueFloat(), 3) << "only a coordinate takes it";

    // The values lie outside the range of the opposite signedness or the next smaller type, such
    // as 200 for a signed char or 70000 for 16 bits, so a wrong cast would change them.
    PropUChar uchar(PropBase::kNumCharStyle, nullptr, 0, 0, 200);
    PropChar schar(PropBase::kNumCharStyle, nullptr, 0, 0, -3);
    PropUShort ushort(PropBase::kNumCharStyle, nullptr, 0, 0, 60000);
    PropShort sshort(PropBase::kNumCharStyle, nullptr, 0, 0, -300);
    PropUInt uint(PropBase::kNumCharStyle, nullptr, 0, 0, 70000);
    PropInt sint(PropBase::kNumCharStyle, nullptr, 0, 0, -70000);
    PropDouble dbl(PropBase::kNumCharStyle, nullptr, 0, 0, 5);
    PropBool flag(PropBase::kNumCharStyle, nullptr, 0, 0, true);
    PropUnichar unichar(PropBase::kNumDecimalPtChar, nullptr);
    // Types that are not integers give -1, even a double holding 5 that would fit. A stored -1
    // would look the same to a caller.
    const std::pair<const PropBase*, int32_t> values[] = { { &uchar, 200 }, { &schar, -3 }, { &ushort, 60000 },
        { &sshort, -300 }, { &uint, 70000 }, { &sint, -70000 }, { &dbl, -1 }, { &flag, -1 }, { &unichar, -1 } };
    for (auto [prop, expected] : values)
        EXPECT_EQ(PropUIAdp::GetValueAsInt(*prop), expected) << "type " << prop->GetType();

    EXPECT_TRUE(PropUIAdp::IsDateElementProperty(PropUShort(PropBase::kDateElement3, nullptr)));
    // The key of the list of element texts is not itself an element, despite the similar name.
    EXPECT_FALSE(PropUIAdp::IsDateElementProperty(PropUShort(PropBase::kDateElementStrings, nullptr)));
}

}
