// Duplicate, Group and Ungroup over a real window in layout mode: copies
// bring what belongs to them and get names of their own; each change is
// one undo step, and a failed one leaves none.
#include "DialogControls.h"
#include "LayoutModeFixture.h"

#include "dialogs/CSpecifyFieldDialog.h"
#include "framework/CocoaBridge.h"
#include "layoutmode/LAY_GroupSelection.h"
#include "layoutmode/LMU_LAY_GroupSelectionCommand.h"
#include "layoutmode/LayoutCommands.h"
#include "layoutmode/SelectionViewManager.h"

#include "Lattice/IEvent.h"
#include "Stratum/DBSchema.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/ShapeLayoutObject.h"

#include <map>
#include <set>

namespace {

using tn::test::kLastName;
using LO = Vireo::LayoutObject;

constexpr uint32_t kDuplicate = 49182;
// The label in front of lastName; the popover button, its popover and what it holds.
constexpr LO::Key kLabel = 3, kButton = 31, kPopover = 32;

// The duplicating tests set the selection twice, through the fixture's Select and through the
// SelectionViewManager. Keep both calls together when adding a case.
class DuplicateGroupTest : public tn::test::LayoutModeTest {
protected:
    // Adds a second field to Patients, which the tests with the Specify Field dialog pick as the
    // copy's new field.
    void PrepareLayout(Vireo::TNLayout&) override
    {
        Vireo::DBSchema& schema = m_fu->GetSchema();
        uint64_t key = 0;
        // The call returns an error value that tests true on failure, hence ASSERT_FALSE; many
        // calls in these tests follow that pattern.
        ASSERT_FALSE(schema.CreateField(schema.FindTable(u"Patients"), u"Remarks", {}, key));
    }
    SelectionViewManager& Selection() { return *m_w->GetSelectionViewManager(); }
    // Every added object by the object it copies, matched by kind and the
    // source's bounds moved by (9, 9).
    std::map<LO::Key, LO*> CopiesOf(const Vireo::TNLayout& before, const std::vector<LO*>& added)
    {
        // Keys are those of the sources, values point to the live copies. The sources come from a
        // layout saved before the command, because afterwards the store holds originals and copies
        // together. Sources of equal kind and bounds would be matched to the same copy, so the
        // layout must not hold such twins among the objects looked up.
        std::map<LO::Key, LO*> copies;
        for (LO* copy : added)
            for (const LO* o : before.GetObjectStore().GetAllObjects()) {
                const Vireo::XRect& b = o->GetBounds();
                // Bounds are ordered top, left, bottom, right: { 600, 100, 640, 200 } is looked
                // for at { 609, 109, 649, 209 }. The sums are int, and braces do not allow
                // narrowing, so each one is cast back.
                const Vireo::XRect moved { int16_t(b.top + 9), int16_t(b.left + 9), int16_t(b.bottom + 9), int16_t(b.right + 9) };
                // The first copy that fits a source is kept; a later one does not replace it.
                if (o->GetKind() == copy->GetKind() && copy->GetBounds() == moved && !copies.count(o->GetKey()))
                    copies[o->GetKey()] = copy;
            }
        return copies;
    }
    void ExpectNamesUnique()
    {
        // Unnamed objects are left out, since any number of them may share the empty name. For the
        // others, insert reports false in second when the name is already in the set.
        std::set<Vireo::unistring> names;
        for (const LO* o : Store().GetAllObjects())
            if (!o->GetName().empty()) {
                EXPECT_TRUE(names.insert(o->GetName()).second) << o->GetName().ToUTF8();
            }
    }
};

// A named label and its field are grouped first, so that one duplicate has to handle containers,
// names and the label link together. The popover button then covers objects that are tied to the
// selected one without being selected themselves.
TEST_F(DuplicateGroupTest, CopiesBringTheirLabelPopoverAndMembersUnderNamesOfTheirOwn)
{
    ASSERT_FALSE(m_w->OpenLayout(true));
    auto& lastName = dynamic_cast<Vireo::FieldLayoutObject&>(Object(kLastName));
    // The link is set by hand so that the check below can tell a label key that was moved to the
    // copied label from one that was merely carried over.
    lastName.SetLabelKey(kLabel);
    Object(kLabel).SetName(Vireo::unistring(u"label"));
    Select({ kLabel, kLastName });
    Selection().SetSelection({ kLabel, kLastName });
    ASSERT_FALSE(LMU_LAY_GroupSelectionCommand::LAY_GroupSelection(*m_w, true, true));
    // The grouping call does not hand back the new group's key, so it is read from a member's
    // container.
    const LO::Key group = Object(kLastName).GetContainer();
    ASSERT_NE(group, LO::kNoObjectKey);
    Object(group).SetName(Vireo::unistring(u"pair"));

    // The group with the field and its label, and the popover button
    // with its popover and what the popover holds.
    struct Case {
        // The lists selected and copied differ on purpose: copied also names the objects the
        // command must bring along, so its length is the exact number of objects expected to be
        // added.
        const char* what;
        std::vector<LO::Key> selected;
        std::vector<LO::Key> copied;
    } const cases[] = {
        { "group", { group }, { group, kLabel, kLastName } },
        { "popover button", { kButton }, { kButton, kPopover, 33, 34 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.selected);
        Selection().SetSelection({ c.selected.begin(), c.selected.end() });
        // Added finds the new objects by comparing with these keys, so they must be taken before
        // the command runs.
        const std::set<LO::Key> keys = Keys();
        // A copy by value, not a reference: the checks need the originals' containers, names and
        // bounds as they were before the command.
        const Vireo::TNLayout before = *m_w->GetLayout();
        OneUndoStep([&] { LayoutCommands::Handle(*m_w, kDuplicate); }, [&] {
            const std::vector<LO*> added = Added(keys);
            ASSERT_EQ(added.size(), c.copied.size());
            std::map<LO::Key, LO*> copies = CopiesOf(before, added);
            for (LO::Key source : c.copied)
                ASSERT_TRUE(copies.count(source)) << source;
            for (LO::Key source : c.copied) {
                const LO& original = *before.GetObjectStore().GetObject(source);
                const LO& copy = *copies[source];
                // A member whose container was copied too must sit in the copied container and not
                // in the original one. Members whose container was not copied are not checked.
                if (original.GetContainer() != LO::kNoObjectKey && copies.count(original.GetContainer())) {
                    EXPECT_EQ(copy.GetContainer(), copies[original.GetContainer()]->GetKey()) << source;
                }
                if (!original.GetName().empty()) {
                    EXPECT_NE(copy.GetName(), original.GetName()) << source;
                }
            }
            ExpectNamesUnique();
            // Only the copy of the selected object becomes the selection; the members and the
            // popover copied with it do not, and the source loses its selected flag.
            EXPECT_EQ(Selection().GetSelectedKeys(), (std::set<LO::Key> { copies[c.selected.front()]->GetKey() }));
            EXPECT_FALSE(Object(c.selected.front()).HasFlag(LO::kSelected));
            if (copies.count(kLastName)) {
                const auto& field = dynamic_cast<const Vireo::FieldLayoutObject&>(*copies[kLastName]);
                EXPECT_EQ(field.GetLabelKey(), copies[kLabel]->GetKey()) << "the copy's label is the copied label";
                // The original field must keep its own label, so the link is changed in the copy
                // only.
                EXPECT_EQ(lastName.GetLabelKey(), kLabel);
            }
            if (copies.count(kButton)) {
                const auto& button = dynamic_cast<const Vireo::ButtonLayoutObject&>(*copies[kButton]);
                EXPECT_EQ(button.GetPopoverKey(), copies[kPopover]->GetKey());
            }
        });
        // Undoing goes down to the empty stack, not just past the last duplicate, so a later case
        // must not count on the group made above. The popover case selects only the button and can
        // therefore come second.
        while (m_w->GetCommandManager().CanUndo())
            m_w->GetCommandManager().Undo();
        m_w->UpdateWindow();
    }

    // A copy beyond the layout's farthest point: nothing is added and no
    // step is kept.
    Vireo::XRect far = Object(kLastName).GetBounds();
    // Moved by 9, the right edge would be 32004. That still fits an int16_t (up to 32767), so the
    // refusal has to come from the layout's own limit and not from an overflow.
    far = { far.top, 31800, far.bottom, 31995 };
    Store().SetBounds(kLastName, far);
    // The label is nowhere near the limit, yet it must not be copied either: one object that does
    // not fit stops the whole duplicate.
    Select({ kLastName, kLabel });
    Selection().SetSelection({ kLastName, kLabel });
    const size_t objects = Store().Count(), steps = m_w->GetCommandManager().UndoCount();
    LayoutCommands::Handle(*m_w, kDuplicate);
    EXPECT_EQ(Store().Count(), objects);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
}

// The first copy lies at +9, +9 from the source. Moving it 30 to the right makes the distance 39,
// 9, and each further copy is measured from the one before: +78, +18 and then +117, +27 from the
// source.
TEST_F(DuplicateGroupTest, ADuplicateMovedWhileSelectedSetsTheDistanceOfTheNextOnes)
{
    auto origin = [&](LO::Key key) {
        const Vireo::XRect& b = Object(key).GetBounds();
        return Vireo::CoordPoint { double(b.left), double(b.top) };
    };
    // The one object the duplicate added; it is the selection now.
    auto duplicate = [&] {
        const std::set<LO::Key> keys = Keys();
        LayoutCommands::Handle(*m_w, kDuplicate);
        const std::vector<LO*> added = Added(keys);
        // ASSERT_EQ cannot be used here because it returns without a value and this lambda returns
        // a key. The failure is recorded instead, and the callers stop on kNoObjectKey.
        if (added.size() != 1) {
            ADD_FAILURE() << added.size() << " objects added";
            return LO::kNoObjectKey;
        }
        // The next duplicate copies the current selection, so the chain of distances holds only if
        // each copy is selected as soon as it is made.
        EXPECT_EQ(Selection().GetSelectedKeys(), std::set<LO::Key> { added.front()->GetKey() });
        return added.front()->GetKey();
    };
    Select({ kLabel });
    Selection().SetSelection({ kLabel });
    const Vireo::CoordPoint source = origin(kLabel);
    const LO::Key first = duplicate();
    ASSERT_NE(first, LO::kNoObjectKey);
    EXPECT_EQ(origin(first), (Vireo::CoordPoint { source.x + 9, source.y + 9 }));

    // The copy, still selected, moved 30 to the right (Command: no snapping).
    const Vireo::CoordPoint start = origin(first);
    // The three calls follow the course of a drag: announce the start point, move, finish.
    Selection().WillMoveSelection(start);
    Selection().MoveSelection(start, { start.x + 30, start.y }, IEvent::kCommandKey);
    Selection().DidMovedSelection();
    // Confirms the move itself before the loop relies on it; with snapping, the distance might not
    // be exactly 30.
    ASSERT_EQ(origin(first), (Vireo::CoordPoint { source.x + 39, source.y + 9 }));

    LO::Key previous = first;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const LO::Key next = duplicate();
        ASSERT_NE(next, LO::kNoObjectKey);
        // The coordinates are whole numbers held as doubles, so exact comparison works.
        EXPECT_EQ(origin(next), (Vireo::CoordPoint { origin(previous).x + 39, origin(previous).y + 9 }));
        previous = next;
    }
}

TEST_F(DuplicateGroupTest, APastedFieldKeepsItsPastedLabelAndNoOtherObject)
{
    constexpr uint32_t kCopy = 57634, kPaste = 57637;
    ASSERT_FALSE(m_w->OpenLayout(true));
    dynamic_cast<Vireo::FieldLayoutObject&>(Object(kLastName)).SetLabelKey(kLabel);
    // With its label, the copy is labelled by the label's copy; alone it
    // has no label, since the key would name an unrelated object here.
    for (const bool withLabel : { true, false }) {
        SCOPED_TRACE(withLabel);
        Selection().SetSelection(withLabel ? std::set<LO::Key> { kLabel, kLastName } : std::set<LO::Key> { kLastName });
        LayoutCommands::Handle(*m_w, kCopy);
        // Taken after the copy and before the paste, so that only pasted objects count as added.
        // The second round needs this afresh, as the first round's objects are still in the
        // layout.
        const std::set<LO::Key> keys = Keys();
        LayoutCommands::Handle(*m_w, kPaste);
        const Vireo::FieldLayoutObject* field = nullptr;
        const LO* label = nullptr;
        for (const LO* o : Added(keys)) {
            // Only the field and, in the first round, its label are on the clipboard, so any added
            // object that is not a field must be the label.
            if (o->GetKind() == LO::kField)
                field = static_cast<const Vireo::FieldLayoutObject*>(o);
            else
                label = o;
        }
        ASSERT_NE(field, nullptr);
        // In the round without the label, kLabel still exists in this layout, so a key carried
        // over unchanged would look valid. The copy must have no label key instead.
        EXPECT_EQ(field->GetLabelKey(), label ? label->GetKey() : LO::kNoObjectKey);
        // Without this check, a paste that lost the label would pass the line above, as both sides
        // would be kNoObjectKey.
        EXPECT_EQ(label != nullptr, withLabel);
    }
}

TEST_F(DuplicateGroupTest, ASingleDuplicatedFieldIsSpecifiedAgainAndGoesWhenCancelled)
{
    ASSERT_FALSE(m_w->OpenLayout(true));
    Select({ kLastName });
    Selection().SetSelection({ kLastName });
    const std::set<LO::Key> keys = Keys();
    const Vireo::unistring own = dynamic_cast<const Vireo::FieldLayoutObject&>(Object(kLastName)).GetFieldName();
    // The answer is set up before the command because the dialog opens and closes inside Handle.
    // It picks another field than the source's, so the copy can be told from a plain duplicate.
    Answer([](NSWindow& w) {
        tn::test::DialogPickRow(w, CSpecifyFieldDialog::kFieldList, "Remarks");
        CocoaPerformClick(tn::test::DialogControl(w, 1));
    });
    OneUndoStep([&] { LayoutCommands::Handle(*m_w, kDuplicate); }, [&] {
        const Vireo::FieldLayoutObject* copy = nullptr;
        // Added objects are filtered by kind because specifying a field can add a text label next
        // to it.
        for (const LO* o : Added(keys))
            if (o->GetKind() == LO::kField)
                copy = static_cast<const Vireo::FieldLayoutObject*>(o);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetFieldName(), Vireo::unistring(u"Patients::Remarks"));
        EXPECT_EQ(copy->GetBounds().left, Object(kLastName).GetBounds().left + 9);
        // The field chosen in the dialog goes to the copy; the source must still show its own.
        EXPECT_EQ(dynamic_cast<const Vireo::FieldLayoutObject&>(Object(kLastName)).GetFieldName(), own);
    });

    // Takes back the duplicate so that the cancelled run starts from the original layout and
    // selection.
    m_w->GetCommandManager().Undo();
    Select({ kLastName });
    Selection().SetSelection({ kLastName });
    const size_t objects = Store().Count(), steps = m_w->GetCommandManager().UndoCount();
    // Cancelling must leave neither the copy nor an undo step, which the two counts taken above
    // confirm.
    NSModalAnswers::push({ NSModalResponseCancel, 0, {} });
    LayoutCommands::Handle(*m_w, kDuplicate);
    EXPECT_EQ(Store().Count(), objects);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
}

// The label made for a specified field takes the field's anchors, never
// its sliding, printing or selection.
TEST_F(DuplicateGroupTest, ALabelMadeForACopiedFieldTakesOnlyItsAnchors)
{
    ASSERT_FALSE(m_w->OpenLayout(true));
    constexpr uint32_t kNotForLabels = LO::kSlideUp | LO::kSlideLeft | LO::kSlideShrinkEnclosing | LO::kNonPrinting
        | LO::kSlideUpDirectlyAbove | LO::kSelected;
    // The source gets every flag the label must not take, except kSelected, which is left to the
    // selection itself. The label is then tested against the full mask, kSelected included.
    Store().SetFlags(kLastName, Object(kLastName).GetFlags() | (kNotForLabels & ~uint32_t(LO::kSelected)));
    Select({ kLastName });
    Selection().SetSelection({ kLastName });
    const uint32_t anchors = Object(kLastName).GetFlags() & LO::kAnchorMask;
    // If the field had no anchors, a label without any would match it and the comparison below
    // would prove nothing.
    ASSERT_NE(anchors, 0u);
    const std::set<LO::Key> keys = Keys();
    Answer([](NSWindow& w) {
        tn::test::DialogPickRow(w, CSpecifyFieldDialog::kFieldList, "Remarks");
        CocoaPerformClick(tn::test::DialogControl(w, 1));
    });
    LayoutCommands::Handle(*m_w, kDuplicate);
    const LO* label = nullptr;
    for (const LO* o : Added(keys))
        if (o->GetKind() == LO::kText)
            label = o;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetFlags() & LO::kAnchorMask, anchors);
    EXPECT_EQ(label->GetFlags() & kNotForLabels, 0u);
}

TEST_F(DuplicateGroupTest, UngroupedMembersKeepAtLeastOnePointUnlessTheyAreLines)
{
    ASSERT_FALSE(m_w->OpenLayout(true));
    LO::Key group = LO::kNoObjectKey, box = LO::kNoObjectKey, line = LO::kNoObjectKey;
    auto outline = std::make_unique<Vireo::GroupLayoutObject>();
    outline->SetBounds({ 600, 100, 640, 200 });
    // The group goes in first because its key is the container the members are added under. The
    // store takes ownership of each object and writes the new key through the last argument.
    ASSERT_FALSE(Store().AddObject(std::move(outline), LO::kNoObjectKey, &group));
    auto rectangle = std::make_unique<Vireo::ShapeLayoutObject>(LO::kRectangle);
    // An empty rectangle: top equals bottom and left equals right.
    rectangle->SetBounds({ 600, 100, 600, 100 });
    ASSERT_FALSE(Store().AddObject(std::move(rectangle), group, &box));
    auto rule = std::make_unique<Vireo::ShapeLayoutObject>(LO::kLine);
    // A horizontal line has no height by nature: top and bottom are both 640, the width is 100.
    rule->SetBounds({ 640, 100, 640, 200 });
    ASSERT_FALSE(Store().AddObject(std::move(rule), group, &line));
    // The objects were put straight into the store, so the views have to be rebuilt before the
    // window's selection can work with them.
    m_w->MarkLayoutViewForRebuild();
    m_w->UpdateWindow();

    // A group alone is not grouped again.
    Select({ group });
    Selection().SetSelection({ group });
    const size_t objects = Store().Count();
    // The refusal comes back as code 1 and not as a silent success, and no new group may appear in
    // the store.
    EXPECT_EQ(LAY_GroupSelection(*m_w, true, false, nullptr).Code(), 1);
    EXPECT_EQ(Store().Count(), objects);

    OneUndoStep([&] { ASSERT_FALSE(LMU_LAY_GroupSelectionCommand::LAY_GroupSelection(*m_w, false, true)); }, [&] {
        EXPECT_EQ(Store().GetObject(group), nullptr);
        // Bottom and right are pushed out by one point, from { 600, 100, 600, 100 } to { 600, 100,
        // 601, 101 }. The line below keeps its zero height.
        EXPECT_EQ(Object(box).GetBounds(), (Vireo::XRect { 600, 100, 601, 101 }));
        EXPECT_EQ(Object(line).GetBounds(), (Vireo::XRect { 640, 100, 640, 200 }));
        EXPECT_TRUE(Object(box).IsTopLevelObject());
        // Ungrouping hands the selection over from the group, which no longer exists, to its
        // former members.
        EXPECT_EQ(Selection().GetSelectedKeys(), (std::set<LO::Key> { box, line }));
    });
}

}
