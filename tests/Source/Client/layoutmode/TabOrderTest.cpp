// Setting the tab order of a small form: the order computed from stored
// numbers and positions, numbering by clicks and typed numbers, the
// window's buttons, OK and Cancel, and browse mode's Tab following it.
#include "LayoutModeFixture.h"

#include "dialogs/DialogSubject.h"
#include "framework/CMacCocoaKeyDownEvent.h"
#include "layoutmode/LAY_TabOrder.h"
#include "layoutmode/PAGE.h"
#include "layoutmode/TNSetTabOrderController.h"
#include "layoutmode/TabOrderLayer.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTextField.h"
#include "Trellis/FieldLayoutObject.h"

#include <map>
#include <vector>

namespace tn::test {
namespace {

using LO = Vireo::LayoutObject;
using Numbers = std::map<LO::Key, std::vector<int16_t>>;

// PrepareLayout spares the objects with these keys from removal, so the numbers have to match the
// form that the fixture opens.
constexpr LO::Key kBirthDate = 8, kButton = 30;
// Stand for the added objects in stored numbers, before they have keys.
constexpr LO::Key kPhoneSlot = 1000, kRepeatingSlot = 1001;

// The tests run on a form that PrepareLayout cuts down, with numbers it writes into the objects
// from m_stored. Both m_stored and m_empty are read while the base class sets up, so a derived
// class fills them before it calls TabOrderTest::SetUp. Setting them in a test body comes too
// late. Each test then opens the setup with Begin, acts through tags, clicks or the panel, and
// compares Shown with InOrder.
class TabOrderTest : public LayoutModeTest {
protected:
    // Last name and phone side by side, first name and birth date below,
    // a repeating field of two repetitions under them, a button above.
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        auto& store = form.GetObjectStore();
        // With m_empty every top-level object goes. Otherwise the four objects named here stay,
        // and the two fields added below make six.
        for (LO::Key key : store.GetTopLevelObjects())
            if (m_empty || (key != kLastName && key != kFirstName && key != kBirthDate && key != kButton))
                store.RemoveObject(key);
        if (m_empty)
            return;
        auto phone = std::make_unique<Vireo::FieldLayoutObject>();
        phone->SetFieldName(u"Patients::Phone");
        // Bounds run top, left, bottom, right. The phone field is 20 high and starts at 420 from
        // the left.
        phone->SetBounds({ 80, 420, 100, 600 });
        // AddObject takes over the object and answers with an error that is false on success. The
        // key it writes to m_phone is known only from here on.
        ASSERT_FALSE(store.AddObject(std::move(phone), LO::kNoObjectKey, &m_phone));
        auto repeating = std::make_unique<Vireo::FieldLayoutObject>();
        repeating->SetFieldName(u"Patients::SocialInsuranceNumber");
        repeating->SetRepetitionCount(2);
        // The height of 40 is shared by two repetitions, 20 each, which is the distance the tests
        // expect between their tags.
        repeating->SetBounds({ 170, 160, 210, 400 });
        ASSERT_FALSE(store.AddObject(std::move(repeating), LO::kNoObjectKey, &m_repeating));
        // This has to follow both AddObject calls, since the two slot keys can be exchanged for
        // real ones only now. Objects missing from m_stored keep no numbers at all, which is
        // different from a stored 0.
        for (auto& [key, list] : m_stored)
            store.GetObject(key == kPhoneSlot ? m_phone : key == kRepeatingSlot ? m_repeating : key)->SaveTabOrderList(list);
        // Tab moves on from every field in browse mode.
        for (LO::Key key : { kLastName, m_phone, kFirstName, kBirthDate, m_repeating }) {
            // The static_cast holds because all five keys belong to fields. The button is left out
            // of the list for that reason.
            auto& field = static_cast<Vireo::FieldLayoutObject&>(*store.GetObject(key));
            // The flag is added to those the field has, so its other behaviour stays as the form
            // defines it.
            field.SetFieldFlags(field.GetFieldFlags() | Vireo::FieldLayoutObject::kTabToNext);
        }
    }
    // A test that ended with OK or Cancel has no layer any more. For the others the window is
    // closed here, before the base class takes down the document window it works on.
    void TearDown() override
    {
        if (LAY_GetTabOrderLayer())
            LAY_CloseTabWindow(false);
        LayoutModeTest::TearDown();
    }

    // Opens the setup for the fixture's window. The numbers computed from stored values and
    // positions are already on the tags when it returns, so Shown right after it gives the
    // starting order.
    TabOrderLayer& Begin()
    {
        LAY_SetTabOrder(m_w);
        TabOrderLayer* layer = LAY_GetTabOrderLayer();
        EXPECT_NE(layer, nullptr);
        return *layer;
    }
    // Valid only while the tab order window is open, that is after Begin and before OK or Cancel.
    TNSetTabOrderController& Panel() { return *NSDynamicCast<TNSetTabOrderController>(TabWindowDlg.get()); }
    // Repetitions count from 0 here. A repetition the object doesn't have makes at() throw instead
    // of reading past the end.
    TabOrderTagView& Tag(LO::Key key, size_t repetition = 0)
    {
        return *LAY_GetTabOrderLayer()->GetTags(key).at(repetition);
    }
    // The numbers the tags show, unnumbered as 0.
    Numbers Shown()
    {
        Numbers shown;
        // One entry is added per tag, so a repeating object yields a list in the order of its
        // repetitions. An object without tags gets no entry, and the comparison with InOrder then
        // fails. A tag holding -1 is shown as 0, so tests that care about the difference ask the
        // tag itself.
        for (LO::Key key : { kLastName, m_phone, kFirstName, kBirthDate, m_repeating, kButton })
            for (TabOrderTagView* tag : LAY_GetTabOrderLayer()->GetTags(key))
                shown[key].push_back(std::max<int16_t>(0, tag->GetTabNumber()));
        return shown;
    }
    // Builds the same kind of map as Shown from lists in a fixed argument order, so the two
    // compare directly. Each list needs one number per repetition: the repeating field takes two,
    // as in { 5, 6 }, the others one.
    Numbers InOrder(std::vector<int16_t> last, std::vector<int16_t> phone, std::vector<int16_t> first,
        std::vector<int16_t> birth, std::vector<int16_t> repeating, std::vector<int16_t> button)
    {
        return { { kLastName, last }, { m_phone, phone }, { kFirstName, first }, { kBirthDate, birth },
            { m_repeating, repeating }, { kButton, button } };
    }
    // A click in the document window, made key first (the window's
    // first click only makes it key).
    void ClickIn(IView& view, Vireo::CoordPoint local, NSUInteger modifiers = 0)
    {
        Native().makeKeyAndOrderFront(nullptr);
        const CGPoint p = PointIn(view, local);
        // The same point and modifiers go to press and release, so the pair counts as a click and
        // not as a drag.
        m_app.mouseDown(Native(), p, modifiers);
        m_app.mouseUp(Native(), p, modifiers);
        m_app.runFor(0.05);
    }
    // The point lies halfway down the tag, at the height of the arrow's tip. Near the top or
    // bottom edge a click could miss the outline, because the corners beside the head are outside
    // it.
    void ClickTag(TabOrderTagView& tag) { ClickIn(tag, { 8, tag.GetFrame().height / 2 }); }
    // Goes through the whole course of an edit: the tag becomes active, gets the text and is left
    // again. The callers look at the numbers only after the tag has been left. The first false
    // lets a tag become active even if it isn't visible.
    void Type(TabOrderTagView& tag, const std::string& text)
    {
        TabOrderLayer& layer = *LAY_GetTabOrderLayer();
        layer.SetActiveTagView(&tag, false, false);
        layer.SetActiveText(text);
        layer.SetActiveTagView(nullptr);
    }
    // Finds the button by its view tag. The tests use 1 for adding, 3 for removing, 5 for Clear
    // All, 7 for Cancel and 8 for OK.
    void Click(NSInteger viewTag)
    {
        NSDynamicCast<NSButton>(Panel().window()->contentView()->viewWithTag(viewTag))->performClick(nullptr);
    }
    std::string CountLine() { return Panel().xOfxItemText()->stringValue(); }

    // Keyed by object key or by one of the slot keys, with one number per repetition. Left empty,
    // no object has a stored order.
    Numbers m_stored;
    bool m_empty = false;
    // Both are 0 until PrepareLayout has run, so parameter lists built before that use the slot
    // keys instead.
    LO::Key m_phone = 0, m_repeating = 0;
};

TEST_F(TabOrderTest, ArrowsPointAtTheirObjectsAndStayInsideTheLayer)
{
    // Rectangles are left, top, width, height. The arrow starts 23.5 left of the object and 5.5
    // above it: 160 - 23.5 = 136.5 and 80 - 5.5 = 74.5. In the second case that would give -13.5
    // and -2.5, so the arrow is held at 0.5 both ways. For the button the right edge counts: 220 +
    // 100 - 23.5 = 296.5.
    struct Case {
        Vireo::CoordRect object;
        Arrow_Direction direction;
        Vireo::CoordRect frame;
    } cases[] = {
        { { 160, 80, 240, 20 }, kArrowBodyLeft, { 136.5, 74.5, 36, 24 } },
        { { 10, 3, 100, 20 }, kArrowBodyLeft, { 0.5, 0.5, 36, 24 } },
        // A button's arrow points left into it from beyond its right edge.
        { { 220, 20, 100, 24 }, kArrowBodyRight, { 296.5, 14.5, 36, 24 } },
    };
    for (const Case& c : cases) {
        XGraphicsPolygon polygon;
        // The rectangle goes in as the object's and comes back as the arrow's frame, so a copy
        // protects the case's own values.
        Vireo::CoordRect rect = c.object;
        TabOrderLayer::GetArrowPoly(polygon, { rect.left, rect.top }, c.direction);
        TabOrderLayer::AlignArrowPolyToFieldRect(rect, polygon, c.direction);
        EXPECT_EQ(rect.left, c.frame.left);
        EXPECT_EQ(rect.top, c.frame.top);
        EXPECT_EQ(rect.width, c.frame.width);
        EXPECT_EQ(rect.height, c.frame.height);
        // The tip (vertex 3) lies at the body's far end, halfway down.
        const double tipX = c.direction == kArrowBodyLeft ? rect.Right() : rect.left;
        EXPECT_EQ(polygon[3].x, tipX);
        // Four points in from the flat end, at the height of the tip, is inside the body for
        // either direction. The sign follows the side the body is on.
        EXPECT_TRUE(polygon.Contains({ polygon[0].x + (c.direction == kArrowBodyLeft ? 4 : -4), polygon[3].y }));
        EXPECT_FALSE(polygon.Contains({ tipX, rect.top + 1 })) << "the corner beside the head is outside";
    }
}

TEST_F(TabOrderTest, WithoutStoredNumbersFieldsAreNumberedByRowsThenColumns)
{
    TabOrderLayer& layer = Begin();
    // The button stands above all the fields and still gets 0, because numbering by position takes
    // in fields only.
    EXPECT_EQ(Shown(), InOrder({ 1 }, { 2 }, { 3 }, { 4 }, { 5, 6 }, { 0 }));
    // Four single fields, two repetitions and the button make 7 tags. The count line divides them
    // into 6 numbered and 7 in all.
    EXPECT_EQ(layer.GetTagCount(), 7);
    EXPECT_EQ(CountLine(), "6 of 7 items in tab order");
    // The second repetition's tag stands a repetition lower.
    EXPECT_EQ(Tag(m_repeating, 1).GetFrame().top - Tag(m_repeating, 0).GetFrame().top, 20);
    EXPECT_EQ(Tag(kButton).GetDirection(), kArrowBodyRight);
    EXPECT_EQ(layer.GetOutlines().size(), 1u);
    // The tag numbered 1 is ready for a number.
    EXPECT_EQ(layer.GetActiveTag(), &Tag(kLastName));
    EXPECT_TRUE(DialogSubject::IsInTabOrderSetup());
}

// A parameter is built before any form exists, so its stored numbers use the slot keys for the
// added fields.
struct StoredCase {
    const char* what;
    Numbers stored;
    std::vector<std::vector<int16_t>> expected; // last, phone, first, birth, repeating, button
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the bytes of the struct.
void PrintTo(const StoredCase& c, std::ostream* os) { *os << '"' << c.what << '"'; }

class StoredOrderTest : public TabOrderTest, public ::testing::WithParamInterface<StoredCase> {
protected:
    void SetUp() override
    {
        // Has to come before the base SetUp, during which PrepareLayout writes these numbers into
        // the objects.
        m_stored = GetParam().stored;
        TabOrderTest::SetUp();
    }
};

TEST_P(StoredOrderTest, UniqueNumbersKeepTheirOrderAndTheRestFollowByPlace)
{
    // In the second case the button keeps the first place, since a positive number of its own lets
    // it in, and the last name keeps the second. The fields without numbers follow by place as 3,
    // 4, 5 and the repetitions as 6, 7.
    Begin();
    const auto& e = GetParam().expected;
    EXPECT_EQ(Shown(), InOrder(e[0], e[1], e[2], e[3], e[4], e[5]));
}

// Test names may hold only letters, digits and underscores, so the text of a case with a space in
// it can't serve directly. A third case needs its own branch in the naming function, because names
// must be unique and everything but "duplicates" becomes NumberedButton.
INSTANTIATE_TEST_SUITE_P(Cases, StoredOrderTest,
    ::testing::Values(
        // The first 3 and the 7 come first; the second 3, the unstored ones
        // and the -1 follow by place; the 0 stays out, and so does a button
        // without a number of its own.
        StoredCase { "duplicates", { { kLastName, { 3 } }, { kPhoneSlot, { 3 } }, { kFirstName, { 7 } },
                                       { kRepeatingSlot, { 0, -1 } }, { kButton, { -1 } } },
            { { 1 }, { 3 }, { 2 }, { 4 }, { 0, 5 }, { 0 } } },
        StoredCase { "numbered button", { { kButton, { 1 } }, { kLastName, { 2 } } },
            { { 2 }, { 3 }, { 4 }, { 5 }, { 6, 7 }, { 1 } } }),
    [](const auto& info) { return std::string(info.param.what) == "duplicates" ? "Duplicates" : "NumberedButton"; });

TEST_F(TabOrderTest, TypedNumbersShiftTheOthersSoNumbersStayUnique)
{
    Begin();
    // The first repetition goes from 5 to 2, so those at 2, 3 and 4 move up by one. The second
    // repetition stays at 6, beyond the gap that was closed.
    Type(Tag(m_repeating), "2");
    EXPECT_EQ(Shown(), InOrder({ 1 }, { 3 }, { 4 }, { 5 }, { 2, 6 }, { 0 }));
    // Moving down works the other way round: the phone leaves 3 for 6, and those at 4, 5 and 6
    // each move up one place to 3, 4 and 5.
    Type(Tag(m_phone), "6");
    EXPECT_EQ(Shown(), InOrder({ 1 }, { 6 }, { 3 }, { 4 }, { 2, 5 }, { 0 }));
    // An empty editor takes the repetition out of the order.
    Type(Tag(kFirstName), "");
    EXPECT_EQ(Tag(kFirstName).GetTabNumber(), 0);
    EXPECT_EQ(LAY_GetTabOrderLayer()->GetNumberedCount(), 5);
    EXPECT_EQ(CountLine(), "5 of 7 items in tab order");
}

TEST_F(TabOrderTest, ClicksNumberTagsInSequenceAndOfferTheFurtherRepetitions)
{
    TabOrderLayer& layer = Begin();
    // Clearing keeps all 7 tags and only takes their numbers, so the clicks below count from 1.
    Click(5); // Clear All
    EXPECT_EQ(CountLine(), "0 of 7 items in tab order");
    ClickTag(Tag(kBirthDate));
    ClickTag(Tag(kLastName));
    EXPECT_EQ(Tag(kBirthDate).GetTabNumber(), 1);
    EXPECT_EQ(Tag(kLastName).GetTabNumber(), 2);
    // The first repetition flashes until it is clicked again, which numbers the second.
    ClickTag(Tag(m_repeating));
    EXPECT_EQ(Tag(m_repeating).GetTabNumber(), 3);
    EXPECT_EQ(layer.GetFlashingTag(), &Tag(m_repeating));
    EXPECT_EQ(Tag(m_repeating).GetFillColor(), TabOrderTagView::kInvertFillColor);
    ClickTag(Tag(m_repeating));
    EXPECT_EQ(Tag(m_repeating, 1).GetTabNumber(), 4);
    EXPECT_EQ(layer.GetFlashingTag(), nullptr);
    EXPECT_EQ(Tag(m_repeating).GetFillColor(), TabOrderTagView::kNormalFillColor);
    EXPECT_EQ(CountLine(), "4 of 7 items in tab order");
}

TEST_F(TabOrderTest, CommandOptionClickClosesTheGaps)
{
    TabOrderLayer& layer = Begin();
    Click(5);
    // SetTabNumber sets only this tag and doesn't shift the others, which is how the gaps between
    // 2, 5 and 9 come about.
    Tag(kLastName).SetTabNumber(2);
    Tag(kFirstName).SetTabNumber(5);
    Tag(kButton).SetTabNumber(9);
    // The click goes to the layer and not to a tag. The numbered tags keep their sequence and
    // become 1, 2 and 3, the button among them, while tags without a number stay without one.
    ClickIn(layer, { 600, 300 }, NSEventModifierFlagCommand | NSEventModifierFlagOption);
    EXPECT_EQ(Shown(), InOrder({ 1 }, { 0 }, { 2 }, { 0 }, { 0, 0 }, { 3 }));
}

TEST_F(TabOrderTest, AddAndRemoveWorkOnTheKindChosen)
{
    Begin();
    // Begin has numbered the fields already, so adding them could not be seen without clearing
    // first.
    Click(5);
    NSPopUpButton& add = *Panel().addRemainingPopupMenu();
    NSPopUpButton& remove = *Panel().removePopupMenu();
    // The steps build on one another and can't be reordered. Removing the fields leaves the button
    // at 7 without closing the gap, and the last step goes on from that highest number, so the
    // fields get 8 to 13 and not 1 to 6.
    struct Step {
        NSPopUpButton* popup;
        NSInteger item;
        NSInteger button;
        std::vector<std::vector<int16_t>> expected;
    } steps[] = {
        { &add, 1, 1, { { 1 }, { 2 }, { 3 }, { 4 }, { 5, 6 }, { 0 } } },  // fields only
        { &add, 2, 1, { { 1 }, { 2 }, { 3 }, { 4 }, { 5, 6 }, { 7 } } },  // buttons only
        { &remove, 0, 3, { { 0 }, { 0 }, { 0 }, { 0 }, { 0, 0 }, { 7 } } }, // remove fields
        { &add, 0, 1, { { 8 }, { 9 }, { 10 }, { 11 }, { 12, 13 }, { 7 } } }, // all that have none
    };
    for (const Step& s : steps) {
        s.popup->selectItemAtIndex(s.item);
        Click(s.button);
        const auto& e = s.expected;
        EXPECT_EQ(Shown(), InOrder(e[0], e[1], e[2], e[3], e[4], e[5])) << "item " << s.item << " button " << s.button;
    }
}

TEST_F(TabOrderTest, OkStoresEveryTagsNumberAsOneUndoStep)
{
    OneUndoStep(
        [&] {
            Begin();
            Type(Tag(m_repeating), "2");
            Click(8); // OK
        },
        [&] {
            EXPECT_EQ(LAY_GetTabOrderLayer(), nullptr);
            EXPECT_FALSE(DialogSubject::IsInTabOrderSetup());
            EXPECT_TRUE(Native().isKeyWindow()) << "the document window has the keyboard again";
            Vireo::IndexList list;
            // Typing 2 moved only the first repetition; the second keeps the 6 it had from the
            // start. Both numbers sit in one list on the field.
            Object(m_repeating).LoadTabOrderList(list);
            EXPECT_EQ(list, (Vireo::IndexList { 2, 6 }));
            Object(kButton).LoadTabOrderList(list);
            // A tag without a number is stored as an explicit 0, which keeps the object out the
            // next time. An empty list would mean that no order was ever stored.
            EXPECT_EQ(list, (Vireo::IndexList { 0 }));
        });
    // Saved with the layout and read back from the file.
    Vireo::IndexList list;
    Stored(kFirstName)->LoadTabOrderList(list);
    // By position the first name was third. The repetition typed in at 2 pushed it to 4.
    EXPECT_EQ(list, (Vireo::IndexList { 4 }));
}

TEST_F(TabOrderTest, CancelLeavesTheObjectsAndTheUndoListAlone)
{
    // Counted before the window opens, so that opening, typing and cancelling together must leave
    // no undo step.
    const size_t steps = m_w->GetCommandManager().UndoCount();
    Begin();
    Type(Tag(kFirstName), "1");
    Click(7); // Cancel
    EXPECT_EQ(LAY_GetTabOrderLayer(), nullptr);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
    for (LO::Key key : { kLastName, kFirstName, m_repeating }) {
        Vireo::IndexList list;
        Object(key).LoadTabOrderList(list);
        // Empty and not 0: the objects are as they were before, without any stored order.
        EXPECT_TRUE(list.empty()) << key;
    }
}

class EmptyLayoutTabOrderTest : public TabOrderTest {
protected:
    void SetUp() override
    {
        // PrepareLayout reads this during the base SetUp and then removes every object.
        m_empty = true;
        TabOrderTest::SetUp();
    }
};

TEST_F(EmptyLayoutTabOrderTest, TheWindowOpensWithItsButtonsDisabled)
{
    TabOrderLayer& layer = Begin();
    EXPECT_EQ(layer.GetTagCount(), 0);
    EXPECT_EQ(CountLine(), "0 of 0 items in tab order");
    NSView* content = Panel().window()->contentView();
    // With no tags there is nothing to add, remove or clear by these four. OK stays enabled, so
    // the window can still be closed with it.
    for (NSInteger tag : { 1, 2, 3, 4 })
        EXPECT_FALSE(NSDynamicCast<NSControl>(content->viewWithTag(tag))->isEnabled()) << tag;
    EXPECT_TRUE(NSDynamicCast<NSControl>(content->viewWithTag(8))->isEnabled());
}

// The whole patient form: a field on a popover never opened gets its tag,
// hidden until a click on it opens the popover.
class PatientFormTabOrderTest : public LayoutModeTest {
protected:
    void TearDown() override
    {
        if (LAY_GetTabOrderLayer())
            LAY_CloseTabWindow(false);
        LayoutModeTest::TearDown();
    }
};

TEST_F(PatientFormTabOrderTest, APopoversFieldIsTaggedAndItsActivationOpensThePopover)
{
    // These are keys of objects in the unchanged form; this fixture doesn't prepare a layout of
    // its own.
    constexpr LO::Key kPhone = 34, kPopover = 32, kSegment = 28;
    LAY_SetTabOrder(m_w);
    TabOrderLayer* layer = LAY_GetTabOrderLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->GetTags(kPhone).size(), 1u);
    EXPECT_TRUE(layer->GetTags(kSegment).empty()) << "a button bar's segment takes no part";
    TabOrderTagView& phone = *layer->GetTags(kPhone)[0];
    EXPECT_FALSE(phone.IsTagVisible());
    // The second argument restricts activation to visible tags. This attempt has to come first,
    // since the next one opens the popover and would hide the difference.
    layer->SetActiveTagView(&phone, true, false);
    EXPECT_EQ(layer->GetActiveTag(), nullptr) << "only if visible: the popover stays closed";
    EXPECT_NE(Store().GetActivePopover(), kPopover);
    layer->SetActiveTagView(&phone, false, false);
    EXPECT_EQ(layer->GetActiveTag(), &phone);
    EXPECT_EQ(Store().GetActivePopover(), kPopover);
}

// Browse mode's Tab walks the stored order; repetitions stored with 0 are skipped.
class TabKeyTest : public TabOrderTest, public ::testing::WithParamInterface<std::pair<Numbers, std::vector<LO::Key>>> {
protected:
    void SetUp() override
    {
        // Set ahead of the base SetUp, as PrepareLayout stores these numbers.
        m_stored = GetParam().first;
        TabOrderTest::SetUp();
    }
};

TEST_P(TabKeyTest, TabFollowsTheStoredOrder)
{
    // The parameters name the added fields by slot. Their real keys exist only after SetUp, so
    // they are exchanged here.
    const auto real = [&](LO::Key key) { return key == kPhoneSlot ? m_phone : key == kRepeatingSlot ? m_repeating : key; };
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
    m_w->UpdateWindow();
    const auto& expected = GetParam().second;
    // The walk starts on the first expected object without a key press, so the loop begins at 1.
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(real(expected.front())));
    for (size_t i = 1; i < expected.size(); ++i) {
        // The window's own key handling, as the key window hands it the key.
        auto tab = NSEvent::keyEvent(NSEventTypeKeyDown, {}, 0, 0, 0, "\t", "\t", false, 48);
        CMacCocoaKeyDownEvent key(tab.get());
        EXPECT_TRUE(m_w->HandleKeyDown(key));
        // Stops the test when Tab has left no object active, before the next line dereferences it.
        ASSERT_NE(m_w->GetDataEntryModel().GetActiveObject(), nullptr);
        EXPECT_EQ(m_w->GetDataEntryModel().GetActiveObject()->GetObjectKey(), real(expected[i])) << "after " << i << " tabs";
    }
}

// Both lists end with the object they began with, so the last Tab also checks the step from the
// end of the order back to its start. The names tell the cases apart by whether any numbers are
// stored.
INSTANTIATE_TEST_SUITE_P(Orders, TabKeyTest,
    ::testing::Values(
        // Stored numbers set the order; the repeating field stored with 0 is left out.
        std::pair { Numbers { { kBirthDate, { 1 } }, { kLastName, { 2 } }, { kPhoneSlot, { 3 } },
                        { kFirstName, { 4 } }, { kRepeatingSlot, { 0, 0 } } },
            std::vector<LO::Key> { kBirthDate, kLastName, kPhoneSlot, kFirstName, kBirthDate } },
        // Without a stored order: rows, then columns.
        std::pair { Numbers {}, std::vector<LO::Key> { kLastName, kPhoneSlot, kFirstName, kBirthDate,
                                    kRepeatingSlot, kLastName } }),
    [](const auto& info) { return std::string(info.param.first.empty() ? "ByPlace" : "Stored"); });

}
}
