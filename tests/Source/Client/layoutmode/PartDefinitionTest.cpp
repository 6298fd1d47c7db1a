// New and changed parts through the part definition dialog over a real
// window in layout mode: which types it offers, where a new part goes, the
// undo step it makes, and the part it refuses.
#include "DialogControls.h"
#include "LayoutModeFixture.h"

#include "DesignSurface/LayoutView.h"
#include "docwindow/DocViewController.h"
#include "docwindow/DocWindowStatusController.h"
#include "docwindow/NovaLayoutViewController.h"
#include "framework/CocoaBridge.h"
#include "layoutmode/CPartOptionDlog.h"
#include "layoutmode/CPartSetupDlog.h"
#include "layoutmode/LAY.h"
#include "layoutmode/PART.h"
#include "layoutmode/PartLabel.h"
#include "layoutmode/PartManager.h"
#include "layoutmode/SelectionLayer.h"
#include "layoutmode/SelectionViewManager.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSControl.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSTextField.h"
#include "Trellis/LayoutPartList.h"

#include <map>
#include <string>
#include <vector>

namespace {

using Part = Vireo::LayoutPart;
using tn::test::DialogControl;
using D = CPartOptionDlog;

// Command numbers that go through LAY_HandleCommand as a menu choice would, so the tests cover the
// route from command to dialog and not just the dialog.
constexpr uint32_t kInsertPart = 51235, kPartSetup = 51165, kPartDefinition = 51262;

// Helpers that read the live window and its dialogs. They keep no state of their own, so a test
// may call them before a change, after it and after an undo, and compare the results.
class PartDefinitionTest : public tn::test::LayoutModeTest {
protected:
    // Fetched through the window on each call and not kept, so the caller sees the part list of
    // the layout the window holds at that moment.
    Vireo::LayoutPartList& Parts() { return m_w->GetLayout()->GetPartList(); }
    std::vector<Part::PartType> Types()
    {
        std::vector<Part::PartType> types;
        for (size_t i = 0; i < Parts().Count(); ++i)
            types.push_back(Parts().GetPart(i).GetType());
        return types;
    }
    // Keyed by object key, so two snapshots can be compared object by object whatever order the
    // store lists them in.
    std::map<LO::Key, int> Tops()
    {
        std::map<LO::Key, int> tops;
        for (const LO* o : Store().GetAllObjects())
            tops[o->GetKey()] = o->GetBounds().top;
        return tops;
    }
    // The tag must belong to an NSControl in this dialog, because the result of the cast is used
    // without a check.
    static bool IsEnabled(NSWindow& w, NSInteger tag) { return NSDynamicCast<NSControl>(DialogControl(w, tag))->isEnabled(); }
    static bool IsChecked(NSWindow& w, NSInteger tag) { return NSDynamicCast<NSButton>(DialogControl(w, tag))->state() != 0; }
    static void Click(NSWindow& w, NSInteger tag) { CocoaPerformClick(DialogControl(w, tag)); }
    // The type radios the dialog lets the user choose.
    static std::vector<int> EnabledRadios(NSWindow& w)
    {
        std::vector<int> radios;
        // Relies on the type radios having consecutive tags from kTopNavigation to
        // kBottomNavigation. The result is in tag order, so the expected lists in the tests must
        // be written in that order too.
        for (int tag = D::kTopNavigation; tag <= D::kBottomNavigation; ++tag)
            if (IsEnabled(w, tag))
                radios.push_back(tag);
        return radios;
    }
    // Queues the answer to an alert that is still to come. It must be called before the click that
    // raises the alert, and several answers are used in the order they were pushed.
    static void AnswerAlert(NSModalResponse button) { NSModalAnswers::push({ button, 0, {} }); }
};

// The Patient Form has a header (60), a body (420) and a footer (30).
TEST_F(PartDefinitionTest, InsertPartPlacesTheChosenTypeAndMovesTheObjectsBelowIt)
{
    // The indexes and positions in the cases below depend on this starting order.
    ASSERT_EQ(Types(), (std::vector<Part::PartType> { Part::kHeader, Part::kBody, Part::kFooter }));
    ASSERT_TRUE(Enabled(kInsertPart));
    struct Case {
        const char* name;
        int radio;
        const char* breakField; // chosen in the field list
        // Stays 0 for the types that raise no question; it is read only when breakField is set.
        // The first button makes the sub-summary trailing, below the body, and the second makes it
        // leading, above the body.
        NSModalResponse leadOrTrail; // the answer to the above-or-below question
        std::vector<Part::PartType> types;
        int16_t index; // of the new part
    } cases[] = {
        { "title header", D::kTitleHeader, nullptr, 0, { Part::kTitleHeader, Part::kHeader, Part::kBody, Part::kFooter }, 0 },
        { "trailing grand summary", D::kTrailingGrand, nullptr, 0,
            { Part::kHeader, Part::kBody, Part::kTrailingGrandSummary, Part::kFooter }, 2 },
        { "sub-summary printed below", D::kSubSummary, "Phone", NSAlertFirstButtonReturn,
            { Part::kHeader, Part::kBody, Part::kTrailingSubSummary, Part::kFooter }, 2 },
        { "sub-summary printed above", D::kSubSummary, "Phone", NSAlertSecondButtonReturn,
            { Part::kHeader, Part::kLeadingSubSummary, Part::kBody, Part::kFooter }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the insert, as the check after it compares every object with its old
        // position.
        const std::map<LO::Key, int> before = Tops();
        std::vector<int> offered;
        OneUndoStep(
            [&] {
                // The handler has to be in place before the command is sent, because the command
                // opens the dialog and the handler works it while it is up.
                Answer([&](NSWindow& w) {
                    offered = EnabledRadios(w);
                    Click(w, c.radio);
                    if (c.breakField) {
                        // Tag 1 is the OK button. Choosing the sub-summary radio disables it until
                        // a field is picked, while the other types in the cases can be confirmed
                        // at once.
                        EXPECT_FALSE(IsEnabled(w, 1)) << "a sub-summary needs its break field";
                        tn::test::DialogPickRow(w, D::kFieldList, c.breakField);
                        // Clicking OK raises the above-or-below question, so its answer is queued
                        // first.
                        AnswerAlert(c.leadOrTrail);
                    }
                    EXPECT_TRUE(IsEnabled(w, 1));
                    Click(w, 1);
                });
                LAY_HandleCommand(*m_w, kInsertPart);
            },
            [&] {
                EXPECT_EQ(Types(), c.types);
                const Part& added = Parts().GetPart(size_t(c.index));
                EXPECT_EQ(added.GetHeight(), PART_NewPartHeight(*m_w, added.GetType()));
                if (c.breakField) {
                    EXPECT_EQ(added.GetBreakField().ToUTF8(), std::string("Patients::") + c.breakField);
                }
                // Objects at or below the top of the new part move down by its height, and the
                // others stay. A trailing grand summary goes in at 60 + 420 = 480, so an object at
                // 480 moves and one at 479 does not. The call to at() throws for an unknown key,
                // so an object created by the insert would fail the test.
                for (const auto& [key, top] : Tops())
                    EXPECT_EQ(top, before.at(key) + (before.at(key) >= added.GetTop() ? added.GetHeight() : 0)) << key;
                EXPECT_NE(m_w->GetChangeMask() & kPartsChangedMask, 0u);
            });
        // An answer left here would mean that the expected question never came up, and it would
        // also answer the first alert of the next case.
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        // Takes the new part out again, so the next case starts from header, body and footer.
        m_w->GetCommandManager().Undo();
        // Types the layout has already are not offered; sub-summaries may repeat.
        EXPECT_EQ(offered, (std::vector<int> { D::kTopNavigation, D::kTitleHeader, D::kLeadingGrand, D::kSubSummary,
                               D::kTrailingGrand, D::kTitleFooter, D::kBottomNavigation }));
    }
}

TEST_F(PartDefinitionTest, APartThatCannotBeMadeIsRefusedAndLeavesNoUndoStep)
{
    // A trailing sub-summary on Phone exists already.
    ASSERT_FALSE(m_w->OpenLayout(true));
    // Added straight to the part list and not through the dialog. The undo count and the copy of
    // the layout are taken after this, so the setup is part of the baseline.
    Part trailing(Part::kTrailingSubSummary, 20);
    trailing.SetBreakField(Vireo::unistring::FromUTF8("Patients::Phone"));
    ASSERT_FALSE(Parts().AddPart(trailing));
    // A copy by value, so it keeps the old state even if a refused part were to alter the live
    // layout.
    const Vireo::TNLayout unchanged = *m_w->GetLayout();
    const size_t steps = m_w->GetCommandManager().UndoCount();
    struct Case {
        const char* name;
        const char* field;
        NSModalResponse leadOrTrail; // 0: the field is refused before the question
    } cases[] = {
        { "a container cannot break a sub-summary (3058)", "Photo", 0 },
        { "a second trailing sub-summary on Phone (3751)", "Phone", NSAlertFirstButtonReturn },
        { "the question cancelled", "Id", NSAlertThirdButtonReturn },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool okAfter = true;
        Answer([&](NSWindow& w) {
            Click(w, D::kSubSummary);
            tn::test::DialogPickRow(w, D::kFieldList, c.field);
            // The answers queue up in the order the alerts appear: the question, then the error.
            // Photo gets only the error, Phone gets the question and then the error, and Id gets
            // only the question, since cancelling it raises no error.
            if (c.leadOrTrail)
                AnswerAlert(c.leadOrTrail);
            if (c.leadOrTrail != NSAlertThirdButtonReturn)
                AnswerAlert(NSAlertFirstButtonReturn); // the error
            Click(w, 1);
            // Read while the dialog is still up. A refused field is deselected, which disables OK
            // again; after a cancelled question the field stays chosen and OK stays enabled.
            okAfter = IsEnabled(w, 1);
            // Drops whatever was not used, so a leftover answer cannot reach an alert in the next
            // case.
            NSModalAnswers::clear();
            // None of these cases closes the dialog through OK, so it has to be cancelled for the
            // command to return.
            Click(w, 2);
        });
        LAY_HandleCommand(*m_w, kInsertPart);
        EXPECT_EQ(okAfter, c.leadOrTrail == NSAlertThirdButtonReturn) << "a refused field is let go";
        EXPECT_TRUE(m_w->GetLayout()->SameAs(unchanged));
        EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
    }

    // Every-N above 1 for a grand summary goes back to 1 with 3753.
    std::string every;
    Answer([&](NSWindow& w) {
        Click(w, D::kLeadingGrand);
        // The count field can be edited only once the break after the part is switched on.
        Click(w, D::kBreakAfter);
        EXPECT_TRUE(IsEnabled(w, D::kEveryCount));
        NSDynamicCast<NSTextField>(DialogControl(w, D::kEveryCount))->setStringValue("2");
        AnswerAlert(NSAlertFirstButtonReturn);
        Click(w, 1);
        // Has to be read before Cancel, while the dialog still shows the corrected value.
        every = NSDynamicCast<NSTextField>(DialogControl(w, D::kEveryCount))->stringValue();
        Click(w, 2);
    });
    LAY_HandleCommand(*m_w, kInsertPart);
    EXPECT_EQ(every, "1");
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
}

TEST_F(PartDefinitionTest, ChangingAPartOffersOnlyTypesThatKeepTheOrder)
{
    // The header sits above the body: nothing from the body down fits there.
    std::vector<int> offered;
    // Starts as the opposite of the expected value, so the check also fails if the handler never
    // runs.
    bool breakBeforeOffered = true;
    OneUndoStep(
        [&] {
            Answer([&](NSWindow& w) {
                offered = EnabledRadios(w);
                EXPECT_TRUE(IsChecked(w, D::kHeader)) << "the part's own type";
                Click(w, D::kLeadingGrand);
                breakBeforeOffered = IsEnabled(w, D::kBreakBefore);
                Click(w, D::kBreakAfter);
                Click(w, 1);
            });
            // Index 0 is the header. The part is changed in place, so the number of parts stays at
            // three.
            EXPECT_TRUE(PART_Set_ChangePart(*m_w, 0));
        },
        [&] {
            EXPECT_EQ(Types(), (std::vector<Part::PartType> { Part::kLeadingGrandSummary, Part::kBody, Part::kFooter }));
            // Masked to the two page break flags, so other flags on the part do not matter here.
            // The count was left alone in the dialog, which gives a break after every 1.
            EXPECT_EQ(Parts().GetPart(0).GetFlags() & (Part::kPageBreakBefore | Part::kPageBreakAfter),
                uint32_t(Part::kPageBreakAfter));
            EXPECT_EQ(Parts().GetPart(0).GetPageBreakEvery(), 1);
        });
    // Unlike an insert, a change offers the part's own type, so kHeader is in the list although
    // the layout has a header.
    EXPECT_EQ(offered, (std::vector<int> { D::kTopNavigation, D::kTitleHeader, D::kHeader, D::kLeadingGrand, D::kSubSummary }));
    EXPECT_FALSE(breakBeforeOffered) << "not for a grand summary";

    // A body turned sub-summary in a layout with a body asks; Print Above leads.
    m_w->GetCommandManager().Undo();
    OneUndoStep(
        [&] {
            Answer([&](NSWindow& w) {
                Click(w, D::kSubSummary);
                tn::test::DialogPickRow(w, D::kFieldList, "Phone");
                // The second button means the same as in the insert test: the sub-summary leads.
                AnswerAlert(NSAlertSecondButtonReturn);
                Click(w, 1);
            });
            EXPECT_TRUE(PART_Set_ChangePart(*m_w, 1));
        },
        [&] {
            EXPECT_EQ(Types(), (std::vector<Part::PartType> { Part::kHeader, Part::kLeadingSubSummary, Part::kFooter }));
        });

    // OK on a part left as it was, and Cancel, leave no step.
    const size_t steps = m_w->GetCommandManager().UndoCount();
    Answer([](NSWindow& w) { Click(w, 1); });
    EXPECT_TRUE(PART_Set_ChangePart(*m_w, 0));
    // The queue serves a dialog as well as an alert: with no handler set, this answer ends the
    // definition dialog as cancelled. The call then returns false, whereas OK without a change
    // returns true.
    NSModalAnswers::push({ NSModalResponseCancel, 0, {} });
    EXPECT_FALSE(PART_Set_ChangePart(*m_w, 0));
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
}

TEST_F(PartDefinitionTest, ADoubleClickOnALabelChangesItsPart)
{
    PartManager& manager = m_w->GetSelectionViewManager()->GetPartManager();
    PartLabel* header = manager.GetPartLabels().at(0);
    const Vireo::CoordRect b = header->GetBounds();
    // The middle of the label, converted from the label's own coordinates to the point the mouse
    // events need.
    const CGPoint over = PointIn(*header, { b.width / 2, b.height / 2 });
    OneUndoStep(
        [&] {
            Answer([](NSWindow& w) {
                Click(w, D::kTitleHeader);
                Click(w, 1);
            });
            m_app.mouseDown(Native(), over);
            m_app.mouseUp(Native(), over);
            // The second press and release carry a click count of 2, which is what marks them as a
            // double click after the plain click before them.
            m_app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseDown, over, 0, 0, Native().windowNumber(), 2));
            m_app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseUp, over, 0, 0, Native().windowNumber(), 2));
            // Lets the event loop handle the injected events; the dialog opens and is answered
            // during this time.
            m_app.runFor(0.05);
        },
        [&] {
            EXPECT_EQ(Types(), (std::vector<Part::PartType> { Part::kTitleHeader, Part::kBody, Part::kFooter }));
            m_w->UpdateWindow();
            // The label is looked up again after the window update, because the pointer taken at
            // the start dates from before the part was changed.
            EXPECT_EQ(manager.GetPartLabels().at(0)->GetTitle(), u"Title Header");
        });
}

TEST_F(PartDefinitionTest, PartSetupCreatesAndChangesPartsInItsOneUndoStep)
{
    std::vector<std::string> rows;
    // Both start as the opposite of what is expected, so a handler that never runs cannot pass the
    // checks.
    bool changeBefore = true, changeAfter = false;
    OneUndoStep(
        [&] {
            Answer([&](NSWindow& w) {
                changeBefore = IsEnabled(w, CPartSetupDlog::kChange);
                // Handlers nest: the one for the definition dialog is set inside the handler for
                // the setup dialog, just before the click that opens the inner dialog.
                Answer([](NSWindow& d) {
                    Click(d, D::kTitleHeader);
                    Click(d, 1);
                });
                Click(w, CPartSetupDlog::kCreate);
                tn::test::DialogPickRow(w, CPartSetupDlog::kPartList, "Footer");
                changeAfter = IsEnabled(w, CPartSetupDlog::kChange);
                Answer([](NSWindow& d) {
                    Click(d, D::kTrailingGrand);
                    // Break before and break after every N exclude each other.
                    Click(d, D::kBreakAfter);
                    // The order matters: break after is on already, so this click has to switch it
                    // off.
                    Click(d, D::kBreakBefore);
                    EXPECT_FALSE(IsChecked(d, D::kBreakAfter));
                    Click(d, 1);
                });
                Click(w, CPartSetupDlog::kChange);
                rows = tn::test::DialogListRows(w, CPartSetupDlog::kPartList);
            });
            LAY_HandleCommand(*m_w, kPartSetup);
        },
        [&] {
            EXPECT_EQ(Types(),
                (std::vector<Part::PartType> { Part::kTitleHeader, Part::kHeader, Part::kBody, Part::kTrailingGrandSummary }));
            // The footer had moved to index 3 when the title header was put in front, and it was
            // changed there.
            EXPECT_EQ(Parts().GetPart(3).GetFlags() & (Part::kPageBreakBefore | Part::kPageBreakAfter),
                uint32_t(Part::kPageBreakBefore));
        });
    EXPECT_FALSE(changeBefore);
    EXPECT_TRUE(changeAfter);
    EXPECT_EQ(rows, (std::vector<std::string> { "Title Header", "Header", "Body", "Trailing Grand Summary" }));
}


// Adds the drag of the part tool to the helpers above. Here the drop point decides both the height
// of the new part and the types on offer, which the insert command does not do.
class PartToolTest : public PartDefinitionTest {
protected:
    // The part tool pressed, dragged and let go at layout point (x, y).
    void DropPartAt(double y)
    {
        LayoutView* view = m_w->GetDocViewController()->GetLayoutView();
        // A failed ASSERT returns from this helper only, not from the test that called it.
        ASSERT_NE(view, nullptr);
        const CGPoint at = PointIn(*view, { 200, y });
        // The drag and the release are injected before DoPartTool is called, so they are waiting
        // when it follows the mouse.
        m_app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseDragged, at, 0, 0, Native().windowNumber(), 1));
        m_app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseUp, at, 0, 0, Native().windowNumber(), 1));
        m_w->GetStatusController()->DoPartTool({ 0, 12 }, { 0, 24 });
        m_app.runFor(0.05);
    }
};

TEST_F(PartToolTest, ADroppedPartTakesTheBandAboveThePointerFromThePartItFellInto)
{
    struct Case {
        const char* name;
        double y;
        std::vector<int> offered; // by the parts on either side
        int radio;
        std::vector<Part::PartType> types;
        // Dropped at 160, the part reaches up to the end of the header at 60, so it gets 100 and
        // the body keeps 420 - 100 = 320. Dropped at 600, it starts where the footer ends, at 60 +
        // 420 + 30 = 510, and gets 90.
        std::vector<int> heights;
    } cases[] = {
        // 100 points into the body: between header and body only a leading
        // grand summary or a sub-summary fits.
        { "into the body", 160, { D::kLeadingGrand, D::kSubSummary }, D::kLeadingGrand,
            { Part::kHeader, Part::kLeadingGrandSummary, Part::kBody, Part::kFooter }, { 60, 100, 320, 30 } },
        // Below the footer the layout grows by the band.
        { "below every part", 600, { D::kTitleFooter, D::kBottomNavigation }, D::kTitleFooter,
            { Part::kHeader, Part::kBody, Part::kFooter, Part::kTitleFooter }, { 60, 420, 30, 90 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::map<LO::Key, int> before = Tops();
        std::vector<int> offered;
        // While the dialog asks, the frames still show where the part goes.
        Vireo::CoordRect frame;
        uint32_t edges = 0;
        SelectionLayer* layer = m_w->GetSelectionViewManager()->GetSelectionLayer();
        OneUndoStep(
            [&] {
                Answer([&](NSWindow& w) {
                    // Frame and edges are copied while the dialog is up, because the layer's frame
                    // is cleared once the drop is done.
                    frame = m_w->GetDocViewController()->GetLayoutViewController()->GetNewPartFrame();
                    edges = layer->GetFrameEdges();
                    offered = EnabledRadios(w);
                    Click(w, c.radio);
                    Click(w, 1);
                });
                DropPartAt(c.y);
            },
            [&] {
                EXPECT_EQ(Types(), c.types);
                std::vector<int> heights;
                for (size_t i = 0; i < Parts().Count(); ++i)
                    heights.push_back(Parts().GetPart(i).GetHeight());
                EXPECT_EQ(heights, c.heights);
                // The new part takes its height from the body or lies below everything, so nothing
                // is pushed down as it is by the insert command.
                EXPECT_EQ(Tops(), before) << "no object moves";
            });
        EXPECT_EQ(offered, c.offered);
        // Allows one point either way: for a drop at 160 the bottom may lie from 158 to 160.
        EXPECT_NEAR(frame.Bottom(), c.y - 1, 1) << "its bottom edge at the pointer";
        EXPECT_EQ(edges, uint32_t(SelectionLayer::kBottomEdge));
        EXPECT_EQ(layer->GetFirstFrame(), Vireo::CoordRect {}) << "cleared after the drop";
        // Restores the three parts, as the numbers of the next case count on a layout that ends at
        // 510.
        m_w->GetCommandManager().Undo();
        m_w->UpdateWindow();
    }
}

TEST_F(PartToolTest, APartThatCannotGoWhereItIsDroppedIsRefused)
{
    const Vireo::TNLayout unchanged = *m_w->GetLayout();
    const size_t steps = m_w->GetCommandManager().UndoCount();
    struct Case {
        const char* name;
        double y;
        bool dialog; // the definition dialog opens and is cancelled
    } cases[] = {
        { "on the footer's bottom edge (3752)", 510, false },
        { "the dialog cancelled", 300, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One answer for each case: Cancel for the definition dialog, or the first button of the
        // error alert.
        NSModalAnswers::push({ c.dialog ? NSModalResponseCancel : NSAlertFirstButtonReturn, 0, {} });
        DropPartAt(c.y);
        // An empty queue shows that the alert or dialog really came up; without this check, a drop
        // that did nothing at all would pass as a refusal.
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_TRUE(m_w->GetLayout()->SameAs(unchanged));
        EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
    }
}

// With a part selected, 51262 opens the selected part's definition.
TEST_F(PartDefinitionTest, ThePartItemOpensTheSelectedPartsDefinition)
{
    Select({});
    EXPECT_FALSE(Enabled(kPartDefinition)) << "no part selected";
    m_w->SetSelectedPartIndex(1);
    ASSERT_TRUE(Enabled(kPartDefinition));
    // The click on the alternate rows box toggles it, so the flag must be off beforehand for the
    // test to see it go on.
    ASSERT_FALSE(Parts().GetPart(1).GetFlags() & Part::kAlternateRows);
    // The body's definition: alternate rows.
    bool body = false;
    OneUndoStep(
        [&] {
            Answer([&](NSWindow& w) {
                // The Body radio being checked shows that the dialog opened for the part at index
                // 1 and not for the first one.
                body = IsChecked(w, D::kBody);
                Click(w, D::kAltRows);
                Click(w, 1);
            });
            LAY_HandleCommand(*m_w, kPartDefinition);
        },
        [&] {
            EXPECT_TRUE(body) << "the selected part's dialog";
            EXPECT_EQ(Types(), (std::vector<Part::PartType> { Part::kHeader, Part::kBody, Part::kFooter }));
            EXPECT_TRUE(Parts().GetPart(1).GetFlags() & Part::kAlternateRows);
        });
    // Index -1 stands for no selected part, so the selection does not outlive the test body.
    m_w->SetSelectedPartIndex(-1);
}

}
