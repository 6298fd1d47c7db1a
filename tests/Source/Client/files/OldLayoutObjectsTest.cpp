// An older layout's records rebuilt as current layout objects: kinds,
// containers, bounds, keys, styles and text attributes.
#include "OldRecordBytes.h"
#include "TempDir.h"

#include "files/V11LayoutState.h"

#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBFontManager.h"
#include "Stratum/DBSession.h"
#include "Stratum/HBPosition.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TabLayoutObject.h"
#include "Trellis/TextLayoutObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

namespace {

using R = Nova11::LayoutObject;
using S = Vireo::TNStyle;
using tn::test::Record;
using Vireo::LayoutObject;
using Vireo::V11LayoutState;

using tn::test::Closing;
using tn::test::Draw;
using tn::test::Field;
using tn::test::GroupEnd;
using tn::test::GroupStart;
using tn::test::List;
using tn::test::Panel;
using tn::test::Portal;
using tn::test::Shape;
using tn::test::Tab;
using tn::test::Text;

// Every test here feeds hand-made records through the same conversion, which runs whole in the
// constructor. What each stage left is kept: the error in created, the rebuilt objects in store,
// the records with their object pointers in state. Members are destroyed in reverse order, so the
// user goes before its session, and the temporary directory goes last, after everything that uses
// the file in it. Keep dir first when adding members.
struct Converted {
    tn::test::TempDir dir;
    Vireo::DBSession session;
    Vireo::DBFileUserPtr user;
    V11LayoutState state;
    Vireo::LayoutObjectStore store;
    Vireo::Error created;

    // Reads and rebuilds the records; edit gives records their text
    // attributes before the styles are made.
    using Edit = std::function<void(V11LayoutState&, Vireo::DBFileUser&)>;
    // The order matters: objects are made from records whose nesting has been worked out, and
    // styles are set on objects that exist. The checks are EXPECT because gtest's fatal assertions
    // return from the function, which a constructor does not allow. A failed creation does not end
    // the run either, so the edit and the style conversion also meet records that have no object.
    Converted(const std::vector<Record>& records, const Edit& edit = {})
    {
        EXPECT_FALSE(session.CreateFileUser(user, dir / "older.tnp12", Vireo::DBAuthenticationInfo(u"Admin", u"pw")));
        const Record bytes = List(records);
        Vireo::SwapIStream in(bytes.b);
        EXPECT_TRUE(state.LoadLayoutObjectList(in));
        EXPECT_TRUE(state.ValidateHierarchy());
        EXPECT_TRUE(state.ComputePortalChildren());
        created = state.CreateDestObjects(store);
        // An edit made after the next step would come too late to reach the styles. The default
        // Edit is empty, and calling an empty std::function throws, hence the test.
        if (edit)
            edit(state, *user);
        state.ConvertStylesAndAttrs(store, *user, nullptr, true);
    }
    const LayoutObject& At(LayoutObject::Key key) const
    {
        // A missing key fails the test here but still yields an object, an empty text, so the
        // caller does not dereference null. That object is static because a reference to it is
        // returned.
        const LayoutObject* o = store.GetObject(key);
        EXPECT_TRUE(o) << "object " << key;
        static const Vireo::TextLayoutObject none;
        return o ? *o : none;
    }
};

// Records 0-12: a text; a group of a field and a rectangle; a line; a tab
// control of two panels, the second holding a text that starts left of
// the layout.
std::vector<Record> SampleLayout()
{
    // Tests address records by index and objects by key, and the two differ: record 0 has key 1,
    // and the panel with key 8 is record 9. The builders take left, top, right, bottom and then
    // the key. A group's object gets its key and bounds from the closing record, a panel's from
    // the opening one.
    return { Text(20, 10, 120, 30, 1), GroupStart(), Field(30, 40, 130, 60, 2),
        Shape(5, 30, 70, 130, 90, 3, 1, 900), GroupEnd(25, 35, 135, 95, 4), Shape(R::kLine, 10, 100, 210, 100, 5, 2),
        Tab(200, 10, 400, 300, 6, 1), Panel(220, 12, 398, 298, 7), Closing(R::kTabPanelEnd),
        Panel(220, 12, 398, 298, 8),
        Text(-5, 50, 150, 70, 9), Closing(R::kTabPanelEnd), Closing(R::kTabControlEnd) };
}

// Looks at the object's local values in the normal state alone, so null means that the object
// itself sets nothing for this component and property.
const S::Value* Own(const LayoutObject& o, S::Component c, S::Property p)
{
    return o.GetStyle().local.Get(c, S::kNormal, p);
}

// Gives a default T both when the value is missing and when it holds another type. Where the
// expected value equals that default, test the pointer from Own instead, or a missing value passes
// unnoticed.
template <typename T>
T OwnAs(const LayoutObject& o, S::Property p, S::Component c = S::kSelf)
{
    const S::Value* v = Own(o, c, p);
    return v && std::holds_alternative<T>(*v) ? std::get<T>(*v) : T {};
}

}

TEST(OldLayoutObjects, RecordsBecomeObjectsInTheirContainersWithTheirBounds)
{
    Converted c(SampleLayout());
    ASSERT_FALSE(c.created);
    struct Case {
        LayoutObject::Key key;
        uint8_t kind;
        LayoutObject::Key container;
        Vireo::XRect bounds; // top, left, bottom, right
    };
    // Records give left, top, right, bottom, while XRect lists top, left, bottom, right: Text(20,
    // 10, 120, 30) is expected as { 10, 20, 30, 120 }. The line's ends move in by half its stroke,
    // from 10 and 210 to 11 and 209. The last text starts at -5 and is cut to 0, while its right
    // edge stays at 150, so it becomes narrower and is not shifted.
    const Case cases[] = {
        { 1, LayoutObject::kText, 0, { 10, 20, 30, 120 } },
        { 2, LayoutObject::kField, 4, { 40, 30, 60, 130 } },
        { 3, LayoutObject::kRectangle, 4, { 70, 30, 90, 130 } },
        { 4, LayoutObject::kGroup, 0, { 35, 25, 95, 135 } },
        // Inside its stroke of 2 and on whole points.
        { 5, LayoutObject::kLine, 0, { 101, 11, 101, 209 } },
        { 6, LayoutObject::kTabControl, 0, { 10, 200, 300, 400 } },
        { 7, LayoutObject::kTabPanel, 6, { 12, 220, 298, 398 } },
        { 8, LayoutObject::kTabPanel, 6, { 12, 220, 298, 398 } },
        { 9, LayoutObject::kText, 8, { 50, 0, 70, 150 } },
    };
    // Thirteen records give nine objects: the group's opening and the three closings of panels and
    // tab control drop out. A wrong count ends the test before the lookups by key.
    ASSERT_EQ(c.store.Count(), std::size(cases)) << "brackets and group openings make no objects";
    for (const Case& k : cases) {
        const LayoutObject& o = c.At(k.key);
        EXPECT_EQ(o.GetKind(), k.kind) << k.key;
        EXPECT_EQ(o.GetContainer(), k.container) << k.key;
        EXPECT_TRUE(o.GetBounds() == k.bounds) << k.key << ": " << o.GetBounds().top << " " << o.GetBounds().left
                                              << " " << o.GetBounds().bottom << " " << o.GetBounds().right;
        EXPECT_EQ(o.GetFlags(), LayoutObject::kAnchorLeft | LayoutObject::kAnchorTop) << k.key;
    }
    const auto& field = static_cast<const Vireo::FieldLayoutObject&>(c.At(2));
    // SampleLayout passes no argument for these four field values, so they do not depend on the
    // numbers listed there.
    EXPECT_EQ(field.GetRepetitionCount(), 3);
    EXPECT_EQ(field.GetFieldFlags(), 0x0022u);
    EXPECT_EQ(field.GetInputMode(), 130);
    EXPECT_EQ(field.GetDisplayType(), 2);
    // The expected 1 is the argument after the key in SampleLayout's Tab.
    EXPECT_EQ(static_cast<const Vireo::TabLayoutObject&>(c.At(6)).GetDefaultPanel(), 1);
    // The rotation passes through unscaled, as the 900 given to Shape.
    EXPECT_EQ(c.At(3).GetRotation(), 900);
}

TEST(OldLayoutObjects, KeysStayWhereFreeAndOthersFollowTheLargest)
{
    // No key, a key and the same key again.
    Converted c({ Text(0, 0, 10, 10, 0), Text(0, 0, 10, 10, 7), Text(0, 0, 10, 10, 7) });
    // The error converts to true when there is one, so a false value means that the objects were
    // made.
    ASSERT_FALSE(c.created);
    ASSERT_EQ(c.store.Count(), 3u);
    // The first record has no key and still does not get the first free number. Keys that can be
    // kept are settled before new ones are handed out, then the rest follow the largest in record
    // order: 7 stays, record 0 gets 8 and the repeated 7 becomes 9.
    EXPECT_EQ(c.state.objects[1].newObject->GetKey(), 7u);
    EXPECT_EQ(c.state.objects[0].newObject->GetKey(), 8u);
    EXPECT_EQ(c.state.objects[2].newObject->GetKey(), 9u);
    EXPECT_GE(c.store.GetNextKey(), 10u);

    // Objects already in the store stay; a record's key they hold is not taken.
    V11LayoutState again = c.state;
    // Key 7 is now held by an object from the first run, so record 1 cannot keep it this time. All
    // three records are numbered afresh in their order, starting from 10, beside the three objects
    // already there.
    ASSERT_FALSE(again.CreateDestObjects(c.store));
    EXPECT_EQ(c.store.Count(), 6u);
    EXPECT_EQ(again.objects[0].newObject->GetKey(), 10u);
    EXPECT_EQ(again.objects[1].newObject->GetKey(), 11u);

    // Past the last key there is none to give: nothing is made.
    Record largest = Text(0, 0, 10, 10, 0);
    const uint8_t key[] = { 4, 0xFF, 0xFF, 0xFF, 0xFE };
    // Overwrites the key inside the finished record, so the position 26 has to follow any change
    // in the header that Text writes.
    std::copy(std::begin(key), std::end(key), largest.b.begin() + 26);
    Converted full({ largest, Text(0, 0, 10, 10, 0) });
    // The first text could keep its key, but the second needs one beyond it. Creation is all or
    // nothing: the store stays empty although one of the two objects had a usable key.
    EXPECT_EQ(full.created.Code(), 1);
    EXPECT_EQ(full.store.Count(), 0u);
    EXPECT_FALSE(full.state.objects[0].newObject) << "no record points at an object the store never took";
}

TEST(OldLayoutObjects, GroupsMarkedForItTakeTheirMembersBounds)
{
    Converted c({ GroupStart(), Text(10, 10, 20, 20, 1), Text(40, 30, 60, 50, 2), GroupEnd(0, 0, 500, 500, 3) });
    EXPECT_TRUE(c.At(3).GetBounds() == (Vireo::XRect { 0, 0, 500, 500 })) << "unmarked, a group keeps its own";
    V11LayoutState marked = c.state;
    // The mark goes on record 3, the group's closing, because that is the record the group object
    // is made from. Working on a copy of the state with a second store leaves the first result
    // alone.
    marked.objects[3].needsGroupBounds = true;
    Vireo::LayoutObjectStore store;
    ASSERT_FALSE(marked.CreateDestObjects(store));
    // The union of the two texts: left and top 10 from the first, right 60 and bottom 50 from the
    // second. The stored 500 by 500 is dropped.
    EXPECT_TRUE(store.GetObject(3)->GetBounds() == (Vireo::XRect { 10, 10, 50, 60 }));
}

TEST(OldLayoutObjects, APortalStoredInAPortalLiesBesideItInTheGroupAroundThem)
{
    // InPortal takes the index of the portal's record, not its key. Here both are 1, since the
    // group's opening is record 0.
    Converted c({ GroupStart(), Portal(10, 10, 210, 110, 1, 1), Portal(50, 50, 100, 100, 2, 1).InPortal(1),
        GroupEnd(0, 0, 500, 500, 3) });
    EXPECT_EQ(c.At(1).GetContainer(), 3u);
    EXPECT_EQ(c.At(2).GetContainer(), 3u);
    EXPECT_TRUE(c.At(2).GetBounds() == (Vireo::XRect { 50, 50, 100, 100 })) << "nor moved inside the outer's borders";
    // Nothing in this test marks the group, yet it takes its members' bounds and not the stored
    // 500 by 500. The inner portal lies within the outer one, so the union is the outer portal's
    // rectangle.
    EXPECT_TRUE(c.At(3).GetBounds() == (Vireo::XRect { 10, 10, 110, 210 }));
}

TEST(OldLayoutObjects, StylesAndTextAttributesComeFromTheRecords)
{
    // Starts at a value that is no font number, so the later check fails if the edit did not run
    // or the lookup found no font.
    int32_t serif = -1;
    Converted c(SampleLayout(), [&](V11LayoutState& s, Vireo::DBFileUser& user) {
        Nova11::TLayoutObjectAttrs& text = s.objects[0].attrs;
        // The number is looked up in the same file the conversion uses, because the style has to
        // turn it back into the family name.
        serif = Vireo::DBFontMapper(user.GetFile()).GetFontID(u"DejaVu Serif");
        text.text.font = uint16_t(serif);
        text.text.size = 18;
        text.text.color = 0xFF0000FF;
        text.text.face = Vireo::BaseCharacterStyle::kBold | Vireo::BaseCharacterStyle::kItalic;
        text.para.justification = Vireo::ParagraphStyle::kCenter;
        s.objects[0].attrsRead = true;
        // The field draws its own style: a patterned fill.
        s.objects[2].attrsRead = true;
        s.objects[2].attrs.drawStyle.fill = Nova11::FillStyle { 7, 0, { 10, 20, 30, 0 } };
        s.objects[2].attrs.drawStyle.line = Nova11::LineStyle { 2, 1, { 0, 0, 0, 0 } };
        // The tab control's text is its panels'.
        s.objects[6].attrs.text.size = 9;
    });
    const LayoutObject& text = c.At(1);
    EXPECT_GE(serif, 0);
    EXPECT_EQ(OwnAs<std::string>(text, S::kFontFamily), "DejaVu Serif");
    EXPECT_EQ(OwnAs<S::Length>(text, S::kFontSize).value, 18);
    // The colour is stored as red, green, blue and alpha from the top byte down, and the style
    // holds parts from 0 to 1: 0xFF0000FF gives red 1 and green 0.
    const S::Color red = OwnAs<S::Color>(text, S::kTextColor);
    EXPECT_EQ(red.red, 1);
    EXPECT_EQ(red.green, 0);
    EXPECT_EQ(OwnAs<std::string>(text, S::kFontWeight), "bold");
    EXPECT_EQ(OwnAs<std::string>(text, S::kFontStyle), "italic");
    EXPECT_EQ(OwnAs<std::string>(text, S::kTextAlign), "center");
    EXPECT_TRUE(OwnAs<S::Color>(text, S::kBackgroundColor).none) << "fill pattern 1 is no fill";

    const S::Color back = OwnAs<S::Color>(c.At(3), S::kBackgroundColor);
    // Record colours run from 0 to 255, so a stored 40 becomes about 0.157; the tolerance allows
    // for rounding in the division.
    EXPECT_NEAR(back.red, 40 / 255.0, 1e-6);
    EXPECT_NEAR(back.blue, 60 / 255.0, 1e-6);
    EXPECT_EQ(OwnAs<S::Length>(c.At(3), S::kBorderTopWidth).value, 1);

    EXPECT_FALSE(OwnAs<S::Image>(c.At(2), S::kBackgroundImage).name.empty()) << "a pattern is a picture in the file";
    EXPECT_TRUE(OwnAs<S::Color>(c.At(5), S::kBackgroundColor).none) << "a line has no fill";

    // A panel takes its tab control's line and text, its own fill.
    const LayoutObject& panel = c.At(8);
    EXPECT_EQ(OwnAs<S::Length>(panel, S::kBorderTopWidth).value, 3);
    EXPECT_NEAR(OwnAs<S::Color>(panel, S::kBackgroundColor).red, 200 / 255.0, 1e-6);
    EXPECT_EQ(OwnAs<S::Length>(panel, S::kFontSize).value, 9);
    // Asks for the pointer, because OwnAs would give an empty string for a missing value as well
    // as for an empty one.
    EXPECT_EQ(panel.GetStyle().local.Get(S::kSelf, S::kNormal, S::kFontStyle), nullptr) << "upright text gains no slant";
}

TEST(OldLayoutObjects, RecordsWithoutKeysTakeTheNextStoredSerialKeys)
{
    Converted c({ GroupStart(30), Text(0, 0, 10, 10, 0), Text(0, 0, 10, 10, 5), GroupEnd(0, 0, 10, 10, 0) });
    Vireo::HBPosition layout(c.user->GetHBFile(), Vireo::KLayoutDefs + Vireo::KItems + Vireo::HBAbstractKey::Serial(1));
    const auto serial = [](uint64_t v) {
        const R::Key k = R::SerialBytes(v);
        return std::vector<uint8_t>(k.begin(), k.end());
    };
    ASSERT_FALSE(layout.Put(Vireo::KItems + Vireo::KSerNum, serial(20)));
    // Items 5 and 30 belong to records that already have keys. They are stored so that the
    // deletion below has one item to keep and one to remove.
    for (uint8_t item : { 5, 30 })
        ASSERT_FALSE(layout.Put(Vireo::KItems + Vireo::HBAbstractKey::Serial(item) + Vireo::KType, { 1 }));

    // A copy takes the new keys, so c.state still has its gaps for the runs further down.
    V11LayoutState s = c.state;
    ASSERT_TRUE(s.AllocMissingDataKeys(layout));
    // The stored counter decides, not the keys in the records: after 20 comes 21, although the
    // group's opening record holds 30.
    EXPECT_EQ(R::ToKey(s.objects[1].record.GetKey()).GetSerialKeyValue(), 21u);
    EXPECT_EQ(R::ToKey(s.objects[3].record.GetKey()).GetSerialKeyValue(), 22u);
    EXPECT_FALSE(s.objects[2].keyAllocated);
    // Giving out keys and storing the last one are separate steps; without this one the file would
    // still say 20 and the next run would give 21 again.
    ASSERT_FALSE(s.UpdateLastDataKey(layout));
    std::vector<uint8_t> last;
    ASSERT_FALSE(layout.Get(Vireo::KItems + Vireo::KSerNum, last));
    EXPECT_EQ(last, serial(22));
    Vireo::LayoutObjectStore store;
    ASSERT_FALSE(s.CreateDestObjects(store));
    EXPECT_TRUE(store.GetObject(21) && store.GetObject(22) && store.GetObject(5));

    // The group's opening record made nothing: its item data goes.
    ASSERT_FALSE(s.DeleteUnusedDataKeys(layout));
    EXPECT_FALSE(layout.Exists(Vireo::KItems + Vireo::HBAbstractKey::Serial(30)));
    EXPECT_TRUE(layout.Exists(Vireo::KItems + Vireo::HBAbstractKey::Serial(5)));

    // Nothing stored counts from 0; a stored value that is no serial key fails.
    Vireo::HBPosition empty(c.user->GetHBFile(), Vireo::KLayoutDefs + Vireo::KItems + Vireo::HBAbstractKey::Serial(2));
    V11LayoutState fresh = c.state;
    ASSERT_TRUE(fresh.AllocMissingDataKeys(empty));
    // With no counter stored, the first key given is 1, even though another record in the list
    // holds 5.
    EXPECT_EQ(R::ToKey(fresh.objects[1].record.GetKey()).GetSerialKeyValue(), 1u);
    for (const std::vector<uint8_t>& bad : { std::vector<uint8_t> { 1, 2, 3 }, std::vector<uint8_t>(6, 0) }) {
        ASSERT_FALSE(empty.Put(Vireo::KItems + Vireo::KSerNum, bad));
        // Each bad value meets a fresh copy whose keys are still missing, so a key given in an
        // earlier round cannot hide the failure.
        V11LayoutState again = c.state;
        EXPECT_FALSE(again.AllocMissingDataKeys(empty)) << bad.size();
    }
}

TEST(OldLayoutObjects, TheBaseWidthIsTheRightmostOutermostEdge)
{
    // Stored flags are inverted in the anchor bits.
    const uint32_t notWidening = (0x1000 | 0x80) ^ R::kInvertedFlags;
    struct Case {
        const char* what;
        std::vector<Record> records;
        bool loadingTable;
        int width;
    };
    // Head writes just the header, so the row with both marks adds the 14 bytes a text has after
    // it: one word and 12 more. Its right edge of 800 is ignored and 300 wins. In the group row
    // the inner 900 loses to the group's own 500.
    const Case cases[] = {
        { "the rightmost top-level object", { Text(0, 0, 300, 10, 1), Text(0, 0, 450, 10, 2) }, false, 450 },
        { "what lies in a group counts through the group",
            { GroupStart(), Text(0, 0, 900, 10, 1), GroupEnd(0, 0, 500, 10, 2) }, false, 500 },
        { "objects with both marks never widen",
            { Text(0, 0, 300, 10, 1), Record::Head(R::kText, 0, 0, 0, 800, 10, 2, notWidening).U16(0).Bytes(12, 1) },
            false, 300 },
        { "without objects the default", {}, false, 600 },
        { "the table variant leaves it", { Text(0, 0, 300, 10, 1) }, true, 77 },
    };
    for (const Case& k : cases) {
        Converted c(k.records);
        Vireo::TNLayout layout;
        // No case but the last expects 77, so a width that was not written shows up, also where
        // the default of 600 is due.
        layout.SetLayoutWidth(77);
        layout.SetLoadTableLayout(k.loadingTable);
        c.state.UpdateLayoutBaseWidth(layout);
        EXPECT_EQ(layout.GetLayoutWidth(), k.width) << k.what;
    }
}

TEST(OldLayoutObjects, WhatLiesInAPortalMovesInsideItsBorders)
{
    // A portal without a line still gets a border of 1, drawn clear.
    struct Case { int8_t lineWidth; int16_t inset; };
    // The inset is the whole line width, but at least 1. With width 2 the field's edges at 20 and
    // 100 become 18 and 98, so its size stays the same. InPortal(0) names the portal's record by
    // index, while the portal object has key 1.
    for (const Case k : { Case { 0, 1 }, Case { 2, 2 } }) {
        Converted c({ Portal(10, 10, 210, 110, 1, k.lineWidth), Field(20, 20, 100, 40, 2).InPortal(0) });
        const LayoutObject& field = c.At(2);
        EXPECT_EQ(field.GetContainer(), 1u);
        const Vireo::XRect b = field.GetBounds();
        EXPECT_EQ(b.left, 20 - k.inset) << int(k.lineWidth);
        EXPECT_EQ(b.top, 20 - k.inset) << int(k.lineWidth);
        EXPECT_EQ(b.right, 100 - k.inset) << int(k.lineWidth);
        EXPECT_FALSE(Own(c.At(1), S::kSelf, S::kBackgroundColor)) << "the rows draw the portal's fill";
        EXPECT_TRUE(Own(c.At(1), S::kPortalRow, S::kBackgroundColor));
    }
}

TEST(OldLayoutObjects, PanelsOfSquareTabsHaveNoTabRadii)
{
    for (const int16_t shape : { 0, 1 }) {
        Converted c({ Tab(0, 0, 200, 100, 1, 0, shape), Panel(0, 0, 200, 100, 2), Closing(R::kTabPanelEnd),
            Closing(R::kTabControlEnd) });
        // The shape is stored with the tab control, but the radii are looked for on the panel.
        // Comparing two truth values checks both directions: set for shape 1, absent for shape 0.
        EXPECT_EQ(Own(c.At(2), S::kSelf, S::kTabTopLeftRadius) != nullptr, shape == 1) << shape;
        EXPECT_EQ(Own(c.At(2), S::kSelf, S::kTabTopRightRadius) != nullptr, shape == 1) << shape;
    }
}
