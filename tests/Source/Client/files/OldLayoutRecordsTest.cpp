// Layout records of older files read as their format says: the fixed
// fields of each type, the extension bytes kept up to their room, and
// cut records failing.
#include "OldRecordBytes.h"

#include "files/Nova11Attrs.h"
#include "files/Nova11Definition.h"
#include "files/Nova11Formats.h"
#include "files/Nova11LayoutDef.h"
#include "files/Nova11LayoutObject.h"

#include "Plinth/SwapOStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Nova11::LayoutObject;

using tn::test::Record;

// Reads one record from a stream that holds nothing else. A successful read must use up every
// byte, which is how the tests notice a record length worked out wrongly; a failed read may stop
// anywhere. Without ok the result is not reported, so tests that expect a failure have to pass it.
LayoutObject ReadOne(const Record& r, bool converting = false, bool* ok = nullptr)
{
    Vireo::SwapIStream in(r.b);
    LayoutObject o;
    const bool read = o.Read(in, converting);
    if (ok)
        *ok = read;
    EXPECT_TRUE(!read || in.AtEnd()) << "a record read leaves nothing of itself";
    return o;
}

// Six bytes of line style, then six of fill style: pattern, width or effect, and four colour
// bytes. The values differ from one another, apart from the closing zeros, so a field read from
// the wrong place shows.
const uint8_t kDraw[12] = { 2, 0xFF, 10, 20, 30, 0, 7, 4, 40, 50, 60, 0 };

// Returns the record itself so that further bytes can be chained after the draw style.
Record& Draw(Record& r)
{
    for (uint8_t v : kDraw)
        r.U8(v);
    return r;
}

}

TEST(OldLayoutRecords, TheHeaderReadsBoundsFlagsAndKey)
{
    Record r = Record::Head(LayoutObject::kLine, 0, 0x00400001);
    Draw(r);
    LayoutObject o = ReadOne(r);
    // The test passes no bounds and no key, so the values expected here and the key 7 below are
    // those Head writes by default.
    EXPECT_EQ(o.X(), 20);
    EXPECT_EQ(o.Y(), 10);
    EXPECT_EQ(o.Width(), 100);
    EXPECT_EQ(o.Height(), 40);
    EXPECT_EQ(o.GetType(), LayoutObject::kLine);
    // 0x00400001 with the two bits of 0x30000000 flipped gives 0x30400001.
    EXPECT_EQ(o.GetFlags(), 0x30400001u) << "the two inverted bits read set";
    EXPECT_EQ(o.GetPortalIndex(), -1);
    EXPECT_EQ(o.GetRotation(), 90);
    EXPECT_EQ(LayoutObject::ToKey(o.GetKey()), Vireo::HBAbstractKey::Serial(7));
    // The same bytes are read a second time with converting set: 0x30400001 loses 0x00400000 and
    // becomes 0x30000001.
    EXPECT_EQ(ReadOne(r, true).GetFlags(), 0x30000001u) << "the conversion clears 0x00400000";

    const Nova11::DrawStyle d = o.GetDrawStyle();
    EXPECT_EQ(d.line.pattern, 2);
    EXPECT_EQ(d.line.Width(), 0.25) << "a width byte of FF is a hairline";
    EXPECT_EQ(d.line.color[2], 30);
    EXPECT_EQ(d.fill.pattern, 7);
    EXPECT_EQ(d.fill.effect, 4);
    EXPECT_EQ(d.fill.color[0], 40);

    Record zero = Record::Head(LayoutObject::kText, 0, 0x30000000);
    zero.U16(0x0010);
    Draw(zero);
    // The opposite case: a stored 0x30000000 flips to no flags at all.
    EXPECT_EQ(ReadOne(zero).GetFlags(), 0u);
    // Get16 takes a position in the object's own storage, not an offset in the record: the word
    // that follows a text's header is found at 22.
    EXPECT_EQ(ReadOne(zero).Get16(22), 0x0010);
}

// Extension bytes go to the type's room, at most its size; the rest is
// skipped, so a later writer's longer records still read.
TEST(OldLayoutRecords, ExtensionBytesAreKeptUpToTheirRoomAndSkippedBeyond)
{
    // The extra length goes into the record's header. Extension bytes are expected from position
    // at onwards, kept of them.
    struct Case {
        const char* what;
        uint8_t type;
        uint8_t extra;
        size_t fixed; // bytes of fixed fields after the header
        size_t at, kept;
    };
    // Where kept is below the extension bytes sent, the room ran out: a field keeps 10 of 12, a
    // record without fixed fields 36 of 40. Tab panels go by their length as well: with 36, the 16
    // bytes after the fixed 20 are kept, with 40 or 56 none are.
    const Case cases[] = {
        { "field", 0, 12, 14 + 2 + 2 + 2 + 6, 16, 10 },
        { "text", 1, 4, 14, 0, 4 },
        { "graphic", 2, 30, 6 + 2 + 4 + 12, 6, 12 },
        { "rounded rectangle", 6, 24, 12, 0, 24 },
        { "group start", 9, 8, 2, 28, 6 },
        { "record 13", 13, 28, 8, 8, 28 },
        { "no fixed fields", 10, 40, 0, 0, 36 },
        { "tab panel, 36", 16, 36, 20, 0, 16 },
        { "tab panel, 40", 16, 40, 20, 0, 0 },
        { "tab panel, 56", 16, 56, 20, 0, 0 },
        { "external object", 18, 30, 20, 8, 10 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record r = Record::Head(c.type, c.extra);
        // Bytes counts upwards from its second argument. Fixed fields start at 0x80 and extension
        // bytes at 1, and no row is long enough for the two ranges to meet, so a fixed byte kept
        // by mistake is recognised.
        r.Bytes(c.fixed, 0x80);
        // Counted fixed fields are part of the extra length.
        const size_t counted = c.type == 16 || c.type == 18 ? c.fixed : 0;
        r.Bytes(c.extra - counted, 1);
        bool ok = false;
        LayoutObject o = ReadOne(r, false, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(o.GetExcessCount(), c.kept);
        for (size_t i = 0; i < c.kept; ++i)
            EXPECT_EQ(o.Get8(c.at + i), 1 + i) << "position " << c.at + i;
    }
}

TEST(OldLayoutRecords, PortalsAndTabControlsTakeTheirOptionalValues)
{
    // The optional part is a key of six bytes. With 8 extra bytes the key is still the first six,
    // 2 to 7, and the two left over do not disturb it.
    for (uint8_t extra : { 0, 6, 8 }) {
        Record r = Record::Head(LayoutObject::kPortal, extra);
        // The first six bytes are the key found at 6, the word 0x0002 goes to 12, and the next
        // word is the row count.
        r.U8(5).U8(1).U8(2).U8(3).U8(4).U8(5).U16(0x0002).U16(12).U16(1).Bytes(6, 0x60);
        Draw(r).Bytes(extra, 2);
        const LayoutObject o = ReadOne(r);
        EXPECT_EQ(o.GetRowCount(), 12);
        EXPECT_EQ(o.Get16(12), 0x0002);
        EXPECT_EQ(LayoutObject::ToKey(o.GetKeyAt(6)), Vireo::HBAbstractKey::Serial(0x0102030405));
        if (!extra)
            EXPECT_EQ(LayoutObject::ToKey(o.GetKeyAt(0)), Vireo::KUnknown);
        else
            EXPECT_EQ(o.GetKeyAt(0), (LayoutObject::Key { 2, 3, 4, 5, 6, 7 })) << int(extra);
    }
    // The length of a tab control covers its three words and the draw style, 18 bytes in all, and
    // each further two bytes add one optional word.
    struct Case { uint8_t extra; bool converting; int16_t front, at12, at14; };
    // When converting, position 14 takes the front value whether or not the record has a word for
    // it: with 24 bytes the stored 9 gives way to 3, while the 7 at position 12 stays.
    const Case cases[] = {
        { 18, false, 0, 0, 0 },
        { 20, false, 3, 0, 0 },
        { 20, true, 3, 0, 3 },
        { 24, false, 3, 7, 9 },
        { 24, true, 3, 7, 3 },
    };
    for (const Case& c : cases) {
        Record r = Record::Head(LayoutObject::kTabControl, c.extra);
        r.U16(1).U16(1).U16(0);
        Draw(r);
        const int16_t optional[] = { 3, 7, 9 };
        // Lengths of 18, 20 and 24 write none, one and three of the optional words.
        for (size_t i = 0; i < size_t(c.extra - 18) / 2; ++i)
            r.U16(uint16_t(optional[i]));
        const LayoutObject o = ReadOne(r, c.converting);
        EXPECT_EQ(int16_t(o.Get16(18)), 1) << "tab shape";
        EXPECT_EQ(int16_t(o.Get16(20)), c.front) << int(c.extra);
        EXPECT_EQ(int16_t(o.Get16(12)), c.at12) << int(c.extra);
        EXPECT_EQ(int16_t(o.Get16(14)), c.at14) << int(c.extra) << c.converting;
    }
}

TEST(OldLayoutRecords, CutRecordsAndFailedStreamsReadNothing)
{
    Record whole = Record::Head(LayoutObject::kField, 2);
    // A field has 26 bytes of fixed fields, and the 2 are the extension announced in the header.
    whole.Bytes(26 + 2, 1);
    // The first three cuts end inside the header, the last drops one extension byte. Bytes beyond
    // an object's room may be skipped, but a record that announces them must still have them.
    for (size_t cut : { size_t(0), size_t(3), size_t(24), whole.b.size() - 1 }) {
        Record r;
        r.b.assign(whole.b.begin(), whole.b.begin() + std::ptrdiff_t(cut));
        // Starts as true, so that a false afterwards can only have come from the read.
        bool ok = true;
        ReadOne(r, false, &ok);
        EXPECT_FALSE(ok) << cut;
    }
    // The braces matter: with round brackets after the vector type this line would declare a
    // function.
    Vireo::SwapIStream failed(std::vector<uint8_t> {});
    failed.SetFailed();
    LayoutObject o(LayoutObject::kPortal);
    EXPECT_FALSE(o.Read(failed, true));
    // The object was made as a portal, so an unchanged type shows that the failed read did not
    // reset it first.
    EXPECT_EQ(o.GetType(), LayoutObject::kPortal) << "nothing changed";
}

TEST(OldLayoutRecords, NewRecordsTakeTheirTypesDefaults)
{
    const LayoutObject button(LayoutObject::kButton);
    // A button has no type of its own in the record: it is a text with a raised look, told apart
    // here by fill effect 1 and the grey 0xC0.
    EXPECT_EQ(button.GetType(), LayoutObject::kText);
    EXPECT_EQ(button.GetDrawStyle().fill.effect, 1);
    EXPECT_EQ(button.GetDrawStyle().fill.color[0], 0xC0);
    // The value that a stored 0 reads as, since reading flips these bits.
    EXPECT_EQ(button.GetFlags(), LayoutObject::kInvertedFlags);
    EXPECT_EQ(button.GetPortalIndex(), -1);
    const LayoutObject field(LayoutObject::kField);
    EXPECT_EQ(field.Get16(14), 1) << "one repetition";
    EXPECT_EQ(field.Get16(26), 32);
    const LayoutObject portal(LayoutObject::kPortal);
    EXPECT_EQ(LayoutObject::ToKey(portal.GetKeyAt(0)), Vireo::KUnknown);
    EXPECT_EQ(LayoutObject::ToKey(portal.GetKeyAt(6)), Vireo::KUnknown);
    EXPECT_EQ(portal.Get16(16), 1);
    const LayoutObject external(LayoutObject::kExternal);
    EXPECT_EQ(external.Get16(6), 1);
    EXPECT_EQ(external.GetDrawStyle().fill.pattern, 2);
    // For a width of 2 the offset is the square root of 2; the tolerance covers the rounded
    // literal.
    EXPECT_NEAR(LayoutObject::GetLineGeometryOffset(2), 1.41421, 1e-5);
}

TEST(OldLayoutRecords, APartDefinitionNeedsItsWholeValueAndTag)
{
    // The value is 38 bytes long and its first byte must be 37. Numbers have their high byte
    // first: a 1 at position 8 makes the second number 256. The fill starts at 26 and takes six
    // bytes, so the alternate fill starts at 32 and ends with the value.
    std::vector<uint8_t> value(38, 0);
    value[0] = 37;
    value[1] = 2;
    value[3] = 0x08;
    value[7] = 100;
    value[8] = 0x01;
    value[26] = 7;
    value[27] = 2;
    value[32] = 2;
    Nova11::Definition d;
    // The defaults are checked before reading, so that the values found afterwards are known to
    // come from the bytes.
    EXPECT_EQ(d.GetSecond(), 40);
    EXPECT_EQ(d.GetFill().color[0], 0xFF);
    ASSERT_TRUE(d.Read(value.data(), value.size()));
    EXPECT_EQ(d.GetKind(), 2);
    EXPECT_EQ(d.GetFlags(), Nova11::Definition::kHasAlternateFill);
    EXPECT_EQ(d.GetFirst(), 100);
    EXPECT_EQ(d.GetSecond(), 256);
    EXPECT_EQ(d.GetFill().pattern, 7);
    EXPECT_EQ(d.GetFill().effect, 2);
    EXPECT_EQ(d.GetAlternateFill().pattern, 2);

    Nova11::Definition other;
    // Right tag but one byte short; the next attempt has the full length and the wrong tag. Both
    // must be refused before any field is set.
    EXPECT_FALSE(other.Read(value.data(), 37));
    value[0] = 36;
    EXPECT_FALSE(other.Read(value.data(), value.size()));
    EXPECT_EQ(other.GetKind(), 9) << "a refused value changes nothing";
}

// Files of versions 1203 and 1204 store the layout definition without its
// leading word; a value cut short keeps the defaults from the cut on.
TEST(OldLayoutRecords, TheLayoutDefinitionReadsWithAndWithoutItsLeadingWord)
{
    // Everything after the leading word, shared by both forms. Bytes counts upwards, so the first
    // key is 1 to 6 and the second 0x11 to 0x18.
    auto body = [] {
        Record r;
        r.Bytes(6, 1).Bytes(8, 0x11).U32(77).U16(5).F32(10).F32(20).F32(300).F32(400);
        r.U8(7).U8(0xFF).U8(1).U8(2).U8(3).U8(0).F32(1.5f).F32(2.5f);
        return r;
    };
    for (bool noWord : { false, true }) {
        Record r;
        if (!noWord)
            r.U32(0x01020304);
        const Record rest = body();
        r.b.insert(r.b.end(), rest.b.begin(), rest.b.end());
        Nova11::LayoutDef d;
        d.Read(r.b.data(), r.b.size(), noWord);
        // Without a stored word the default stays. A reader that took the key's first bytes for
        // the word would shift every field checked below.
        EXPECT_EQ(d.GetLeadingWord(), noWord ? 0x00F30020u : 0x01020304u);
        EXPECT_EQ(d.GetKey(), (Nova11::LayoutDef::Key { 1, 2, 3, 4, 5, 6 }));
        EXPECT_EQ(d.GetSecondKey()[7], 0x18);
        EXPECT_EQ(d.GetValue(), 77u);
        EXPECT_EQ(d.GetShortValue(), 5);
        EXPECT_EQ(d.GetOrigin(), (Vireo::CoordPoint { 10, 20 }));
        EXPECT_EQ(d.GetSize(), (Vireo::CoordSize { 300, 400 }));
        EXPECT_EQ(d.GetLineStyle().pattern, 7);
        EXPECT_EQ(d.GetLineStyle().width, 1) << "the line's width is set to 1 after reading";
        EXPECT_EQ(d.GetSecondFloat(), 2.5f);
    }
    const Record whole = body();
    Nova11::LayoutDef cut;
    // Cuts after 23 bytes, three bytes into the first coordinate. The short value before it is
    // complete and kept, but the half-read coordinate must not leave a partial number.
    cut.Read(whole.b.data(), 6 + 8 + 4 + 2 + 3, true);
    EXPECT_EQ(cut.GetShortValue(), 5);
    EXPECT_EQ(cut.GetOrigin(), (Vireo::CoordPoint { 36, 36 })) << "defaults from the cut on";
    // The line keeps its default hairline here: the width of 1 is set when the line was read, not
    // when the value ended earlier.
    EXPECT_EQ(cut.GetLineStyle().Width(), 0.25);
    EXPECT_EQ(cut.GetLineStyle().color[0], 0x80);
}

// The three formats take exactly their sizes; texts end at their first
// zero or fill their room.
namespace {

// The number, date and time formats of a text-attribute record.
struct FormatRecords {
    // By their fields the records take 58, 90 and 60 bytes. The test below compares these sizes
    // with the kSize of each format, so a field added here without its counterpart is noticed.
    Record number, date, time;
    FormatRecords()
    {
        // Pads with zeros up to the room or cuts there. EUR in 6 units gets three zeros, while
        // 12345678 in 8 units gets none and so has no end mark.
        auto text = [](Record& r, std::u16string s, size_t units) {
            s.resize(units, u'\0');
            for (char16_t c : s)
                r.U16(uint16_t(c));
        };
        number.U16(0x1002).U8(1).U8(2);
        text(number, u"EUR", 6);
        // The decimal point is the second of these two marks, so they differ to expose a swap.
        number.U16(u'.').U16(u',').U8(200).U8(0).U8(0).U8(0).U16(2);
        text(number, u"Yes", 8);
        text(number, u"12345678", 8);
        date.U8(1).U8(2).U8(3).U8(4).U16(7).U8(2).U8(1).U8(3).U8(4);
        for (const char16_t* s : { u"", u"/", u"/", u"", u"" })
            text(date, s, 8);
        time.U16(0x0201).U8(1).U8(2).U8(3).U8(4).U16(u':');
        text(time, u"AM", 8);
        text(time, u"PM", 8);
        text(time, u"h", 10);
    }
    Record& AppendTo(Record& r) const
    {
        // The order is part of the record: readers take number, date and time one after another.
        for (const Record* f : { &number, &date, &time })
            r.b.insert(r.b.end(), f->b.begin(), f->b.end());
        return r;
    }
};

}

TEST(OldLayoutRecords, TheFormatsReadTheirFixedSizesAndTexts)
{
    const FormatRecords formats;
    const Record &number = formats.number, &date = formats.date, &time = formats.time;
    ASSERT_EQ(number.b.size(), Nova11::TNumericStyle::kSize);
    ASSERT_EQ(date.b.size(), Nova11::TDateStyle::kSize);
    ASSERT_EQ(time.b.size(), Nova11::TTimeStyle::kSize);

    Record all;
    Vireo::SwapIStream in(formats.AppendTo(all).b);
    Nova11::TNumericStyle n;
    Nova11::TDateStyle d;
    Nova11::TTimeStyle t;
    // No format is told where it starts. A read that takes one byte too many or too few shifts the
    // next one, and the stream would not end exactly after the third.
    n.Read(in);
    d.Read(in);
    t.Read(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(n.flags, 0x1002);
    EXPECT_EQ(n.currency, u"EUR");
    EXPECT_EQ(n.decimalPoint, u',');
    EXPECT_EQ(n.negativeColor[0], 200);
    EXPECT_EQ(n.decimalDigits, 2);
    EXPECT_EQ(n.trueText, u"Yes");
    EXPECT_EQ(n.falseText, u"12345678") << "a text filling its room has no zero";
    EXPECT_EQ(d.separatorSetting, 7);
    EXPECT_EQ(d.elements, (std::array<int32_t, 4> { 2, 1, 3, 4 }));
    EXPECT_EQ(d.separators[1], u"/");
    EXPECT_EQ(t.separator, u':');
    EXPECT_EQ(t.pmText, u"PM");
    EXPECT_EQ(t.twentyFourHourText, u"h");

    Vireo::SwapIStream cut(std::vector<uint8_t>(number.b.begin(), number.b.end() - 1));
    Nova11::TNumericStyle c;
    c.Read(cut);
    // Read gives no result that is checked here; a number format that is cut short shows in the
    // stream's failed state.
    EXPECT_TRUE(cut.Failed());
}

// A field's text attributes hold its formats, picture format, border
// flags, draw style and baseline line; a text's only its styles.
TEST(OldLayoutRecords, TextAttributesReadWhatTheirObjectHas)
{
    Vireo::CharacterStyle text;
    text.size = 14;
    text.face = Vireo::CharacterStyle::kBold;
    text.color = 0x336699FF;
    text.font = 3;
    Vireo::ParagraphStyle para;
    para.justification = Vireo::ParagraphStyle::kCenter;
    para.leftMargin = 6;
    para.InsertTab({ 72, 3, 0, u'.' });
    // The character and paragraph styles are written with their own Write, so the test relies on
    // the older records storing them in that same form.
    Vireo::SwapOStream styles;
    text.Write(styles);
    // A signed word stands between the two styles; it goes out as unsigned and must come back as
    // -5.
    styles.PutUInt16(uint16_t(-5));
    para.Write(styles);
    Record head;
    head.b = styles.Bytes();

    Record field = head;
    FormatRecords().AppendTo(field).U16(0x0004).U8(0x41);
    // The last six bytes are the baseline's line style, in the same form as the line in kDraw:
    // pattern 2, a hairline width, colour 1, 2, 3.
    Draw(field).U8(2).U8(0xFF).U8(1).U8(2).U8(3).U8(0);
    {
        Vireo::SwapIStream in(field.b);
        Nova11::TLayoutObjectAttrs a;
        ASSERT_TRUE(a.Read(LayoutObject(LayoutObject::kField), in));
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(a.text, text);
        EXPECT_EQ(a.value, -5);
        EXPECT_EQ(a.para, para);
        EXPECT_TRUE(a.hasFormats);
        EXPECT_EQ(a.number.currency, u"EUR");
        EXPECT_EQ(a.time.twentyFourHourText, u"h");
        EXPECT_EQ(a.pictFormat, 0x0004);
        EXPECT_EQ(a.borderFlags, 0x41);
        EXPECT_EQ(a.drawStyle.fill.effect, 4);
        EXPECT_EQ(a.baseline.Width(), 0.25);
        EXPECT_EQ(a.baseline.color[2], 3);
    }
    {
        Vireo::SwapIStream in(head.b);
        Nova11::TLayoutObjectAttrs a;
        ASSERT_TRUE(a.Read(LayoutObject(LayoutObject::kText), in));
        EXPECT_TRUE(in.AtEnd()) << "a text without data formats stops after its paragraph";
        EXPECT_FALSE(a.hasFormats);
        EXPECT_EQ(a.para.tabs.size(), 1u);
    }
    // The cut at the end of head is the telling one: those bytes are complete for a text, but a
    // field must go on to its formats and so fails.
    for (size_t cut : { size_t(0), size_t(10), head.b.size(), field.b.size() - 1 }) {
        Vireo::SwapIStream in(std::vector<uint8_t>(field.b.begin(), field.b.begin() + std::ptrdiff_t(cut)));
        Nova11::TLayoutObjectAttrs a;
        EXPECT_FALSE(a.Read(LayoutObject(LayoutObject::kField), in)) << cut;
        EXPECT_FALSE(a.Read(LayoutObject(LayoutObject::kField), in)) << "a failed stream reads nothing";
    }
}

TEST(OldLayoutRecords, AConditionalFormatReadsItsFlagsStylesAndValue)
{
    Vireo::CharacterStyle text;
    text.color = 0xFF0000FF;
    Vireo::SwapOStream out;
    out.PutUInt16(0x0006);
    text.Write(out);
    // No check reads this 9 back, but it must be consumed: otherwise the draw style would start on
    // it and the line pattern would be 9 instead of 2.
    out.PutByte(9);
    Record r;
    r.b = out.Bytes();
    Draw(r).U16(0x1234);

    Vireo::SwapIStream in(r.b);
    Nova11::CFCondition c;
    ASSERT_TRUE(c.Read(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(c.flags, 0x0006);
    EXPECT_EQ(c.text.color, 0xFF0000FFu);
    EXPECT_EQ(c.drawStyle.line.pattern, 2);
    EXPECT_EQ(c.value, 0x1234);
    // The record holds no texts, so reading has to leave them empty.
    EXPECT_TRUE(c.texts[0].empty());

    Vireo::SwapIStream cut(std::vector<uint8_t>(r.b.begin(), r.b.end() - 1));
    EXPECT_FALSE(Nova11::CFCondition().Read(cut));
}
