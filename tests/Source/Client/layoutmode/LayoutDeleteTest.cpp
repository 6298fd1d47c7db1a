// Clear in layout mode over the patient form: what goes with a deleted
// object, what stays selected, and that the deletion is one undo step.
#include "LayoutModeFixture.h"

#include "layoutmode/LMU_DeleteSelectionCommand.h"
#include "layoutmode/LMU_LAY_GroupSelectionCommand.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/TSelectionAttrs.h"

#include "Trellis/FieldLayoutObject.h"

#include <set>
#include <vector>

namespace {

using tn::test::kFirstName;
using tn::test::kLastName;
using LO = Vireo::LayoutObject;
using KeySet = std::set<LO::Key>;

// The patient form: a label, the tab control with its two panels and
// their portals, the button bar with two segments, a button, the popover
// button with its popover and what it holds.
constexpr LO::Key kLabel = 3, kTabs = 13, kAppointments = 14, kBar = 27, kList = 28, kNew = 29, kButton = 30,
                  kContact = 31, kPopover = 32, kPhoneLabel = 33, kPhone = 34;

class LayoutDeleteTest : public tn::test::LayoutModeTest {
protected:
    SelectionViewManager& Selection() { return *m_w->GetSelectionViewManager(); }
    // The checks below read the selection twice, from the objects' flags and from the view
    // manager's key set, so both are set up here from the same keys.
    void Choose(const std::vector<LO::Key>& keys)
    {
        Select(keys);
        Selection().SetSelection({ keys.begin(), keys.end() });
    }
    // Only keys in the earlier snapshot are looked up, so an object added meanwhile never shows.
    // With {3, 28, 29} before and 28 no longer in the store, the result is {28}.
    KeySet Gone(const KeySet& before)
    {
        KeySet gone;
        for (LO::Key key : before)
            if (!Store().GetObject(key))
                gone.insert(key);
        return gone;
    }
    // Reads the selection from the objects themselves, independently of the view manager, so a
    // test can tell when the two disagree.
    KeySet Flagged()
    {
        KeySet flagged;
        for (const LO* o : Store().GetAllObjects())
            if (o->IsSelected())
                flagged.insert(o->GetKey());
        return flagged;
    }
    // The cast to a reference throws std::bad_cast for another kind of object, and the bar must
    // still exist, so a caller that may have deleted it looks it up first.
    Vireo::SegmentedBarLayoutObject& Bar() { return dynamic_cast<Vireo::SegmentedBarLayoutObject&>(Object(kBar)); }
};

TEST_F(LayoutDeleteTest, ClearTakesWhatBelongsToTheObjectsAndKeepsTheRestSelected)
{
    // The tab control, its panels and everything on them.
    KeySet tabControl;
    // The control's objects have the consecutive keys 13 to 26; the button bar starts at 27.
    for (LO::Key key = kTabs; key <= 26; ++key)
        tabControl.insert(key);
    const struct {
        const char* what;
        std::vector<LO::Key> chosen;
        // A zero-based index into the bar, with -1 for none. Deleting segment 0 while 1 is active
        // leaves the survivor at index 0, so the second case expects 0.
        int16_t activeSegment;
        KeySet gone;
        KeySet selectedAfter;
        int16_t activeAfter;
    } cases[] = {
        { "a segment: its neighbour is chosen, the bar shows none active", { kList }, 0, { kList }, { kNew }, -1 },
        { "a segment before the active one", { kList }, 1, { kList }, { kNew }, 0 },
        { "the last segment: the one before is chosen", { kNew }, 0, { kNew }, { kList }, 0 },
        { "the bar with one of its segments: only that segment", { kBar, kNew }, 1, { kNew }, { kBar, kList }, -1 },
        { "the bar alone: with its segments", { kBar }, 0, { kBar, kList, kNew }, {}, -1 },
        { "a popover button: with its popover and what it holds", { kContact }, -1, { kContact, kPopover, kPhoneLabel, kPhone }, {}, -1 },
        { "a panel: its whole control", { kAppointments }, -1, tabControl, {}, -1 },
        { "a locked field stays selected", { kLabel, kLastName }, -1, { kLabel }, { kLastName }, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(m_w->OpenLayout(true));
        // The lock is set before the objects are chosen and before the key snapshot, so the
        // deletion meets it. OR keeps the field's other flags, and the end of the loop clears just
        // this bit.
        Store().SetFlags(kLastName, Object(kLastName).GetFlags() | LO::kLocked);
        Bar().SetActiveSegment(c.activeSegment);
        Choose(c.chosen);
        const KeySet before = Keys();
        // A failed ASSERT inside a lambda leaves only that lambda, not the test, so the checks
        // that follow may still report.
        OneUndoStep([&] { ASSERT_FALSE(LMU_DeleteSelectionCommand::DeleteSelection(*m_w, false)); },
            [&] {
                EXPECT_EQ(Gone(before), c.gone);
                EXPECT_EQ(Flagged(), c.selectedAfter);
                EXPECT_EQ(Selection().GetSelectedKeys(), c.selectedAfter);
                // Where the bar itself goes there is no index to ask for, and that case's
                // activeAfter is not compared.
                if (Store().GetObject(kBar)) {
                    EXPECT_EQ(Bar().GetActiveSegment(), c.activeAfter);
                }
                // Deleted objects have to be out of the store, not kept there with a deleted mark.
                for (const LO* o : Store().GetAllObjects())
                    EXPECT_FALSE(o->IsDeleted()) << o->GetKey();
            });
        m_w->GetCommandManager().Undo();
        EXPECT_EQ(Keys(), before) << "undo brings every object back";
        Store().SetFlags(kLastName, Object(kLastName).GetFlags() & ~uint32_t(LO::kLocked));
    }
}

TEST_F(LayoutDeleteTest, APopoverButtonInsideADeletedGroupTakesItsPopover)
{
    ASSERT_FALSE(m_w->OpenLayout(true));
    Choose({ kButton, kContact });
    ASSERT_FALSE(LMU_LAY_GroupSelectionCommand::LAY_GroupSelection(*m_w, true, true));
    // Grouping makes a new container whose key is not known beforehand, so it is read from one of
    // the members.
    const LO::Key group = Object(kContact).GetContainer();
    ASSERT_NE(group, LO::kNoObjectKey);
    // Only the group is chosen: the buttons must go as its members, and the popover through its
    // button.
    Choose({ group });
    const KeySet before = Keys();
    OneUndoStep([&] { ASSERT_FALSE(LMU_DeleteSelectionCommand::DeleteSelection(*m_w, false)); },
        [&] { EXPECT_EQ(Gone(before), (KeySet { group, kButton, kContact, kPopover, kPhoneLabel, kPhone })); });
}

TEST_F(LayoutDeleteTest, ADeletedFieldIsNoLongerTheModelForNewFields)
{
    ASSERT_FALSE(m_w->OpenLayout(true));
    TSelectionAttrs& attrs = m_w->GetSelectionPropMgr().GetSelectionAttrs();
    // Clone returns a pointer to the base class; the released copy passes straight into a new
    // owner, and the cast relies on kFirstName being a field.
    attrs.SetFieldObject(std::unique_ptr<Vireo::FieldLayoutObject>(
        static_cast<Vireo::FieldLayoutObject*>(Object(kFirstName).Clone().release())));
    ASSERT_FALSE(attrs.GetFieldObject().GetFieldName().empty());
    Choose({ kFirstName });
    ASSERT_FALSE(LMU_DeleteSelectionCommand::DeleteSelection(*m_w, false));
    EXPECT_EQ(Store().GetObject(kFirstName), nullptr);
    EXPECT_TRUE(attrs.GetFieldObject().GetFieldName().empty());
    m_w->GetCommandManager().Undo();
    EXPECT_FALSE(m_w->GetSelectionPropMgr().GetSelectionAttrs().GetFieldObject().GetFieldName().empty())
        << "undo gives the attributes back";
}

}
