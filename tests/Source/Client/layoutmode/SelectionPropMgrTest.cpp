// A window's selection properties over a real window on a copy of the
// primary file in layout mode: the inspector's proxies follow the window,
// positions and sizes show in ruler units, an edit reaches every selected
// object as one undo step, and the defaults for new objects are stored.
#include "BrowseWindowFixture.h"
#include "SurfacePixels.h"
#include "ViewImage.h"
#include "LayoutModeFixture.h"

#include "app/MenuState.h"
#include "browse/ActiveObject.h"
#include "browse/BRWS.h"
#include "browse/CParagraphFormatDlog.h"
#include "browse/FRMT.h"
#include "docwindow/CVRulerView.h"
#include "docwindow/RulerViewController.h"
#include "docwindow/ScrollerViewController.h"
#include "layoutmode/LAY_TextObject.h"
#include "text/XInteractiveText.h"
#include "layoutmode/DocWindowPropMgr.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LAY_NewObject.h"
#include "layoutmode/LMU_ParagraphFormatCommand.h"
#include "layoutmode/LayoutObjectAnalyzer.h"
#include "layoutmode/PropDateFormatter.h"
#include "layoutmode/PropFieldFormatter.h"
#include "layoutmode/PropObjectFormatter.h"
#include "layoutmode/PropTextFormatter.h"
#include "layoutmode/PropGroupProxy.h"
#include "layoutmode/PropNumberFormatter.h"
#include "layoutmode/PropTypes.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/TNPropertyModelMac.h"
#include "dialogs/CTNAlert.h"
#include "framework/XResString.h"
#include "framework/CatalogChangeBroadcaster.h"
#include "text/XGraphicsTextEmulation.h"

#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSNumber.h"
#include "Stratum/DBAuthenticationInfo.h"
#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Stratum/DBValueListCatalog.h"
#include "Stratum/HBFile.h"
#include "Stratum/HBPosition.h"
#include "Stratum/SwapIStream.h"
#include "Stratum/SwapOStream.h"
#include "Stratum/HBAbstractKey.h"
#include "Stratum/HBFile.h"
#include "Trellis/WindowState.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/ApplyFormat.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutObjectText.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNThemeCatalog.h"
#include "Trellis/TextLayoutObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace {

using tn::test::kFirstName;
using tn::test::kLastName;
using LO = Vireo::LayoutObject;

// What GNU units makes of a length in points.
double Units(double points, const char* unit)
{
    // The terse switch makes the program print the bare number. std::to_string writes six
    // decimals, so 12 goes out as '12.000000 points'. The unit is pasted in unquoted and has to be
    // a plain word such as inches or cm. Taking the factor from an outside program keeps a wrong
    // constant in the ruler code from being repeated in the expected value.
    const std::string command = "units -t '" + std::to_string(points) + " points' " + unit;
    // pclose as the deleter ends the child process on every way out. A unique_ptr does not call
    // its deleter on a null pointer, so a failed popen needs no branch of its own.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    // The value starts as NaN, so when the program is missing or prints no number the caller's
    // EXPECT_NEAR fails as well. ADD_FAILURE records the command but does not leave the function.
    double value = std::nan("");
    if (!pipe || std::fscanf(pipe.get(), "%lf", &value) != 1)
        ADD_FAILURE() << command;
    return value;
}

// Adds no data to the base fixture, only the steps that the tests share: layout mode on entry,
// named access to the selection's proxies and objects, a selection that has been analyzed by the
// time Select returns, and two ways to look at what really lies in the file.
class SelectionPropMgrTest : public tn::test::BrowseWindowTest {
protected:
    // The base fixture goes first because it provides m_w. SetUserMode answers with something that
    // is false on success, hence ASSERT_FALSE, a pattern that runs through all the tests for calls
    // that can fail.
    void SetUp() override
    {
        tn::test::BrowseWindowTest::SetUp();
        ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
        m_w->UpdateWindow();
    }
    // Both proxy groups come from static accessors and so outlive the window. They are unbound
    // before the base fixture takes the window down, since a group still bound would point into
    // property groups that go away with it, and the next test would start from that.
    void TearDown() override
    {
        PropGroupProxy::GetSelectionPropsProxy().SetPropGroup(nullptr);
        PropGroupProxy::GetDocWindowPropsProxy().SetPropGroup(nullptr);
        tn::test::BrowseWindowTest::TearDown();
    }
    // Reads and writes through whichever window the proxy group is bound to at that moment, so a
    // MENU::Update for the right window has to come first; Select does that. The result of
    // GetProxy is dereferenced unchecked, which limits callers to keys the group knows.
    PropProxy& Proxy(PropBase::Key key) { return *PropGroupProxy::GetSelectionPropsProxy().GetProxy(key); }
    // Looks the object up at each call instead of keeping it, so that a read after an undo or a
    // reopened layout goes to the object the store then holds. The key must exist, because the
    // pointer is dereferenced as it comes.
    LO& Object(LO::Key key) { return *m_w->GetLayout()->GetObjectStore().GetObject(key); }
    // Selects exactly these objects.
    void Select(const std::vector<LO::Key>& keys)
    {
        // The old selection is cleared before the new one is set, and the masks touch just the
        // selected bit: a locked or anchored object stays locked or anchored. With an empty list
        // the first loop alone runs and nothing is left selected.
        Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
        for (const LO* o : store.GetAllObjects())
            store.SetFlags(o->GetKey(), o->GetFlags() & ~uint32_t(LO::kSelected));
        for (LO::Key key : keys)
            store.SetFlags(key, Object(key).GetFlags() | LO::kSelected);
        // The order matters. The false marks the whole analysis stale and not merely position and
        // size, the menu update binds the proxies to this window, and the analysis then reads the
        // new flags. A Proxy() read straight after Select therefore sees the new selection without
        // waiting for an idle.
        m_w->GetSelectionPropMgr().PropertiesMayHaveChanged(false);
        MENU::Update(m_w, 0);
        m_w->GetSelectionPropMgr().AnalyzeSelection(false);
    }
    // Reads the layout from the file's catalogue and not the window's working copy, so an edit
    // shows here only once LAY_Commit has stored it. The style is returned by value because the
    // layout handle it comes from ends with this function.
    Vireo::ObjectStyle StoredStyle(LO::Key key)
    {
        auto stored = m_fu->GetLayoutCatalog().GetLayout(m_w->GetLayoutKey());
        return stored->GetObjectStore().GetObject(key)->GetStyle();
    }
    std::string Sqlite(const std::string& sql)
    {
        // The SQL stands between double quotes of the shell. It may hold single quotes, as blob
        // literals such as X'00' need, but no double quote, dollar sign or backquote, which the
        // shell would take for itself.
        const std::string command = "sqlite3 '" + (m_dir / "Praxis.tnp12").string() + "' \"" + sql + "\"";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        std::string out;
        char buffer[256];
        // Each row of output keeps its newline, so a count of two comes back as "2\n". A row
        // longer than 255 characters arrives in several pieces that are simply joined. If the pipe
        // could not be opened the loop is skipped and the result is empty.
        while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()))
            out += buffer;
        return out;
    }
};

// The bounds are taken once, in points, and the same object is then read under three ruler units.
// What changes between the rounds is the display alone, which the two checks at the end confirm by
// finding no undo step and no changed layout.
TEST_F(SelectionPropMgrTest, TheSelectionsPositionAndSizeShowInTheRulerUnits)
{
    Select({ kLastName });
    const Vireo::XRect b = Object(kLastName).GetBounds();
    ASSERT_TRUE(Proxy(PropBase::kObjectSizeW).GetApplicable());
    const struct {
        int16_t units;
        // A null unit stands for points, where the expected value is the bound itself. For the
        // other two the expected value is converted: a left edge at 72 points has to read 1 in
        // inches and 2.54 in centimetres.
        const char* unit;
    } rulers[] = { { 2, nullptr }, { 0, "inches" }, { 1, "cm" } };
    for (const auto& r : rulers) {
        m_w->SetRulerUnits(r.units);
        // Selecting again after the unit change runs a full analysis, so the values compared below
        // were computed in the new unit.
        Select({ kLastName });
        auto expect = [&r](double points) { return r.unit ? Units(points, r.unit) : points; };
        SCOPED_TRACE(r.units);
        // The proxies hand out floats while the expected values are doubles with a conversion
        // behind them, so the comparison allows 1e-4 of a unit instead of asking for equality.
        EXPECT_NEAR(Proxy(PropBase::kObjectPositionLeft).GetValueFloat(), expect(b.left), 1e-4);
        EXPECT_NEAR(Proxy(PropBase::kObjectPositionRight).GetValueFloat(), expect(b.right), 1e-4);
        EXPECT_NEAR(Proxy(PropBase::kObjectPositionTop).GetValueFloat(), expect(b.top), 1e-4);
        EXPECT_NEAR(Proxy(PropBase::kObjectSizeW).GetValueFloat(), expect(b.Width()), 1e-4);
        EXPECT_NEAR(Proxy(PropBase::kObjectSizeH).GetValueFloat(), expect(b.Height()), 1e-4);
        EXPECT_FALSE(Proxy(PropBase::kObjectSizeW).GetMixed());
    }
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), 0u) << "reading writes nothing back";
    EXPECT_FALSE(m_w->HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged));
}

// The two labels of the patient form.
constexpr LO::Key kLabels[] = { 3, 5 };

// Edits go in through the bound proxies, as the inspector makes them, and come out in the
// paragraph styles of both labels. The variable steps follows the undo stack through the whole
// test: five edits add five, the two unit changes two, the indent in inches one, and the refused
// indent none. A section added in between has to add its own share.
TEST_F(SelectionPropMgrTest, TheInspectorsIndentsAndSpacingReachTheSelectedTextObjects)
{
    using P = Vireo::ParagraphStyle;
    // Returns a copy of the style, so an earlier result does not change under a later edit. The
    // cast is to a reference and would throw for an object that is not a text; the loop below
    // asserts the kind before the first use.
    auto para = [&](LO::Key key) { return dynamic_cast<Vireo::TextLayoutObject&>(Object(key)).GetParagraphStyle(); };
    for (LO::Key key : kLabels)
        ASSERT_EQ(Object(key).GetKind(), LO::kText) << key;
    // Under points the inspector's numbers and the stored margins are the same, so the table of
    // edits can be compared without conversion.
    m_w->SetRulerUnits(2);
    Select({ kLabels[0], kLabels[1] });
    EXPECT_EQ(Proxy(PropBase::kPgfIndentLeft).GetValueFloat(), 0);
    EXPECT_EQ(Proxy(PropBase::kPgfLeadingUnits).GetValueInt(), P::kLines);
    auto unitName = [&] { return Proxy(PropBase::kPgfLeadingUnitsString).GetValueUnistring(); };
    EXPECT_TRUE(unitName() == LayoutObjectAnalyzer::GetPgfSpaceUnitString(P::kLines));

    // Each edit is one undo step over both objects, in points.
    const struct {
        PropBase::Key key;
        float value;
        // A pointer to member names the field of the paragraph style that the key must reach, so
        // one loop serves five different fields and a key wired to the wrong one is caught.
        double P::*member;
        double stored;
    } edits[] = { { PropBase::kPgfIndentLeft, 12, &P::leftMargin, 12 }, { PropBase::kPgfIndentFirst, -6, &P::firstIndent, -6 },
        { PropBase::kPgfIndentRight, 4, &P::rightMargin, 4 }, { PropBase::kPgfLeadingSpace, 2, &P::lineSpacing, 2 },
        { PropBase::kPgfBeforeSpace, 0.5, &P::spaceBefore, 0.5 } };
    size_t steps = 0;
    for (const auto& e : edits) {
        SCOPED_TRACE(e.key);
        // One write to the proxy has to reach both labels, leave a single step and come back
        // through a fresh reading. The values 12, -6, 4, 2 and 0.5 are exact in a float, which is
        // why plain equality is enough on the way there and back.
        Proxy(e.key).SetValueFloat(e.value);
        EXPECT_EQ(m_w->GetCommandManager().UndoCount(), ++steps);
        for (LO::Key key : kLabels)
            EXPECT_EQ(para(key).*e.member, e.stored) << key;
        EXPECT_EQ(Proxy(e.key).GetValueFloat(), e.value) << "read back";
    }
    EXPECT_EQ(para(kLabels[0]).lineSpacingUnits, P::kLines);
    EXPECT_EQ(para(kLabels[0]).spaceBeforeUnits, P::kLines) << "spacing shares the line units";
    // The first line's indent counts from the left indent. With the left indent at 12 it can go
    // back by 12 at most, so the lower limit follows the edit made a moment before.
    EXPECT_EQ(Proxy(PropBase::kPgfIndentFirst).GetMinValue(), -12) << "back to the left indent";

    // One unit for all three spacings: 2 lines are 32 points and back.
    Proxy(PropBase::kPgfLeadingUnits).SetValueInt(P::kPoints);
    // A line counts as 16 points here: 2 lines become 32 points and the half line before the
    // paragraph becomes 8. The numbers are converted together with the unit, so the paragraphs
    // look the same after the change.
    EXPECT_EQ(para(kLabels[1]).lineSpacing, 32);
    EXPECT_EQ(para(kLabels[1]).spaceBefore, 8);
    // No edit has touched the space after the paragraph, yet its unit changes as well, because one
    // unit serves the three spacings.
    EXPECT_EQ(para(kLabels[1]).spaceAfterUnits, P::kPoints);
    EXPECT_EQ(Proxy(PropBase::kPgfLeadingSpace).GetMaxValue(), 500);
    EXPECT_TRUE(unitName() == LayoutObjectAnalyzer::GetPgfSpaceUnitString(P::kPoints));
    Proxy(PropBase::kPgfLeadingUnits).SetValueInt(P::kLines);
    EXPECT_EQ(para(kLabels[1]).lineSpacing, 2);
    // The upper limit is converted like the values: 500 points at 16 points a line are 31.25
    // lines.
    EXPECT_EQ(Proxy(PropBase::kPgfLeadingSpace).GetMaxValue(), 31.25);
    // The change to points and the change back to lines are one undo step each.
    steps += 2;

    // Indents read and written in inches.
    m_w->SetRulerUnits(0);
    Select({ kLabels[0], kLabels[1] });
    EXPECT_NEAR(Proxy(PropBase::kPgfIndentLeft).GetValueFloat(), Units(12, "inches"), 1e-4);
    // 18 points are a quarter of an inch. The value passes through a float in inches before it is
    // stored in points, so the check that follows allows a thousandth of a point.
    Proxy(PropBase::kPgfIndentLeft).SetValueFloat(float(Units(18, "inches")));
    EXPECT_NEAR(para(kLabels[0]).leftMargin, 18, 1e-3);
    ++steps;

    // Indents that leave a text no room are refused: nothing changes.
    m_w->SetRulerUnits(2);
    Select({ kLabels[0], kLabels[1] });
    // The sum of both widths is more than either label has, so the indent fits in neither of them,
    // whichever is looked at first.
    const double wide = Object(kLabels[0]).GetBounds().Width() + Object(kLabels[1]).GetBounds().Width();
    Proxy(PropBase::kPgfIndentRight).SetValueFloat(float(wide));
    // The refusal leaves no undo step and keeps the right indent of 4 in both labels. The proxy
    // has to fall back to 4 too; otherwise the inspector would go on showing a number that no
    // object holds.
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
    for (LO::Key key : kLabels)
        EXPECT_EQ(para(key).rightMargin, 4) << key;
    EXPECT_EQ(Proxy(PropBase::kPgfIndentRight).GetValueFloat(), 4) << "the inspector shows what the objects hold";

    // Committing without a question and without leaving layout mode writes the window's copy to
    // the catalogue. Reading the stored layout then shows that the indent typed in inches and the
    // spacing that went to points and back both reached the file.
    ASSERT_FALSE(LAY_Commit(*m_w, Ask::No, StayInLayoutMode::Yes));
    auto stored = m_fu->GetLayoutCatalog().GetLayout(m_w->GetLayoutKey());
    const auto& saved = dynamic_cast<const Vireo::TextLayoutObject&>(*stored->GetObjectStore().GetObject(kLabels[1]));
    EXPECT_NEAR(saved.GetParagraphStyle().leftMargin, 18, 1e-3);
    EXPECT_EQ(saved.GetParagraphStyle().lineSpacing, 2);
}

// The three settings come from two places: tabs and direction from the paragraph style, the
// alignment from the object's local style. All three have to arrive in the same group of paragraph
// properties.
TEST_F(SelectionPropMgrTest, ASelectedTextObjectShowsItsAlignmentTabsAndDirection)
{
    using P = Vireo::ParagraphStyle;
    using S = Vireo::TNStyle;
    m_w->SetRulerUnits(2);
    auto& first = dynamic_cast<Vireo::TextLayoutObject&>(Object(kLabels[0]));
    P own;
    own.tabs = { { 72, 3 } };
    own.direction = P::kRightToLeft;
    // The mask says which fields of the paragraph style are the object's own. Without these two
    // bits the tabs and the direction set above would not count as set.
    own.mask = P::kMaskTabs | P::kMaskDirection;
    first.SetParagraphStyle(own);
    // The alignment is kept as a word in the local style under the normal state, and the inspector
    // has to turn "center" into the number of the centred justification.
    first.GetStyle().local.Set(S::kSelf, S::kNormal, S::kTextAlign, std::string("center"));
    Select({ kLabels[0] });
    EXPECT_EQ(Proxy(PropBase::kPgfAlignment).GetValueInt(), P::kCenter);
    EXPECT_EQ(Proxy(PropBase::kPgfTabStops).GetValueTabInfo(), own.tabs);
    EXPECT_EQ(Proxy(PropBase::kPgfDirection).GetValueInt(), P::kRightToLeft);
    // Beside the other label, which has none of them, each shows mixed.
    Select({ kLabels[0], kLabels[1] });
    for (PropBase::Key key : { PropBase::kPgfAlignment, PropBase::kPgfTabStops, PropBase::kPgfDirection })
        EXPECT_TRUE(Proxy(key).GetMixed()) << key;
}

// Follows one paragraph through an editing session: from the object into the edited text, from
// there into the inspector and the text ruler, changed by each of them, and back into the object
// on leaving. While the session lasts the edited text holds the current paragraph and the object
// still has the old one.
TEST_F(SelectionPropMgrTest, ATextObjectEditedInPlaceKeepsItsParagraphAndTakesTheInspectorsAndTheRulersChanges)
{
    using P = Vireo::ParagraphStyle;
    using S = Vireo::TNStyle;
    using Marker = tagRulerMarker;
    m_w->SetRulerUnits(2);
    // The drag further down goes through the horizontal ruler, so the rulers have to be shown
    // before the text is entered.
    m_w->SetShowRulers(true);
    // Opened before anything is set on the object. When the layout is not open, entering a text
    // reads the stored layout again, and a paragraph put on the window's copy beforehand would be
    // lost.
    ASSERT_FALSE(m_w->OpenLayout(true));
    const LO::Key key = kLabels[0];
    // A lookup and not a held reference: the same lambda is used before the edit, after leaving
    // the text and after the undo, and should read whatever object the layout holds at that time.
    const auto text = [&]() -> Vireo::TextLayoutObject& { return dynamic_cast<Vireo::TextLayoutObject&>(Object(key)); };
    P own;
    own.leftMargin = 12;
    own.firstIndent = 10;
    own.tabs = { { 60, 2 } };
    own.mask = P::kMaskLeft | P::kMaskFirstLine | P::kMaskTabs;
    text().SetParagraphStyle(own);
    text().GetStyle().local.Set(S::kSelf, S::kNormal, S::kTextAlign, std::string("center"));
    // A copy of the words from before the session, to show later that changing the paragraph
    // leaves the characters alone.
    const Vireo::unistring words = text().GetText();

    ASSERT_FALSE(LAY_EnterLayoutText(*m_w, key, false, true));
    m_w->UpdateWindow();
    ActiveObject* active = BRWS_GetActive(*m_w);
    ASSERT_TRUE(active && active->GetText());
    // The paragraph at the first character of the edited text. Its margin, first indent and tabs
    // come from the style set above, while the centred justification can come only from the local
    // style, because the paragraph's own mask has no alignment bit.
    const P shown = active->GetText()->GetParagraphStyle(0);
    EXPECT_EQ(shown.leftMargin, 12);
    EXPECT_EQ(shown.firstIndent, 10);
    EXPECT_EQ(shown.tabs, own.tabs);
    EXPECT_EQ(shown.justification, P::kCenter);

    // The inspector reads the edited text's paragraph and writes into it.
    m_w->GetSelectionPropMgr().PropertiesMayHaveChanged(false);
    MENU::Update(m_w, 0);
    m_w->GetSelectionPropMgr().AnalyzeSelection(true);
    EXPECT_EQ(Proxy(PropBase::kPgfAlignment).GetValueInt(), P::kCenter);
    EXPECT_EQ(Proxy(PropBase::kPgfIndentLeft).GetValueFloat(), 12);
    EXPECT_EQ(Proxy(PropBase::kPgfTabStops).GetValueTabInfo(), own.tabs);
    Proxy(PropBase::kPgfDirection).SetValueInt(P::kRightToLeft);
    // The choice of direction is in the edited text at once but not yet in the object, which still
    // reads left to right. The object is written when the session ends, and that is what makes the
    // whole session one undo step.
    EXPECT_EQ(active->GetText()->GetParagraphStyle(0).direction, P::kRightToLeft);
    EXPECT_EQ(text().GetParagraphStyle().direction, P::kLeftToRight) << "the object takes it when editing ends";

    // The text ruler shows the edited object's paragraph; its left indent dragged.
    ASSERT_TRUE(m_w->IsTextRulerEnabled());
    RulerViewController& ruler = *m_w->GetScrollerViewController()->GetHorizontalRuler();
    ASSERT_TRUE(ruler.IsActiveRuler());
    double start = 0, width = 0;
    // The markers are placed relative to the start of the active range, which is where the edited
    // text begins on the ruler. The marker at 12 is therefore found in the view at start + 12, and
    // the mouse positions below are built the same way.
    ruler.GetActiveRulerRange(start, width);
    EXPECT_EQ(ruler.GetMarkerOfTypeAndIndex(Marker::kMargin, Marker::kLeftIndent).location, 12);
    CVRulerView& band = *ruler.GetRulerView();
    IMouseButtonDownEvent down;
    // Press on the marker, move by 18 points and let go: from start + 12 to start + 30. The three
    // events are handed to the ruler view directly, in the order a real drag brings them, and the
    // left margin goes from 12 to 30.
    down.location = { start + 12, 15 };
    down.clickCount = 1;
    band.OnMouseDown(&down);
    IMouseDragEvent drag;
    drag.location = { start + 30, 15 };
    band.OnMouseDrag(&drag);
    IMouseButtonUpEvent up;
    up.location = drag.location;
    band.OnMouseUp(&up);
    EXPECT_EQ(active->GetText()->GetParagraphStyle(0).leftMargin, 30);

    // Leaving: the same text, the new paragraph, one undo step.
    LAY_ExitLayoutText(*m_w);
    m_w->UpdateWindow();
    EXPECT_FALSE(m_w->IsTextRulerEnabled());
    EXPECT_EQ(text().GetText(), words);
    const P kept = text().GetParagraphStyle();
    EXPECT_EQ(kept.leftMargin, 30);
    // The first indent and the tabs come back as they were, although the left margin beside them
    // moved. The first indent is kept relative to the left one and needs no correction.
    EXPECT_EQ(kept.firstIndent, 10);
    EXPECT_EQ(kept.tabs, own.tabs);
    EXPECT_EQ(kept.direction, P::kRightToLeft);
    // The line spacing was never touched, so its mask bit must stay clear. If the whole paragraph
    // were written back with every bit set, the object would stop following its style for settings
    // that nobody changed.
    EXPECT_EQ(kept.mask & P::kMaskLineSpacing, 0) << "only what changed becomes the object's own";
    // Get gives a null pointer for a property that is not set, so the pointer is tested before the
    // variant is looked into. The centred alignment has to survive the session as the same local
    // word.
    const S::Value* align = text().GetStyle().local.Get(S::kSelf, S::kNormal, S::kTextAlign);
    ASSERT_TRUE(align && std::holds_alternative<std::string>(*align));
    EXPECT_EQ(std::get<std::string>(*align), "center");
    // The direction from the inspector and the drag on the ruler are folded into one step. A
    // single undo therefore takes back both: the margin returns to 12 and the direction to left to
    // right.
    ASSERT_EQ(m_w->GetCommandManager().UndoCount(), 1u);
    m_w->GetCommandManager().Undo();
    EXPECT_EQ(text().GetParagraphStyle().leftMargin, 12);
    EXPECT_EQ(text().GetParagraphStyle().direction, P::kLeftToRight);
}

TEST_F(SelectionPropMgrTest, ATextEnteredAfterAnotherWindowSavedTheLayoutIsTheSavedOne)
{
    // The stored layout differs from the window's copy, which is not open:
    // the entry's undo step reads it again.
    auto stored = m_fu->GetLayoutCatalog().GetLayout(m_w->GetLayoutKey());
    // The text is changed on the catalogue's layout and not on the window's, which is the state
    // that a save from a second window leaves behind.
    dynamic_cast<Vireo::TextLayoutObject&>(*stored->GetObjectStore().GetObject(kLabels[0])).SetText(u"Saved elsewhere");
    ASSERT_FALSE(LAY_EnterLayoutText(*m_w, kLabels[0], false, true));
    ActiveObject* active = BRWS_GetActive(*m_w);
    ASSERT_TRUE(active && active->GetText());
    EXPECT_EQ(active->GetText()->GetString(), u"Saved elsewhere");
    LAY_ExitLayoutText(*m_w);
}

// The Paragraph and Tabs dialogs' style goes to the state the selection
// shows for each object, the alignment of the other states untouched, and
// the whole edit is one undo step.
TEST_F(SelectionPropMgrTest, TheParagraphDialogsAlignmentIsStoredForTheStateShown)
{
    using P = Vireo::ParagraphStyle;
    using S = Vireo::TNStyle;
    // The layout is opened for editing up front, so the local styles read and written below belong
    // to the copy that is being edited.
    ASSERT_FALSE(m_w->OpenLayout(true));
    const LO::Key label = 5;
    SelectionViewManager& selection = *m_w->GetSelectionViewManager();
    // A missing value and one that is not a word both come back as "unset". States without an
    // alignment can thus be compared before and after like the others.
    auto align = [&](S::State state) {
        const S::Value* v = Object(label).GetStyle().local.Get(S::kSelf, state, S::kTextAlign);
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string("unset");
    };
    const struct {
        S::State shown;
        P::Justification justification;
        // The word expected in the local style. Full justification is stored as "justify", the
        // others under the names of their side.
        const char* stored;
    } cases[] = {
        { S::kHover, P::kRight, "right" },
        { S::kPressed, P::kCenter, "center" },
        { S::kNormal, P::kFull, "justify" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Select({ label });
        // The state is set after the selection, since a new selection may put the shown state back
        // to the first one.
        selection.SetState(c.shown);
        std::map<S::State, std::string> others;
        // The alignments of the other states are noted before the edit and compared after it. The
        // cases build on each other, so what an earlier round stored is part of what a later one
        // must leave alone.
        for (S::State st : { S::kNormal, S::kHover, S::kPressed })
            if (st != c.shown)
                others[st] = align(st);
        const size_t steps = m_w->GetCommandManager().UndoCount();
        P style;
        style.justification = c.justification;
        // Only the alignment bit is set, so the rest of this default-built style is not applied to
        // the label.
        style.mask = P::kMaskAlignment;
        EXPECT_TRUE(m_w->GetSelectionPropMgr().ApplyStyle(style));
        EXPECT_EQ(align(c.shown), c.stored);
        for (const auto& [st, before] : others)
            EXPECT_EQ(align(st), before) << "state " << int(st);
        // One more step than before this round, and not a fixed number, because the stack keeps
        // growing from case to case.
        EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps + 1);
    }
    selection.SetState(S::kNormal);
}

// The Paragraph dialog opens on the alignment of the state the selection
// shows, and OK without a change leaves every state as it was.
TEST_F(SelectionPropMgrTest, TheParagraphDialogShowsTheAlignmentOfTheStateShown)
{
    using P = Vireo::ParagraphStyle;
    using S = Vireo::TNStyle;
    ASSERT_FALSE(m_w->OpenLayout(true));
    const LO::Key label = 5;
    // Four states with four different alignments. A dialog that read the wrong state would show a
    // wrong button, where equal alignments would have hidden it.
    const std::map<S::State, P::Justification> stored = {
        { S::kNormal, P::kLeft }, { S::kHover, P::kRight }, { S::kPressed, P::kCenter }, { S::kFocus, P::kFull }
    };
    // The alignments are set with the command's own helper, so they are stored in the form in
    // which the dialog later looks for them.
    for (const auto& [state, j] : stored)
        LMU_ParagraphFormatCommand::SetAlignment(Object(label), state, j);
    auto align = [&](S::State state) {
        const S::Value* v = Object(label).GetStyle().local.Get(S::kSelf, state, S::kTextAlign);
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string("unset");
    };
    std::map<S::State, std::string> before;
    for (const auto& entry : stored)
        before[entry.first] = align(entry.first);
    SelectionViewManager& selection = *m_w->GetSelectionViewManager();
    Select({ label });
    for (const auto& [state, j] : stored) {
        SCOPED_TRACE(int(state));
        selection.SetState(state);
        int shown = -1;
        // Queues the answer for the next modal dialog together with a function that runs on its
        // window. The function looks through the four alignment buttons by tag and notes which one
        // is on; the answer 1 then closes the dialog with OK.
        NSModalAnswers::push({ 1, 0, [&](NSWindow* w) {
            for (int i = 0; i < 4; ++i) {
                auto* radio = NSDynamicCast<NSButton>(w->contentView()->viewWithTag(CParagraphFormatDlog::kAlignment + i));
                // Inside the lambda this assertion leaves the lambda alone. The variable shown
                // then stays -1, and the comparison after the dialog fails too.
                ASSERT_NE(radio, nullptr) << i;
                if (radio->state() == NSControlStateValueOn)
                    shown = i;
            }
        } });
        FRMT_SetParagraphFormat(*m_w, false, false);
        // An empty queue proves that the dialog really opened and took the answer.
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        // The justifications count from 1 and the buttons from 0, so the button for a
        // justification j is the one at j - 1. If the dialog had never run, shown would still be
        // -1, which matches none of them.
        EXPECT_EQ(shown, int(j) - 1);
        // OK without a change must not write: the four alignments are compared with those from
        // before the first dialog, so a value that crept in during one round is noticed in that
        // round or a later one.
        for (const auto& entry : stored)
            EXPECT_EQ(align(entry.first), before[entry.first]) << "state " << int(entry.first);
    }
    selection.SetState(S::kNormal);
}

// The same locked object meets two ways of editing. ApplyStyle reports the refusal once for the
// run and tells by its result whether any object took the style; the inspector's proxy skips the
// object silently. In both cases the unlocked neighbour is changed and the locked one is not.
TEST_F(SelectionPropMgrTest, LockedTextObjectsKeepTheirParagraphWithOneAlertFromTheCommandAndNoneFromTheInspector)
{
    using P = Vireo::ParagraphStyle;
    auto para = [&](LO::Key key) { return dynamic_cast<Vireo::TextLayoutObject&>(Object(key)).GetParagraphStyle(); };
    m_w->SetRulerUnits(2);
    ASSERT_FALSE(m_w->OpenLayout(true));
    Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
    const LO::Key locked = 3, free = 5;
    store.SetFlags(locked, Object(locked).GetFlags() | LO::kLocked);
    Select({ locked, free });
    P indent;
    indent.leftMargin = 20;
    indent.mask = P::kMaskLeft;
    // Answers left from earlier work are removed, so the count below speaks for this test alone.
    NSModalAnswers::clear();
    // Two answers are queued although one alert is expected. The single one left over afterwards
    // shows that exactly one alert ran; with just one queued, the count could not tell one alert
    // from two.
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, {} });
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, {} });
    sAlert.ClearLastRequest();
    EXPECT_TRUE(m_w->GetSelectionPropMgr().ApplyStyle(indent));
    EXPECT_EQ(NSModalAnswers::count(), 1u) << "one alert for the run";
    // The alert object keeps its last request, which confirms that the answer was used by an alert
    // and not by some other dialog.
    EXPECT_TRUE(sAlert.GetLastRequest().has_value());
    EXPECT_EQ(para(free).leftMargin, 20);
    EXPECT_EQ(para(locked).leftMargin, 0);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), 1u);

    // Only the locked one: the alert, and no step.
    Select({ locked });
    // With nothing but a locked object the result is false, and the alert takes the second queued
    // answer. The undo count stays at 1: a command that changes nothing leaves no step.
    EXPECT_FALSE(m_w->GetSelectionPropMgr().ApplyStyle(indent));
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), 1u);

    // The inspector passes a locked object by without a word.
    Select({ locked, free });
    // Cleared beforehand, so a request found after the edit could come only from that edit.
    sAlert.ClearLastRequest();
    Proxy(PropBase::kPgfIndentLeft).SetValueFloat(30);
    EXPECT_FALSE(sAlert.GetLastRequest().has_value());
    EXPECT_EQ(para(free).leftMargin, 30);
    EXPECT_EQ(para(locked).leftMargin, 0);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), 2u);
}

TEST_F(SelectionPropMgrTest, ADraggedObjectShowsWhereItWasDroppedAtTheNextIdle)
{
    // Guides and snapping are switched off, because either could pull the object off the path of
    // the mouse and the 40 points checked below would no longer be exact.
    m_w->SetGuideFlag(Vireo::TNWindowModel::kDynamicGuides | Vireo::TNWindowModel::kSnapToGuides, false);
    m_w->SetRulerUnits(2);
    MENU::Update(m_w, 0);
    Click(kLastName);
    // No analysis is called by hand in this test. The click and the drag leave the properties
    // stale, and the idle is what brings the proxies up to date.
    m_w->OnIdle(false);
    const Vireo::XRect start = Object(kLastName).GetBounds();
    EXPECT_EQ(Proxy(PropBase::kObjectPositionLeft).GetValueFloat(), start.left);
    const CGPoint from = PointOver(kLastName), to { from.x + 40, from.y };
    m_app.mouseDown(Native(), from);
    // Four moves of 10 points each make up the 40 of the whole drag, and the button is released
    // where the last move ended.
    for (int i = 1; i <= 4; ++i) {
        const CGPoint p { from.x + 10 * i, from.y };
        m_app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseDragged, p, 0, 0, Native().windowNumber(), 1));
    }
    m_app.mouseUp(Native(), to);
    // The events were only put into the application's queue, so the run loop needs a moment to
    // deliver them before the object is looked at.
    m_app.runFor(0.05);
    m_w->UpdateWindow();
    ASSERT_EQ(Object(kLastName).GetBounds().left, start.left + 40);
    // After the idle both side positions have moved by 40 and the width is the same, so the edges
    // were read again together and not just the left one. The readout itself adds no step to the
    // one of the move.
    m_w->OnIdle(false);
    EXPECT_EQ(Proxy(PropBase::kObjectPositionLeft).GetValueFloat(), start.left + 40);
    EXPECT_EQ(Proxy(PropBase::kObjectPositionRight).GetValueFloat(), start.right + 40);
    EXPECT_EQ(Proxy(PropBase::kObjectSizeW).GetValueFloat(), start.Width());
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), 1u) << "the move alone";
}

// What is selected, counted for the menus and the formatting bar, and the
// settings every object has.
TEST_F(SelectionPropMgrTest, TheSelectionSummaryCountsWhatIsSelected)
{
    constexpr LO::Key kLastNameText = 3, kTabs = 13, kBar = 27, kSegment = 28, kPortal = 15, kVisitDate = 16,
                      kService = 17;
    Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
    store.SetFlags(kLastName, Object(kLastName).GetFlags() | LO::kLocked);
    // A group of two rectangles, selected with its members as a click selects it.
    LO::Key group = LO::kNoObjectKey, members[2] = {};
    auto made = std::make_unique<Vireo::GroupLayoutObject>();
    // The bounds are given as top, left, bottom, right: the group covers 20 to 220 across and 600
    // to 640 down.
    made->SetBounds({ 600, 20, 640, 220 });
    // The store takes over the object and reports the key it gave it. The key is needed at once,
    // since the members name the group as their parent.
    ASSERT_FALSE(store.AddObject(std::move(made), LO::kNoObjectKey, &group));
    for (int i = 0; i < 2; ++i) {
        auto shape = LO::Create(LO::kRectangle);
        // The members lie side by side and fill the group exactly: the first from 20 to 120, the
        // second from 120 to 220.
        shape->SetBounds({ 600, int16_t(20 + 100 * i), 640, int16_t(120 + 100 * i) });
        ASSERT_FALSE(store.AddObject(std::move(shape), group, &members[i]));
    }
    // One bit for each of the eight summary properties. A row of the table names the facts that
    // hold, and the loop checks the missing ones as false, so an extra true is caught as well as a
    // lost one.
    enum : uint8_t { kSingle = 1, kReallySingle = 2, kMultiple = 4, kSingleField = 8, kLocked = 16, kUnlocked = 32,
        kNoPart = 64, kGroup = 128 };
    const struct {
        const char* what;
        std::vector<LO::Key> selected;
        int16_t part;
        uint32_t visible;
        // The facts are not simply counts of objects. A field with its label is a multiple
        // selection and still holds a single field. A bar with one of its segments is really
        // single but not single, a group with its members just the other way round. A tab control
        // alone counts as no visible object at all.
        uint8_t facts;
        bool nameApplicable;
    } cases[] = {
        { "a locked field", { kLastName }, -1, 1, kSingle | kReallySingle | kSingleField | kLocked | kNoPart, true },
        { "a locked and an unlocked object", { kLastName, kLastNameText }, -1, 2,
            kMultiple | kSingleField | kLocked | kUnlocked | kNoPart, false },
        { "a button bar with one segment", { kBar, kSegment }, -1, 1, kReallySingle | kUnlocked | kNoPart, true },
        { "a portal and its fields", { kPortal, kVisitDate, kService }, -1, 3, kMultiple | kUnlocked | kNoPart, false },
        { "a part", {}, 1, 1, kSingle | kReallySingle, false },
        // A tab control is counted by its panels, and a group by itself.
        { "the tab control", { kTabs }, -1, 0, kUnlocked | kNoPart, false },
        { "a group", { group, members[0], members[1] }, -1, 1, kSingle | kUnlocked | kNoPart | kGroup, true },
    };
    const std::pair<PropBase::Key, uint8_t> keys[] = { { PropBase::kSelectionContainsSingleItem, kSingle },
        { PropBase::kSelectionReallyContainsSingleItem, kReallySingle },
        { PropBase::kSelectionContainsMultipleItems, kMultiple }, { PropBase::kSelectionContainsSingleField, kSingleField },
        { PropBase::kSelectionContainsLockedObjects, kLocked }, { PropBase::kSelectionContainsUnlockedObjects, kUnlocked },
        { PropBase::kNoPartSelected, kNoPart }, { PropBase::kSelectionContainsGroup, kGroup } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The part is chosen before the selection is analyzed, because the analysis looks at both.
        // The row for a part has no objects, and there the name is not checked.
        m_w->SetSelectedPartIndex(c.part);
        Select(c.selected);
        EXPECT_EQ(Proxy(PropBase::kVisibleSelectionCount).GetValueUInt(), c.visible);
        for (const auto& [key, fact] : keys)
            EXPECT_EQ(Proxy(key).GetValueBool(), (c.facts & fact) != 0) << key;
        if (!c.selected.empty()) {
            EXPECT_EQ(Proxy(PropBase::kObjectName).GetApplicable(), c.nameApplicable);
        }
    }
    // Takes the part out of the selection again, which the following sections leave to the
    // objects.
    m_w->SetSelectedPartIndex(-1);

    // Of two portals the first gives the styles, and the selection says
    // that they may differ.
    {
        using S = Vireo::TNStyle;
        constexpr LO::Key kInvoices = 23;
        // Two clearly different fills. If the second portal added its style, the fill would read
        // as mixed; it has to read as plain red with only the mixed-portals flag telling that
        // there is more than one.
        Object(kPortal).GetStyle().local.Set(S::kSelf, S::kNormal, S::kBackgroundColor, S::Color { 1, 0, 0, 1, false });
        Object(kInvoices).GetStyle().local.Set(S::kSelf, S::kNormal, S::kBackgroundColor, S::Color { 0, 0, 1, 1, false });
        Select({ kPortal });
        EXPECT_EQ(m_w->GetSelectionPropMgr().GetMixedAttrFlags() & SelectionPropMgr::kMixedPortals, 0u);
        Select({ kPortal, kInvoices });
        EXPECT_NE(m_w->GetSelectionPropMgr().GetMixedAttrFlags() & SelectionPropMgr::kMixedPortals, 0u);
        EXPECT_FALSE(Proxy(PropBase::kFillColor).GetMixed()) << "the second portal adds no style";
        EXPECT_EQ(Proxy(PropBase::kFillColor).GetValueColor().GetCSS(), "rgba(255,0,0,1)");
    }

    // The field alone: its name, anchors and lock.
    Select({ kLastName });
    EXPECT_EQ(Proxy(PropBase::kObjectName).GetValueUnistring(), Vireo::unistring(u"lastName"));
    // This field is anchored left, top and right but not at the bottom. With one object selected
    // the answers are plain yes or no and cannot be mixed.
    const std::pair<PropBase::Key, bool> anchors[] = { { PropBase::kAnchorLeft, true }, { PropBase::kAnchorTop, true },
        { PropBase::kAnchorRight, true }, { PropBase::kAnchorBottom, false } };
    for (const auto& [key, on] : anchors) {
        EXPECT_EQ(Proxy(key).GetValueBool(), on) << key;
        EXPECT_FALSE(Proxy(key).GetMixed()) << key;
    }
    EXPECT_TRUE(Proxy(PropBase::kLockedInLayout).GetValueBool());
    // With its label text of another size the anchors, the lock and the
    // size differ; the values shown are the label's, first on the layout.
    using S = Vireo::TNStyle;
    // Two sizes set on purpose, 30 for the label and 14 for the field. The label comes first on
    // the layout, so 30 is shown however the keys are ordered in the call.
    Object(kLastNameText).GetStyle().local.Set(S::kText, S::kNormal, S::kFontSize, S::Length { 30, S::Length::kPoints });
    Object(kLastName).GetStyle().local.Set(S::kText, S::kNormal, S::kFontSize, S::Length { 14, S::Length::kPoints });
    Select({ kLastName, kLastNameText });
    EXPECT_EQ(Proxy(PropBase::kTextSize).GetValueShort(), 30);
    EXPECT_TRUE(Proxy(PropBase::kTextSize).GetMixed());
    EXPECT_FALSE(Proxy(PropBase::kTextStyleBold).GetValueBool());
    EXPECT_FALSE(Proxy(PropBase::kTextStyleBold).GetMixed());
    EXPECT_FALSE(Proxy(PropBase::kTextFont).GetMixed()) << "one font";
    EXPECT_TRUE(Proxy(PropBase::kAnchorTop).GetMixed());
    EXPECT_FALSE(Proxy(PropBase::kAnchorBottom).GetMixed()) << "off in both";
    EXPECT_TRUE(Proxy(PropBase::kLockedInLayout).GetMixed());
    EXPECT_TRUE(Proxy(PropBase::kObjectName).GetMixed());

    // The style names shown, and the layout's theme.
    constexpr LO::Key kTitle = 1;
    const struct {
        std::vector<LO::Key> selected;
        const char16_t* name;
        // The default style has a name to show but does not count as a named style. With two kinds
        // of objects the menu has no single name, and the mixed-type property is what tells the
        // reason.
        bool named, mixedTypes;
    } styles[] = {
        { { kTitle }, u"Title", true, false },
        { { kLastNameText }, u"Default Style", false, false },
        { { kLastNameText, kLastName }, u"Multiple Object Types", false, true },
    };
    for (const auto& c : styles) {
        SCOPED_TRACE(Vireo::unistring(c.name).ToUTF8());
        Select(c.selected);
        EXPECT_EQ(Proxy(PropBase::kSelectionStyleName).GetValueUnistring(), Vireo::unistring(c.name));
        EXPECT_EQ(Proxy(PropBase::kSelectionContainsNamedStyles).GetValueBool(), c.named);
        EXPECT_EQ(Proxy(PropBase::kSelectionContainsMixedType).GetValueBool(), c.mixedTypes);
        EXPECT_EQ(Proxy(PropBase::kThemeName).GetValueUnistring(), Vireo::unistring(u"Enlightened"));
        EXPECT_FALSE(Proxy(PropBase::kLayoutUsesClassicTheme).GetValueBool());
        EXPECT_FALSE(Proxy(PropBase::kThemeIsCustom).GetValueBool()) << "a built-in theme";
    }
    // The same theme made a custom one of the file.
    Vireo::TNThemeCatalog& themes = m_fu->GetThemeCatalog();
    // The built-in themes are entered in the catalogue first, so that the one the layout uses can
    // be found by name. It is then changed through open, set and commit, and the selection is
    // analyzed again to see it.
    ASSERT_FALSE(themes.AddBuiltInThemes());
    Vireo::TNThemeMember theme(themes, themes.FindByName(u"Enlightened"));
    ASSERT_FALSE(theme.Open());
    ASSERT_FALSE(theme.SetCustom(true));
    ASSERT_FALSE(theme.Commit());
    Select({ kTitle });
    EXPECT_TRUE(Proxy(PropBase::kThemeIsCustom).GetValueBool());

    // A segment, read only together with its bar, is anchored and locked
    // as its bar is.
    store.SetFlags(kBar, Object(kBar).GetFlags() | LO::kAnchorBottom | LO::kLocked);
    // The two flags were set on the bar alone. The segment's own flags do not have them, so an
    // analysis that compared flag by flag would report both properties as mixed.
    Select({ kBar, kSegment });
    EXPECT_TRUE(Proxy(PropBase::kAnchorBottom).GetValueBool());
    EXPECT_FALSE(Proxy(PropBase::kAnchorBottom).GetMixed()) << "the segment agrees with its bar";
    EXPECT_TRUE(Proxy(PropBase::kLockedInLayout).GetValueBool());
    EXPECT_FALSE(Proxy(PropBase::kLockedInLayout).GetMixed());
}

TEST_F(SelectionPropMgrTest, TwoObjectsOfDifferentWidthsGiveAMixedWidth)
{
    m_w->SetRulerUnits(2);
    // Makes sure that the first-name field is still of another width after it has grown by 7. If
    // the two came out equal there would be nothing mixed to find.
    ASSERT_NE(Object(kLastName).GetBounds().Width(), Object(kFirstName).GetBounds().Width() + 7);
    Vireo::XRect wider = Object(kFirstName).GetBounds();
    wider.right += 7;
    m_w->GetLayout()->GetObjectStore().SetBounds(kFirstName, wider);
    Select({ kLastName, kFirstName });
    EXPECT_TRUE(Proxy(PropBase::kObjectSizeW).GetMixed());
    // A mixed value is still a value: the width shown is that of the first object.
    EXPECT_EQ(Proxy(PropBase::kObjectSizeW).GetValueFloat(), Object(kLastName).GetBounds().Width()) << "the first object's";
    EXPECT_TRUE(m_w->GetSelectionPropMgr().CanSelectionBeGrouped());
    // With nothing selected the width has no object to describe, so it is not applicable, and
    // there is nothing that could be grouped.
    Select({});
    EXPECT_FALSE(Proxy(PropBase::kObjectSizeW).GetApplicable());
    EXPECT_FALSE(m_w->GetSelectionPropMgr().CanSelectionBeGrouped());
}

TEST_F(SelectionPropMgrTest, ADraggedRectangleShowsWithoutBeingWrittenBack)
{
    m_w->SetRulerUnits(2);
    Select({ kLastName });
    const Vireo::XRect before = Object(kLastName).GetBounds();
    // This rectangle is left, top, width and height. The left edge of 10.4 shows as 10, and the
    // tiny negative top, the sort of remainder a drag can leave, shows as 0 and does not count as
    // an edge outside the layout.
    m_w->GetSelectionPropMgr().SetSizingPosition({ 10.4, -0.00005, 100, 20 }, false);
    EXPECT_EQ(Proxy(PropBase::kObjectPositionLeft).GetValueFloat(), 10) << "whole points";
    EXPECT_EQ(Proxy(PropBase::kObjectPositionTop).GetValueFloat(), 0);
    EXPECT_EQ(Proxy(PropBase::kObjectSizeH).GetValueFloat(), 20);
    // A left edge of -5 is truly outside, and the size reads 0 for as long as it is.
    m_w->GetSelectionPropMgr().SetSizingPosition({ -5, 10, 100, 20 }, false);
    EXPECT_EQ(Proxy(PropBase::kObjectSizeW).GetValueFloat(), 0) << "a negative edge shows nothing";
    // The readout was fed from outside, so neither the object's bounds nor the undo stack may have
    // moved. Writing the shown numbers back would make an edit out of every step of a drag.
    EXPECT_EQ(Object(kLastName).GetBounds(), before);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), 0u);
}

TEST_F(SelectionPropMgrTest, RefreshingTheReadoutWithVerificationPullsTheSelectionBackIntoTheLayout)
{
    m_w->SetRulerUnits(2);
    ASSERT_FALSE(m_w->OpenLayout(true));
    Select({ kLastName });
    const Vireo::XRect b = Object(kLastName).GetBounds();
    // Shifts the field 30 points past the left edge without changing its width: the left side is
    // at -30 and the right side at the width less 30.
    m_w->GetLayout()->GetObjectStore().SetBounds(kLastName, { b.top, -30, b.bottom, int16_t(b.Width() - 30) });
    // Without verification the readout shows where the object is; a negative edge shows nothing.
    EXPECT_TRUE(LAY_ResetSizeInfo(*m_w, false, false, false));
    EXPECT_EQ(Proxy(PropBase::kObjectSizeW).GetValueFloat(), 0);
    EXPECT_EQ(Object(kLastName).GetBounds().left, -30);
    // With it the object comes back inside, and the readout shows it there.
    EXPECT_TRUE(LAY_ResetSizeInfo(*m_w, true, true, false));
    // Verification moves the object and does not trim it. The left edge comes to 0 with the full
    // width kept, and only after that does the readout have a size to show.
    EXPECT_EQ(Object(kLastName).GetBounds().left, 0);
    EXPECT_EQ(Object(kLastName).GetBounds().Width(), b.Width());
    EXPECT_EQ(Proxy(PropBase::kObjectPositionLeft).GetValueFloat(), 0);
    EXPECT_EQ(Proxy(PropBase::kObjectSizeW).GetValueFloat(), b.Width());
    Select({});
    // An empty selection is a success and not an error, so callers need not test for it
    // beforehand.
    EXPECT_TRUE(LAY_ResetSizeInfo(*m_w, true, true, false)) << "nothing selected, nothing to verify";
}

TEST_F(SelectionPropMgrTest, AnEditReachesEverySelectedObjectAsOneUndoStep)
{
    Select({ kLastName, kFirstName });
    Vireo::TNStyle::Color red;
    red.red = red.alpha = 1;
    // One write to the proxy: the window's command reaches both fields and is recorded as one
    // formatting step. Each field gets a background colour in its local style, where it had none.
    Proxy(PropBase::kFillColor).SetValueColor(red);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), 1u);
    EXPECT_EQ(m_w->GetCommandManager().GetUndoOperation(), Vireo::kUndoFormat);
    for (LO::Key key : { kLastName, kFirstName })
        EXPECT_NE(Object(key).GetStyle().local.Get(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal,
                      Vireo::TNStyle::kBackgroundColor),
            nullptr) << key;
    EXPECT_TRUE(m_w->HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged));
    // The commit stores the layout without leaving layout mode. The colour is then read back from
    // the catalogue's copy, and the undo stack is still usable for what follows.
    ASSERT_FALSE(LAY_Commit(*m_w, Ask::No, StayInLayoutMode::Yes));
    for (LO::Key key : { kLastName, kFirstName }) {
        const Vireo::ObjectStyle stored = StoredStyle(key);
        const Vireo::TNStyle::Value* fill
            = stored.local.Get(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, Vireo::TNStyle::kBackgroundColor);
        ASSERT_NE(fill, nullptr) << key;
        EXPECT_EQ(std::get<Vireo::TNStyle::Color>(*fill), red) << key;
    }

    // Undo has to remove the local background altogether. A null from Get means that the property
    // is gone, which is different from a colour that happens to look like the old one.
    m_w->GetCommandManager().Undo();
    for (LO::Key key : { kLastName, kFirstName })
        EXPECT_EQ(Object(key).GetStyle().local.Get(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal,
                      Vireo::TNStyle::kBackgroundColor),
            nullptr) << key;
    m_w->GetCommandManager().Redo();
    EXPECT_NE(Object(kFirstName).GetStyle().local.Get(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal,
                  Vireo::TNStyle::kBackgroundColor),
        nullptr);

    // An anchor on a locked object changes nothing and leaves no step.
    Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
    store.SetFlags(kLastName, Object(kLastName).GetFlags() | LO::kLocked);
    Select({ kLastName });
    // The flags are kept from after the lock was set. The write asks for the opposite of what the
    // anchor shows, so it would be a real change if it got through.
    const uint32_t flags = Object(kLastName).GetFlags();
    Proxy(PropBase::kAnchorBottom).SetValueBool(!Proxy(PropBase::kAnchorBottom).GetValueBool());
    EXPECT_EQ(Object(kLastName).GetFlags(), flags);
    // The undo and redo above leave the count at 1, so this is still the step of the colour and
    // none was added for the locked object.
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), 1u);
}

// The window draws a changed object anew, not its picture from before.
TEST_F(SelectionPropMgrTest, AnObjectsNewVerticalAlignmentShowsInTheWindow)
{
    using S = Vireo::TNStyle;
    ASSERT_FALSE(m_w->OpenLayout(true));
    Vireo::XRect bounds = Object(kLastName).GetBounds();
    // A height of 80 points leaves far more room than one row of text, so top and bottom alignment
    // put the ink well apart.
    bounds.bottom = int16_t(bounds.top + 80);
    // The bounds are set on the object itself, which does not tell the view. The call on the next
    // line asks for the views to be built anew; without it the drawing could still be measured at
    // the old height.
    m_w->GetLayout()->GetObjectStore().GetObject(kLastName)->SetBounds(bounds);
    m_w->MarkLayoutViewForRebuild();
    Select({ kLastName });
    // The first row of dark ink in the field's view, drawn as the window
    // draws it once it has shown the change.
    auto firstInk = [&] {
        // Makes the window carry out its pending display first. The view is looked up after that
        // and not kept from one call to the next, because an edit may have given the object a new
        // one.
        m_w->GetWindowController()->GetTNDocWindowCocoa()->display();
        LayoutObjectView* view = ViewOf(kLastName);
        if (!view)
            return -1;
        const Vireo::CoordRect b = view->GetBounds();
        XGraphicsTextEmulation text;
        const auto image = tn::test::DrawOverWhite(*view, b, &text);
        cairo_surface_t* s = image->GetSurface();
        // The outer three pixels on each side are left out, so a border line is not taken for
        // text.
        for (int y = 3; y < int(b.height) - 3; ++y)
            for (int x = 3; x < int(b.width) - 3; ++x) {
                const uint32_t p = tn::test::Pixel(s, x, y);
                // A pixel counts as ink when its brightest colour channel is below 90. Black text
                // passes; a coloured or light grey pixel with one bright channel does not. The
                // scan goes row by row from the top, so the first hit gives the top of the text.
                if (std::max({ (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF }) < 90)
                    return y;
            }
        // No ink and no view both give -1, which the caller asserts against before comparing rows.
        return -1;
    };
    const int before = firstInk();
    ASSERT_GE(before, 0) << "no text drawn";
    Proxy(PropBase::kTextVertAlign).SetValueUInt(S::kAlignBottom);
    ASSERT_EQ(Object(kLastName).GetStyle().local.GetTextVerticalAlign(S::kSelf, S::kNormal), S::kAlignBottom);
    // The text must start more than 20 rows further down. A window that still drew the old picture
    // would give the same row as before, although the style had already changed.
    EXPECT_GT(firstInk(), before + 20);
    m_w->GetCommandManager().Undo();
    // The same row as at the start: undo has to refresh the picture as well as the style.
    EXPECT_EQ(firstInk(), before) << "undo";
}

TEST_F(SelectionPropMgrTest, TheProxiesFollowTheWindowOfTheMenuUpdate)
{
    // Counts the calls and ignores what they say. The one counter is registered with two proxies
    // in turn, so the numbers below add up over both.
    struct Counter : Vireo::NotificationObserver {
        int count = 0;
        void Update(Vireo::NotificationSubject*, void*) override { ++count; }
    } heard;
    // Unbound at the start, so the first menu update is a real change from no window to this one
    // and has something to tell.
    PropGroupProxy::GetSelectionPropsProxy().SetPropGroup(nullptr);
    // The proxies belong to the static group and stay the same objects when the window changes,
    // which is why these references can be held through the whole test.
    PropProxy& width = Proxy(PropBase::kObjectSizeW);
    width.Register(&heard, true, nullptr);
    MENU::Update(m_w, 0);
    EXPECT_EQ(heard.count, 1) << "bound";
    MENU::Update(m_w, 0);
    EXPECT_EQ(heard.count, 1) << "the same window again";
    // The proxy points at the window's own property. Nothing is copied, so values read through the
    // proxy are those of the window it is bound to.
    EXPECT_EQ(width.GetBoundProp(), m_w->GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kObjectSizeW));
    EXPECT_EQ(PropGroupProxy::GetDocWindowPropsProxy().GetPropGroup(), &m_w->GetDocWindowPropMgr().GetPropGroup());

    TNDocWindow* other = Open();
    ASSERT_NE(other, nullptr);
    // Bound to another window, yet nothing is announced: the width is not applicable in either of
    // them, so an observer would see no difference.
    MENU::Update(other, 0);
    EXPECT_EQ(heard.count, 1) << "two windows with nothing selected agree";
    Vireo::TNStyle::Color blue;
    blue.blue = blue.alpha = 1;
    PropProxy& fill = Proxy(PropBase::kFillColor);
    fill.Register(&heard, true, nullptr);
    // Going back to the first window raises the count by one and not two. It comes from the fill,
    // since the width again has nothing new to say.
    MENU::Update(m_w, 0);
    EXPECT_EQ(heard.count, 2) << "a colour proxy always tells of a rebinding";

    MENU::Update(other, 0);
    // The proxies are bound to the window about to close, so closing has to unbind both groups.
    // The first window is still open, but it does not take over by itself; that would need another
    // menu update.
    ASSERT_TRUE(m_session.CloseWindow(*other, true));
    EXPECT_EQ(PropGroupProxy::GetSelectionPropsProxy().GetPropGroup(), nullptr) << "a closed window leaves both unbound";
    EXPECT_EQ(PropGroupProxy::GetDocWindowPropsProxy().GetPropGroup(), nullptr);
    EXPECT_FALSE(width.GetApplicable());
    // An unbound proxy answers with zero and not applicable, and swallows a write, so views that
    // still hold it need no check of their own.
    EXPECT_EQ(width.GetValueFloat(), 0);
    width.SetValueFloat(3);
    EXPECT_EQ(width.GetValueFloat(), 0) << "writes to an unbound proxy go nowhere";
    // The counter is a local while the proxies live on after the test. Left registered, they would
    // later call an observer that no longer exists.
    fill.UnRegister(&heard);
    width.UnRegister(&heard);
}

TEST_F(SelectionPropMgrTest, TheDefaultsForNewObjectsAreKeptInTwoEntriesOfTheFile)
{
    SelectionPropMgr& props = m_w->GetSelectionPropMgr();
    Vireo::CharacterStyle text;
    text.size = 18;
    props.GetSelectionAttrs().SetTextStyle(text);
    // Without arguments the manager's own attributes are stored, here with the size of 18 set just
    // before.
    ASSERT_TRUE(props.SaveDefaultSelectionAttrs());
    // Two capital hex digits for each byte, as the SQL blob literal X'...' takes them. The buffer
    // of three holds the two digits and the closing zero.
    auto hex = [](const Vireo::HBAbstractKey& key) {
        std::string out;
        char b[3];
        for (uint8_t v : key.Bytes()) {
            std::snprintf(b, sizeof b, "%02X", v);
            out += b;
        }
        return out;
    };
    const std::string mainKey = hex(Vireo::KStatus + Vireo::KProfile),
                      extendedKey = hex(Vireo::KStatus + Vireo::KProfileExtended + Vireo::KOne);
    // Asks the database file itself, outside the application's own reader, whether both keys are
    // there.
    EXPECT_EQ(Sqlite("SELECT count(*) FROM store WHERE k IN (X'" + mainKey + "', X'" + extendedKey + "')"), "2\n");

    TNDocWindow* other = Open();
    ASSERT_NE(other, nullptr);
    // The new window builds its own manager, so the 18 can have come only from the file.
    EXPECT_EQ(other->GetSelectionPropMgr().GetSelectionAttrs().GetTextStyle().size, 18) << "read when the window opens";
    ASSERT_TRUE(m_session.CloseWindow(*other, true));

    // A damaged main entry: the defaults are used and written anew.
    Vireo::HBPosition root(m_fu->GetHBFile());
    // Three bytes that do not read as stored attributes. Opening a window has to notice that, take
    // the defaults and write them to the file.
    ASSERT_FALSE(root.Put(Vireo::KStatus + Vireo::KProfile, { 0x00, 0x01, 0x02 }));
    other = Open();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetSelectionPropMgr().GetSelectionAttrs().GetTextStyle().size, 13) << "the theme's text size";
    std::vector<uint8_t> main, extended;
    ASSERT_FALSE(root.Get(Vireo::KStatus + Vireo::KProfile, main));
    ASSERT_FALSE(root.Get(Vireo::KStatus + Vireo::KProfileExtended + Vireo::KOne, extended));
    Vireo::SwapIStream mainIn(main), extendedIn(extended);
    TSelectionAttrs rewritten;
    // Read takes the main and the extended entry together, so a true result shows that the two fit
    // each other again.
    EXPECT_TRUE(rewritten.Read(mainIn, extendedIn)) << "both entries rewritten";
    ASSERT_TRUE(m_session.CloseWindow(*other, true));
}

// Formatting with nothing selected, in two windows on one file: each kind
// replaces only its part of the stored defaults, read afresh first.
TEST_F(SelectionPropMgrTest, EachKindOfFormattingReplacesOnlyItsPartOfTheStoredDefaults)
{
    using S = Vireo::TNStyle;
    // The second window is opened before the first one saves. Its manager keeps the attributes
    // from that moment, and the test needs exactly that old copy.
    TNDocWindow* other = Open();
    ASSERT_NE(other, nullptr);
    // Reads the two entries from the file at each call and goes through neither window's manager,
    // so it shows what a third window would get.
    auto stored = [&] {
        Vireo::HBPosition root(m_fu->GetHBFile());
        std::vector<uint8_t> main, extended;
        EXPECT_FALSE(root.Get(Vireo::KStatus + Vireo::KProfile, main));
        root.Get(Vireo::KStatus + Vireo::KProfileExtended + Vireo::KOne, extended);
        Vireo::SwapIStream mainIn(main), extendedIn(extended);
        TSelectionAttrs read;
        EXPECT_TRUE(read.Read(mainIn, extendedIn));
        return read;
    };
    // A size in this window, then an alignment in the other, which still
    // holds the size it read when it opened.
    TSelectionAttrs sized = m_w->GetSelectionPropMgr().GetSelectionAttrs();
    Vireo::CharacterStyle text = sized.GetTextStyle();
    text.size = 18;
    // Only the size bit is set, so this style names the size as the thing that changed.
    text.mask = Vireo::BaseCharacterStyle::kMaskSize;
    sized.SetTextStyle(text);
    ASSERT_TRUE(m_w->GetSelectionPropMgr().SaveDefaultSelectionAttrs(&sized, 19));
    TSelectionAttrs aligned = other->GetSelectionPropMgr().GetSelectionAttrs();
    // Confirms that the second window really is behind: the file says 18 by now and its copy still
    // says 13. If it saved its whole set, the 18 would be lost.
    ASSERT_EQ(aligned.GetTextStyle().size, 13) << "the theme's text size";
    Vireo::ParagraphStyle para = aligned.GetParaStyle();
    para.justification = Vireo::ParagraphStyle::kCenter;
    aligned.SetParaStyle(para);
    // A change to the default field that the next save does not ask for. It is there to show that
    // the save takes the paragraph from the set given to it and nothing more.
    aligned.GetFieldObject().GetStyle().local.SetTextVerticalAlign(S::kSelf, S::kNormal, S::kAlignBottom);
    ASSERT_TRUE(other->GetSelectionPropMgr().SaveDefaultSelectionAttrs(&aligned, 18));
    TSelectionAttrs now = stored();
    // The number passed with the attributes picks the part to replace. With 19 the size went in,
    // with 18 the justification. Since the stored set is read afresh before it is changed, the 18
    // from the other window is still there.
    EXPECT_EQ(now.GetTextStyle().size, 18) << "the other window's size stays";
    EXPECT_EQ(now.GetParaStyle().justification, Vireo::ParagraphStyle::kCenter);
    // -1 is the answer for an alignment that is not set.
    EXPECT_EQ(now.GetFieldObject().GetStyle().local.GetTextVerticalAlign(S::kSelf, S::kNormal), -1)
        << "the paragraph kind leaves the field's style";

    // The vertical alignment of the default field is kept in the file; a
    // kind that changes nothing writes the defaults back as they were.
    ASSERT_TRUE(other->GetSelectionPropMgr().SaveDefaultSelectionAttrs(&aligned, 14));
    // The set passed here has neither the centred paragraph nor the bottom alignment. If this kind
    // copied anything from it, one of the three checks below would find the older value.
    ASSERT_TRUE(other->GetSelectionPropMgr().SaveDefaultSelectionAttrs(&sized, 1));
    now = stored();
    EXPECT_EQ(now.GetFieldObject().GetStyle().local.GetTextVerticalAlign(S::kSelf, S::kNormal), S::kAlignBottom);
    EXPECT_EQ(now.GetTextStyle().size, 18);
    EXPECT_EQ(now.GetParaStyle().justification, Vireo::ParagraphStyle::kCenter);

    // Damaged stored defaults: nothing is written.
    Vireo::HBPosition root(m_fu->GetHBFile());
    ASSERT_FALSE(root.Put(Vireo::KStatus + Vireo::KProfile, { 0x00, 0x01, 0x02 }));
    // Here the damage is met while saving and not while opening. There is nothing to merge the
    // change into, so the call fails and the three bytes stay as they are.
    EXPECT_FALSE(other->GetSelectionPropMgr().SaveDefaultSelectionAttrs(&sized, 19));
    std::vector<uint8_t> main;
    ASSERT_FALSE(root.Get(Vireo::KStatus + Vireo::KProfile, main));
    EXPECT_EQ(main, (std::vector<uint8_t> { 0x00, 0x01, 0x02 }));
    ASSERT_TRUE(m_session.CloseWindow(*other, true));
}

TEST_F(SelectionPropMgrTest, APassSparesWhatWaitsAndResetsToEachDefinitionsDefault)
{
    PropGroup& group = m_w->GetSelectionPropMgr().GetPropGroup();
    EXPECT_EQ(group.Count(), 236u);
    Prop& name = *group.GetProp(PropBase::kObjectName);
    Prop& tooltip = *group.GetProp(PropBase::kObjectTooltip);
    // Two properties get a value, but just one of them is put on the waiting list. The pass has to
    // tell them apart by that list.
    name.SetValueUnistring(u"Kept", true);
    tooltip.SetValueUnistring(u"Reset", true);
    const std::vector<Prop*> waiting { &name };
    // A pass has two ends, and both get the same list. A property on it keeps its value through
    // the whole pass, while the others go back to their defaults unless an analysis fills them in
    // between; here nothing does, so the tooltip ends up empty.
    group.PrepareForUpdate(&waiting);
    group.FinalizeAfterUpdate(&waiting);
    EXPECT_EQ(name.GetValueUnistring(), u"Kept");
    EXPECT_EQ(tooltip.GetValueUnistring(), u"");
    // The default is not always zero or empty. It comes from the definition of each property: this
    // one starts at 1, and the switch checked next starts as on.
    EXPECT_EQ(group.GetValueUShort(PropBase::kNumFormatTypeCombined), 1) << "its default after a pass";
    EXPECT_TRUE(group.GetValueBool(PropBase::kFieldVisualSpellCheckEnable));
    // A key that the group does not know reads as 0 and takes no value, and the write does not
    // create it.
    EXPECT_EQ(group.GetValueInt("NoSuchKey"), 0);
    group.SetValueInt("NoSuchKey", 4);
    EXPECT_EQ(group.GetPropBase("NoSuchKey"), nullptr);
    EXPECT_EQ(group.GetPropBase("GraphicFillBackgroundImage"), nullptr) << "that key reads GraphicFillTypeBGImage";
    EXPECT_EQ(group.GetProp(PropBase::kFieldRepetitionsMax)->GetType(), 5);
    // The property for the largest repetition has a class of its own. The cast makes sure that the
    // group built that class and not the general one for its type.
    EXPECT_NE(dynamic_cast<PropFieldRepetitionsMax*>(group.GetProp(PropBase::kFieldRepetitionsMax)), nullptr);
    EXPECT_TRUE(group.GetProp(PropBase::kFieldRepetitionsMax)->GetForceNeverMixed());
    EXPECT_EQ(m_w->GetDocWindowPropMgr().GetPropGroup().Count(), 10u);
}

TEST_F(SelectionPropMgrTest, StalenessGrowsUntilTheNextAnalysisAndCatalogueChangesMakeItWhole)
{
    SelectionPropMgr& props = m_w->GetSelectionPropMgr();
    using A = SelectionPropMgr::AnalysisType;
    // Brings the manager to a known state with nothing stale, so that the steps below start from
    // none.
    props.AnalyzeSelection(true);
    ASSERT_EQ(props.GetAnalysisType(), A::kAnalysisNone);
    // Three marks in a row. The first makes position and size stale, the second everything, and
    // the third, which names position and size alone, must not bring it back down. Otherwise a
    // drag after a style change would hide that change from the next analysis.
    const struct {
        bool positionAndSizeOnly;
        A expected;
    } steps[] = { { true, A::kAnalysisPositionAndSize }, { false, A::kAnalysisAll }, { true, A::kAnalysisAll } };
    for (const auto& step : steps) {
        props.PropertiesMayHaveChanged(step.positionAndSizeOnly);
        EXPECT_EQ(props.GetAnalysisType(), step.expected) << step.positionAndSizeOnly;
    }
    props.AnalyzeSelection(false);
    EXPECT_EQ(props.GetAnalysisType(), A::kAnalysisNone);
    // The change names no particular catalogue, and the manager still marks everything stale:
    // names, styles and value lists may all show something from a catalogue.
    CatalogChangeBroadcaster::GetBroadcaster().OnCatalogChange(*m_fu, Vireo::KNull, Vireo::KNull);
    EXPECT_EQ(props.GetAnalysisType(), A::kAnalysisAll);
}

TEST_F(SelectionPropMgrTest, TheKeyValueModelReadsAttributesThroughTheProxies)
{
    auto model = NSMake<TNPropertyModelMac>();
    // No menu update has bound the proxies yet, so the path leads to no value at all and not to a
    // zero.
    EXPECT_FALSE(model->valueForKeyPath("ObjectSizeW.value")) << "nothing bound";
    m_w->SetRulerUnits(2);
    Select({ kLastName });
    // The value is held by the reference while the cast pointer looks into it. A missing value or
    // one that is not a number gives -1, which none of the expected results uses.
    auto number = [&model](const std::string& path) {
        const NSRef<NSObject> value = model->valueForKeyPath(path);
        auto* n = NSDynamicCast<NSNumber>(value.get());
        return n ? n->doubleValue() : -1;
    };
    EXPECT_EQ(number("ObjectSizeW.value"), Object(kLastName).GetBounds().Width());
    // The second half of the path picks the attribute of the property. Whether it is applicable
    // arrives as a number, 1 for yes.
    EXPECT_EQ(number("ObjectSizeW.isEnabled"), 1);
    EXPECT_EQ(number("TextSize.maxValue"), 500);
    // The window's own properties are filled by their manager and not by the selection's analysis,
    // so they are brought up to date here before the first read.
    m_w->GetDocWindowPropMgr().UpdateValues();
    EXPECT_EQ(number("RulerUnits.value"), 2) << "the window's own properties";
    EXPECT_TRUE(model->setValueForKeyPath(NSNumber::numberWithDouble(1).get(), "RulerUnits.value"));
    // A write through the path reaches the window itself. The units go from 2 to 1, so a write
    // that stopped at the property would be noticed.
    EXPECT_EQ(m_w->GetRulerUnits(), 1);
    EXPECT_FALSE(model->setValueForKeyPath(NSNumber::numberWithDouble(1).get(), "NoSuchKey.value"));
}

// The last-name object shows a field of ten repetitions.
class RepetitionsTest : public SelectionPropMgrTest {
protected:
    // Adds the field while the fixture prepares its layout; m_fu must be usable by then. The name
    // Patients is that of an occurrence on the graph, so the table behind it is looked up first,
    // because fields are created in the table.
    void PrepareLayout(Vireo::TNLayout&) override
    {
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t table = schema.GetAliasTable(schema.FindTableAlias(u"Patients"));
        Vireo::DBFieldDefinition def;
        def.repetitions = 10;
        uint64_t field = 0;
        ASSERT_FALSE(schema.CreateField(table, u"Visits", def, field));
    }
};

TEST_F(RepetitionsTest, RepetitionsStayWithinTheFieldsOwn)
{
    // The unchecked cast relies on the last-name object being a field, which it is in the primary
    // file.
    auto& field = static_cast<Vireo::FieldLayoutObject&>(Object(kLastName));
    field.SetFieldName(u"Patients::Visits");
    const struct {
        PropBase::Key key;
        // A field of ten repetitions, showing three from the third on, is edited at one end while
        // the other stays. From 0 becomes 1 and the last stays 5, which makes five. To 20 becomes
        // 10: 3 to 10 are eight. From 9 passes the old last, so one is left. To 4 with a count of
        // -3 gives -2, because the sign holds the direction and not the number.
        int16_t value, first, count, expectFirst, expectCount;
    } cases[] = {
        { PropBase::kFieldRepetitionsFrom, 0, 3, 3, 1, 5 },
        { PropBase::kFieldRepetitionsTo, 20, 3, 3, 3, 8 },
        { PropBase::kFieldRepetitionsFrom, 9, 3, 3, 9, 1 },
        { PropBase::kFieldRepetitionsTo, 4, 3, -3, 3, -2 },
    };
    const PropFieldFormatter& formatter = PropFieldFormatter::GetFormatter();
    for (const auto& c : cases) {
        // Set again for each row, since the formatter writes into the field and the next row would
        // otherwise start from the last result.
        field.SetFirstRepetition(c.first);
        field.SetRepetitionCount(c.count);
        PropShort prop(c.key, &formatter);
        prop.SetValueShort(c.value);
        // The formatters are shared and keep notes during a pass. Resetting them makes each
        // application a pass of its own.
        PropFormatter::ResetAllFormatters();
        EXPECT_TRUE(formatter.ApplyFormat(prop, &field, m_w));
        EXPECT_EQ(field.GetFirstRepetition(), c.expectFirst) << c.key << " " << c.value;
        EXPECT_EQ(field.GetRepetitionCount(), c.expectCount) << c.key << " " << c.value;
    }
    // After the last row the field shows two repetitions across, a count of -2. Asking for not
    // vertical has to keep both the number and the sign.
    PropBool across(PropBase::kFieldRepsAreVertical, &formatter);
    across.SetValueBool(true);
    across.SetValueBool(false);
    EXPECT_TRUE(formatter.ApplyFormat(across, &field, m_w));
    EXPECT_EQ(field.GetRepetitionCount(), -2) << "horizontal";
}

// The repetitions shown read back from the field; one repetition leaves
// nothing to choose.
TEST_F(RepetitionsTest, AFieldsRepetitionsShowAsFirstLastAndDirection)
{
    auto& field = static_cast<Vireo::FieldLayoutObject&>(Object(kLastName));
    const struct {
        const char16_t* name;
        // The shown last repetition is first plus number less one, with the sign left out: first 3
        // and count -4 give 3 to 6. The negative count shows as not vertical. In the third row the
        // field has a single repetition, and first, last and direction are then not offered.
        int16_t first, count, from, to, max;
        bool vertical, choosable;
    } cases[] = {
        { u"Patients::Visits", 3, -4, 3, 6, 10, false, true },
        { u"Patients::Visits", 1, 10, 1, 10, 10, true, true },
        { u"Patients::LastName", 1, 1, 1, 1, 1, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.count);
        field.SetFieldName(c.name);
        field.SetFirstRepetition(c.first);
        field.SetRepetitionCount(c.count);
        Select({ kLastName });
        EXPECT_EQ(Proxy(PropBase::kFieldRepetitionsMax).GetValueShort(), c.max);
        for (PropBase::Key key : { PropBase::kFieldRepetitionsFrom, PropBase::kFieldRepetitionsTo,
                 PropBase::kFieldRepsAreVertical })
            EXPECT_EQ(Proxy(key).GetApplicable(), c.choosable) << key;
        if (!c.choosable)
            continue;
        EXPECT_EQ(Proxy(PropBase::kFieldRepetitionsFrom).GetValueShort(), c.from);
        EXPECT_EQ(Proxy(PropBase::kFieldRepetitionsTo).GetValueShort(), c.to);
        EXPECT_EQ(Proxy(PropBase::kFieldRepsAreVertical).GetValueBool(), c.vertical);
        // The last repetition can be set up to what the field's definition holds, which is 10 here
        // and not the number currently shown.
        EXPECT_EQ(Proxy(PropBase::kFieldRepetitionsTo).GetMaxValue(), c.max);
    }
}

// Builds on the document window fixture without entering layout mode, because these tests close
// the file, open it again with other rights and look at what the opening itself does to it.
class StoredDefaultsTest : public tn::test::DocWindowTest {
protected:
    // The whole file as bytes, for comparing before and after. Callers close the file first, so
    // that what they read is complete on disk.
    static std::string ReadAll(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(StoredDefaultsTest, AReadOnlyOpeningLeavesADamagedEntryAsItIs)
{
    Vireo::HBPosition root(m_fu->GetHBFile());
    ASSERT_FALSE(root.Put(Vireo::KStatus + Vireo::KProfile, { 0x00, 0x01, 0x02 }));
    const std::filesystem::path path = m_dir / "Praxis.tnp12";
    // The damaged entry is written, and the file is then closed so that the bytes noted below
    // already contain it. From here on any difference would come from the read-only opening.
    m_session.CloseFileUser(m_file);
    const std::string before = ReadAll(path);
    ASSERT_FALSE(m_session.OpenFileUser(m_file, { path }, nullptr, Vireo::DBAuthenticationInfo::sEmptyInfo,
        Vireo::HBFile::kReadOnly));
    // The file was opened again, so the fixture's pointer has to be taken anew. The old one
    // belonged to the file user that was closed.
    m_fu = dynamic_cast<Vireo::TNFileUser*>(m_file.get());
    ASSERT_NE(m_fu, nullptr);
    TNDocWindow* w = Open();
    ASSERT_NE(w, nullptr);
    // The window works with attributes all the same. Unlike the writable opening with full access,
    // which replaces the entry, they stay in memory.
    EXPECT_EQ(w->GetSelectionPropMgr().GetSelectionAttrs().GetTextStyle().size, 12) << "the defaults in memory";
    ASSERT_TRUE(m_session.CloseWindow(*w, true));
    m_session.CloseFileUser(m_file);
    // Compares the whole file and not just the one entry, so a write to any other place would show
    // as well.
    EXPECT_EQ(ReadAll(path), before);
}

// Opened for writing, a damaged entry is replaced only by an account that
// may change layouts; for one that may not, the file stays as it was.
TEST_F(StoredDefaultsTest, AWritableOpeningWithoutLayoutAccessLeavesADamagedEntryAsItIs)
{
    Vireo::HBAbstractKey clerks;
    // A privilege set that can view and edit records and has no right to edit layouts. The account
    // made from it can open the file for writing, so the read-only check alone would not hold it
    // back.
    ASSERT_FALSE(Vireo::DBPrivileges::Create(m_fu->GetFile(), u"Clerks",
        Vireo::DBAccess::kViewRecords | Vireo::DBAccess::kEditRecords, clerks));
    ASSERT_FALSE(Vireo::DBUserAccountCatalog(m_fu->GetFile()).CreateAccount(u"clerk", u"pw", clerks));
    const std::filesystem::path path = m_dir / "Praxis.tnp12";
    const std::vector<uint8_t> damaged { 0x00, 0x01, 0x02 };
    const struct {
        const char16_t* account;
        const char16_t* password;
        // The two accounts run the same steps with opposite results: for the clerk the damaged
        // bytes stay, for the administrator they are replaced.
        bool kept;
    } cases[] = { { u"clerk", u"pw", true }, { u"Admin", u"", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(Vireo::unistring(c.account).ToUTF8());
        // The damage is put in again at the start of each round, through whatever file user the
        // round before left open.
        ASSERT_FALSE(Vireo::HBPosition(m_fu->GetHBFile()).Put(Vireo::KStatus + Vireo::KProfile, damaged));
        m_session.CloseFileUser(m_file);
        const std::string before = ReadAll(path);
        ASSERT_FALSE(m_session.OpenFileUser(m_file, { path }, nullptr, Vireo::DBAuthenticationInfo(c.account, c.password)));
        m_fu = dynamic_cast<Vireo::TNFileUser*>(m_file.get());
        ASSERT_NE(m_fu, nullptr);
        // Rules out the other reason for not writing. The file is writable in both rounds, so the
        // layout right is the one thing that differs.
        ASSERT_FALSE(m_fu->IsReadOnly());
        EXPECT_EQ(m_fu->HasAccess(Vireo::DBAccess::kEditLayouts), !c.kept);
        TNDocWindow* w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->GetSelectionPropMgr().GetSelectionAttrs().GetTextStyle().size, 12) << "the defaults in memory";
        ASSERT_TRUE(m_session.CloseWindow(*w, true));
        std::vector<uint8_t> stored;
        EXPECT_FALSE(Vireo::HBPosition(m_fu->GetHBFile()).Get(Vireo::KStatus + Vireo::KProfile, stored));
        EXPECT_EQ(stored == damaged, c.kept);
        // Only the round that must keep the entry can compare the file as a whole. It closes the
        // file for that and then opens it once more, because the next round begins by writing to
        // it.
        if (c.kept) {
            m_session.CloseFileUser(m_file);
            EXPECT_EQ(ReadAll(path), before);
            ASSERT_FALSE(m_session.OpenFileUser(m_file, { path }));
            m_fu = dynamic_cast<Vireo::TNFileUser*>(m_file.get());
            ASSERT_NE(m_fu, nullptr);
        }
    }
}

}

namespace {

// Five fields of an unindexed text field of the patients on the form.
class AutoCompleteTest : public SelectionPropMgrTest {
protected:
    // A plain field with the default definition and no index, so that turning on auto-completion
    // has something to ask about. As in the other fixture, the occurrence leads to the table that
    // gets the field.
    void PrepareLayout(Vireo::TNLayout&) override
    {
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t table = schema.GetAliasTable(schema.FindTableAlias(u"Patients"));
        uint64_t field = 0;
        ASSERT_FALSE(schema.CreateField(table, u"Remarks", Vireo::DBFieldDefinition(), field));
    }
    // Adds the fields to the window's layout and marks them selected without running an analysis.
    // The pointers returned belong to the store and are good for as long as the layout keeps those
    // objects. The check inside is an EXPECT because a fatal assertion cannot be used in a
    // function that returns a value.
    std::vector<Vireo::FieldLayoutObject*> AddRemarkFields(int count)
    {
        std::vector<Vireo::FieldLayoutObject*> fields;
        Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
        for (int i = 0; i < count; ++i) {
            LO::Key key = 0;
            EXPECT_FALSE(store.AddObject(LO::Create(LO::kField), LO::kNoObjectKey, &key));
            auto& field = static_cast<Vireo::FieldLayoutObject&>(Object(key));
            field.SetFieldName(u"Patients::Remarks");
            store.SetFlags(key, field.GetFlags() | LO::kSelected);
            fields.push_back(&field);
        }
        return fields;
    }
};

TEST_F(AutoCompleteTest, TurningAutoCompleteOnAsksOncePerPass)
{
    NSModalAnswers::clear();
    const auto fields = AddRemarkFields(5);
    // No analysis has run for these fields, so the property by which the formatter learns of a
    // multiple selection is set by hand.
    m_w->GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kSelectionContainsMultipleItems)->SetValueBool(true, true);
    const PropFieldFormatter& formatter = PropFieldFormatter::GetFormatter();
    PropBool on(PropBase::kFieldAutoComplete, &formatter);
    on.SetValueBool(true);
    // The alert's second button allows.
    for (NSModalResponse answer : { NSAlertSecondButtonReturn, NSAlertFirstButtonReturn }) {
        // The flags start empty in both rounds. Otherwise the fields allowed in the first round
        // would still be on when the second one refuses.
        for (auto* field : fields)
            field->SetFieldFlags(0);
        // Exactly one answer for five fields. A second question would find the queue empty, and
        // none at all would leave the answer unused.
        NSModalAnswers::push({ answer, 0, {} });
        // The answer is remembered for the rest of the pass. The reset begins a new pass; without
        // it the second round would go by the answer of the first and ask nothing.
        PropFormatter::ResetAllFormatters();
        for (auto* field : fields)
            EXPECT_TRUE(formatter.ApplyFormat(on, field, m_w));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "asked";
        // The one answer holds for all five fields: the flag is set in each of them or in none.
        for (auto* field : fields)
            EXPECT_EQ(bool(field->GetFieldFlags() & Vireo::FieldLayoutObject::kAutoComplete), answer == NSAlertSecondButtonReturn)
                << answer;
        EXPECT_TRUE(formatter.GetNeedsLayoutViewUpdate());
    }

    // Turning it off, or a field whose display cannot complete, asks nothing.
    PropBool off(PropBase::kFieldAutoComplete, &formatter);
    off.SetValueBool(false);
    // No answer is queued from here on. The flag is set by hand first, so that turning it off has
    // something to remove.
    fields[0]->SetFieldFlags(Vireo::FieldLayoutObject::kAutoComplete);
    PropFormatter::ResetAllFormatters();
    EXPECT_TRUE(formatter.ApplyFormat(off, fields[0], m_w));
    EXPECT_FALSE(fields[0]->GetFieldFlags() & Vireo::FieldLayoutObject::kAutoComplete);
    fields[1]->SetFieldFlags(0);
    // A concealed field cannot complete what is typed. The property still counts as dealt with,
    // but the flag stays off and no question comes up.
    fields[1]->SetDisplayType(Vireo::FieldLayoutObject::kConcealed);
    EXPECT_TRUE(formatter.ApplyFormat(on, fields[1], m_w)) << "matched, nothing changed";
    EXPECT_FALSE(fields[1]->GetFieldFlags() & Vireo::FieldLayoutObject::kAutoComplete);
}

TEST_F(AutoCompleteTest, OneFieldAsksAboutItsOwnDefinition)
{
    NSModalAnswers::clear();
    // With one field there is no multiple selection to set up, and the question is about that
    // field's own definition.
    auto* field = AddRemarkFields(1).front();
    const PropFieldFormatter& formatter = PropFieldFormatter::GetFormatter();
    PropBool on(PropBase::kFieldAutoComplete, &formatter);
    on.SetValueBool(true);
    NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, {} });
    PropFormatter::ResetAllFormatters();
    EXPECT_TRUE(formatter.ApplyFormat(on, field, m_w));
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    EXPECT_TRUE(field->GetFieldFlags() & Vireo::FieldLayoutObject::kAutoComplete);

    // A field with an index asks nothing.
    auto& last = static_cast<Vireo::FieldLayoutObject&>(Object(kLastName));
    Vireo::DBFieldDefinition def;
    ASSERT_NE(Vireo::ActiveObjectBase::ResolveField(*m_w, last, def), 0u);
    // Checked only where the primary file's field really has an index. ResolveField fills in the
    // definition, and its nonzero result says that the field was found. No answer is queued, so
    // the flag has to be set without asking.
    if (def.IsIndexed()) {
        PropFormatter::ResetAllFormatters();
        EXPECT_TRUE(formatter.ApplyFormat(on, &last, m_w));
        EXPECT_TRUE(last.GetFieldFlags() & Vireo::FieldLayoutObject::kAutoComplete);
    }
}

// What the C library's locale program gives for a locale's currency.
std::string LocaleCurrency(const char* locale)
{
    // The error output is dropped, since the program complains there when a locale is not
    // installed and then goes on with the plain C one. The caller has to tell that case apart by
    // comparing with what C gives.
    const std::string command = std::string("LC_ALL=") + locale + " locale currency_symbol 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[64] = {};
    if (!pipe || !std::fgets(buffer, sizeof buffer, pipe.get()))
        return {};
    std::string out = buffer;
    // Takes the line end off, and also spaces, which some locales keep behind their symbol.
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

TEST_F(SelectionPropMgrTest, TheDefaultNumberFormatFollowsTheLocalesCurrency)
{
    const std::string euro = LocaleCurrency("de_DE.UTF-8");
    // An empty answer or the same one as for C means that the locale is not there. The test is
    // then skipped, because no symbol would be left to recognise.
    if (euro.empty() || euro == LocaleCurrency("C"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/setup makes it)";
    // The window's locale is the one that decides here, and the expected symbol came from the C
    // library. The two sources are independent, so the table of locales in the program is checked
    // as well.
    m_w->GetLayoutObjectRenderProxyManager()->SetLocale(Vireo::DBLocale { "de_DE" });
    SelectionPropMgr& manager = m_w->GetSelectionPropMgr();
    PropGroup& props = manager.GetPropGroup();
    Prop& format = *props.GetProp(PropBase::kNumFormatTypeCombined);
    Prop& currency = *props.GetProp(PropBase::kNumCurrencySymbol);
    // The symbol's place is set to leading before the loop, so a trailing place in the result can
    // have come only from the locale.
    props.GetProp(PropBase::kNumSymbolPosition)->SetValueUShort(Vireo::TNumericStyle::kSymbolLeading, true);
    const struct {
        uint16_t type;
        std::string symbol;
        // Only one row changes: the general format with the locale's own symbol. Another symbol,
        // the placeholder, a format that already is a currency and a decimal one all keep the type
        // they came with.
        uint16_t shown;
    } cases[] = {
        { 0, euro, 0x204 },                // the locale's symbol after the amount, as de_DE places it
        { 0, "$", 0 },                     // another symbol: as it is
        { 0x200, "#", 0 },                 // the placeholder of a currency format
        { 0x200, euro, 0x200 },
        { 0x010, euro, 0x010 },            // a decimal format keeps its type
    };
    for (const auto& c : cases) {
        format.SetValueUShort(c.type, true);
        currency.SetValueUnistring(Vireo::unistring::FromUTF8(c.symbol), true);
        manager.UpdateDefaultNumberFormat();
        EXPECT_EQ(format.GetValueUShort(), c.shown) << c.type << " " << c.symbol;
    }
    EXPECT_EQ(PropNumberFormatter::WindowLocale(*m_w).CurrencySymbol().ToUTF8(), euro);
}

// The negative-number menu shows the sample in each style; the currency
// menu puts the symbol before, inside and after the sample's signs, and
// as entered begins with "None".
TEST_F(SelectionPropMgrTest, TheNumberMenusShowTheSampleInEachNegativeStyleAndEachCurrencyPlace)
{
    const UnistringVectorValue negatives = LayoutObjectAnalyzer::GetNumNegativeStrings(*m_w);
    EXPECT_TRUE(negatives == (UnistringVectorValue { u"-123", u"123-", u"(123)", u"<123>", u"123▲", u"▲123" }));
    // The word for the first entry comes from the program's resources. It must not be empty, or
    // the rows that expect it would compare against nothing.
    const Vireo::unistring none = XGetResString(329, 396);
    ASSERT_FALSE(none.empty());
    const struct {
        uint8_t style;
        const char16_t* sample;
        // When set, the first entry is the word for none in place of the bare sample; the places
        // for the symbol behind it are the same.
        bool asEntered;
        // A sign on one side gives three places: before all, between sign and digits, and after
        // all, as -123 gives €-123, -€123 and -123€. Brackets have an inner place at both ends and
        // so give four: €(123), (€123), (123€) and (123)€. A style that is not known gives the
        // sample alone.
        UnistringVectorValue expected;
    } cases[] = {
        { 0, u"-123", false, { u"-123", u"€-123", u"-€123", u"-123€" } },
        { 5, u"▲123", true, { none, u"€▲123", u"▲€123", u"▲123€" } },
        { 1, u"123-", false, { u"123-", u"€123-", u"123€-", u"123-€" } },
        { 4, u"123▲", false, { u"123▲", u"€123▲", u"123€▲", u"123▲€" } },
        { 2, u"(123)", false, { u"(123)", u"€(123)", u"(€123)", u"(123€)", u"(123)€" } },
        { 3, u"<123>", true, { none, u"€<123>", u"<€123>", u"<123€>", u"<123>€" } },
        { 6, u"-123", false, { u"-123" } },
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(LayoutObjectAnalyzer::GetNumNotationStrings(u"€", c.sample, c.style, c.asEntered) == c.expected)
            << int(c.style);
    }
}

// A selected number field shows its number format, with its negative
// styles and currency places; an edit reaches it through the number
// formatter and shows the value in the new style.
TEST_F(SelectionPropMgrTest, ASelectedNumberFieldShowsItsNumberFormatAndTakesAnEdit)
{
    using N = Vireo::TNumericStyle;
    constexpr LO::Key kQuantity = 18, kAmount = 25;
    // A reference into the object, kept for the whole test. The edits below change the same object
    // in place, so the reference shows their results directly.
    N& amount = Object(kAmount).GetBaseExtendedAttrs().number;
    amount.flags = N::kCurrency | N::kFixedDecimals | N::kSymbolLeading | N::kUseNegativeColor;
    amount.currency = u"€";
    amount.negativeStyle = Vireo::ApplyFormat::kAngleBrackets;
    // The colour is packed with red in the highest byte, then green, blue and alpha. 0x33 out of
    // 255 is 0.2 for red, 0x99 gives 0.6 for blue, and 0xFF is opaque.
    amount.negativeColor = 0x336699FF;
    Select({ kAmount });
    EXPECT_EQ(Proxy(PropBase::kNumFormatTypeCombined).GetValueUShort(), N::kCurrency);
    EXPECT_EQ(Proxy(PropBase::kNumSymbolPosition).GetValueUShort(), N::kSymbolLeading);
    EXPECT_EQ(Proxy(PropBase::kNumNegativeStyle).GetValueUChar(), Vireo::ApplyFormat::kAngleBrackets);
    EXPECT_TRUE(Proxy(PropBase::kNumFixedDecimalPt).GetValueBool());
    EXPECT_TRUE(Proxy(PropBase::kNumDecimalPtChar).GetApplicable());
    const Vireo::TNStyle::Color color = Proxy(PropBase::kNumNegativeColor).GetValueColor();
    EXPECT_FLOAT_EQ(color.red, 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(color.blue, 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(color.alpha, 1);
    // The menu of negative styles is the same for the window as a whole, so the property must hold
    // what the analyzer gives when asked directly.
    const UnistringVectorValue negatives = LayoutObjectAnalyzer::GetNumNegativeStrings(*m_w);
    EXPECT_TRUE(Proxy(PropBase::kNumNegativeStrings).GetValueUnistringVector() == negatives);
    // The bracketed style shows the places of the parenthesised sample.
    EXPECT_TRUE(Proxy(PropBase::kNumSymbolPositionStrings).GetValueUnistringVector()
        == LayoutObjectAnalyzer::GetNumNotationStrings(u"€", negatives[2], Vireo::ApplyFormat::kAngleBrackets, false));

    const size_t steps = m_w->GetCommandManager().UndoCount();
    // An edit through the proxy goes by the number formatter into the object and is one undo step.
    // The other parts of the format stay: -7 then reads €7.00▲, still with the symbol in front and
    // two decimals, and with the triangle behind.
    Proxy(PropBase::kNumNegativeStyle).SetValueUChar(Vireo::ApplyFormat::kTrailingTriangle);
    EXPECT_EQ(amount.negativeStyle, Vireo::ApplyFormat::kTrailingTriangle);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps + 1);
    EXPECT_EQ(Vireo::ApplyFormat::FormatNumber(-7, amount, {}), Vireo::unistring(u"€7.00▲"));
    Select({ kAmount });
    EXPECT_EQ(Proxy(PropBase::kNumNegativeStyle).GetValueUChar(), Vireo::ApplyFormat::kTrailingTriangle) << "read back";
    // With the system's settings in force, the decimal and thousands characters come from the
    // locale, and the fields for typing them are not offered.
    Proxy(PropBase::kNumUseSysSettings).SetValueBool(true);
    EXPECT_FALSE(Proxy(PropBase::kNumDecimalPtChar).GetApplicable()) << "the locale gives the separators";
    EXPECT_FALSE(Proxy(PropBase::kNumThousandsSep).GetApplicable());

    // Two number fields in different styles; a text field shows no number format.
    Select({ kQuantity, kAmount });
    // The styles differ because the edit above changed just one of the two fields. The list of
    // style samples does not depend on the field and must not turn mixed with them.
    EXPECT_TRUE(Proxy(PropBase::kNumNegativeStyle).GetMixed());
    EXPECT_FALSE(Proxy(PropBase::kNumNegativeStrings).GetMixed()) << "the same texts for every field";
    Select({ kLastName });
    for (PropBase::Key key : { PropBase::kNumFormatTypeCombined, PropBase::kNumNegativeStyle, PropBase::kNumNegativeStrings })
        EXPECT_FALSE(Proxy(key).GetApplicable()) << key;
}

// Choosing a custom date where the file and the window are Japanese gives
// the Japanese month and weekdays, the weekday followed by its sign.
TEST_F(SelectionPropMgrTest, ACustomDateTakesTheJapaneseElementsOnlyWhereDatesAreJapanese)
{
    using D = Vireo::TDateStyle;
    // Built without a formatter of its own, because the date formatter is called on it directly.
    auto formatType = std::make_unique<PropUShort>(PropBase::kDateFormatType, nullptr);
    const PropDateFormatter& dates = PropDateFormatter::GetFormatter();
    const Vireo::unistring sign = XGetResString(329, 2282);
    ASSERT_FALSE(sign.empty());
    const struct {
        const char* file;
        const char* window;
        uint16_t type;
        // True in one row only. It takes a Japanese file, a Japanese window and the custom type
        // together; each of the other rows breaks one of the three.
        bool japanese;
    } cases[] = {
        { "ja_JP", "ja_JP", D::kCustom, true },
        { "ja_JP", "en_US", D::kCustom, false },
        { "en_US", "ja_JP", D::kCustom, false },
        { "ja_JP", "ja_JP", D::kNumeric, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.window + " " + std::to_string(c.type));
        ASSERT_FALSE(m_fu->GetFile().SetLocale(Vireo::DBLocale { c.file }));
        m_w->GetLayoutObjectRenderProxyManager()->SetLocale(Vireo::DBLocale { c.window });
        EXPECT_EQ(PropDateFormatter::GetUseJDateFormat(*m_w), std::string(c.file) == "ja_JP" && std::string(c.window) == "ja_JP");
        // The formatter is applied to a set of default attributes instead of an object, the second
        // of its two targets. It is built anew for each row, so no row sees the elements of
        // another.
        TSelectionAttrs attrs;
        D& date = attrs.GetExtendedAttrs().date;
        // Three elements that have a Japanese counterpart and the year, which has none. The
        // numeric month becomes the month name, the weekday letter and the short weekday become
        // the two Japanese forms, and the year is left alone.
        const uint32_t before[] = { D::kWeekdayLetter, D::kMonthNumber, D::kWeekdayAbbrev, D::kYear };
        std::copy(std::begin(before), std::end(before), date.elements);
        // Five separators surround four elements: one before the first and one after each.
        const Vireo::unistring seps[] = { u"", u"", u"-", u"", u"" };
        std::copy(std::begin(seps), std::end(seps), date.separators);
        formatType->SetValueUShort(c.type);
        ASSERT_TRUE(dates.ApplyFormat(*formatType, attrs, m_w));
        EXPECT_EQ(date.formatType, c.type);
        const uint32_t japanese[] = { D::kJWeekday, D::kMonthName, D::kJWeekdayBracketed, D::kYear };
        EXPECT_TRUE(std::equal(std::begin(date.elements), std::end(date.elements),
            c.japanese ? std::begin(japanese) : std::begin(before)));
        // The sign goes into the place after the first element, which holds the plain weekday. The
        // bracketed weekday gets no sign, and the hyphen set before it stays where it was.
        const Vireo::unistring after[] = { u"", c.japanese ? sign : Vireo::unistring(), u"-", u"", u"" };
        EXPECT_TRUE(std::equal(std::begin(date.separators), std::end(date.separators), std::begin(after)));
    }
    // Without a window nothing is Japanese.
    TSelectionAttrs attrs;
    attrs.GetExtendedAttrs().date.elements[0] = D::kMonthNumber;
    formatType->SetValueUShort(D::kCustom);
    // A null window is allowed. There is no locale to ask then, so the custom type is accepted and
    // the numeric month stays as it is.
    ASSERT_TRUE(dates.ApplyFormat(*formatType, attrs, nullptr));
    EXPECT_EQ(attrs.GetExtendedAttrs().date.elements[0], D::kMonthNumber);
}

// The inspector's menus of custom date elements and separators: the
// elements show themselves on the sample date between separator lines, and
// the Japanese elements and separators come only where dates are Japanese.
// The keyboard types and spacing units have a text for every entry.
TEST_F(SelectionPropMgrTest, TheDateMenusTakeTheJapaneseEntriesOnlyWhereDatesAreJapanese)
{
    using D = Vireo::TDateStyle;
    for (const bool japanese : { false, true }) {
        SCOPED_TRACE(japanese);
        // File and window get the same locale in both rounds, since the Japanese entries need the
        // two to agree.
        const Vireo::DBLocale locale { japanese ? "ja_JP" : "en_US" };
        ASSERT_FALSE(m_fu->GetFile().SetLocale(locale));
        m_w->GetLayoutObjectRenderProxyManager()->SetLocale(locale);
        ASSERT_EQ(PropDateFormatter::GetUseJDateFormat(*m_w), japanese);

        const UnistringKeyVectorValue elements = LayoutObjectAnalyzer::GetDateElementStrings(*m_w);
        EXPECT_EQ(elements.size(), japanese ? 22u : 15u);
        ASSERT_GE(elements.size(), 2u);
        EXPECT_EQ(elements[0].first, 0);
        EXPECT_EQ(elements[0].second, XGetResString(329, 193));
        // Collects the codes to show that none comes twice. Separator lines are the exception:
        // they share one code, so only the first of them goes in.
        std::set<int32_t> codes;
        for (const auto& [code, text] : elements) {
            if (code == LayoutObjectAnalyzer::kSeparatorKey)
                EXPECT_TRUE(text == u"-") << text.ToUTF8();
            else
                EXPECT_FALSE(text.empty()) << code;
            // insert reports false for a code that is already there, and that is accepted for the
            // separator line alone.
            EXPECT_TRUE(codes.insert(code).second || code == LayoutObjectAnalyzer::kSeparatorKey) << code;
        }
        EXPECT_EQ(codes.count(D::kJWeekday) + codes.count(D::kEraNameAndYear), japanese ? 2u : 0u);
        // Fifteen entries with twelve different codes mean that the line's code is used four
        // times. The Japanese menu has twenty-two entries and nineteen codes, so again four lines,
        // with seven more elements between them.
        EXPECT_EQ(codes.size(), japanese ? 19u : 12u) << "every element once, and the separator line";
        // Gives an empty text for a code that is not in the menu, so a missing element fails the
        // comparison instead of reading past the end.
        const auto shown = [&elements](uint32_t code) {
            const auto it = std::find_if(elements.begin(), elements.end(),
                [code](const auto& e) { return e.first == int32_t(code); });
            return it == elements.end() ? std::string() : it->second.ToUTF8();
        };
        // Each element shows its own part of the sample date, which is 23 November 2025.
        EXPECT_EQ(shown(D::kYear), "2025");
        EXPECT_EQ(shown(D::kDayNumber), "23");
        EXPECT_EQ(shown(D::kMonthNumber), "11");

        const UnistringVectorValue separators = LayoutObjectAnalyzer::GetDateSepStrings(*m_w);
        EXPECT_EQ(separators.size(), japanese ? 16u : 12u);
        ASSERT_GE(separators.size(), 2u);
        // The first two entries are words for something that cannot be seen in a menu. The
        // conversion turns them into what is stored: no separator for the first and a single space
        // for the second.
        EXPECT_TRUE(PropDateFormatter::ConvertSpecialDateSepStrings(separators[0]).empty());
        EXPECT_TRUE(PropDateFormatter::ConvertSpecialDateSepStrings(separators[1]) == u" ");
        // A set drops equal texts, so the same size means that no two menu entries look alike.
        EXPECT_EQ(std::set<Vireo::unistring>(separators.begin(), separators.end()).size(), separators.size());
        for (const Vireo::unistring& text : separators)
            EXPECT_TRUE(!text.empty() && text.size() <= 8) << text.ToUTF8();
        // The weekday sign is the last entry in the Japanese menu and is not last in the other.
        EXPECT_EQ(separators.back() == XGetResString(329, 2282), japanese);
    }
    const UnistringKeyVectorValue keyboards = LayoutObjectAnalyzer::GetKeyboardTypeStrings();
    ASSERT_EQ(keyboards.size(), 9u);
    for (size_t k = 0; k < keyboards.size(); ++k) {
        // Key and position are the same in this menu, so the position shown for a field can be
        // checked against its stored type.
        EXPECT_EQ(keyboards[k].first, int32_t(k));
        EXPECT_FALSE(keyboards[k].second.empty()) << k;
    }
    using P = Vireo::ParagraphStyle;
    for (P::SpaceUnits units : { P::kLines, P::kPoints, P::kCentimeters, P::kInches })
        EXPECT_FALSE(LayoutObjectAnalyzer::GetPgfSpaceUnitString(units).empty()) << units;
    // A number that is no unit gives an empty text and not the name of some other unit.
    EXPECT_TRUE(LayoutObjectAnalyzer::GetPgfSpaceUnitString(P::SpaceUnits(7)).empty());
}

// The keyboard-type menu fills from the selected fields and shows the
// position of their type; a choice in it reaches every selected field.
TEST_F(SelectionPropMgrTest, TheKeyboardTypeMenuFillsFromTheSelectedFieldsAndReachesThem)
{
    // Looked up at each use, because the test reads the fields again after the proxy has changed
    // them.
    auto field = [&](LO::Key key) -> Vireo::FieldLayoutObject& { return dynamic_cast<Vireo::FieldLayoutObject&>(Object(key)); };
    const struct {
        uint8_t first, second;
        int32_t shown;
        // Equal types show their position, and different ones show that of the first field and are
        // mixed. A type of 12 has no entry among the nine of the menu: it shows as the first
        // entry, and beside a field of type 0 it does not count as different.
        bool mixed;
    } cases[] = { { 0, 0, 0, false }, { 3, 3, 3, false }, { 2, 5, 2, true }, { 12, 0, 0, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.first) << " " << int(c.second));
        field(kLastName).SetKeyboardType(c.first);
        field(kFirstName).SetKeyboardType(c.second);
        Select({ kLastName, kFirstName });
        EXPECT_TRUE(Proxy(PropBase::kFieldKeyboardTypeStrings).GetValueUnistringKeyVector()
            == LayoutObjectAnalyzer::GetKeyboardTypeStrings());
        EXPECT_TRUE(Proxy(PropBase::kFieldKeyboardType).GetApplicable());
        EXPECT_EQ(Proxy(PropBase::kFieldKeyboardType).GetValueInt(), c.shown);
        EXPECT_EQ(Proxy(PropBase::kFieldKeyboardType).GetMixed(), c.mixed);
    }

    const size_t steps = m_w->GetCommandManager().UndoCount();
    // One choice changes both fields in one step. Afterwards they agree, so the mixture that other
    // rows produced must be gone from the readout as well.
    Proxy(PropBase::kFieldKeyboardType).SetValueInt(4);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps + 1);
    for (LO::Key key : { kLastName, kFirstName })
        EXPECT_EQ(field(key).GetKeyboardType(), 4) << key;
    EXPECT_EQ(Proxy(PropBase::kFieldKeyboardType).GetValueInt(), 4) << "read back";
    EXPECT_FALSE(Proxy(PropBase::kFieldKeyboardType).GetMixed());

    // Without a field the menu is empty and its setting unusable.
    Select({ kLabels[0] });
    // The menu is filled by fields only. When a label alone is selected the list has to be
    // emptied, or the entries of the earlier selection would still be offered.
    EXPECT_TRUE(Proxy(PropBase::kFieldKeyboardTypeStrings).GetValueUnistringKeyVector().empty());
    EXPECT_FALSE(Proxy(PropBase::kFieldKeyboardType).GetApplicable());
}

// The date element and separator menus fill where a selected object shows
// dates: a date field, or a text of merged values. The elements and
// separators chosen there reach the selected objects.
TEST_F(SelectionPropMgrTest, TheDateMenusFillWhereTheSelectionShowsDatesAndTheirChoicesReachIt)
{
    using D = Vireo::TDateStyle;
    constexpr LO::Key kBirthDate = 8;
    auto date = [&](LO::Key key) -> const D& { return Object(key).GetBaseExtendedAttrs().date; };
    auto& label = dynamic_cast<Vireo::TextLayoutObject&>(Object(kLabels[0]));
    const struct {
        std::vector<LO::Key> keys;
        // Flags for the label, which make the difference between the first row and the last: as
        // plain text it shows no dates, but once its text is marked as expanded it may hold a
        // merged date and gets the menus on its own.
        uint32_t labelFlags;
        bool shown;
    } cases[] = { { { kLastName, kLabels[0] }, 0, false }, { { kLastName, kBirthDate }, 0, true },
        { { kLabels[0] }, Vireo::ITextFlags::kExpanded, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys.front() << " " << c.keys.back() << " " << c.labelFlags);
        label.SetTextFlags(c.labelFlags);
        // In the second row one date field is enough for the whole selection, although the other
        // field holds text.
        Select(c.keys);
        EXPECT_EQ(!Proxy(PropBase::kDateElementStrings).GetValueUnistringKeyVector().empty(), c.shown);
        EXPECT_EQ(!Proxy(PropBase::kDateElementSepStrings).GetValueUnistringVector().empty(), c.shown);
        for (PropBase::Key key : { PropBase::kDateFormatType, PropBase::kDateElement0, PropBase::kDateElementSep4 })
            EXPECT_EQ(Proxy(key).GetApplicable(), c.shown) << key;
    }
    // Makes the label plain again, so the sections below depend on the date field alone.
    label.SetTextFlags(0);

    Select({ kBirthDate });
    EXPECT_TRUE(Proxy(PropBase::kDateElementStrings).GetValueUnistringKeyVector()
        == LayoutObjectAnalyzer::GetDateElementStrings(*m_w));
    const UnistringVectorValue separators = LayoutObjectAnalyzer::GetDateSepStrings(*m_w);
    EXPECT_TRUE(Proxy(PropBase::kDateElementSepStrings).GetValueUnistringVector() == separators);
    EXPECT_EQ(Proxy(PropBase::kDateElement1).GetValueUShort(), date(kBirthDate).elements[1]);
    EXPECT_TRUE(Proxy(PropBase::kDateElementSep1).GetValueUnistring() == date(kBirthDate).separators[1]);
    // The one separator character belongs to numeric dates only.
    for (const auto& [type, separated] : { std::pair { D::kAsEntered, false }, { D::kNumeric, true }, { D::kCustom, false } }) {
        // Each type is chosen through the proxy and has to be in the object before the separator
        // is looked at. The last one chosen is custom, and the elements edited below start from
        // there.
        Proxy(PropBase::kDateFormatType).SetValueUShort(type);
        EXPECT_EQ(date(kBirthDate).formatType, type);
        EXPECT_EQ(Proxy(PropBase::kDateFormatAsSep).GetApplicable(), separated) << int(type);
    }

    Proxy(PropBase::kDateElement0).SetValueUShort(D::kYear);
    // The menu hands over the text it shows. The first entry, a word for none, must be stored as
    // an empty separator and the second as a space; the words themselves must never reach a
    // layout.
    Proxy(PropBase::kDateElementSep1).SetValueUnistring(separators[0]);
    Proxy(PropBase::kDateElementSep2).SetValueUnistring(separators[1]);
    EXPECT_EQ(date(kBirthDate).elements[0], uint32_t(D::kYear));
    EXPECT_TRUE(date(kBirthDate).separators[1].empty()) << "the menu's first entry is no separator";
    EXPECT_TRUE(date(kBirthDate).separators[2] == u" ");
    EXPECT_EQ(Proxy(PropBase::kDateElement0).GetValueUShort(), D::kYear) << "read back";

    // A second date field with other elements makes them mixed.
    constexpr LO::Key kVisitDate = 16;
    // Makes sure that the second date field differs in its first element, since otherwise there
    // would be nothing to call mixed.
    ASSERT_NE(date(kVisitDate).elements[0], uint32_t(D::kYear));
    Select({ kBirthDate, kVisitDate });
    EXPECT_TRUE(Proxy(PropBase::kDateElement0).GetMixed());
    EXPECT_EQ(Proxy(PropBase::kDateElementStrings).GetValueUnistringKeyVector().size(),
        LayoutObjectAnalyzer::GetDateElementStrings(*m_w).size()) << "built once, not mixed";
    EXPECT_FALSE(Proxy(PropBase::kDateElementStrings).GetMixed());
}

// The date format type menu: as entered, each other type as it shows the
// sample date in the separator the inspector holds (types that show alike
// once), then custom and the two system dates. A pass without a date
// still gives it its first entry.
TEST_F(SelectionPropMgrTest, TheDateFormatTypeMenuShowsEachTypeOnceAsItShowsTheSampleDate)
{
    using D = Vireo::TDateStyle;
    constexpr LO::Key kBirthDate = 8;
    // Asked for the first entry only, the analyzer gives as entered by itself. The same one-entry
    // list is expected at the end for a selection without a date.
    const UnistringKeyVectorValue first = LayoutObjectAnalyzer::GetDateFormatTypeStrings(*m_w, true);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].first, 0);
    EXPECT_TRUE(first[0].second == XGetResString(329, 169));

    // Three separators in turn, set directly on the object. The samples have to be built with the
    // one the selected field holds and not with a fixed character.
    for (char16_t separator : { u'/', u'-', u'.' }) {
        SCOPED_TRACE(int(separator));
        D& date = Object(kBirthDate).GetBaseExtendedAttrs().date;
        date.formatType = D::kNumeric;
        date.separator = separator;
        Select({ kBirthDate });
        const UnistringKeyVectorValue types = Proxy(PropBase::kDateFormatTypeStrings).GetValueUnistringKeyVector();
        ASSERT_GE(types.size(), 6u);
        EXPECT_TRUE(types.front() == first.front());
        // Whatever the middle of the menu holds, the last three entries are fixed: custom and the
        // two system dates.
        const std::vector<int32_t> tail { types[types.size() - 3].first, types[types.size() - 2].first, types.back().first };
        EXPECT_EQ(tail, (std::vector<int32_t> { 1, 8, 9 }));
        std::vector<int32_t> sampled;
        // The middle runs from the second entry to the fourth from the end, between as entered and
        // the fixed three.
        for (size_t i = 1; i + 3 < types.size(); ++i)
            sampled.push_back(types[i].first);
        // The menu has an order of its own, in which 7 comes right after 2. Types that show alike
        // are left out, so the check is whether the codes found appear in this order, with gaps
        // allowed: 2, 3, 4 is fine and 3, 2 is not.
        const std::vector<int32_t> order { 2, 7, 3, 4, 5, 6 };
        EXPECT_TRUE(std::includes(order.begin(), order.end(), sampled.begin(), sampled.end(),
            [&order](int32_t a, int32_t b) { return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b); }))
            << "the sampled types keep their order";
        std::set<Vireo::unistring> texts;
        for (const auto& entry : types)
            texts.insert(entry.second);
        EXPECT_EQ(texts.size(), types.size()) << "no two entries show alike";
        // The numeric entry has to contain the separator just set, which ties the sample to the
        // field's setting.
        const auto numeric = std::find_if(types.begin(), types.end(), [](const auto& e) { return e.first == D::kNumeric; });
        ASSERT_NE(numeric, types.end());
        EXPECT_NE(numeric->second.find(separator), Vireo::unistring::npos) << numeric->second.ToUTF8();
        // Types 5 and 6 show the sample as type 7 does here.
        EXPECT_LE(std::count_if(types.begin(), types.end(), [](const auto& e) { return e.first >= 5 && e.first <= 7; }), 1);
    }

    Select({ kLabels[0] });
    EXPECT_TRUE(Proxy(PropBase::kDateFormatTypeStrings).GetValueUnistringKeyVector() == first);
}

// A selected field's behaviour, read from its flags, display type and
// definition; what does not apply to it is not applicable.
TEST_F(SelectionPropMgrTest, ASelectedFieldsSettingsShowWithWhatAppliesToItsKindAndDisplay)
{
    using F = Vireo::FieldLayoutObject;
    auto& field = dynamic_cast<F&>(Object(kLastName));
    struct Expect {
        PropBase::Key key;
        // The value counts only where the property is applicable and holds a yes or no; in the
        // other rows it is there to fill the column.
        bool applicable, value;
    };
    // Several of these flags say no to something, so the inspector shows the reverse: with no
    // entry in Browse mode set, entry reads false, and the same goes for spelling and value-list
    // formatting. The other flags show as they are.
    const uint32_t many = F::kNoEntryInBrowse | F::kSelectAllOnEntry | F::kTabToNext | F::kNoVisualSpellCheck
        | F::kAutoComplete | F::kVerticalScrollBar | F::kShowHideArrow | F::kNoValueListFormatting;
    const struct {
        const char16_t* name;
        uint8_t display;
        uint32_t flags;
        const char16_t* valueList;
        std::vector<Expect> expect;
    } cases[] = {
        { u"Patients::LastName", F::kEditBox, 0, u"",
            { { PropBase::kFieldBrowseModeEntry, true, true }, { PropBase::kFieldSelectAllOnEntry, true, false },
                { PropBase::kFieldExitOnTab, true, false }, { PropBase::kFieldVisualSpellCheck, true, true },
                { PropBase::kFieldAutoComplete, true, false }, { PropBase::kFieldIncludeEditItem, false, false },
                { PropBase::kFieldVScrollBar, true, false }, { PropBase::kFieldIncludeShowHide, true, false },
                { PropBase::kFieldOverrideFormattingWithValueList, true, true },
                { PropBase::kFieldVisualSpellCheckEnable, true, true }, { PropBase::kFieldControlStyle, true, false } } },
        { u"Patients::LastName", F::kEditBox, many, u"",
            { { PropBase::kFieldBrowseModeEntry, true, false }, { PropBase::kFieldSelectAllOnEntry, true, true },
                { PropBase::kFieldExitOnTab, true, true }, { PropBase::kFieldVisualSpellCheck, true, false },
                { PropBase::kFieldAutoComplete, true, true }, { PropBase::kFieldVScrollBar, true, true },
                { PropBase::kFieldIncludeShowHide, true, true },
                { PropBase::kFieldOverrideFormattingWithValueList, true, false } } },
        // Concealed: no typing aids.
        { u"Patients::LastName", F::kConcealed, many, u"",
            { { PropBase::kFieldAutoComplete, false, false }, { PropBase::kFieldInputMethodMode, false, false },
                { PropBase::kFieldSelectAllOnEntry, false, false }, { PropBase::kFieldVScrollBar, false, false },
                { PropBase::kFieldVisualSpellCheckEnable, true, false } } },
        // A list of custom values can be edited from its drop-down.
        { u"Patients::InsuranceCarrier", F::kDropDownList, F::kEditItem, u"Carriers",
            { { PropBase::kFieldIncludeEditItem, true, true }, { PropBase::kFieldAutoComplete, true, false } } },
        // A date shows its values in a list only for auto-completion.
        { u"Patients::BirthDate", F::kEditBox, F::kAutoComplete, u"",
            { { PropBase::kFieldAutoComplete, false, false } } },
        { u"Patients::BirthDate", F::kDropDownList, F::kAutoComplete, u"",
            { { PropBase::kFieldAutoComplete, true, true }, { PropBase::kFieldIncludeEditItem, true, false } } },
        // A container takes no scroll bar, list options or control style.
        { u"Patients::Photo", F::kEditBox, many, u"",
            { { PropBase::kFieldVScrollBar, false, false }, { PropBase::kFieldIncludeShowHide, false, false },
                { PropBase::kFieldIncludeOtherItem, false, false }, { PropBase::kFieldAutoComplete, false, false },
                { PropBase::kFieldControlStyle, false, false }, { PropBase::kFieldBrowseModeEntry, true, false } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << Vireo::unistring(c.name).ToUTF8() << " display " << int(c.display) << " flags "
                                        << c.flags);
        // Name, display, flags and value list are all set in each row, so nothing is carried over
        // from the row before.
        field.SetFieldName(c.name);
        field.SetDisplayType(c.display);
        field.SetFieldFlags(c.flags);
        field.SetValueList(c.valueList);
        Select({ kLastName });
        for (const Expect& e : c.expect) {
            EXPECT_EQ(Proxy(e.key).GetApplicable(), e.applicable) << e.key;
            // Type 1 marks a property that holds a yes or no. Others, such as the control style,
            // are checked for being applicable and not for their value.
            if (e.applicable && Proxy(e.key).GetType() == 1) {
                EXPECT_EQ(Proxy(e.key).GetValueBool(), e.value) << e.key;
            }
        }
        EXPECT_EQ(Proxy(PropBase::kFieldName).GetValueUnistring(), c.name);
        // The key is unknown exactly when the field has no value list. A list found by its name
        // gives a real key.
        EXPECT_EQ(Proxy(PropBase::kFieldValueListKey).GetValueListKey() == Vireo::KUnknown, *c.valueList == 0);
    }
    // The data source names the field in its occurrence.
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t alias = schema.FindTableAlias(u"Patients");
    field.SetFieldName(u"Patients::LastName");
    Select({ kLastName });
    const PropFieldSpecValue source = Proxy(PropBase::kFieldDataSource).GetValueFieldSpec();
    // The source is given in short serial numbers of the occurrence and the field and not in the
    // long keys of the schema, so the expected values are shortened in the same way.
    EXPECT_EQ(source.table, Vireo::HBAbstractKey::Serial(alias));
    EXPECT_EQ(source.field, Vireo::HBAbstractKey::Serial(schema.FindField(schema.GetAliasTable(alias), u"LastName")));

    // A check-box set shows whether its checked box draws a check mark.
    using S = Vireo::TNStyle;
    field.SetDisplayType(F::kCheckBoxSet);
    // The icon is kept as a word in the style of the checked state. "4" and "6" count as a check
    // mark and show 1, while "5" and "7" show 0.
    for (auto [icon, shown] : { std::pair { "4", 1 }, { "6", 1 }, { "5", 0 }, { "7", 0 } }) {
        field.GetStyle().local.Set(S::kIcon, S::kChecked, S::kIconType, std::string(icon));
        Select({ kLastName });
        EXPECT_EQ(Proxy(PropBase::kFieldCheckboxIconStyle).GetValueInt(), shown) << icon;
    }
    field.GetStyle().local.Clear(S::kIcon, S::kChecked, S::kIconType);

    // Spelling is offered once any field takes typed text, in either order.
    auto& other = dynamic_cast<F&>(Object(kFirstName));
    // One field that takes typed text and one that is concealed, tried both ways round. The answer
    // has to be yes each time, so it cannot depend on which field is read first, and the
    // disagreement must not appear as mixed.
    for (auto [lastDisplay, firstDisplay] : { std::pair { F::kConcealed, F::kEditBox }, { F::kEditBox, F::kConcealed } }) {
        field.SetDisplayType(lastDisplay);
        other.SetDisplayType(firstDisplay);
        Select({ kLastName, kFirstName });
        EXPECT_TRUE(Proxy(PropBase::kFieldVisualSpellCheckEnable).GetValueBool());
        EXPECT_FALSE(Proxy(PropBase::kFieldVisualSpellCheckEnable).GetMixed());
    }
}

// A picture-format word read into the graphic properties: the web viewer
// and playback belong to a field of one repetition, the three switches
// to fields only.
TEST_F(SelectionPropMgrTest, APictureFormatShowsWhatTheObjectCanUseOfIt)
{
    PropGroup& group = m_w->GetSelectionPropMgr().GetPropGroup();
    // These objects belong to no layout. The analyzer needs only the object's kind and its
    // repetitions to decide what can be used, together with the word passed to it.
    Vireo::FieldLayoutObject single, repeated;
    repeated.SetRepetitionCount(-3);
    Vireo::TextLayoutObject text;
    struct Expect {
        PropBase::Key key;
        bool applicable;
        int value;
    };
    const struct {
        const LO* object;
        // The two lowest bits hold the sizing: 0x0104 gives 0, 0x0301 gives 1 and 0x06BE gives 2.
        // In 0x06BE the playback bit is set while the web viewer is off, so the property shows its
        // value of 1 but cannot be used. The repeated field and the text carry web viewer bits as
        // well, and they show as 0.
        uint16_t word;
        std::vector<Expect> expect;
    } cases[] = {
        { &single, 0x0104,
            { { PropBase::kGraphicSizing, true, 0 }, { PropBase::kGraphicProportional, false, 1 },
                { PropBase::kGraphicUseWebViewer, true, 1 }, { PropBase::kGraphicAutoPlayVideoAudio, true, 0 },
                { PropBase::kGraphicPreservePDFTransparency, true, 0 } } },
        { &single, 0x06BE,
            { { PropBase::kGraphicSizing, true, 2 }, { PropBase::kGraphicProportional, true, 1 },
                { PropBase::kGraphicHorizAlignment, true, 0x28 }, { PropBase::kGraphicVertAlignment, true, 0x90 },
                { PropBase::kGraphicUseWebViewer, true, 0 }, { PropBase::kGraphicAutoPlayVideoAudio, false, 1 },
                { PropBase::kGraphicPreservePDFTransparency, true, 1 } } },
        { &repeated, 0x0301,
            { { PropBase::kGraphicUseWebViewer, false, 0 }, { PropBase::kGraphicAutoPlayVideoAudio, false, 0 },
                { PropBase::kGraphicPreservePDFTransparency, true, 0 } } },
        { &text, 0x0701,
            { { PropBase::kGraphicSizing, true, 1 }, { PropBase::kGraphicUseWebViewer, false, 0 },
                { PropBase::kGraphicAutoPlayVideoAudio, false, 0 }, { PropBase::kGraphicPreservePDFTransparency, false, 0 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word << " kind " << int(c.object->GetKind()));
        // Opens a pass by hand and closes it at the end of the round, so values of one row go back
        // to their defaults before the next.
        group.PrepareForUpdate(nullptr);
        LayoutObjectAnalyzer::SetGraphicFormatProps(group, *c.object, c.word);
        for (const Expect& e : c.expect) {
            const Prop& prop = *group.GetProp(e.key);
            EXPECT_EQ(prop.GetApplicable(), e.applicable) << e.key;
            // Yes-or-no properties and numbers are read by different calls, and the type decides
            // which one applies. Both are turned into an int to fit one column.
            EXPECT_EQ(prop.GetType() == 1 ? int(prop.GetValueBool()) : int(prop.GetValueUShort()), e.value) << e.key;
        }
        group.FinalizeAfterUpdate(nullptr);
    }
}

// With nothing selected the inspector shows the attributes new objects
// take; a date or field setting made there goes to them and to the file,
// leaves the layout's objects alone, and a new field takes it.
TEST_F(SelectionPropMgrTest, WithNothingSelectedTheInspectorSetsWhatNewObjectsTakeAndTheFileKeepsIt)
{
    using D = Vireo::TDateStyle;
    using F = Vireo::FieldLayoutObject;
    constexpr LO::Key kBirthDate = 8;
    SelectionPropMgr& props = m_w->GetSelectionPropMgr();
    // A copy of the date format of a real object, to compare with later. The settings made below
    // must not reach it.
    const D birthDate = Object(kBirthDate).GetBaseExtendedAttrs().date;
    Select({});
    // A reference to the manager's own attributes, which the inspector shows while nothing is
    // selected.
    const D& defaults = props.GetSelectionAttrs().GetExtendedAttrs().date;
    for (PropBase::Key key : { PropBase::kDateFormatType, PropBase::kDateElement0, PropBase::kFieldBrowseModeEntry,
             PropBase::kFieldSelectAllOnEntry, PropBase::kFieldVScrollBar, PropBase::kFieldKeyboardType })
        EXPECT_TRUE(Proxy(key).GetApplicable()) << key;
    EXPECT_EQ(Proxy(PropBase::kDateFormatType).GetValueUShort(), defaults.formatType);
    EXPECT_GT(Proxy(PropBase::kDateFormatTypeStrings).GetValueUnistringKeyVector().size(), 1u);
    EXPECT_TRUE(Proxy(PropBase::kFieldQuickFind).GetValueBool());
    // Quick find is on for new fields but cannot be changed here, so value and use are checked
    // apart.
    EXPECT_FALSE(Proxy(PropBase::kFieldQuickFind).GetApplicable());
    EXPECT_EQ(Proxy(PropBase::kFieldName).GetValueUnistring(), u"");
    // The default field has no field, data type or repetitions of its own.
    for (PropBase::Key key : { PropBase::kFieldControlStyle, PropBase::kFieldRepetitionsFrom, PropBase::kFieldAutoComplete,
             PropBase::kPlaceholderCalc })
        EXPECT_FALSE(Proxy(key).GetApplicable()) << key;

    for (PropBase::Key key : { PropBase::kTimeFormatType, PropBase::kTime24HrNotation, PropBase::kGraphicSizing,
             PropBase::kGraphicPreservePDFTransparency, PropBase::kNumFormatTypeCombined, PropBase::kNumNegativeStyle,
             PropBase::kNumNegativeStrings })
        EXPECT_TRUE(Proxy(key).GetApplicable()) << key;

    const size_t steps = m_w->GetCommandManager().UndoCount();
    // Five settings from five groups: date, field, time, picture and number. Each one goes to the
    // attributes for new objects, is stored in the file and is read back into the inspector
    // without a new selection.
    Proxy(PropBase::kDateFormatType).SetValueUShort(D::kAbbreviated);
    Proxy(PropBase::kFieldSelectAllOnEntry).SetValueBool(true);
    Proxy(PropBase::kTime24HrNotation).SetValueBool(true);
    Proxy(PropBase::kGraphicSizing).SetValueUShort(2);
    Proxy(PropBase::kNumNegativeStyle).SetValueUChar(Vireo::ApplyFormat::kLeadingTriangle);
    const TSelectionAttrs& set = props.GetSelectionAttrs();
    EXPECT_EQ(set.GetExtendedAttrs().date.formatType, D::kAbbreviated);
    EXPECT_TRUE(set.GetFieldObject().GetFieldFlags() & F::kSelectAllOnEntry);
    EXPECT_TRUE(set.GetExtendedAttrs().time.flags & Vireo::TTimeStyle::k24Hour);
    // The sizing sits in the two lowest bits of the picture word, so the rest is masked out.
    EXPECT_EQ(set.GetPictFormat() & 0x0003, 2);
    EXPECT_EQ(set.GetExtendedAttrs().number.negativeStyle, Vireo::ApplyFormat::kLeadingTriangle);
    EXPECT_EQ(Proxy(PropBase::kNumNegativeStyle).GetValueUChar(), Vireo::ApplyFormat::kLeadingTriangle) << "read back";
    EXPECT_EQ(Proxy(PropBase::kDateFormatType).GetValueUShort(), D::kAbbreviated) << "read back";
    EXPECT_TRUE(Proxy(PropBase::kFieldSelectAllOnEntry).GetValueBool()) << "read back";
    EXPECT_TRUE(Proxy(PropBase::kTime24HrNotation).GetValueBool()) << "read back";
    EXPECT_EQ(Proxy(PropBase::kGraphicSizing).GetValueUShort(), 2) << "read back";
    EXPECT_TRUE(Proxy(PropBase::kGraphicProportional).GetApplicable()) << "sized pictures keep or lose proportions";
    EXPECT_TRUE(Object(kBirthDate).GetBaseExtendedAttrs().date == birthDate) << "no object changes";
    // The defaults are not part of the layout, so five changes leave the undo stack as it was. The
    // fill that follows belongs to the layout's background and does leave a step.
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
    // A fill is the layout background's own, one undo step.
    Proxy(PropBase::kFillColor).SetValueColor({ 1, 0, 0, 1 });
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps + 1);
    EXPECT_TRUE(Object(kBirthDate).GetBaseExtendedAttrs().date == birthDate) << "no object changes";

    // Both entries of the file hold them: another window reads them.
    TNDocWindow* other = Open();
    ASSERT_NE(other, nullptr);
    // The second window has read its attributes from the file on opening. Comparing the whole sets
    // and not single fields also shows that nothing else was lost on the way through the two
    // entries.
    const TSelectionAttrs& read = other->GetSelectionPropMgr().GetSelectionAttrs();
    EXPECT_TRUE(read.GetExtendedAttrs() == set.GetExtendedAttrs());
    EXPECT_EQ(read.GetFieldObject().GetFieldFlags(), set.GetFieldObject().GetFieldFlags());
    EXPECT_EQ(read.GetPictFormat(), set.GetPictFormat());
    ASSERT_TRUE(m_session.CloseWindow(*other, true));

    // A field drawn now takes them, and the saved layout keeps them.
    const LO::Key drawn = LAY_AddDrawnObject(*m_w, LO::kField, { 500, 400, 120, 20 }, false);
    ASSERT_NE(drawn, LO::kNoObjectKey);
    // The drawing tool's command marks the layout changed.
    m_w->SetStateFlag(Vireo::TNWindowModel::kStateLayoutChanged, true);
    ASSERT_FALSE(LAY_Commit(*m_w, Ask::No, StayInLayoutMode::Yes));
    // The stored layout is read and not the window's copy, so the settings have gone from the
    // defaults into the drawn field and from there into the file.
    auto stored = m_fu->GetLayoutCatalog().GetLayout(m_w->GetLayoutKey());
    const auto* field = dynamic_cast<const F*>(stored->GetObjectStore().GetObject(drawn));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetBaseExtendedAttrs().date.formatType, D::kAbbreviated);
    EXPECT_TRUE(field->GetBaseExtendedAttrs().time.flags & Vireo::TTimeStyle::k24Hour);
    EXPECT_EQ(field->GetBaseExtendedAttrs().number.negativeStyle, Vireo::ApplyFormat::kLeadingTriangle);
    EXPECT_TRUE(field->GetFieldFlags() & F::kSelectAllOnEntry);

    // A layout the account may only view offers nothing to set.
    m_w->GetLayout()->SetLayoutAccess(Vireo::TNLayout::kViewOnly);
    // The access is changed on the layout directly, and the analysis has to run again before the
    // properties can show it.
    Select({});
    for (PropBase::Key key : { PropBase::kDateFormatType, PropBase::kFieldSelectAllOnEntry, PropBase::kTime24HrNotation })
        EXPECT_FALSE(Proxy(key).GetApplicable()) << key;
}

TEST_F(SelectionPropMgrTest, PositionsCountFromThePapersEdgeWhenTheWindowShowsItsMargins)
{
    m_w->SetRulerUnits(2);
    Select({ kLastName });
    // Taken from the window's own group and not through the proxies. The properties stay in the
    // group while selections come and go, so the references serve the whole test.
    Prop& left = *m_w->GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kObjectPositionLeft);
    Prop& top = *m_w->GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kObjectPositionTop);
    const float plainLeft = left.GetValueFloat(), plainTop = top.GetValueFloat();
    Vireo::CoordRect margins;
    m_w->GetPaperMargins(margins);
    // With margins of zero the positions would be the same either way and the test would prove
    // nothing.
    ASSERT_GT(margins.left, 0);
    m_w->SetFlag(Vireo::TNWindowModel::kFlagPaperMargins, true);
    Select({ kLastName });
    // The margin is added to the position only in the readout; the object has not moved.
    EXPECT_FLOAT_EQ(left.GetValueFloat(), plainLeft + float(margins.left));
    EXPECT_FLOAT_EQ(top.GetValueFloat(), plainTop + float(margins.top));
    m_w->SetFlag(Vireo::TNWindowModel::kFlagPaperMargins, false);
    // The window's flag is off again, yet the position still includes the margin, because this
    // call is told to count from the paper's edge by its second argument. The sum is rounded to
    // whole points.
    m_w->GetSelectionPropMgr().SetSizingPosition({ 10, 20, 30, 40 }, true);
    EXPECT_FLOAT_EQ(left.GetValueFloat(), float(std::round(10 + margins.left)));
}


TEST_F(SelectionPropMgrTest, TheWindowsPropertiesFollowItAndKeepMinorGridStepsAtLeastAPoint)
{
    DocWindowPropMgr& manager = m_w->GetDocWindowPropMgr();
    PropGroup& props = manager.GetPropGroup();
    m_w->SetRulerUnits(2);
    // A line every 20 points with 10 steps between, and the grid shown but not snapping, as the
    // flag checks below confirm.
    m_w->SetGrid(20, 10, 1);
    manager.UpdateValues();
    EXPECT_EQ(props.GetValueUnistring(PropBase::kRulerUnitsString), XGetResString(129, 1258));
    EXPECT_FLOAT_EQ(props.GetValueFloat(PropBase::kGridMajorSpacing), 20);
    EXPECT_EQ(props.GetValueUShort(PropBase::kGridMinorSteps), 10);
    EXPECT_TRUE(props.GetValueBool(PropBase::kGridShow));
    EXPECT_FALSE(props.GetValueBool(PropBase::kGridSnap));
    EXPECT_TRUE(props.GetApplicable(PropBase::kGridShow)) << "layout mode with full access";
    m_w->SetRulerUnits(0);
    // No update is called after the unit change, so the property follows the window by itself.
    // Only the shown number is converted: the window still holds 20 points.
    EXPECT_NEAR(props.GetValueFloat(PropBase::kGridMajorSpacing), Units(20, "inches"), 1e-4)
        << "shown in the ruler units, stored in points";
    EXPECT_EQ(m_w->GetMajorGridSpacing(), 20);
    m_w->SetRulerUnits(2);

    const struct {
        PropBase::Key key;
        double value;
        int32_t major;
        uint16_t minor;
        int32_t expectMajor;
        // Each row starts from its own grid and expects the window's values after the edit. A
        // spacing of 5 with ten steps comes out as 10. No steps at all become one, and 50 steps on
        // a grid of 20 points become 20.
        uint16_t expectMinor;
    } edits[] = {
        { PropBase::kGridMajorSpacing, 5, 20, 10, 10, 10 },
        { PropBase::kGridMajorSpacing, 40, 20, 50, 40, 50 },
        { PropBase::kGridMinorSteps, 0, 20, 10, 20, 1 },
        { PropBase::kGridMinorSteps, 50, 20, 10, 20, 20 },
    };
    for (const auto& e : edits) {
        m_w->SetGrid(e.major, e.minor, 1);
        manager.UpdateValues();
        // The spacing is a float and the steps are a short number, so the edit has to go in
        // through the matching call.
        if (e.key == PropBase::kGridMajorSpacing)
            props.GetProp(e.key)->SetValueFloat(float(e.value));
        else
            props.GetProp(e.key)->SetValueUShort(uint16_t(e.value));
        SCOPED_TRACE(std::string(e.key) + " " + std::to_string(e.value));
        EXPECT_EQ(m_w->GetMajorGridSpacing(), e.expectMajor);
        EXPECT_EQ(m_w->GetMinorGridSteps(), e.expectMinor);
        // When the window corrects what was asked for, the inspector has to show the corrected
        // numbers and not the ones typed.
        EXPECT_FLOAT_EQ(props.GetValueFloat(PropBase::kGridMajorSpacing), float(e.expectMajor)) << "the inspector shows it";
        EXPECT_EQ(props.GetValueUShort(PropBase::kGridMinorSteps), e.expectMinor);
    }
    props.GetProp(PropBase::kGridSnap)->SetValueBool(true);
    EXPECT_TRUE(m_w->HasGridFlag(2));
    // The file keeps the grid for the windows opened on it later.
    std::vector<uint8_t> kept;
    // The grid is read from the state entry in the file itself. Both flags are expected: shown
    // from the last grid set above and snapping from the switch turned on just before.
    ASSERT_FALSE(m_fu->GetHBFile().Get(Vireo::KStatus + Vireo::KState, kept));
    const std::optional<Vireo::WindowState> state = Vireo::WindowState::Read(kept);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->gridSpacing, m_w->GetMajorGridSpacing());
    EXPECT_EQ(state->gridSteps, m_w->GetMinorGridSteps());
    EXPECT_EQ(state->gridFlags, Vireo::WindowState::kGridShown | Vireo::WindowState::kGridSnaps);

    // A new value list of the window's file shows at once.
    Vireo::DBValueListCatalog& lists = m_fu->GetSchema().GetValueListCatalog();
    // The count is taken first and checked against the catalogue, so the growth by one below can
    // be trusted to mean the new list.
    const size_t before = props.GetProp(PropBase::kDocWindowValueLists)->GetValueCatalogMemberVector().size();
    EXPECT_EQ(before, size_t(lists.GetMemberCount()));
    Vireo::HBAbstractKey added;
    ASSERT_FALSE(lists.CreateMember(u"Therapists", added));
    // Told of a change that does not name the value lists, the property keeps its old list,
    // although the new member already exists. The second message names the right catalogue and
    // brings it up to date.
    CatalogChangeBroadcaster::GetBroadcaster().OnCatalogChange(*m_fu, Vireo::KNull, added);
    EXPECT_EQ(props.GetProp(PropBase::kDocWindowValueLists)->GetValueCatalogMemberVector().size(), before)
        << "another catalogue";
    CatalogChangeBroadcaster::GetBroadcaster().OnCatalogChange(*m_fu, lists.GetCatalogKey(), added);
    const auto& pairs = props.GetProp(PropBase::kDocWindowValueLists)->GetValueCatalogMemberVector();
    ASSERT_EQ(pairs.size(), before + 1);
    EXPECT_TRUE(std::any_of(pairs.begin(), pairs.end(), [&added](const auto& p) { return p.first == added && p.second == u"Therapists"; }));

    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
    // The mode is part of what decides whether grid and rulers can be set, so leaving layout mode
    // and updating takes them away.
    manager.UpdateValues();
    EXPECT_FALSE(props.GetApplicable(PropBase::kGridShow)) << "outside layout mode";
    EXPECT_FALSE(props.GetApplicable(PropBase::kRulerUnits));
}

TEST_F(SelectionPropMgrTest, AFieldsControlStyleKeepsOnlyTheOptionsOfTheNewStyle)
{
    using F = Vireo::FieldLayoutObject;
    auto& field = static_cast<F&>(Object(kLastName));
    const PropFieldFormatter& formatter = PropFieldFormatter::GetFormatter();
    // Two groups of options, those that go with a value list and those that go with a typed edit
    // box. The rows mix them to see which ones a change of style removes.
    const uint32_t popupOptions = F::kOtherItem | F::kEditItem | F::kShowHideArrow | F::kNoValueListFormatting;
    const uint32_t editOptions = F::kVerticalScrollBar | F::kAutoComplete | F::kOverlayScrollBar;
    using S = Vireo::TNStyle;
    const struct {
        int32_t from, to;
        // From pop-up menu to edit box the list options go and selecting all on entry stays. An
        // edit box that keeps its edit options becomes a text area in its style. A drop-down list
        // keeps three options out of both groups, and with none it is styled as an edit box. A
        // style number of 5 is unknown and leaves flags and type alone.
        uint32_t flags, expect;
        uint8_t type;
    } cases[] = {
        { F::kPopupMenu, F::kEditBox, popupOptions | F::kSelectAllOnEntry, F::kSelectAllOnEntry, S::kFieldEditBox },
        { F::kEditBox, F::kEditBox, editOptions | F::kOtherItem, editOptions, S::kFieldTextArea },
        { F::kEditBox, F::kCheckBoxSet, editOptions | F::kOtherItem, F::kOtherItem, S::kFieldCheckboxSet },
        { F::kEditBox, F::kDropDownList, popupOptions | editOptions,
            F::kShowHideArrow | F::kEditItem | F::kAutoComplete, S::kFieldDropDownList },
        { F::kEditBox, F::kDropDownList, 0, 0, S::kFieldEditBox },
        { F::kEditBox, 5, editOptions, editOptions, S::kUnknown },
    };
    for (const auto& c : cases) {
        field.SetDisplayType(uint8_t(c.from));
        field.SetFieldFlags(c.flags);
        // The type is made unknown and the local mark is set before each row, so the type found
        // afterwards was written by the formatter and the mark's absence shows that it was
        // cleared.
        field.GetStyle().SetObjectType(S::kUnknown, false);
        field.GetStyle().local.Set(S::kSelf, S::kNormal, S::kTextyField, std::string("true"));
        PropInt style(PropBase::kFieldControlStyle, &formatter);
        style.SetValueInt(c.to, true);
        PropFormatter::ResetAllFormatters();
        EXPECT_TRUE(formatter.ApplyFormat(style, &field, m_w));
        EXPECT_EQ(field.GetFieldFlags(), c.expect) << c.from << " to " << c.to;
        EXPECT_EQ(field.GetStyle().GetObjectType(), c.type) << c.from << " to " << c.to;
        EXPECT_FALSE(field.GetStyle().local.Has(S::kSelf, S::kNormal, S::kTextyField)) << c.to;
        EXPECT_TRUE(formatter.GetNeedsLayoutViewUpdate());
    }

    // Under the classic look a pop-up menu's own shadow gives way to one
    // offset by the border's width, with margins for it.
    S& local = field.GetStyle().local;
    local.Set(S::kSelf, S::kNormal, S::kOverrideWithClassicTheme, std::string("true"));
    local.Set(S::kSelf, S::kNormal, S::kBorderWidth, S::Length { 2, S::Length::kPoints });
    // A shadow of 1 point with a blur of 3, different from the expected one in offset and blur, so
    // what is found afterwards cannot be the old one left in place.
    local.Set(S::kSelf, S::kNormal, S::kBoxShadow, std::string("1pt 1pt 3pt 0pt rgba(0,0,0,0.5)"));
    local.Set(S::kSelf, S::kNormal, S::kFillEffect, std::string("1"));
    PropInt popup(PropBase::kFieldControlStyle, &formatter);
    popup.SetValueInt(F::kPopupMenu, true);
    EXPECT_TRUE(formatter.ApplyFormat(popup, &field, m_w));
    EXPECT_EQ(field.GetStyle().GetObjectType(), S::kFieldPopUpMenu);
    EXPECT_FALSE(local.Has(S::kSelf, S::kNormal, S::kFillEffect));
    const auto* shadow = std::get_if<std::string>(local.Get(S::kSelf, S::kNormal, S::kBoxShadow));
    ASSERT_TRUE(shadow);
    const auto shadows = S::ParseBoxShadows(*shadow);
    ASSERT_EQ(shadows.size(), 1u) << *shadow;
    // The border is 2 points wide, so the new shadow lies 2 to the right and 2 down, and the right
    // and bottom margins are 2 as well to leave room for it.
    EXPECT_EQ(shadows[0].offsetX.value, 2);
    EXPECT_EQ(shadows[0].offsetY.value, 2);
    EXPECT_EQ(shadows[0].blur.value, 0) << "a copy of the theme's shadow, which has none";
    for (S::Property margin : { S::kMarginRight, S::kMarginBottom }) {
        const auto* length = std::get_if<S::Length>(local.Get(S::kSelf, S::kNormal, margin));
        ASSERT_TRUE(length);
        EXPECT_EQ(length->value, 2);
    }
    // A mark of its own is given to the field first, so that the change to radio buttons has
    // something to remove.
    local.Set(S::kIcon, S::kChecked, S::kIconType, std::string("6"));
    PropInt radio(PropBase::kFieldControlStyle, &formatter);
    radio.SetValueInt(F::kRadioButtonSet, true);
    EXPECT_TRUE(formatter.ApplyFormat(radio, &field, m_w));
    EXPECT_FALSE(local.Has(S::kIcon, S::kChecked, S::kIconType)) << "radio buttons keep the theme's mark";
    local.Clear(S::kSelf, S::kNormal, S::kOverrideWithClassicTheme);

    // The check mark's icon: 1 the modern mark, 0 the cross; others change nothing.
    for (const auto& [value, expect] : { std::pair { 1, "6" }, { 0, "7" }, { 3, "7" } }) {
        // The rounds build on each other: 1 writes "6", 0 writes "7", and 3 leaves that "7" where
        // it is.
        PropInt icon(PropBase::kFieldCheckboxIconStyle, &formatter);
        icon.SetValueInt(value, true);
        EXPECT_TRUE(formatter.ApplyFormat(icon, &field, m_w));
        const auto* type = std::get_if<std::string>(local.Get(S::kIcon, S::kChecked, S::kIconType));
        ASSERT_TRUE(type);
        EXPECT_EQ(*type, expect) << value;
    }

    PropGroup& props = m_w->GetSelectionPropMgr().GetPropGroup();
    // The menu is filled by hand with an entry whose key is larger than a byte. The property holds
    // a position: 1 picks the key 0x107, and its low byte is 7.
    props.GetProp(PropBase::kFieldKeyboardTypeStrings)
        ->SetValueUnistringKeyVector({ { 0, u"Default" }, { 0x107, u"Email" } }, true);
    PropInt keyboard(PropBase::kFieldKeyboardType, &formatter);
    keyboard.SetValueInt(1, true);
    EXPECT_TRUE(formatter.ApplyFormat(keyboard, &field, m_w));
    EXPECT_EQ(field.GetKeyboardType(), 7) << "the low byte of the entry's key";

    PropBool spelling(PropBase::kFieldVisualSpellCheck, &formatter);
    spelling.SetValueBool(false, true);
    // Unlike the control style, the spelling switch and the placeholder need nothing from a window
    // and are applied without one.
    EXPECT_TRUE(formatter.ApplyFormat(spelling, &field, nullptr));
    EXPECT_TRUE(field.GetFieldFlags() & F::kNoVisualSpellCheck);
    PropUnistring placeholder(PropBase::kPlaceholderCalc, &formatter);
    placeholder.SetValueUnistring(u"Last name", true);
    // Cleared here, so that the request to update the view that is checked below can come only
    // from the placeholder.
    PropFormatter::ResetAllFormatters();
    EXPECT_TRUE(formatter.ApplyFormat(placeholder, &field, nullptr));
    EXPECT_EQ(field.GetPlaceholder(), u"Last name");
    EXPECT_TRUE(formatter.GetNeedsLayoutViewUpdate());

    // Container fields keep their options but report them formatted.
    Vireo::DBSchema& schema = m_fu->GetSchema();
    Vireo::DBFieldDefinition def;
    def.dataType = Vireo::DBDataType::kContainer;
    uint64_t id = 0;
    // A field that holds files instead of text is created and given to the object, with no options
    // set, to see which options the formatter still writes.
    ASSERT_FALSE(schema.CreateField(schema.GetAliasTable(schema.FindTableAlias(u"Patients")), u"Scan", def, id));
    field.SetFieldName(u"Patients::Scan");
    field.SetFieldFlags(0);
    PropBool inlineBar(PropBase::kFieldInlineScrollBar, &formatter), editItem(PropBase::kFieldIncludeEditItem, &formatter);
    inlineBar.SetValueBool(true, true);
    editItem.SetValueBool(true, true);
    PropFormatter::ResetAllFormatters();
    EXPECT_TRUE(formatter.ApplyFormat(inlineBar, &field, m_w));
    // The scroll bar option is not written for such a field, but the call still reports the
    // property as handled and asks for the view to be updated.
    EXPECT_EQ(field.GetFieldFlags(), 0u);
    EXPECT_TRUE(formatter.GetNeedsLayoutViewUpdate());
    EXPECT_TRUE(formatter.ApplyFormat(editItem, &field, m_w));
    EXPECT_EQ(field.GetFieldFlags(), uint32_t(F::kEditItem)) << "the edit item is not a container's option";
}

TEST_F(SelectionPropMgrTest, AFieldsDataSourceAndValueListKeysBecomeTheNamesInTheFile)
{
    using F = Vireo::FieldLayoutObject;
    auto& field = static_cast<F&>(Object(kLastName));
    const PropFieldFormatter& formatter = PropFieldFormatter::GetFormatter();
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t alias = schema.FindTableAlias(u"Patients");
    const uint64_t first = schema.FindField(schema.GetAliasTable(alias), u"FirstName");
    ASSERT_TRUE(first);
    uint64_t list = 0;
    ASSERT_FALSE(schema.CreateValueList(u"Salutations", { u"Ms", u"Mr" }, list));

    const struct {
        uint64_t alias, field;
        // The rows build on each other. The first sets the name and a repetition of 2; the two
        // with an unknown field or occurrence must leave both as they are, even though they bring
        // a repetition of 1. In the last row a repetition of 0 is raised to 1.
        int16_t repetition;
        const char16_t* expect;
        int16_t expectRepetition;
    } sources[] = {
        { alias, first, 2, u"Patients::FirstName", 2 },
        { alias, 999999, 1, u"Patients::FirstName", 2 }, // unknown field: unchanged
        { 999999, first, 1, u"Patients::FirstName", 2 }, // unknown occurrence: unchanged
        { alias, first, 0, u"Patients::FirstName", 1 },
    };
    for (const auto& c : sources) {
        PropFieldSpec spec(PropBase::kFieldDataSource, &formatter);
        // The property carries serial numbers, as the inspector does. The formatter has to find
        // the occurrence and the field by them and store the two names joined.
        spec.SetValueFieldSpec({ Vireo::HBAbstractKey::Serial(c.alias), Vireo::HBAbstractKey::Serial(c.field), c.repetition },
            true);
        PropFormatter::ResetAllFormatters();
        EXPECT_TRUE(formatter.ApplyFormat(spec, &field, m_w));
        EXPECT_EQ(field.GetFieldName(), c.expect) << c.alias << "/" << c.field;
        EXPECT_EQ(field.GetFirstRepetition(), c.expectRepetition);
    }

    PropValueListKey key(PropBase::kFieldValueListKey, &formatter);
    // The field keeps the value list by name and the inspector knows it by key, so the key is
    // looked up in the file. The unknown key is the way to choose none and empties the name.
    key.SetValueListKey(Vireo::HBAbstractKey::Serial(list), true);
    EXPECT_TRUE(formatter.ApplyFormat(key, &field, m_w));
    EXPECT_EQ(field.GetValueList(), u"Salutations");
    key.SetValueListKey(Vireo::KUnknown, true);
    EXPECT_TRUE(formatter.ApplyFormat(key, &field, m_w));
    EXPECT_EQ(field.GetValueList(), u"") << "no value list chosen";

    // Without a window a field key changes nothing but counts as formatted.
    PropInt style(PropBase::kFieldControlStyle, &formatter);
    style.SetValueInt(F::kPopupMenu, true);
    // Kept before the call, because the attempt without a window has to leave the display type as
    // it is and still count as handled.
    const uint8_t display = field.GetDisplayType();
    EXPECT_TRUE(formatter.ApplyFormat(style, &field, nullptr));
    EXPECT_EQ(field.GetDisplayType(), display);
}

TEST_F(SelectionPropMgrTest, TheInspectorsSubObjectAndStateChoicesAnswerTheQueries)
{
    using F = Vireo::FieldLayoutObject;
    SelectionPropMgr& manager = m_w->GetSelectionPropMgr();
    PropGroup& props = manager.GetPropGroup();
    // The list is filled directly, without an analysis. The chosen index is a position in it:
    // index 1 picks the sub-object with the key 37.
    props.GetProp(PropBase::kObjectSubTypeStrings)->SetValueUnistringKeyVector({ { 3, u"Text" }, { 37, u"Icon" } }, true);
    props.GetProp(PropBase::kObjectSubTypeSelectedIndex)->SetValueInt(1, true);
    EXPECT_TRUE(manager.IsSubObjectSelected(37));
    EXPECT_FALSE(manager.IsSubObjectSelected(3));
    auto& field = static_cast<F&>(Object(kLastName));
    field.SetDisplayType(F::kPopupMenu);
    // Two things are needed for a yes: the sub-object 37 chosen and a field shown as a pop-up
    // menu. With an edit box or no field at all the answer is no.
    EXPECT_TRUE(manager.IsDropDownButtonSubComponentSelected(&field));
    field.SetDisplayType(F::kEditBox);
    EXPECT_FALSE(manager.IsDropDownButtonSubComponentSelected(&field));
    EXPECT_FALSE(manager.IsDropDownButtonSubComponentSelected(nullptr));
    props.GetProp(PropBase::kObjectSubTypeSelectedIndex)->SetValueInt(2, true);
    EXPECT_FALSE(manager.IsSubObjectSelected(37)) << "past the list";

    // The empty list is asked before it is filled, since an index of 0 into no entries must not
    // pass for a choice.
    EXPECT_FALSE(manager.IsStateSelected(0)) << "no states listed";
    props.GetProp(PropBase::kStateStrings)->SetValueUnistringKeyVector({ { 0, u"Normal" }, { 2, u"Hover" } }, true);
    props.GetProp(PropBase::kObjectStateType)->SetValueInt(1, true);
    // The state asked for is the key and not the position: the second entry has the key 2.
    EXPECT_TRUE(manager.IsStateSelected(2));
    EXPECT_FALSE(manager.IsStateSelected(0));
    // The selection's places are the manager's.
    SelectionViewManager& selection = *m_w->GetSelectionViewManager();
    // The view manager keeps no index of its own. It reads the same property, and what it sets
    // below is seen by the property manager at once.
    EXPECT_EQ(selection.GetStateSelectedIndex(), 1);
    selection.SetStateSelectedIndex(0);
    EXPECT_TRUE(manager.IsStateSelected(0));
    selection.SetSubComponentSelectedIndex(1);
    EXPECT_TRUE(manager.IsSubObjectSelected(37));
    EXPECT_EQ(manager.GetSubComponentIndex(), 1);
    EXPECT_EQ(selection.GetSubComponentSelectedIndex(), 1);

    // Both choices go back to the first entry while the lists stay filled, so the first sub-object
    // answers as chosen again.
    manager.ResetSubcomponentsAndObjectStates();
    EXPECT_EQ(manager.GetSubComponentIndex(), 0);
    EXPECT_EQ(props.GetValueInt(PropBase::kObjectSubTypeSelectedIndex), 0);
    EXPECT_TRUE(manager.IsSubObjectSelected(3));
}


// The inspector's sub-objects and states of a window over the primary
// file's layout with a button bar of two segments added.
class SubObjectTest : public tn::test::LayoutModeTest {
protected:
    using S = Vireo::TNStyle;
    // The layout is opened and given the modern theme before the bar is added, because the lists
    // of sub-objects and states depend on the look. The views are then built anew for the added
    // objects, and the selection's view manager has to be there before the tests use it.
    void SetUp() override
    {
        tn::test::LayoutModeTest::SetUp();
        ASSERT_FALSE(m_w->OpenLayout(true));
        ASSERT_FALSE(m_w->GetLayout()->OnThemeChange(Vireo::TNTheme::kModernName));
        AddButtonBar(m_bar, m_segments);
        m_w->MarkLayoutViewForRebuild();
        m_w->UpdateWindow();
        ASSERT_NE(m_w->GetSelectionViewManager(), nullptr);
    }
    SelectionViewManager& View() { return *m_w->GetSelectionViewManager(); }
    PropGroup& Props() { return m_w->GetSelectionPropMgr().GetPropGroup(); }
    // The window's own property, not the proxy, so these helpers do not depend on which window the
    // proxies are bound to.
    Prop& Get(PropBase::Key key) { return *Props().GetProp(key); }
    // The keys of a list in their order, without the texts, since the order decides which key a
    // chosen position means.
    std::vector<int32_t> Ids(PropBase::Key list)
    {
        std::vector<int32_t> ids;
        for (const auto& entry : Get(list).GetValueUnistringKeyVector())
            ids.push_back(entry.first);
        return ids;
    }
    // A choice in the inspector, as the user makes it.
    void Choose(PropBase::Key key, int32_t index) { Get(key).SetValueInt(index); }

    // Both are filled by SetUp: the bar's key and those of its two segments from left to right in
    // the array.
    LO::Key m_bar = LO::kNoObjectKey;
    LO::Key m_segments[2] = {};
};

TEST_F(SubObjectTest, TheListsFollowTheTypeOfTheSelection)
{
    const struct {
        const char* what;
        // A key of 0 means the button bar, whose real key is not known until the fixture has run.
        // It is replaced just before the selection is made.
        std::vector<LO::Key> selected;
        uint8_t fieldType;
        bool classicOverride;
        // States are single bits. Fields of one kind share the whole list, a field and a bar just
        // the normal state, and a sub-object of -1 is the entry for mixed types. In the classic
        // look the pop-up menu loses its button, 37, as a part to style.
        std::vector<int32_t> subObjects, states;
        // The type expected as the last one selected, or -1 where the row leaves it open.
        int32_t lastType;
    } cases[] = {
        { "an edit box", { kLastName }, S::kUnknown, false, { 5 }, { 1, 2, 4, 8, 256 }, LO::kField },
        { "a pop-up menu", { kLastName }, S::kFieldPopUpMenu, false, { 5, 37 }, { 1, 2, 4, 8, 256 }, S::kFieldPopUpMenu },
        { "a pop-up menu in the classic look", { kLastName }, S::kFieldPopUpMenu, true, { 5 }, { 1, 2, 4, 8, 256 },
            S::kFieldPopUpMenu },
        { "a button bar", { 0 }, S::kUnknown, false, { 38, 39, 40, 41 }, { 1 }, LO::kSegmentedBar },
        // Normal is all a field and a bar share.
        { "a field and a bar", { kLastName, 0 }, S::kUnknown, false, { -1 }, { 1 }, S::kUnknown },
        // Both are styled as fields: the type is one of theirs.
        { "a check box set and a field", { kLastName, kFirstName }, S::kFieldCheckboxSet, false, { -1 }, { 1, 64 }, -1 },
        { "nothing", {}, S::kUnknown, false, { 25 }, { 1 }, S::kLayoutBackground },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vireo::ObjectStyle& style = Object(kLastName).GetStyle();
        // Type and classic mark are written in every row, and the mark is cleared where it is not
        // wanted, because the same field serves several rows.
        style.objectType = c.fieldType;
        if (c.classicOverride)
            style.local.Set(S::kSelf, S::kNormal, S::kOverrideWithClassicTheme, std::string("true"));
        else
            style.local.Clear(S::kSelf, S::kNormal, S::kOverrideWithClassicTheme);
        std::vector<LO::Key> keys = c.selected;
        std::replace(keys.begin(), keys.end(), LO::Key(0), m_bar);
        Select(keys);
        EXPECT_EQ(Ids(PropBase::kObjectSubTypeStrings), c.subObjects);
        EXPECT_EQ(Ids(PropBase::kStateStrings), c.states);
        EXPECT_EQ(Get(PropBase::kObjectSubTypeSelectedIndex).GetValueInt(), 0);
        EXPECT_EQ(Get(PropBase::kObjectStateType).GetValueInt(), 0);
        if (c.lastType != -1) {
            EXPECT_EQ(View().GetLastSelectedObjectType(), c.lastType);
        }
        EXPECT_EQ(View().GetObjectState(), 1) << "the first state is chosen";
    }
    Select({ kLastName, m_bar });
    EXPECT_EQ(Get(PropBase::kObjectSubTypeStrings).GetValueUnistringKeyVector()[0].second, XGetResString(329, 277));
}

TEST_F(SubObjectTest, ChoicesSteerTheSelectionWithoutAnUndoStepAndStayWhileTheSelectionGrows)
{
    Vireo::CommandManagerBase& undo = m_w->GetCommandManager();
    // The steps are counted at the start and again at the end. Choosing a part or a state is a
    // matter of the inspector and no edit of the layout.
    const size_t steps = undo.UndoCount();
    SelectionPropMgr& manager = m_w->GetSelectionPropMgr();

    Select({ m_bar });
    // Position 1 of the bar's list is the dividers, key 39. The choice shows in three places: the
    // query, the view manager's component and the property that the proxies read.
    Choose(PropBase::kObjectSubTypeSelectedIndex, 1);
    EXPECT_TRUE(manager.IsSubObjectSelected(39));
    EXPECT_EQ(View().GetComponent(), S::kButtonBarDividers);
    EXPECT_EQ(Get(PropBase::kObjectSubComponent).GetValueComponent(), S::kButtonBarDividers);
    // Moving the bar re-reads only its place.
    manager.PropertiesMayHaveChanged(true);
    // A position pass must not rebuild the lists. It runs at each drag, and the user's choice
    // would be gone every time an object was moved.
    manager.AnalyzeSelection(false);
    EXPECT_TRUE(manager.IsSubObjectSelected(39)) << "a position pass keeps the choice";

    Select({ kLastName });
    EXPECT_EQ(Get(PropBase::kObjectSubTypeSelectedIndex).GetValueInt(), 0) << "another type starts afresh";
    // The fifth state of a field is the one with the bit 256, which is the look of the placeholder
    // text.
    Choose(PropBase::kObjectStateType, 4);
    EXPECT_TRUE(manager.IsStateSelected(256));
    EXPECT_EQ(View().GetObjectState(), 256);
    EXPECT_EQ(View().GetState(nullptr), S::kPlaceholder);
    EXPECT_EQ(Get(PropBase::kObjectState).GetValueState(), S::kPlaceholder);
    Select({ kLastName, kFirstName });
    EXPECT_TRUE(manager.IsStateSelected(256)) << "a second field keeps the state";
    // Both selections hold one field, but no object is shared between them, so the state starts
    // over. Adding a field to the selection above kept it, because the first field was still
    // there.
    Select({ kFirstName });
    Select({ kLastName });
    EXPECT_TRUE(manager.IsStateSelected(1)) << "one field in place of another starts at the first state";
    EXPECT_EQ(View().GetState(nullptr), S::kNormal);
    EXPECT_EQ(undo.UndoCount(), steps);
}

TEST_F(SubObjectTest, SegmentsAddedToABarsSelectionChooseTheSegmentsInTheirInactiveLook)
{
    SelectionPropMgr& manager = m_w->GetSelectionPropMgr();
    Select({ m_bar });
    // The segment is added to a bar that is already selected, and that step is what moves the
    // choice from the bar to its segments.
    Select({ m_bar, m_segments[1] });
    EXPECT_TRUE(manager.IsSubObjectSelected(40));
    // The bar alone has one state, its segments have five. The chosen one is 128, the second in
    // the list, so the starting state is not simply the first entry.
    EXPECT_EQ(Ids(PropBase::kStateStrings), (std::vector<int32_t> { 64, 128, 2, 4, 8 }));
    EXPECT_TRUE(manager.IsStateSelected(128));
    // The inactive look is styled as the normal state and the active one as checked, so the bits
    // in the list and the states of the style are two different things that have to be translated.
    EXPECT_EQ(View().GetState(nullptr), S::kNormal);
    // Choosing another sub-object starts at its default state.
    Choose(PropBase::kObjectStateType, 0);
    EXPECT_EQ(View().GetState(nullptr), S::kChecked);
    // The active look was chosen just before. Going on to the icons has to drop it and start at
    // 128 again.
    Choose(PropBase::kObjectSubTypeSelectedIndex, 3);
    EXPECT_TRUE(manager.IsSubObjectSelected(41));
    EXPECT_TRUE(manager.IsStateSelected(128));
    EXPECT_EQ(View().GetComponent(), S::kIcon);
}

// The object formatter turns a choice into the component and state the
// selection proxy shows; the lists stand as given.
TEST_F(SubObjectTest, TheObjectFormatterTranslatesAChoiceForTheProxy)
{
    SelectionPropMgr& manager = m_w->GetSelectionPropMgr();
    Select({ kLastName });
    // The manager would react to the lists being filled by hand and could replace them, so it is
    // kept from listening until the end of the test.
    Props().StopObservingAllChanges(&manager);
    const PropFormatter& formatter = PropObjectFormatter::GetFormatter();
    PropProxy& state = *PropGroupProxy::GetSelectionPropsProxy().GetProxy(PropBase::kObjectState);
    PropProxy& component = *PropGroupProxy::GetSelectionPropsProxy().GetProxy(PropBase::kObjectSubComponent);
    const struct {
        const char* key;
        int32_t index;
        // The sub-object in force when a state is chosen. In the rows that choose a sub-object it
        // is merely the starting point.
        int32_t chosenSubObject;
        uint8_t styleType;
        // The rows follow on from each other where a sub-object keeps the component: position 4 is
        // 35, and the icon expected there is the one left by the row before. The icon 36 is shown
        // as checked for a check-box set and as normal for an edit box. The alternate state
        // changes a portal's row into its alternate row and has no effect on dividers.
        S::Component component;
        S::State state;
    } cases[] = {
        // Sub-objects 14, 20, 36 (of a check box set and of an edit box),
        // 35 (keeps the component), 40, 39.
        { PropBase::kObjectSubTypeSelectedIndex, 0, 0, S::kUnknown, S::kPortalRow, S::kNormal },
        { PropBase::kObjectSubTypeSelectedIndex, 1, 0, S::kUnknown, S::kDot, S::kChecked },
        { PropBase::kObjectSubTypeSelectedIndex, 2, 0, S::kFieldCheckboxSet, S::kIcon, S::kChecked },
        { PropBase::kObjectSubTypeSelectedIndex, 2, 0, S::kFieldEditBox, S::kIcon, S::kNormal },
        { PropBase::kObjectSubTypeSelectedIndex, 4, 0, S::kUnknown, S::kIcon, S::kNormal },
        { PropBase::kObjectSubTypeSelectedIndex, 3, 0, S::kUnknown, S::kSelf, S::kChecked },
        { PropBase::kObjectSubTypeSelectedIndex, 5, 0, S::kUnknown, S::kButtonBarDividers, S::kNormal },
        // The state of the chosen sub-object: a portal's alternate rows.
        { PropBase::kObjectStateType, 1, 5, S::kUnknown, S::kButtonBarDividers, S::kNormal },
        { PropBase::kObjectStateType, 1, 0, S::kUnknown, S::kPortalRowAlternate, S::kNormal },
    };
    Get(PropBase::kObjectSubTypeStrings).SetValueUnistringKeyVector(
        { { 14, u"Rows" }, { 20, u"Dots" }, { 36, u"Icon" }, { 40, u"Segment" }, { 35, u"Other" }, { 39, u"Dividers" } }, true);
    Get(PropBase::kStateStrings).SetValueUnistringKeyVector({ { 1, u"Normal" }, { 32, u"Alternate" } }, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.index));
        Object(kLastName).GetStyle().objectType = c.styleType;
        // Set anew for each row, because the state rows need to know which sub-object is chosen.
        Get(PropBase::kObjectSubTypeSelectedIndex).SetValueInt(c.chosenSubObject, true);
        PropInt choice(c.key, &formatter);
        choice.SetValueInt(c.index, true);
        EXPECT_TRUE(formatter.ApplyFormat(choice, &Object(kLastName), m_w));
        EXPECT_EQ(component.GetValueComponent(), c.component);
        EXPECT_EQ(state.GetValueState(), c.state);
    }
    PropInt outside(PropBase::kObjectSubTypeSelectedIndex, &formatter);
    // The list has six entries, at positions 0 to 5, so 6 is the first one past it, and the
    // formatter has to refuse it.
    outside.SetValueInt(6, true);
    EXPECT_FALSE(formatter.ApplyFormat(outside, &Object(kLastName), m_w)) << "past the list";
    // Puts the manager back to listening, which pairs with the call near the top.
    Props().ObserveAllChanges(&manager);
}

// A bar whose segments are chosen passes text and object style edits on
// to the segments that are not selected themselves.
TEST_F(SubObjectTest, ABarPassesEditsToItsUnselectedSegmentsWhenItsSegmentsAreChosen)
{
    SelectionPropMgr& manager = m_w->GetSelectionPropMgr();
    Select({ m_bar });
    // The chosen sub-object is set by hand for each row, so the manager must not answer with a
    // list or a choice of its own.
    Props().StopObservingAllChanges(&manager);
    Get(PropBase::kObjectSubTypeStrings).SetValueUnistringKeyVector(
        { { 38, u"Bar" }, { 39, u"Dividers" }, { 40, u"Segment" }, { 41, u"Icon" } }, true);
    const S::Color red { 1, 0, 0, 1, false };
    const struct {
        const char* what;
        const PropFormatter& formatter;
        const char* key;
        int32_t chosen;
        int32_t lastType;
        bool firstSelected;
        // Whether the colour reaches each of the two segments. Text passes on only with the
        // segments chosen. A fill passes on with the segments chosen, or while the last type is
        // still unknown, and leaves out a segment that is selected, since that one gets the edit
        // itself.
        bool first, second;
    } cases[] = {
        { "text, segments", PropTextFormatter::GetFormatter(), PropBase::kTextColor, 2, LO::kSegmentedBar, false, true, true },
        { "text, the bar", PropTextFormatter::GetFormatter(), PropBase::kTextColor, 0, LO::kSegmentedBar, false, false, false },
        { "text, icons", PropTextFormatter::GetFormatter(), PropBase::kTextColor, 3, LO::kSegmentedBar, false, false, false },
        // With the icons chosen the fill colours the segments' icons.
        { "fill, icons", PropObjectFormatter::GetFormatter(), PropBase::kFillColor, 3, LO::kSegmentedBar, false, false, false },
        { "fill, a selected segment", PropObjectFormatter::GetFormatter(), PropBase::kFillColor, 2, LO::kSegmentedBar, true,
            false, true },
        { "fill, type not yet known", PropObjectFormatter::GetFormatter(), PropBase::kFillColor, 0, S::kUnknown, true,
            false, true },
        { "fill, the bar", PropObjectFormatter::GetFormatter(), PropBase::kFillColor, 0, LO::kSegmentedBar, true, false,
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (LO::Key segment : m_segments) {
            // The local styles are emptied and both segments deselected, so a colour from an
            // earlier row cannot be taken for one of this row.
            Object(segment).GetStyle().local = S();
            Store().SetFlags(segment, Object(segment).GetFlags() & ~uint32_t(LO::kSelected));
        }
        if (c.firstSelected)
            Store().SetFlags(m_segments[0], Object(m_segments[0]).GetFlags() | LO::kSelected);
        Get(PropBase::kObjectSubTypeSelectedIndex).SetValueInt(c.chosen, true);
        View().SetLastSelectedObjectType(c.lastType);
        PropColor prop(c.key, &c.formatter);
        prop.SetValueColor(red, true);
        PropFormatter::ResetAllFormatters();
        EXPECT_TRUE(c.formatter.ApplyFormat(prop, &Object(m_bar), m_w));
        const S::Property property = c.key == PropBase::kTextColor ? S::kTextColor : S::kBackgroundColor;
        EXPECT_EQ(Object(m_segments[0]).GetStyle().local.Has(S::kSelf, S::kNormal, property), c.first);
        EXPECT_EQ(Object(m_segments[1]).GetStyle().local.Has(S::kSelf, S::kNormal, property), c.second);
        // With the icons chosen, the fill is not written as a background. It goes to the segments'
        // icon component as a text colour, and the two checks above must then find no background
        // on either of them.
        const bool icons = c.chosen == 3 && c.key == PropBase::kFillColor;
        EXPECT_EQ(Object(m_segments[1]).GetStyle().local.Has(S::kIcon, S::kNormal, S::kTextColor), icons);
    }
    // The bar's name, tooltip and hide condition are its own, and a bar
    // showing a selected segment's settings takes none of them.
    Get(PropBase::kObjectSubTypeSelectedIndex).SetValueInt(2, true);
    PropUnistring name(PropBase::kObjectName, &PropObjectFormatter::GetFormatter());
    name.SetValueUnistring(u"Choices", true);
    // The first segment is still selected from the last row. The formatter therefore declines the
    // name for the bar, which would otherwise get a name meant for the segment.
    EXPECT_FALSE(PropObjectFormatter::GetFormatter().ApplyFormat(name, &Object(m_bar), m_w)) << "a segment is selected";
    // With the segment out of the selection the same property is accepted. The name goes to the
    // bar alone, and the second segment still has none.
    Store().SetFlags(m_segments[0], Object(m_segments[0]).GetFlags() & ~uint32_t(LO::kSelected));
    EXPECT_TRUE(PropObjectFormatter::GetFormatter().ApplyFormat(name, &Object(m_bar), m_w));
    EXPECT_EQ(Object(m_bar).GetName(), u"Choices");
    EXPECT_TRUE(Object(m_segments[1]).GetName().empty());
    Props().ObserveAllChanges(&manager);
}

}
