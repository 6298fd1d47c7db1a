// The selection attributes record: copies, its two streams and their bytes.
#include "layoutmode/TSelectionAttrs.h"

#include "Stratum/SwapIStream.h"
#include "Stratum/SwapOStream.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/PortalLayoutObject.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Turns bytes into one lowercase string, two digits a byte and no separators, so a failed
// comparison prints the stored form itself. The bytes { 0x00, 0x04 } give "0004". Bytes() further
// down is the reverse.
std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string s;
    // Two digits and the terminating zero. A uint8_t ends at 255, or "ff", so snprintf has room
    // for its whole output.
    char b[3];
    for (uint8_t v : bytes) {
        std::snprintf(b, sizeof b, "%02x", v);
        s += b;
    }
    return s;
}

// Builds the record that the byte constants below describe. Changing a value here means changing
// those constants too. The chosen values differ from what a new record holds, such as size 14
// against 12, so a field that a copy or a read drops shows up in the tests.
TSelectionAttrs Sample()
{
    TSelectionAttrs attrs;
    Vireo::CharacterStyle text;
    text.size = 14;
    text.font = 3;
    text.face = Vireo::BaseCharacterStyle::kBold;
    attrs.SetTextStyle(text);
    Vireo::ParagraphStyle para;
    para.justification = Vireo::ParagraphStyle::kCenter;
    para.InsertTab({ 36, 2, u' ', u'.' });
    para.direction = Vireo::ParagraphStyle::kRightToLeft;
    attrs.SetParaStyle(para);
    // Marks the tabs alone, although justification and direction were set as well. The mask is
    // separate from the style's values, and the tests expect exactly kTabsSet back from it.
    attrs.MarkParaSet(TSelectionAttrs::kTabsSet);
    attrs.SetPictFormat(0x0006);
    // The getter returns a reference to the object the record holds, so this and the next two
    // lines change the record's own default field and portal.
    attrs.GetFieldObject().SetFieldFlags(Vireo::FieldLayoutObject::kAutoComplete);
    attrs.GetFieldObject().GetBaseExtendedAttrs().number.decimalDigits = 3;
    attrs.GetPortalObject().SetRowCount(5);
    return attrs;
}

// The sample as the first version of the record stored it (no paragraph
// mask or direction, character mask bits 1 size, 2 face, 4 colour, 8 font).
constexpr const char* kVersion1Main =
    "0001000000000006000000000000000000000000416000000100000000ff00030000000f0000000000000000000000000000"
    "000000000000000000003ff00000000000000000000000000000000000000000000100000000000000000000000100000002"
    "00014042000000000000000000020020002e000000000008000000056669656c640000000000000007646973706c61790000"
    "0001300000000a6669656c64466c616773000000033531320000000976616c75654c697374000000000000000b7265706574"
    "6974696f6e7300000001310000000f666972737452657065746974696f6e00000001310000000b706c616365686f6c646572"
    "000000000000000d70696374757265466f726d61740000000131000000000004000000057461626c65000000000000000472"
    "6f77730000000135000000086669727374526f7700000001310000000b706f7274616c466c616773000000013000000002ff"
    "ff";
// The sample as the second version stored it, before the object
// attributes carried their line height, object style and state styles.
constexpr const char* kVersion2Main =
    "0002000000000006000000000000000000000000416000000100000000ff000300003fb70000000000000000000000000000"
    "000000000000000000003ff00000000000000000000000000000000000000000000100000000000000000000000100000002"
    "00014042000000000000000000020020002e000000010100000000000008000000056669656c640000000000000007646973"
    "706c617900000001300000000a6669656c64466c616773000000033531320000000976616c75654c69737400000000000000"
    "0b72657065746974696f6e7300000001310000000f666972737452657065746974696f6e00000001310000000b706c616365"
    "686f6c646572000000000000000d70696374757265466f726d61740000000131000000000004000000057461626c65000000"
    "0000000004726f77730000000135000000086669727374526f7700000001310000000b706f7274616c466c61677300000001"
    "3000000002ffff";
// The bytes of the sample record: the stored form must not drift.
constexpr const char* kSampleMain =
    "0004000000000006000000000000000000000000416000000100000000ff000300003fb70000000000000000000000000000"
    "000000000000000000003ff00000000000000000000000000000000000000000000100000000000000000000000100000002"
    "00014042000000000000000000020020002e000000010100000000000000000000000000ff00000000000008000000056669"
    "656c640000000000000007646973706c617900000001300000000a6669656c64466c61677300000003353132000000097661"
    "6c75654c697374000000000000000b72657065746974696f6e7300000001310000000f666972737452657065746974696f6e"
    "00000001310000000b706c616365686f6c646572000000000000000a70696374466f726d6174000000013500000000"
    "0004000000057461626c650000000000000004726f77730000000135000000086669727374526f7700000001310000000b70"
    "6f7274616c466c616773000000013000000002ffff";
// The second stream, kept apart from the main one. The test of earlier versions pairs this same
// string with the main bytes of versions 1, 2 and 3.
constexpr const char* kSampleExtended =
    "0000001f302c302c302c242c2532432c2e2c66663030303066662c332c5965732c4e6f0000000000000000";

TEST(TSelectionAttrsTest, ANewRecordHoldsTwelvePointBlackForEveryState)
{
    TSelectionAttrs attrs;
    for (auto state : { Vireo::TNStyle::kNormal, Vireo::TNStyle::kHover, Vireo::TNStyle::kChecked }) {
        EXPECT_EQ(attrs.GetTextStyle(state).size, 12);
        // Black is not a zero value here: its lowest byte is 0xFF, so a record that merely cleared
        // its colour would fail.
        EXPECT_EQ(attrs.GetTextStyle(state).color, 0x000000FFu);
        EXPECT_TRUE(attrs.GetParaStyle(state).tabs.empty());
    }
    Vireo::CharacterStyle large;
    large.size = 30;
    // Set under hover and read back under normal. With a style held per state, the normal one
    // would still have size 12.
    attrs.SetTextStyle(large, Vireo::TNStyle::kHover);
    EXPECT_EQ(attrs.GetTextStyle(Vireo::TNStyle::kNormal).size, 30) << "one style serves every state";
}

// Covers assignment and copy construction, since either could leave out a field that the other
// copies. The field and portal objects need more than equal values: the copy must have its own
// field object.
TEST(TSelectionAttrsTest, CopiesCarryStylesAndObjectsAndOwnTheirObjects)
{
    const TSelectionAttrs source = Sample();
    TSelectionAttrs copy;
    copy = source;
    EXPECT_EQ(copy.GetTextStyle().size, 14) << "undo snapshots and the format painter keep the styles";
    EXPECT_EQ(copy.GetParaStyle().tabs.size(), 1u);
    EXPECT_EQ(copy.GetPictFormat(), 0x0006);
    // Compares addresses, not contents. If both records held one object, an edit through the copy
    // would also change the source, which is const here.
    EXPECT_NE(&copy.GetFieldObject(), &source.GetFieldObject());
    EXPECT_EQ(copy.GetFieldObject().GetFieldFlags(), Vireo::FieldLayoutObject::kAutoComplete);
    EXPECT_EQ(copy.GetPortalObject().GetRowCount(), 5);
    const TSelectionAttrs constructed(source);
    EXPECT_EQ(constructed.GetTextStyle().font, 3);

    // Handing over the object already held keeps it alive.
    Vireo::FieldLayoutObject* held = &copy.GetFieldObject();
    // Null does not empty the record. GetFieldObject returns a reference and so needs an object to
    // refer to; the one held before stays, at the same address.
    copy.SetFieldObject(nullptr);
    EXPECT_EQ(&copy.GetFieldObject(), held);
}

// Writes the sample, compares both streams with the stored constants, then reads them back into a
// new record. The byte comparison is needed beside the round trip: if Write and Read changed in
// the same way, the round trip would still pass while records saved earlier became unreadable.
TEST(TSelectionAttrsTest, TheTwoStreamsRoundTripInTheirStoredBytes)
{
    const TSelectionAttrs source = Sample();
    Vireo::SwapOStream main, extended;
    ASSERT_TRUE(source.Write(main, extended));
    EXPECT_EQ(Hex(main.Bytes()), kSampleMain);
    EXPECT_EQ(Hex(extended.Bytes()), kSampleExtended);

    Vireo::SwapIStream mainIn(main.Bytes()), extendedIn(extended.Bytes());
    TSelectionAttrs read;
    ASSERT_TRUE(read.Read(mainIn, extendedIn));
    // The main stream must be used up exactly. Bytes left over would mean that Write stores
    // something Read does not take.
    EXPECT_TRUE(mainIn.AtEnd());
    EXPECT_EQ(read.GetTextStyle().size, 14);
    EXPECT_EQ(read.GetTextStyle().face, Vireo::BaseCharacterStyle::kBold);
    EXPECT_EQ(read.GetParaStyle(), source.GetParaStyle());
    EXPECT_EQ(read.GetParaStyle().direction, Vireo::ParagraphStyle::kRightToLeft);
    EXPECT_EQ(read.GetParaMask(), uint32_t(TSelectionAttrs::kTabsSet));
    EXPECT_EQ(read.GetTextStyle().mask, Vireo::BaseCharacterStyle::kMaskAll);
    EXPECT_EQ(read.GetPictFormat(), 0x0006);
    EXPECT_EQ(read.GetFieldObject().GetFieldFlags(), Vireo::FieldLayoutObject::kAutoComplete);
    EXPECT_EQ(read.GetFieldObject().GetBaseExtendedAttrs().number.decimalDigits, 3);
    EXPECT_EQ(read.GetPortalObject().GetRowCount(), 5);
    EXPECT_FALSE(read.IsFieldExtendedDataMissing());
    EXPECT_EQ(read.GetPortalKey(), Vireo::KUnknown);

    // The default field's control style type travels with its style.
    TSelectionAttrs typed = Sample();
    typed.GetFieldObject().GetStyle().SetObjectType(Vireo::TNStyle::kFieldCheckboxSet, false);
    typed.GetPortalObject().GetStyle().styleName = "Rows";
    Vireo::SwapOStream typedMain, typedExtended;
    ASSERT_TRUE(typed.Write(typedMain, typedExtended));
    Vireo::SwapIStream typedIn(typedMain.Bytes()), typedExtendedIn(typedExtended.Bytes());
    // Reads into the record that already holds the first sample, so the new type and style name
    // must replace what the first read left there.
    ASSERT_TRUE(read.Read(typedIn, typedExtendedIn));
    EXPECT_TRUE(typedIn.AtEnd());
    EXPECT_EQ(read.GetFieldObject().GetStyle().GetObjectType(), Vireo::TNStyle::kFieldCheckboxSet);
    EXPECT_EQ(read.GetPortalObject().GetStyle().styleName, "Rows");
}

// Takes two digits at a time, so "0004" gives { 0x00, 0x04 }. The loop looks at p[0] before p[1]
// and therefore stays within the terminating zero; a single digit left at the end is dropped.
std::vector<uint8_t> Bytes(const char* hex)
{
    std::vector<uint8_t> out;
    for (const char* p = hex; p[0] && p[1]; p += 2)
        out.push_back(uint8_t(std::stoi(std::string(p, 2), nullptr, 16)));
    return out;
}

// Reads a main stream of each earlier version and checks two things: that what the version stored
// arrives, and that what it lacked gets a default. Writing the record again must then give the
// current bytes, where the old version held enough for that.
TEST(TSelectionAttrsTest, RecordsOfEarlierVersionsStillRead)
{
    // Exchanges the first four hex digits, which are the two version bytes, and keeps the rest of
    // the current sample. The string must outlive the table below, which holds a pointer to its
    // characters.
    const std::string version3Main = "0003" + std::string(kSampleMain).substr(4);
    const struct {
        const char* main;
        uint32_t paraMask;
        Vireo::ParagraphStyle::Direction direction;
        // All of the sample was stored: it writes as the sample does.
        bool whole;
    } versions[] = {
        { kVersion1Main, 0, Vireo::ParagraphStyle::kLeftToRight, false },
        { kVersion2Main, TSelectionAttrs::kTabsSet, Vireo::ParagraphStyle::kRightToLeft, true },
        // The third differs only in how object flags are held; the sample has none.
        { version3Main.c_str(), TSelectionAttrs::kTabsSet, Vireo::ParagraphStyle::kRightToLeft, true },
    };
    for (const auto& v : versions) {
        // Compares pointers, not text. That works because the table's entries were copied from
        // these same constants.
        SCOPED_TRACE(v.main == kVersion1Main ? "version 1" : v.main == kVersion2Main ? "version 2" : "version 3");
        Vireo::SwapIStream mainIn(Bytes(v.main)), extendedIn(Bytes(kSampleExtended));
        TSelectionAttrs read;
        // Put in before the read on purpose. Read must reset what the record does not give;
        // otherwise 40 and "Left over" would survive from the record's earlier use and fail the
        // checks below.
        read.SetLineHeight(40);
        read.GetObjectStyle().styleName = "Left over";
        ASSERT_TRUE(read.Read(mainIn, extendedIn));
        EXPECT_TRUE(mainIn.AtEnd());
        EXPECT_EQ(read.GetTextStyle().size, 14);
        EXPECT_EQ(read.GetTextStyle().font, 3);
        EXPECT_EQ(read.GetTextStyle().mask, Vireo::BaseCharacterStyle::kMaskAll) << "the old mask's four bits, renumbered";
        EXPECT_EQ(read.GetParaStyle().tabs.size(), 1u);
        // Version 1 stored no direction, so the sample's right to left is lost and the default,
        // left to right, is expected. The later two versions keep it.
        EXPECT_EQ(read.GetParaStyle().direction, v.direction);
        EXPECT_EQ(read.GetParaMask(), v.paraMask);
        EXPECT_EQ(read.GetPictFormat(), 0x0006);
        EXPECT_EQ(read.GetFieldObject().GetFieldFlags(), Vireo::FieldLayoutObject::kAutoComplete);
        EXPECT_EQ(read.GetFieldObject().GetBaseExtendedAttrs().number.decimalDigits, 3);
        EXPECT_EQ(read.GetPortalObject().GetRowCount(), 5);
        EXPECT_EQ(read.GetLineHeight(), 0) << "older records had none";
        EXPECT_EQ(read.GetObjectStyle(), Vireo::ObjectStyle());

        // Written again, it is the record of this version.
        Vireo::SwapOStream main, extended;
        ASSERT_TRUE(read.Write(main, extended));
        // Version 1 is left out because its missing paragraph mask and direction cannot be
        // recovered, so its rewritten bytes differ from the sample's.
        if (v.whole) {
            EXPECT_EQ(Hex(main.Bytes()), kSampleMain);
        }
    }
}

// Before version 4 the record and its default objects held the old object
// flag bits: they read as the current ones.
TEST(TSelectionAttrsTest, OlderRecordsGiveTheirObjectFlagsTheCurrentBits)
{
    using LO = Vireo::LayoutObject;
    TSelectionAttrs source = Sample();
    // Old bits: anchored left, top and right, not printed; locked, anchored
    // at the bottom, shrinking the enclosing part; selected, sliding left.
    source.SetObjectFlags(0x7 | 0x40);
    // The flags are set as raw old bits, not by the current names. Write stores them unchanged,
    // which lets the current writer produce the contents of an older record.
    source.GetFieldObject().SetFlags(0x200 | 0x8 | 0x10000);
    source.GetPortalObject().SetFlags(0x100 | 0x10);
    Vireo::SwapOStream main, extended;
    ASSERT_TRUE(source.Write(main, extended));
    std::vector<uint8_t> older = main.Bytes();
    // Index 1 is the low byte of the two-byte version, high byte first. The check makes sure that
    // the byte about to be changed is the version, and that lowering it by one, from 4 to 3,
    // crosses the point where the flag bits changed.
    ASSERT_EQ(older[1], Vireo::TLayoutObjectAttrs::kFirstVersionOfObjectFlags);
    older[1] = Vireo::TLayoutObjectAttrs::kFirstVersionOfObjectFlags - 1;

    Vireo::SwapIStream in(older), ext(extended.Bytes());
    TSelectionAttrs read;
    ASSERT_TRUE(read.Read(in, ext));
    EXPECT_EQ(read.GetObjectFlags(), uint32_t(LO::kAnchorLeft | LO::kAnchorTop | LO::kAnchorRight | LO::kNonPrinting));
    EXPECT_EQ(read.GetFieldObject().GetFlags(), uint32_t(LO::kLocked | LO::kAnchorBottom | LO::kSlideShrinkEnclosing));
    EXPECT_EQ(read.GetPortalObject().GetFlags(), uint32_t(LO::kSelected | LO::kSlideLeft));

    // The same flag bits under the unchanged version number. They must come back as 0x10208, so
    // the conversion has to depend on the version and not on how the bits look.
    Vireo::SwapIStream current(main.Bytes()), currentExt(extended.Bytes());
    ASSERT_TRUE(read.Read(current, currentExt));
    EXPECT_EQ(read.GetFieldObject().GetFlags(), 0x200u | 0x8 | 0x10000) << "the current version reads as written";
}

// Changes one byte of a valid version 1 record and reads it anew for each case. The sample's own
// mask, 0x0f, has the four bits set together and would still read correctly if two of them were
// exchanged; single bits show that, and 0x0 shows that none is added.
TEST(TSelectionAttrsTest, FirstVersionMasksAreRenumberedBitByBit)
{
    // Old masks bit by bit.
    const struct {
        uint8_t old;
        uint16_t now;
    } masks[] = { { 0x1, Vireo::BaseCharacterStyle::kMaskSize }, { 0x2, Vireo::BaseCharacterStyle::kMaskFace },
        { 0x4, Vireo::BaseCharacterStyle::kMaskColor }, { 0x8, Vireo::BaseCharacterStyle::kMaskFont }, { 0x0, 0 } };
    std::vector<uint8_t> bytes = Bytes(kVersion1Main);
    // The mask's low byte: after version, flags, picture word, three empty
    // format texts, size, face, colour and font.
    const size_t maskLow = 2 + 4 + 2 + 3 * 4 + 4 + 2 + 4 + 2 + 3;
    // Guards the sum above: if it pointed at another byte, the loop would damage a different field
    // and its results would mean nothing.
    ASSERT_EQ(bytes[maskLow], 0x0f);
    for (const auto& m : masks) {
        bytes[maskLow] = m.old;
        Vireo::SwapIStream in(bytes), ext(Bytes(kSampleExtended));
        TSelectionAttrs target;
        ASSERT_TRUE(target.Read(in, ext));
        // The cast to int makes a failure print the old mask as a number; a uint8_t would print as
        // a character.
        EXPECT_EQ(target.GetTextStyle().mask, m.now) << int(m.old);
    }
}

// Separates two kinds of bad input. An empty extended stream is accepted and reported through
// IsFieldExtendedDataMissing, while a main stream that is cut short or has an unknown version
// makes Read return false.
TEST(TSelectionAttrsTest, ReadingToleratesAMissingExtendedStreamAndRefusesDamage)
{
    Vireo::SwapOStream main, extended;
    TSelectionAttrs source = Sample();
    source.SetPortalKey(Vireo::KNull);
    ASSERT_TRUE(source.Write(main, extended));

    Vireo::SwapIStream mainIn(main.Bytes()), empty({});
    TSelectionAttrs read;
    EXPECT_TRUE(read.Read(mainIn, empty));
    EXPECT_TRUE(read.IsFieldExtendedDataMissing());
    EXPECT_EQ(read.GetPortalKey(), Vireo::KUnknown) << "a portal key of none reads as unknown";

    const struct {
        size_t keep;
        const char* what;
    } cuts[] = { { 0, "nothing" }, { 1, "half the version" }, { 20, "inside the formats" }, { main.Bytes().size() - 1, "one byte short" } };
    for (const auto& c : cuts) {
        std::vector<uint8_t> cut(main.Bytes().begin(), main.Bytes().begin() + std::ptrdiff_t(c.keep));
        // New streams and a new target for each cut, as a read moves its stream forward and may
        // leave values in its target.
        Vireo::SwapIStream damaged(cut), ext(extended.Bytes());
        TSelectionAttrs target;
        EXPECT_FALSE(target.Read(damaged, ext)) << c.what;
    }
    std::vector<uint8_t> wrongVersion = main.Bytes();
    wrongVersion[1] = 9;
    Vireo::SwapIStream other(wrongVersion), ext(extended.Bytes());
    TSelectionAttrs target;
    EXPECT_FALSE(target.Read(other, ext));
    // The stream itself holds size 14. Finding the default 12 shows that the version is judged
    // before the text style is stored.
    EXPECT_EQ(target.GetTextStyle().size, 12) << "nothing taken from an unknown version";
}

}
