// Layout mode over a real window on a copy of the primary file: selecting
// by click and marquee, moving with the mouse, snapshot undo in the file's
// keyed storage, and leaving layout mode with or without the edits.
#include "../browse/BrowseWindowFixture.h"
#include "SurfacePixels.h"

#include "app/CTNRegistry.h"
#include "app/GenPrefsType.h"
#include "framework/CMacMenuBar.h"
#include "framework/CocoaBridge.h"
#include "framework/XMenuBar.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LAY_TabControl.h"
#include "layoutmode/LAY_TextObject.h"
#include "layoutmode/LayoutCommands.h"
#include "layoutmode/LayoutSelection.h"
#include "layoutmode/WorkListLayoutObjectVisitor.h"
#include "layoutmode/LMU_Command.h"
#include "layoutmode/LMU_LAY_GroupSelectionCommand.h"
#include "layoutmode/PAGE.h"
#include "layoutmode/SelectionKnobView.h"
#include "layoutmode/SelectionLayer.h"
#include "layoutmode/DynamicGuideLayer.h"
#include "layoutmode/GuideViewManager.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/SnappingManager.h"

#include "DesignSurface/DesignButtonLayoutObjectBehavior.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PanelLabelView.h"
#include "DesignSurface/TabLayoutObjectView.h"
#include "DesignSurface/TabPanelLayoutObjectView.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/RulerViewController.h"
#include "docwindow/ScrollerViewController.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSLocale.h"
#include "docwindow/DynamicToolTipMacImpl.h"
#include "docwindow/DynamicToolTipTextField.h"
#include "Stratum/HBPosition.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"

#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <tuple>

namespace {

using tn::test::kFirstName;
using tn::test::kLastName;
using Keys = std::set<Vireo::LayoutObject::Key>;

// Drives a real window in layout mode with injected mouse events and compares the window's working
// layout with the one stored in the file. SetUp opens the window and switches it to layout mode;
// the helpers turn layout distances into window points, drag objects or knobs, and count the undo
// snapshots in the file. Edits go to the window's copy until they are committed, which is why
// Bounds and StoredBounds can differ. The snapping tests build on the same fixture, choosing which
// guides and grid are on before they move anything.
class LayoutModeTest : public tn::test::BrowseWindowTest {
protected:
    void SetUp() override
    {
        // The preferences are global to the process. A kSaveLayoutWithoutAsking bit left by an
        // earlier test would silence the save alert, so the options are cleared before the window
        // opens and again in TearDown.
        gGenPrefs.options = 0;
        tn::test::BrowseWindowTest::SetUp();
        ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
        m_w->UpdateWindow();
    }
    void TearDown() override
    {
        // An answer still in the queue would be taken by the next test's first alert. The test of
        // leaving layout mode ends with one unused answer on purpose.
        NSModalAnswers::clear();
        gGenPrefs.options = 0;
        tn::test::BrowseWindowTest::TearDown();
    }
    SelectionViewManager& Selection() { return *m_w->GetSelectionViewManager(); }
    Keys Selected() { return Selection().GetSelectedKeys(); }
    void Press(const CGPoint& p, NSUInteger modifiers = 0) { m_app.mouseDown(Native(), p, modifiers); }
    void Release(const CGPoint& p, NSUInteger modifiers = 0)
    {
        m_app.mouseUp(Native(), p, modifiers);
        // Lets the run loop handle the release before the caller reads the selection or the
        // layout.
        m_app.runFor(0.05);
    }
    void ClickWith(const CGPoint& p, NSUInteger modifiers)
    {
        Press(p, modifiers);
        Release(p, modifiers);
    }
    // Window points are y-up: a move down the layout is a smaller y.
    void DragObject(Vireo::LayoutObject::Key key, double dx, double dy, NSUInteger modifiers = 0)
    {
        const CGPoint from = PointOver(key);
        DragFromTo(from, { from.x + dx, from.y - dy }, modifiers);
    }
    // The window point at the middle of a view.
    CGPoint WindowPoint(IView& view)
    {
        IView* root = TopLevel().backEnd();
        const Vireo::CoordPoint inRoot = view.ConvertPointToView({ view.GetFrame().width / 2, view.GetFrame().height / 2 }, root);
        // The root view counts y downwards and the window upwards, so y is flipped at the
        // top-level view's height: 100 down in a view 600 high becomes 500.
        CGPoint p { inRoot.x, TopLevel().bounds().size.height - inRoot.y };
        // The point is still relative to the top-level view. Adding the origin of that view and of
        // each view above it gives window coordinates.
        for (const NSView* v = &TopLevel(); v; v = v->superview()) {
            p.x += v->frame().origin.x;
            p.y += v->frame().origin.y;
        }
        return p;
    }
    void DragKnob(int32_t code, double dx, double dy, NSUInteger modifiers = 0)
    {
        // In these tests knob 1 is the top, 3 the left, 4 the right, 6 the bottom and 7 the lower
        // right corner. A failed assertion here returns from this helper alone, so the calling
        // test goes on without the drag.
        SelectionKnobView* knob = Selection().GetKnob(code);
        ASSERT_NE(knob, nullptr);
        ASSERT_TRUE(knob->IsVisibleInHierarchy());
        const CGPoint from = WindowPoint(*knob);
        DragFromTo(from, { from.x + dx, from.y - dy }, modifiers);
    }
    // Reads the window's working copy, so unsaved edits show. The object must exist, because the
    // pointer is used directly.
    Vireo::XRect Bounds(Vireo::LayoutObject::Key key) { return m_w->GetLayout()->GetObjectStore().GetObject(key)->GetBounds(); }
    Vireo::XRect StoredBounds(Vireo::LayoutObject::Key key)
    {
        // Fetches the layout from the file's catalog, so the result stays at the old place until
        // the edits are committed.
        auto stored = m_fu->GetLayoutCatalog().GetLayout(m_w->GetLayoutKey());
        return stored->GetObjectStore().GetObject(key)->GetBounds();
    }
    bool Modified() { return m_w->HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged); }
    // Snapshots of layout undo stored in the file, for one window or all.
    size_t StoredSnapshots(uint32_t window = 0)
    {
        // Keys begin with a kind byte followed by the window's id. With window 0 the prefix is the
        // kind byte alone, which matches the snapshots of all windows.
        Vireo::HBAbstractKey prefix = Vireo::HBAbstractKey::Byte(LMU_Command::kLayoutUndo);
        if (window)
            prefix.Append(Vireo::HBAbstractKey::UInt32(window));
        Vireo::HBPosition root(m_fu->GetHBFile());
        std::set<std::vector<uint8_t>> anchors;
        // One snapshot is spread over several keys that share their first 13 bytes: the kind byte,
        // the window id and two more four-byte parts. The set folds them together, so fifty keys
        // with the same 13 bytes count as one snapshot. A key under this prefix must be at least
        // that long.
        const size_t anchorLength = 1 + 4 + 4 + 4;
        for (const auto& key : root.Keys(prefix))
            anchors.insert(std::vector<uint8_t>(key.Bytes().begin(), key.Bytes().begin() + anchorLength));
        return anchors.size();
    }
    void Answer(NSModalResponse response, bool tick)
    {
        // Must be called before the action that raises the alert, because the alert runs inside
        // that call and takes its answer from the queue.
        NSModalAnswer a;
        a.response = response;
        a.suppression = tick;
        m_app.answerModal(a);
    }
};

// Follows one selection through plain clicks, Shift-clicks and marquees. The closing checks show
// that none of it made an undo step or marked the layout as changed.
TEST_F(LayoutModeTest, ClicksShiftClicksAndTheMarqueeToggleTheSelection)
{
    Click(kLastName);
    EXPECT_EQ(Selected(), (Keys { kLastName }));
    EXPECT_TRUE(m_w->GetLayout()->GetObjectStore().GetObject(kLastName)->HasFlag(Vireo::LayoutObject::kSelected))
        << "the object's own flag follows";
    // The rows build on one another, starting with lastName selected: Shift adds firstName, Shift
    // on lastName takes it out again, and a plain click replaces what is left with lastName.
    const struct {
        Vireo::LayoutObject::Key key;
        NSUInteger modifiers;
        Keys after;
    } clicks[] = {
        { kFirstName, NSEventModifierFlagShift, { kLastName, kFirstName } },
        { kLastName, NSEventModifierFlagShift, { kFirstName } },
        { kLastName, 0, { kLastName } },
    };
    for (const auto& c : clicks) {
        ClickWith(PointOver(c.key), c.modifiers);
        EXPECT_EQ(Selected(), c.after) << c.key << " " << c.modifiers;
    }
    // A text without fill is selected by a click anywhere in its box.
    constexpr Vireo::LayoutObject::Key kLastNameLabel = 3;
    // The label's box is 130 wide, and the three points lie near its left end, its middle and its
    // right end, so a hit cannot depend on where the letters are.
    for (const Vireo::CoordPoint at : { Vireo::CoordPoint { 8, 10 }, Vireo::CoordPoint { 65, 10 },
             Vireo::CoordPoint { 120, 14 } }) {
        ClickWith(PointAt(kLastNameLabel, at), 0);
        EXPECT_EQ(Selected(), (Keys { kLastNameLabel })) << at.x << "," << at.y;
        // Moves the selection away from the label, so the next pass cannot succeed on what the
        // previous click selected.
        ClickWith(PointOver(kLastName), 0);
    }

    // A press beside the objects clears the selection; its drag selects
    // what the rectangle touches.
    const CGPoint beside = PointAt(kLastName, { -5, -5 });
    // The rectangle runs from 5 outside lastName's corner to 20 inside firstName. It covers just
    // the left end of both fields, which shows that touching an object is enough.
    const CGPoint over = PointAt(kFirstName, { 20, 10 });
    ClickWith(beside, 0);
    EXPECT_TRUE(Selected().empty());
    DragFromTo(beside, over);
    EXPECT_EQ(Selected(), (Keys { kLastName, kFirstName }));
    // With Shift the marquee toggles against the selection it started with.
    ClickWith(PointOver(kFirstName), NSEventModifierFlagShift);
    EXPECT_EQ(Selected(), (Keys { kLastName }));
    // The drag starts with lastName selected and crosses both fields, so lastName goes out and
    // firstName comes in.
    DragFromTo(beside, over, NSEventModifierFlagShift, true);
    EXPECT_EQ(Selected(), (Keys { kFirstName }));
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), 0u) << "selecting changes no layout";
    EXPECT_FALSE(Modified());
}

// The marquee shows while it is dragged, from the press to the pointer,
// and goes when the button is let go.
TEST_F(LayoutModeTest, TheMarqueeShowsWhileItIsDragged)
{
    // The layer is asked for its marquee while the button is still down, so the test injects
    // press, drag and release itself instead of using DragFromTo, which finishes the drag.
    SelectionLayer* layer = m_w->GetSelectionViewManager()->GetSelectionLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->GetParent(), nullptr);
    const CGPoint beside = PointAt(kLastName, { -5, -5 });
    const CGPoint over = PointAt(kFirstName, { 20, 10 });
    m_app.mouseDown(Native(), beside);
    m_app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseDragged, over, 0, 0, Native().windowNumber(), 1));
    m_app.runFor(0.05);
    const Vireo::CoordRect marquee = layer->GetMarquee();
    EXPECT_NEAR(marquee.width, over.x - beside.x, 1.5);
    // The drag goes down the layout, which is a falling y in window points, hence the absolute
    // value.
    EXPECT_NEAR(marquee.height, std::fabs(over.y - beside.y), 1.5);
    EXPECT_EQ(Selected(), (Keys { kLastName, kFirstName })) << "it selects as it goes";
    m_app.mouseUp(Native(), over);
    m_app.runFor(0.05);
    // An empty rectangle stands for no marquee.
    EXPECT_EQ(layer->GetMarquee(), Vireo::CoordRect {});
}

// Marquee and feedback frames: only the frame edges asked for are drawn,
// zero-sized frames draw nothing, and the layer never takes the mouse.
TEST(SelectionLayerTest, DrawsTheMarqueeAndTheEdgesOfTheFramesAskedFor)
{
    auto layer = Vireo::MakeRefCounted<SelectionLayer>();
    layer->SetFrame({ 0, 0, 100, 100 });
    layer->SetDrawFrames({ 10.4, 10.6, 40.2, 29.7 }, { 60, 60, 0, 20 }, SelectionLayer::kLeftEdge | SelectionLayer::kRightEdge
        | SelectionLayer::kBottomEdge);
    // The edges are rounded, not the sizes. Left 10.4 and right 50.6 become 10 and 51, so the
    // width is 41; top 10.6 and bottom 40.3 become 11 and 40, so the height is 29.
    EXPECT_EQ(layer->GetFirstFrame(), (Vireo::CoordRect { 10, 11, 41, 29 })) << "whole-number edges";
    layer->SetDrawMarqueeSelection({ 70, 10, 20, 20 }, 0);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
    cairo_t* cr = cairo_create(surface);
    {
        // The block ends the IGraphics before the pixels are read and before the cairo context
        // under it is destroyed.
        IGraphics g(cr, 100, 100);
        layer->DrawView(g, { 0, 0, 100, 100 });
    }
    auto alpha = [&](int x, int y) { return int(tn::test::Pixel(surface, x, y) >> 24); };
    // A line on a whole-number coordinate can fall on the pixels to either side of it, so the
    // strongest alpha of the pixel and its left, upper and upper left neighbours is taken.
    auto near = [&](int x, int y) { return std::max({ alpha(x, y), alpha(x - 1, y), alpha(x, y - 1), alpha(x - 1, y - 1) }); };
    EXPECT_GT(near(10, 25), 0) << "left edge";
    EXPECT_GT(near(51, 25), 0) << "right edge";
    EXPECT_GT(near(30, 40), 0) << "bottom edge";
    EXPECT_EQ(near(30, 11), 0) << "no top edge";
    EXPECT_EQ(near(60, 70), 0) << "a frame without width is not drawn";
    EXPECT_GT(alpha(80, 20), 0) << "the marquee is filled";
    EXPECT_FALSE(layer->HitTest({ 80, 20 }));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// A knob: a half-white square with a dark outline, cyan while dragged, a
// cross when locked; its cursor follows its side or corner.
TEST_F(LayoutModeTest, KnobsDrawTheirStateAndShowTheirResizeCursor)
{
    Click(kLastName);
    SelectionKnobView* knob = Selection().GetKnob(7);
    ASSERT_NE(knob, nullptr);
    // Draws the knob on a surface of its own size and gives back two pixels: first the middle,
    // then the middle of the left edge, where the outline runs.
    auto draw = [&](bool locked, bool highlighted) {
        knob->SetStyle(locked ? SelectionKnobView::kStyleLocked : SelectionKnobView::kStyleNormal);
        knob->SetHighlighted(highlighted);
        const Vireo::CoordRect b = knob->GetBounds();
        const int w = int(b.width), h = int(b.height);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(surface);
        {
            // The graphics object has to be gone before the pixels are read and the context is
            // destroyed.
            IGraphics g(cr, w, h);
            knob->DrawView(g, b);
        }
        std::vector<uint32_t> px;
        for (auto [x, y] : { std::pair { w / 2, h / 2 }, { 0, h / 2 } })
            px.push_back(tn::test::Pixel(surface, x, y));
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        return px;
    };
    auto alpha = [](uint32_t p) { return int(p >> 24); };
    auto green = [](uint32_t p) { return int((p >> 8) & 0xFF); };
    auto red = [](uint32_t p) { return int((p >> 16) & 0xFF); };
    std::vector<uint32_t> plain = draw(false, false);
    // Half of 255 is about 128; the tolerance of 2 allows for rounding.
    EXPECT_NEAR(alpha(plain[0]), 128, 2) << "half-white inside";
    EXPECT_GT(alpha(plain[1]), alpha(plain[0])) << "a darker outline";
    EXPECT_EQ(red(plain[1]), green(plain[1])) << "grey";
    std::vector<uint32_t> dragged = draw(false, true);
    // Cyan has much green and little red, while the grey outline has the two equal. A lead of 50
    // tells them apart without fixing the exact shade.
    EXPECT_GT(green(dragged[1]), red(dragged[1]) + 50) << "cyan while dragged";
    std::vector<uint32_t> locked = draw(true, false);
    EXPECT_GT(alpha(locked[0]), 0) << "the cross crosses the middle";
    EXPECT_LT(alpha(locked[1]), 64) << "no outline";
    // The knob is the one in the live window, so the highlight set for drawing is taken off before
    // its real behaviour is tested.
    knob->SetHighlighted(false);
    // A locked selection's knobs are crosses without a resize cursor that
    // let the press through to the layout.
    auto setLocked = [&](bool on) {
        Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
        const uint32_t flags = store.GetObject(kLastName)->GetFlags();
        // Changes the lock bit and leaves the others, among them the selected bit the knobs depend
        // on. The flag is written straight to the store, so UpdateKnobs has to be called for the
        // knobs to take it up.
        store.SetFlags(kLastName, on ? flags | Vireo::LayoutObject::kLocked : flags & ~uint32_t(Vireo::LayoutObject::kLocked));
        Selection().UpdateKnobs();
    };
    setLocked(true);
    EXPECT_EQ(knob->GetStyle(), SelectionKnobView::kStyleLocked);
    EXPECT_EQ(knob->GetDefaultCursor(), IView::kCursorArrow) << "locked: no resize cursor";
    EXPECT_FALSE(knob->HitTest({ 1, 1 })) << "the click goes to the layout";
    setLocked(false);
    EXPECT_TRUE(knob->HitTest({ 1, 1 }));
    std::vector<int> cursors;
    for (int32_t code = 0; code < 8; ++code)
        cursors.push_back(int(Selection().GetKnob(code)->GetDefaultCursor()));
    // Opposite knobs share a cursor: codes c and 7 - c, so 0 pairs with 7, 1 with 6, 2 with 5 and
    // 3 with 4. The list therefore reads the same from both ends.
    EXPECT_EQ(cursors, (std::vector<int> { 19, 18, 20, 17, 17, 20, 18, 19 }));
}

// Moves one field, undoes and redoes the move, tries constrained, free and empty drags, and at
// last reverts. Beside the layout it watches the snapshots in the file, since undo keeps its
// states there.
TEST_F(LayoutModeTest, EveryMoveIsOneUndoStepKeptAsASnapshotInTheFile)
{
    // Free moves: nothing snaps.
    m_w->SetGuideFlag(Vireo::TNWindowModel::kDynamicGuides | Vireo::TNWindowModel::kSnapToGuides, false);
    Click(kLastName);
    const Vireo::TNLayout before = *m_w->GetLayout();
    const Vireo::XRect start = Bounds(kLastName);
    DragObject(kLastName, 40, 0);
    EXPECT_EQ(Bounds(kLastName).left, start.left + 40);
    EXPECT_EQ(Bounds(kLastName).top, start.top);
    EXPECT_EQ(Bounds(kLastName).Width(), start.Width());
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), 1u);
    EXPECT_EQ(m_w->GetCommandManager().GetUndoOperation(), Vireo::kUndoMove);
    EXPECT_TRUE(Modified());
    // A step that has not been undone has one stored snapshot. Undoing it stores a second, which
    // redo needs.
    EXPECT_EQ(StoredSnapshots(m_w->GetWindowID()), 1u);
    const Vireo::TNLayout after = *m_w->GetLayout();

    // SameAs compares the whole layout with the copy taken before the drag, so a side effect on
    // another object would show as well.
    m_w->GetCommandManager().Undo();
    EXPECT_TRUE(m_w->GetLayout()->SameAs(before));
    EXPECT_FALSE(Modified()) << "undone to the save point";
    EXPECT_EQ(StoredSnapshots(m_w->GetWindowID()), 2u) << "the state after the move is kept for redo";
    m_w->GetCommandManager().Redo();
    EXPECT_TRUE(m_w->GetLayout()->SameAs(after));
    EXPECT_TRUE(Modified());
    m_w->UpdateWindow();

    // Shift keeps the axis the pointer went furthest along; a press that
    // ends where it began leaves no undo step.
    const struct {
        // Positive dy is down the layout. With Shift, 30 by 8 keeps 30 across and drops the 8, and
        // 6 by -24 keeps the 24 up. The step counts are running totals that begin at the one
        // redone move, and the empty drag leaves the total at 4.
        double dx, dy;
        NSUInteger modifiers;
        int16_t expectDx, expectDy;
        size_t steps;
    } moves[] = {
        { 30, 8, NSEventModifierFlagShift, 30, 0, 2 },
        { 6, -24, NSEventModifierFlagShift, 0, -24, 3 },
        { 10, 12, 0, 10, 12, 4 },
        { 0, 0, 0, 0, 0, 4 },
    };
    for (const auto& m : moves) {
        const Vireo::XRect was = Bounds(kLastName);
        DragObject(kLastName, m.dx, m.dy, m.modifiers);
        EXPECT_EQ(Bounds(kLastName).left - was.left, m.expectDx) << m.dx << "," << m.dy;
        EXPECT_EQ(Bounds(kLastName).top - was.top, m.expectDy) << m.dx << "," << m.dy;
        EXPECT_EQ(m_w->GetCommandManager().UndoCount(), m.steps) << m.dx << "," << m.dy;
    }

    // Reverting throws the edits and every stored snapshot away.
    ASSERT_TRUE(LAY_Revert(*m_w, false, true));
    // Nothing was committed in this test, so reverting goes back to the place lastName had before
    // the first move.
    EXPECT_EQ(Bounds(kLastName), start);
    EXPECT_EQ(StoredSnapshots(), 0u);
    EXPECT_FALSE(m_w->GetCommandManager().CanUndo());
}

// Moves the tab control by dragging one of its panels, and checks that everything inside goes
// along by the same distance and keeps its width.
TEST_F(LayoutModeTest, MovingAContainerMovesWhatIsInsideIt)
{
    // The tab control holds two panels, each with a portal of fields; it
    // is selected through the panel it shows.
    constexpr Vireo::LayoutObject::Key kTabs = 13, kPanel = 14;
    // The panel alone is given. The selection adds the control, and without it the drag would have
    // no control to move.
    Selection().SetSelection({ kPanel });
    ASSERT_EQ(Selected(), (Keys { kTabs, kPanel })) << "the control joins with its panel";
    const Vireo::TNLayout before = *m_w->GetLayout();
    std::map<Vireo::LayoutObject::Key, Vireo::XRect> start;
    // The list reaches into both panels. Panel 22 and its objects are not the ones shown, yet they
    // must travel with the control, or they would be out of place when their tab is chosen.
    for (Vireo::LayoutObject::Key key : { 13u, 14u, 15u, 16u, 21u, 22u, 23u, 26u })
        start[key] = Bounds(key);
    // Pressed on the panel, left of its portal.
    const CGPoint from = PointAt(kPanel, { 5, 100 });
    DragFromTo(from, { from.x + 30, from.y - 10 });
    ASSERT_EQ(Bounds(kTabs).left, start[kTabs].left + 30) << "the press reached the tab control";
    for (const auto& [key, b] : start) {
        EXPECT_EQ(Bounds(key).left, b.left + 30) << key;
        EXPECT_EQ(Bounds(key).top, b.top + 10) << key;
        EXPECT_EQ(Bounds(key).Width(), b.Width()) << key;
    }
    // Many objects changed place, but a single undo has to bring them all back.
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), 1u);
    m_w->GetCommandManager().Undo();
    EXPECT_TRUE(m_w->GetLayout()->SameAs(before));
}

// Resizes lastName through its knobs, plainly, flipped, in proportion and to a square. Each drag
// must make one step named as a resize, and undoing them all must give the first layout again.
TEST_F(LayoutModeTest, KnobsResizeTheSelectionAsOneUndoStepEach)
{
    Click(kLastName);
    const Vireo::XRect start = Bounds(kLastName); // 80 160 100 400
    ASSERT_EQ(start.Width(), 240);
    ASSERT_EQ(start.Height(), 20);
    EXPECT_EQ(Selection().GetKnob(0)->GetFrame().width, SelectionViewManager::kKnobSizeSmall) << "20 high: small knobs";
    const Vireo::TNLayout before = *m_w->GetLayout();
    // Rectangles read top, left, bottom, right, and each row starts from the result of the one
    // before. The first drag gives 260 by 30. The left edge then goes from 160 to 450, past the
    // right edge at 420, leaving 420 to 450. With Shift the scales are 2 and 1.5, so 30 by 30
    // becomes 45 by 45. With Option the width grows to 60 and the height follows.
    const struct {
        int32_t knob;
        double dx, dy;
        NSUInteger modifiers;
        Vireo::XRect after;
    } cases[] = {
        { 7, 20, 10, 0, { 80, 160, 110, 420 } },
        // The left knob dragged past the right edge flips the rectangle.
        { 3, 290, 0, 0, { 80, 420, 110, 450 } },
        // Shift keeps the proportions of 30 by 30, the smaller scale winning.
        { 7, 30, 15, NSEventModifierFlagShift, { 80, 420, 125, 465 } },
        // Option makes a square of the larger side; the top edge stays.
        { 4, 15, 0, NSEventModifierFlagOption, { 80, 420, 140, 480 } },
    };
    size_t steps = 0;
    for (const auto& c : cases) {
        DragKnob(c.knob, c.dx, c.dy, c.modifiers);
        EXPECT_EQ(Bounds(kLastName), c.after) << c.knob << " " << c.dx;
        EXPECT_EQ(m_w->GetCommandManager().UndoCount(), ++steps);
        EXPECT_EQ(m_w->GetCommandManager().GetUndoOperation(), Vireo::kUndoResize);
    }
    // The field is now 60 by 60, and its knobs have changed from the small to the large size.
    EXPECT_EQ(Selection().GetKnob(0)->GetFrame().width, SelectionViewManager::kKnobSizeLarge);
    // A knob pressed and released in place leaves no step and no mark.
    ASSERT_FALSE(LAY_Commit(*m_w, Ask::No, StayInLayoutMode::Yes));
    // The commit before this line cleared the changed mark, so a mark found after the empty drag
    // could come from nothing else. The undo steps outlive the commit.
    DragKnob(4, 0, 0);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
    EXPECT_FALSE(Modified());
    // Undoing goes back past the commit to the layout as it was before the first drag.
    for (size_t i = 0; i < steps; ++i)
        m_w->GetCommandManager().Undo();
    EXPECT_TRUE(m_w->GetLayout()->SameAs(before));
}

// Treats the two ways a container answers a resize: a group scales its members, while a tab
// control resizes its panels and shifts the objects on them without changing their size.
TEST_F(LayoutModeTest, AResizedGroupOrTabControlResizesWhatItHoldsAndCarriesAPortalsObjects)
{
    m_w->SetGuideFlag(Vireo::TNWindowModel::kDynamicGuides | Vireo::TNWindowModel::kSnapToGuides, false);
    const Vireo::TNLayout before = *m_w->GetLayout();
    // The label 3 (20..150) and lastName (160..400) grouped, 380 wide,
    // made twice as wide by its right knob: the members scale with it.
    // The resizes go straight to the selection, as its knobs send them.
    constexpr Vireo::LayoutObject::Key kLabel = 3;
    // The group command is called directly here and not through a mouse action, so the layout is
    // opened for editing first.
    ASSERT_FALSE(m_w->OpenLayout(true));
    Selection().SetSelection({ kLabel, kLastName });
    ASSERT_FALSE(LMU_LAY_GroupSelectionCommand::LAY_GroupSelection(*m_w, true, true));
    const Vireo::LayoutObject::Key group = m_w->GetLayout()->GetObjectStore().GetObject(kLastName)->GetContainer();
    ASSERT_EQ(Selected(), (Keys { group }));
    // The three calls belong together in this order: the first names the knob, here the right one,
    // the second takes the point the drag started from and the point it reached, and the last
    // finishes the undo step.
    Selection().WillResizeSelection(4);
    Selection().ResizeSelection({ 400, 90 }, { 780, 90 }, 0);
    Selection().DidResizeSelection();
    EXPECT_EQ(Bounds(group), (Vireo::XRect { 80, 20, 100, 780 }));
    // The group grows from 380 to 760 wide, so distances from its left edge at 20 double. The
    // label's right edge, 130 from it, goes to 280, and lastName's left edge, 140 from it, goes to
    // 300.
    EXPECT_EQ(Bounds(kLabel), (Vireo::XRect { 80, 20, 100, 280 }));
    EXPECT_EQ(Bounds(kLastName), (Vireo::XRect { 80, 300, 100, 780 }));
    // Two steps are undone: the resize and then the grouping.
    m_w->GetCommandManager().Undo();
    m_w->GetCommandManager().Undo();
    ASSERT_TRUE(m_w->GetLayout()->SameAs(before));
    // Undo put another state of the layout in place. The views are brought in line with it before
    // the next selection works on them.
    m_w->RebuildLayoutViewIfNeeded();

    // The tab control 13 (240..470), selected through its panel 14, grows
    // 20 down with both its panels; the portal 15 on the panel and its
    // fields keep their sizes and go where the panel's top went.
    constexpr Vireo::LayoutObject::Key kTabs = 13, kPanel = 14, kOtherPanel = 22, kPortal = 15, kRowField = 16;
    Selection().SetSelection({ kPanel });
    Selection().WillResizeSelection(6);
    Selection().ResizeSelection({ 360, 470 }, { 360, 490 }, 0);
    Selection().DidResizeSelection();
    EXPECT_EQ(Bounds(kTabs), (Vireo::XRect { 240, 20, 490, 700 }));
    for (Vireo::LayoutObject::Key panel : { kPanel, kOtherPanel })
        EXPECT_EQ(Bounds(panel), (Vireo::XRect { 264, 20, 490, 700 })) << panel;
    // The panel's top goes from 262 to 264, so this is 2. The portal and its field move down by
    // those 2 and not by the 20 the bottom edge travelled.
    const int16_t down = int16_t(Bounds(kPanel).top - 262);
    for (Vireo::LayoutObject::Key carried : { kPortal, kRowField }) {
        const Vireo::XRect was = before.GetObjectStore().GetObject(carried)->GetBounds();
        EXPECT_EQ(Bounds(carried), (Vireo::XRect { int16_t(was.top + down), was.left, int16_t(was.bottom + down), was.right }))
            << carried;
    }
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), 1u);
    m_w->GetCommandManager().Undo();
    EXPECT_TRUE(m_w->GetLayout()->SameAs(before));
}

// Drags the bottom or top knob of a text, a field and both together. The field has a least height,
// one line of its text, and the text has no such limit here.
TEST_F(LayoutModeTest, AFieldIsNotMadeLowerThanOneLineOfItsText)
{
    // lastName and its label 3 are both 20 high at the top 80; a knob
    // dragged 15 towards the other side would leave 5.
    m_w->SetGuideFlag(Vireo::TNWindowModel::kDynamicGuides | Vireo::TNWindowModel::kSnapToGuides, false);
    constexpr Vireo::LayoutObject::Key kLabel = 3;
    // The least height depends on the field's text, so it is asked for. The two assertions keep
    // the cases meaningful: at 5 or less the drag would not reach the limit, and at 20 or more the
    // field would already be at it.
    const int16_t line = int16_t(Selection().GetMinFieldExtent());
    ASSERT_GT(line, 5);
    ASSERT_LT(line, 20);
    const struct {
        Keys selected;
        int32_t knob;
        double dy;
        int16_t top, height;
        const char* what;
    } cases[] = {
        { { kLabel }, 6, -15, 80, 5, "a text goes down to what is asked" },
        { { kLastName }, 6, -15, 80, line, "a field stops at one line" },
        { { kLastName }, 1, 15, int16_t(100 - line), line, "from the top, its bottom staying" },
        { { kLabel, kLastName }, 6, -15, 80, line, "the field holds the whole selection back" },
    };
    for (const auto& c : cases) {
        const Vireo::TNLayout before = *m_w->GetLayout();
        Selection().SetSelection(c.selected);
        m_w->UpdateWindow();
        DragKnob(c.knob, 0, c.dy);
        // The third case pulls the top edge down, so the bottom must stay at 100 and the top is
        // found from there. In the last case both objects end at the field's limit, though the
        // label alone could go down to 5.
        for (Vireo::LayoutObject::Key key : c.selected) {
            EXPECT_EQ(Bounds(key).top, c.top) << c.what << " " << key;
            EXPECT_EQ(Bounds(key).Height(), c.height) << c.what << " " << key;
        }
        // Each case has to start from objects 20 high, so the resize is undone before the next
        // one.
        m_w->GetCommandManager().Undo();
        EXPECT_TRUE(m_w->GetLayout()->SameAs(before)) << c.what;
        m_w->UpdateWindow();
    }
}

// The highlight depends on three things: rulers that are shown, an application that is active, and
// a window in layout mode. The test takes these in turn.
TEST_F(LayoutModeTest, TheRulersHighlightTheTrackedRectangleOnlyWhileShown)
{
    RulerViewController* h = m_w->GetScrollerViewController()->GetHorizontalRuler();
    // While rulers are hidden there may be no ruler controller at all; if they are shown there
    // must be one. After they are switched on the controller is fetched again.
    ASSERT_FALSE(m_w->ShouldShowGraphicRulers() && !h);
    m_w->SetShowRulers(true);
    m_w->UpdateWindow();
    h = m_w->GetScrollerViewController()->GetHorizontalRuler();
    RulerViewController* v = m_w->GetScrollerViewController()->GetVerticalRuler();
    ASSERT_NE(h, nullptr);
    ASSERT_NE(v, nullptr);
    // Whether the application starts out active depends on where the test runs. The background
    // check is made just when it can be, and the application is then activated for the rest.
    if (!NSApplication::sharedApplication().isActive()) {
        PAGE_TrackRulerHilite(*m_w, { 10, 20, 100, 50 });
        EXPECT_FALSE(h->ShouldDrawRulerHilite()) << "not while the application is in the background";
        NSApplication::sharedApplication().activateIgnoringOtherApps(true);
    }
    PAGE_TrackRulerHilite(*m_w, { 10, 20, 100, 50 });
    EXPECT_TRUE(h->ShouldDrawRulerHilite());
    EXPECT_TRUE(v->ShouldDrawRulerHilite());
    double hs, hl, vs, vl;
    // A range is a start and a length. The tracked rectangle is 100 wide and 50 high, so the
    // horizontal ruler gets 100 and the vertical one 50.
    h->GetHiliteRange(hs, hl);
    v->GetHiliteRange(vs, vl);
    EXPECT_EQ(hl, 100);
    EXPECT_EQ(vl, 50);
    PAGE_HideRulerHilite(*m_w);
    EXPECT_FALSE(h->ShouldDrawRulerHilite());
    EXPECT_FALSE(v->ShouldDrawRulerHilite());
    // A click on an object highlights while the button is down.
    Click(kLastName);
    // Press and release are sent apart, because the highlight has to be looked at between them.
    Press(PointOver(kLastName));
    m_app.runFor(0.05);
    EXPECT_TRUE(h->ShouldDrawRulerHilite());
    Release(PointOver(kLastName));
    EXPECT_FALSE(h->ShouldDrawRulerHilite());
    // No edit was made, so leaving layout mode raises no alert that would need an answer.
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
    PAGE_TrackRulerHilite(*m_w, { 10, 20, 100, 50 });
    EXPECT_FALSE(h->ShouldDrawRulerHilite()) << "no highlight outside layout mode";
}

// Two windows on the same file store their snapshots in the same place. The window id in the key
// keeps them apart when one window undoes or closes.
TEST_F(LayoutModeTest, TwoWindowsKeepTheirSnapshotsApart)
{
    TNDocWindow* other = Open();
    ASSERT_NE(other, nullptr);
    ASSERT_FALSE(other->SetUserMode(Vireo::DataEntryView::kLayoutMode));
    ASSERT_FALSE(other->OpenLayout(true));
    // Takes a snapshot for the second window without any mouse work, so each window has exactly
    // one.
    ASSERT_FALSE(LMU_Command::SnapShotCommand(*other, Vireo::kUndoFormat, Vireo::kSnapshotPlain, true, true));
    Click(kLastName);
    DragObject(kLastName, 20, 0);
    EXPECT_EQ(StoredSnapshots(m_w->GetWindowID()), 1u);
    EXPECT_EQ(StoredSnapshots(other->GetWindowID()), 1u);
    other->GetCommandManager().Undo();
    // The dragged field is still 20 to the right of its stored place after the other window's
    // undo.
    EXPECT_EQ(Bounds(kLastName).left, StoredBounds(kLastName).left + 20) << "the other window's undo leaves this one";
    ASSERT_TRUE(m_session.CloseWindow(*other, true));
    // Counts over all windows: the one that remains belongs to the window still open.
    EXPECT_EQ(StoredSnapshots(), 1u) << "a closed window's snapshots go with it";
}

// Runs through the answers of the save alert, with and without its box ticked, and then checks
// that the remembered choice stops the alert.
TEST_F(LayoutModeTest, LeavingLayoutModeAsksWhetherToSaveTheEdits)
{
    const Vireo::XRect stored = StoredBounds(kLastName);
    const struct {
        // The second button cancels, the third leaves without saving and the first saves. A ticked
        // box is remembered when the edits are saved and not on Cancel. The ticked save has to be
        // the last row, because once its bit is set no further alert appears to take an answer.
        NSModalResponse answer;
        bool tick;
        bool saved, left, bitSet;
    } cases[] = {
        { NSAlertSecondButtonReturn, true, false, false, false },
        { NSAlertThirdButtonReturn, false, false, true, false },
        { NSAlertFirstButtonReturn, false, true, true, false },
        { NSAlertFirstButtonReturn, true, true, true, true },
    };
    for (const auto& c : cases) {
        // After Cancel the window is still in layout mode with its unsaved edit. The other answers
        // leave the mode, so it has to be entered again.
        if (m_w->GetUserMode() != Vireo::DataEntryView::kLayoutMode) {
            ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
            m_w->UpdateWindow();
        }
        Click(kLastName);
        // Read anew in each pass, because a saved edit moves the stored place. The second pass
        // drags a field that Cancel left 20 to the right, and both unsaved moves are then thrown
        // away.
        const Vireo::XRect was = StoredBounds(kLastName);
        DragObject(kLastName, 20, 0);
        const size_t steps = m_w->GetCommandManager().UndoCount();
        Answer(c.answer, c.tick);
        const Vireo::Error e = m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode);
        SCOPED_TRACE(int(c.answer));
        // The queued answer is gone, which shows that the alert really ran.
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the alert was shown";
        // The mode change reports 1 when the user cancels and 0 when it went through.
        EXPECT_EQ(e.Code(), c.left ? 0 : 1);
        EXPECT_EQ(m_w->GetUserMode() == Vireo::DataEntryView::kBrowseMode, c.left);
        EXPECT_EQ(StoredBounds(kLastName).left, c.saved ? was.left + 20 : was.left);
        EXPECT_EQ(bool(gGenPrefs.options & kSaveLayoutWithoutAsking), c.bitSet);
        if (!c.left) {
            EXPECT_TRUE(Modified()) << "Cancel keeps the edits";
            EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps) << "and the undo steps";
            EXPECT_EQ(Bounds(kLastName).left, was.left + 20);
        } else {
            EXPECT_EQ(StoredSnapshots(), 0u);
            EXPECT_EQ(Bounds(kLastName).left, StoredBounds(kLastName).left) << "browse mode shows what is stored";
        }
    }
    EXPECT_EQ(StoredBounds(kLastName).left, stored.left + 40) << "two of the four edits were saved";
    // The ticked box was written to the preference file at once.
    GenPrefsType read;
    GenPrefs2Type read2;
    // Reads the preferences back into fresh variables. Looking at gGenPrefs would show just the
    // value in memory, not that it was written.
    CTNRegistry().ReadGenPref(CTNRegistry::kGeneral, read, read2);
    EXPECT_TRUE(read.options & kSaveLayoutWithoutAsking);

    // With the bit set, leaving saves without asking.
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
    m_w->UpdateWindow();
    Click(kLastName);
    DragObject(kLastName, 10, 0);
    // A Cancel is queued that nothing should take. Had the alert appeared, the mode change would
    // fail and the queue would be empty.
    Answer(NSAlertSecondButtonReturn, false);
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
    EXPECT_EQ(NSModalAnswers::count(), 1u) << "no alert";
    // The 40 saved in the loop and the 10 from this drag.
    EXPECT_EQ(StoredBounds(kLastName).left, stored.left + 50);
}

// Committing while staying in layout mode leaves the layout open and the undo steps in place. What
// moves is the save point, against which the changed mark is worked out.
TEST_F(LayoutModeTest, SavingInPlaceKeepsLayoutModeAndMarksTheSavePoint)
{
    Click(kLastName);
    DragObject(kLastName, 20, 0);
    ASSERT_FALSE(LAY_Commit(*m_w, Ask::No, StayInLayoutMode::Yes));
    EXPECT_EQ(m_w->GetUserMode(), Vireo::DataEntryView::kLayoutMode);
    EXPECT_TRUE(m_w->IsLayoutOpen());
    EXPECT_FALSE(Modified());
    EXPECT_EQ(StoredBounds(kLastName), Bounds(kLastName));
    EXPECT_FALSE(m_fu->GetLayoutCatalog().GetLayout(m_w->GetLayoutKey())->GetObjectStore().GetObject(kLastName)->HasFlag(
        Vireo::LayoutObject::kSelected)) << "the stored layout keeps no selection";
    // Undo steps away from the state that was saved, so the layout counts as changed although it
    // is older than the stored one. Redo returns to that state and the mark goes.
    m_w->GetCommandManager().Undo();
    EXPECT_TRUE(Modified()) << "undone past the save point";
    m_w->GetCommandManager().Redo();
    EXPECT_FALSE(Modified());
    // Nothing changed: leaving asks nothing.
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
}

// Restoring has to report failure and leave the layout alone when the key leads to nothing.
TEST_F(LayoutModeTest, AMissingSnapshotRestoresNothing)
{
    const Vireo::TNLayout before = *m_w->GetLayout();
    // The key has the right kind byte but the id 99999, under which this test has stored no
    // snapshot.
    EXPECT_FALSE(LMU_Command::LAY_RestoreObjectsFromKey(*m_w, Vireo::HBAbstractKey::Byte(LMU_Command::kLayoutUndo)
        + Vireo::HBAbstractKey::UInt32(99999)));
    EXPECT_TRUE(m_w->GetLayout()->SameAs(before));
}


// Checks the rounding of a point to a grid, including halves, negative offsets, a shifted origin
// and spacings that turn the rounding off.
TEST(GridPointTest, OffsetsRoundToTheNearestMultipleHalvesAwayFromTheOrigin)
{
    // With the origin at 3 and a spacing of 10, the point 8 has the offset 5, which rounds to 10
    // and gives 13; the point -2 has the offset -5, which rounds to -10 and gives -7. Spacings of
    // 1 and 0 leave the point as it is, fractions included.
    const struct {
        Vireo::CoordPoint origin;
        int16_t spacing;
        Vireo::CoordPoint point, expected;
    } cases[] = {
        { { 0, 0 }, 10, { -5, 4 }, { -10, 0 } },
        { { 0, 0 }, 10, { 5, -4 }, { 10, 0 } },
        { { 0, 0 }, 10, { 14, -16 }, { 10, -20 } },
        { { 3, 3 }, 10, { 8, -2 }, { 13, -7 } },
        { { 0, 0 }, 1, { 3.3, -7.6 }, { 3.3, -7.6 } },
        { { 0, 0 }, 0, { 3.3, -7.6 }, { 3.3, -7.6 } },
    };
    for (const auto& c : cases) {
        Vireo::CoordPoint p = c.point;
        // The point is changed in place, so a copy of the case's point is passed.
        GridPt(c.origin, c.spacing, p);
        EXPECT_EQ(p.x, c.expected.x) << c.spacing << " " << c.point.x;
        EXPECT_EQ(p.y, c.expected.y) << c.spacing << " " << c.point.y;
    }
}

// A cairo surface to draw guides on, read back pixel by pixel.
class GuidePixels {
public:
    GuidePixels(int w, int h) : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h))
    {
        m_cr = cairo_create(m_surface);
        // The surface starts out clear. Painting it white gives opaque pixels, so the colour test
        // sees guide or paper and no transparency.
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        m_graphics = std::make_unique<IGraphics>(m_cr, w, h);
    }
    ~GuidePixels()
    {
        // The graphics object draws through the cairo context, so it goes first, then the context,
        // then the surface.
        m_graphics.reset();
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    IGraphics& Graphics() { return *m_graphics; }
    // Drawn in the guide colour: blue well above red and green.
    bool IsGuide(int x, int y)
    {
        // White has full blue as well, so it is the limit on red that tells a guide from the
        // paper. Red sits in bits 16 to 23 of the pixel and blue in the lowest eight.
        const uint32_t p = tn::test::Pixel(m_surface, x, y);
        const int r = (p >> 16) & 0xFF, b = p & 0xFF;
        return b > 200 && r < 150;
    }

private:
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
    std::unique_ptr<IGraphics> m_graphics;
};

// Draws an alignment line with one mark, a width dimension and a guide of an unknown type on one
// surface, and then reads single pixels on and beside them.
TEST(DynamicGuideDrawingTest, LinesBreakAroundTheirMarksAndDimensionLinesGetTicksAndArrows)
{
    GuidePixels pixels(120, 120);
    DynamicGuide line;
    line.type = DynamicGuide::kVerticalAlign;
    // The line is at 20.2 and must fill pixel column 20 alone; the first cases look at 19 and 21
    // as well.
    line.start = { 20.2, 10 };
    line.end = { 20.2, 110 };
    // A mark is a position along the line. The line keeps a piece reaching 8 to both sides of it
    // and leaves a gap from there to 12.
    line.marks = { 60 };
    DynamicGuideLayer::DrawDynamicGuide(pixels.Graphics(), line);
    DynamicGuide width;
    width.type = DynamicGuide::kWidthMatch;
    width.start = { 40, 30 };
    width.end = { 100, 30 };
    DynamicGuideLayer::DrawDynamicGuide(pixels.Graphics(), width);
    DynamicGuide unknown = width;
    // A type the drawing does not know must leave no trace, which the last case checks at 70, 90
    // in the middle of this line.
    unknown.type = 9;
    unknown.start = { 40, 90 };
    unknown.end = { 100, 90 };
    DynamicGuideLayer::DrawDynamicGuide(pixels.Graphics(), unknown);
    // The dimension line lies at y 30 from x 40 to 100. Its ticks reach from 22 to 38 at both
    // ends, so 24 and 36 are hit there, while in the middle at x 70 nothing is drawn at 24 or 33.
    const struct {
        int x, y;
        bool guide;
    } cases[] = {
        { 20, 20, true }, { 21, 20, false }, { 19, 20, false },
        // The mark: a gap from 48 to 52, the piece 52 to 68, a gap to 72.
        { 20, 45, true }, { 20, 50, false }, { 20, 60, true }, { 20, 70, false }, { 20, 80, true },
        { 70, 30, true }, { 70, 33, false },
        // End ticks reach 8 across the line; arrow heads run from 7 in.
        { 40, 24, true }, { 100, 36, true }, { 44, 31, true }, { 44, 29, true }, { 70, 24, false },
        { 70, 90, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(pixels.IsGuide(c.x, c.y), c.guide) << c.x << "," << c.y;
}

// Adds the snapping manager and a way to set the guide and grid options, so that a snap found in a
// test can come from just the source it names.
class SnappingTest : public LayoutModeTest {
protected:
    SnappingManager& Snapping() { return Selection().GetSnappingManager(); }
    void OnlyFlags(uint32_t guides, uint32_t grid = 0)
    {
        // Goes through all three guide flags, switching on those in the mask and switching off the
        // rest, so settings the window started with do not leak into a test.
        for (uint32_t f : { 1u, 2u, 4u })
            m_w->SetGuideFlag(f, guides & f);
        m_w->SetGridFlag(2, grid & 2);
    }
    // The layout view's frame of an object.
    Vireo::CoordRect Frame(Vireo::LayoutObject::Key key)
    {
        // An object's bounds are whole numbers in the order top, left, bottom, right; the snapping
        // code takes left, top, width and height as doubles.
        const Vireo::XRect b = Bounds(key);
        return { double(b.left), double(b.top), double(b.Width()), double(b.Height()) };
    }
};

// Feeds the manager made-up neighbours and movements and checks the movement it gives back. The
// expected results cover edges, equal gaps, matched sizes and the choice between equally good
// candidates.
TEST_F(SnappingTest, MovesSnapToOtherObjectsEdgesSizesAndEqualSpacings)
{
    OnlyFlags(Vireo::TNWindowModel::kDynamicGuides);
    // The distance is asked from the manager. The cases are written relative to it: one short of
    // it snaps, exactly at it does not.
    const double d = Snapping().GetSnapDistance();
    ASSERT_GE(d, SnappingManager::kSnapSlop);
    using Obj = SnappingManager::MatchObject;
    // A 50-wide object between neighbours ending at 100 and starting at 193.
    Snapping().SetMatchObjects({ Obj { { 0, 0, 100, 20 } }, Obj { { 193, 0, 60, 20 } } });
    const Vireo::CoordRect moving { 300, 200, 50, 20 };
    // In the centring case the rectangle moves to 120 to 170 between 100 and 193. The free room of
    // 43 is shared as 21.5 and 21.5, so the left edge goes to 121.5. A resize from 57 by 2 gives
    // 59, which snaps to the neighbour's 60. A resize from 20 by -79 gives -59, which snaps to -60
    // and so keeps its flipped direction.
    const struct {
        const char* what;
        unsigned int edges;
        Vireo::CoordRect rect;
        Vireo::CoordPoint delta;
        bool resizing, snapped;
        Vireo::CoordPoint result;
    } cases[] = {
        { "left edge one short of the distance", 0x3F, moving, { -200 + (d - 1), -200 }, false, true, { -200, -200 } },
        { "at the distance: free", 0x3F, moving, { -200 + d, -150 }, false, false, { -200 + d, -150 } },
        { "no vertical movement, no vertical snap", 0x3F, { 300, 3, 50, 20 }, { -200 + 1, 0 }, false, true, { -200, 0 } },
        // Gaps 20 and 23 become 21.5 and 21.5.
        { "centred between two neighbours", 0x3F, { 300, 0, 50, 20 }, { -180, 0 }, false, true, { -178.5, 0 } },
        { "a resize to a matched width", 0x02, { 300, 200, 57, 20 }, { 2, 0 }, true, true, { 3, 0 } },
        { "a flipped resize keeps the matched size", 0x02, { 300, 200, 20, 20 }, { -79, 0 }, true, true, { -80, 0 } },
    };
    for (const auto& c : cases) {
        Vireo::CoordPoint result;
        // The result is filled in either way: when nothing snaps it is the movement that was asked
        // for, as the second case shows.
        EXPECT_EQ(Snapping().Snap(c.edges, c.rect, 0, c.delta, c.resizing, result), c.snapped) << c.what;
        EXPECT_DOUBLE_EQ(result.x, c.result.x) << c.what;
        EXPECT_DOUBLE_EQ(result.y, c.result.y) << c.what;
    }
    // Gaps 20 and 20 + twice the distance are not equalised.
    Snapping().SetMatchObjects({ Obj { { 0, 0, 100, 20 } }, Obj { { 170 + 2 * d, 0, 60, 20 } } });
    Vireo::CoordPoint result;
    EXPECT_FALSE(Snapping().Snap(0x3F, { 300, 0, 50, 20 }, 0, { -180, 0 }, false, result));
    // Moving towards two neighbours 20 apart it stops 20 before the first,
    // unless the second lies in another row.
    for (const auto& [second, snapped, x] : { std::tuple { Vireo::CoordRect { 270, 0, 50, 20 }, true, 30.0 },
             std::tuple { Vireo::CoordRect { 270, 100, 50, 20 }, false, 28.0 } }) {
        Snapping().SetMatchObjects({ Obj { { 200, 0, 50, 20 } }, Obj { second } });
        // The rectangle's right edge goes to 178, which is 22 before the neighbour at 200. The two
        // neighbours are 20 apart, so the edge is moved on to 180, a movement of 30. With the
        // second neighbour in another row there is no gap to match, and 28 stays.
        EXPECT_EQ(Snapping().Snap(0x3F, { 100, 0, 50, 20 }, 0, { 28, 0 }, false, result), snapped) << second.top;
        EXPECT_DOUBLE_EQ(result.x, x) << second.top;
    }

    // Ties go to the earlier candidate: the centre before the left edge.
    Snapping().SetMatchObjects({ Obj { { 0, 100, 40, 20 } }, Obj { { 500, 300, 40, 20 } } });
    // Both objects are 40 wide and 2 apart after the movement, so left edge, centre and right edge
    // would all give the same correction.
    ASSERT_TRUE(Snapping().Snap(0x3F, { 0, 0, 40, 20 }, 0, { 2, 0 }, false, result));
    EXPECT_EQ(result.x, 0) << "the centre lines up again";
    // The guides of the snapped place: the centre line, and no edge lines.
    std::vector<DynamicGuide> guides;
    // The rectangle spans 0 to 40, so its centre line is at 20. Lines at 0 and 40 would say the
    // same thing again and must be left out.
    Snapping().CalcDynamicGuides(guides, 0x7F, false, { 0, 0, 40, 20 });
    ASSERT_FALSE(guides.empty());
    EXPECT_EQ(guides[0].type, DynamicGuide::kVerticalAlign);
    EXPECT_EQ(guides[0].start.x, 20);
    for (const DynamicGuide& g : guides)
        EXPECT_FALSE(g.type == DynamicGuide::kVerticalAlign && g.start.x != 20) << "no edge lines beside the centre line";
}

// The spacing beside neighbours worked out plainly: each object standing
// beside the moved rectangle, with its nearest side-by-side neighbour
// beyond it, offers the movement that makes the two gaps equal.
std::optional<double> SideSpacingByHand(const std::vector<Vireo::CoordRect>& objects, bool x, bool after,
    const Vireo::CoordRect& rect, double delta, double d)
{
    // These four give the extent along the tested axis and across it, so the rest of the function
    // is written once for both directions.
    auto lo = [&](const Vireo::CoordRect& r) { return x ? r.left : r.top; };
    auto hi = [&](const Vireo::CoordRect& r) { return x ? r.Right() : r.Bottom(); };
    auto crossLo = [&](const Vireo::CoordRect& r) { return x ? r.top : r.left; };
    auto crossHi = [&](const Vireo::CoordRect& r) { return x ? r.Bottom() : r.Right(); };
    // Two rectangles stand side by side when they overlap or touch across the axis and are clear
    // of each other along it.
    auto beside = [&](const Vireo::CoordRect& a, const Vireo::CoordRect& b) {
        return crossLo(a) <= crossHi(b) && crossLo(b) <= crossHi(a) && !(lo(a) <= hi(b) && lo(b) <= hi(a));
    };
    // Gaps are measured from the moved rectangle, but the movement returned counts from the
    // unmoved one, so both positions are needed.
    Vireo::CoordRect moved = rect;
    (x ? moved.left : moved.top) += delta;
    // With after set the neighbour lies beyond the high edge, and otherwise before the low edge.
    // This is the edge that faces it.
    const double e = after ? hi(moved) : lo(moved), unmoved = after ? hi(rect) : lo(rect);
    std::vector<size_t> order(objects.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    auto edge = [&](size_t i) { return after ? lo(objects[i]) : hi(objects[i]); };
    // Neighbours are tried in the order of their facing edges. The sort is stable, so objects with
    // equal edges keep their order in the list, and of two equally short movements the first one
    // tried is kept.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return edge(a) < edge(b); });
    std::optional<double> best;
    for (size_t n : order) {
        const Vireo::CoordRect& neighbour = objects[n];
        // Leaves out neighbours that the moved edge has already passed and those in another row or
        // column.
        if ((after ? edge(n) < e : edge(n) > e) || !beside(neighbour, moved))
            continue;
        std::optional<double> nearest;
        // Looks for the closest object beyond the neighbour. The neighbour itself is in the list
        // too, but its gap to itself is zero or negative and falls to the test for a positive gap.
        for (const Vireo::CoordRect& m : objects) {
            const double gap = after ? lo(m) - hi(neighbour) : lo(neighbour) - hi(m);
            if (gap > 0 && beside(m, neighbour) && (!nearest || gap < *nearest))
                nearest = gap;
        }
        const double gap = after ? lo(neighbour) - e : e - hi(neighbour);
        // The two gaps have to differ by less than the snap distance. A difference equal to it is
        // too much, as with the edges.
        if (!nearest || !(std::fabs(*nearest - gap) < d))
            continue;
        // Objects at 0 to 50 and 65 to 115 are 15 apart. A rectangle with its left edge at 200
        // should stand at 115 + 15 = 130, which is a movement of -70.
        const double move = after ? lo(neighbour) - *nearest - unmoved : hi(neighbour) + *nearest - unmoved;
        // The shortest movement wins, whatever its direction.
        if (!best || std::fabs(move) < std::fabs(*best))
            best = move;
    }
    return best;
}

// Checks the equal-spacing snap first on a few placed neighbours and then against
// SideSpacingByHand on random layouts.
TEST_F(SnappingTest, EqualSpacingBesideNeighboursFollowsTheirNearestGaps)
{
    OnlyFlags(Vireo::TNWindowModel::kDynamicGuides);
    const double d = Snapping().GetSnapDistance();
    using Obj = SnappingManager::MatchObject;
    using R = Vireo::CoordRect;
    // An empty x or y means that this axis does not snap. For the objects below, the first starts
    // at 100 and the gap is 10, so the rectangle's bottom goes to 90 and the movement is 70. In
    // the last case the right edge is 28 before the neighbour; an object 28 beyond that neighbour
    // would match, but one only 10 beyond it is nearer.
    const struct {
        const char* what;
        std::vector<Obj> objects;
        R rect;
        Vireo::CoordPoint delta;
        std::optional<double> x, y;
    } cases[] = {
        { "neighbours to the left, 15 apart", { Obj { { 0, 0, 50, 20 } }, Obj { { 65, 0, 50, 20 } } }, { 200, 0, 40, 20 },
            { -68, 0 }, -70.0, {} },
        { "neighbours below, 10 apart", { Obj { { 0, 100, 50, 20 } }, Obj { { 0, 130, 50, 20 } } }, { 0, 0, 50, 20 },
            { 0, 71 }, {}, 70.0 },
        { "neighbours above, 10 apart", { Obj { { 0, 0, 50, 20 } }, Obj { { 0, 30, 50, 20 } } }, { 0, 200, 50, 20 },
            { 0, -138 }, {}, -140.0 },
        // Only the nearest neighbour's gap counts: an object matching the gap
        // beyond it does not.
        { "a match behind the nearest neighbour",
            { Obj { { 200, 0, 50, 20 } }, Obj { { 260, 0, 10, 20 } }, Obj { { 278, 0, 50, 20 } } }, { 100, 0, 50, 20 },
            { 22, 0 }, {}, {} },
    };
    for (const auto& c : cases) {
        Snapping().SetMatchObjects(c.objects);
        // The start value of 1000 lies far from the expected movements, so an axis that did not
        // snap is seen to have been left alone.
        Vireo::CoordPoint result { 1000, 1000 };
        EXPECT_EQ(Snapping().SnapInterObjectSide(0x7F, c.rect, false, c.delta, result), c.x || c.y) << c.what;
        EXPECT_EQ(result.x, c.x.value_or(1000)) << c.what;
        EXPECT_EQ(result.y, c.y.value_or(1000)) << c.what;
    }

    // The index of gaps against the plain search, over crowded layouts with
    // many equal gaps.
    std::mt19937 random(33);
    // The generator has a fixed seed, so the same library draws the same layouts on each run, and
    // the numbers printed on a failure lead back to the case.
    auto between = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    for (int layout = 0; layout < 40; ++layout) {
        std::vector<Obj> objects;
        std::vector<R> rects;
        for (int i = between(2, 40); i > 0; --i) {
            // Whole numbers from a small range make equal gaps and shared edges common. Widths and
            // heights of zero occur as well.
            const R r { double(between(0, 300)), double(between(0, 200)), double(between(0, 40)), double(between(0, 30)) };
            objects.push_back({ r });
            rects.push_back(r);
        }
        Snapping().SetMatchObjects(objects);
        for (int move = 0; move < 50; ++move) {
            const R rect { double(between(-50, 350)), double(between(-50, 250)), double(between(1, 60)),
                double(between(1, 40)) };
            for (const bool x : { true, false }) {
                // Halves are exact in a double, so the results can be compared for equality
                // further down.
                const double delta = between(-40, 40) / 2.0;
                // The side after the rectangle is worked out first, and the side before it
                // replaces that result only when its movement is shorter. A tie therefore stays
                // with the side after.
                std::optional<double> expected = SideSpacingByHand(rects, x, true, rect, delta, d);
                if (const auto other = SideSpacingByHand(rects, x, false, rect, delta, d);
                    other && (!expected || std::fabs(*other) < std::fabs(*expected)))
                    expected = other;
                const Vireo::CoordPoint proposed { x ? delta : 0, x ? 0 : delta };
                Vireo::CoordPoint result = proposed;
                // The mask names the edges of the tested axis, 0x07 for horizontal and 0x78 for
                // vertical, and the proposed movement is zero on the other axis, so the two
                // directions are tested apart.
                const bool found = Snapping().SnapInterObjectSide(x ? 0x07 : 0x78, rect, false, proposed, result);
                ASSERT_EQ(found, expected.has_value()) << layout << " " << move << " " << x;
                if (found) {
                    ASSERT_EQ(x ? result.x : result.y, *expected) << layout << " " << move << " " << x;
                }
            }
        }
    }
}

// Checks the order of precedence between grid and objects, and then static guides, which the
// manager has to follow through every kind of change to their lists.
TEST_F(SnappingTest, TheGridWinsAndStaticGuidesCatchExtentsMovingTowardsThem)
{
    using Obj = SnappingManager::MatchObject;
    Snapping().SetMatchObjects({ Obj { { 103, 0, 10, 10 } } });
    OnlyFlags(Vireo::TNWindowModel::kDynamicGuides, 2);
    m_w->SetGrid(72, 8, 2);
    Selection().InstallViews();
    Vireo::CoordPoint result;
    ASSERT_TRUE(Snapping().Snap(0x3F, { 0, 0, 10, 10 }, 0, { 102, 0 }, false, result));
    // The movement puts the edges at 102 and 112. The nearest multiples of 9 are 99 for the left
    // and 108 for the right, and either may win. The object's edge at 103 is closer than both, so
    // a result on the grid shows that distance did not decide.
    EXPECT_TRUE(std::fmod(result.x, 9) == 0 || std::fmod(result.x + 10, 9) == 0)
        << "an edge on the grid unit of 72 / 8, not on the object at 103: " << result.x;

    // A guide 2 beyond the extent's end catches it moving right only.
    OnlyFlags(Vireo::TNWindowModel::kSnapToGuides);
    ASSERT_FALSE(m_w->OpenLayout(true));
    m_w->GetLayout()->GetGuideList().Add({ Vireo::TGuide::kVertical, 0, 52 });
    // The extent ends at 50 and the guide stands at 52. Moving 1 to the right brings the edge
    // towards it and the movement becomes 2; moving 1 to the left goes away from it and stays -1.
    const struct {
        double dx, expected;
    } moves[] = { { 1, 2 }, { -1, -1 } };
    for (const auto& m : moves) {
        ASSERT_EQ(Snapping().Snap(0x3F, { 0, 5000, 50, 10 }, 0, { m.dx, 0 }, false, result), m.expected != m.dx) << m.dx;
        EXPECT_EQ(result.x, m.expected) << m.dx;
    }
    // The guides kept sorted between calls follow every change of the lists:
    // a guide moved in place, another layout guide, a removal, a global
    // guide, a guide turned, the last vertical guide gone.
    Vireo::GuideList& guides = m_w->GetLayout()->GetGuideList();
    Vireo::GuideList& global = m_w->GetGlobalGuides();
    // The changes build on one another. The extent 0 to 50 is moved by 1: a guide at 53 pulls its
    // end by 3, and one at 25 holds its centre where it was. A global guide at 51 asks for 1, and
    // turned horizontal it no longer counts, so 53 is the match again.
    const struct {
        std::function<void()> change;
        bool snapped;
        double expected;
    } changes[] = {
        { [&] { guides.Get(0).position = 53; }, true, 3 },
        { [&] { guides.Add({ Vireo::TGuide::kVertical, 0, 25 }); }, true, 0 },
        { [&] { guides.Remove(1); }, true, 3 },
        { [&] { global.Add({ Vireo::TGuide::kVertical, 0, 51 }); }, true, 1 },
        { [&] { global.Get(0).type = Vireo::TGuide::kHorizontal; }, true, 3 },
        { [&] { guides.Remove(0); }, false, 1 },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        changes[i].change();
        EXPECT_EQ(Snapping().Snap(0x3F, { 0, 5000, 50, 10 }, 0, { 1, 0 }, false, result), changes[i].snapped);
        EXPECT_EQ(result.x, changes[i].expected);
    }
    Vireo::Coord offset = 0;
    // The last number is the movement asked for. A small one leaves the edge resting on the guide
    // with an offset of 0, and one as large as the snap distance gets it free.
    EXPECT_TRUE(Snapping().CalcSnapOffset(100, 100.3, 150, 1, offset)) << "sitting on the guide stays";
    EXPECT_EQ(offset, 0);
    EXPECT_FALSE(Snapping().CalcSnapOffset(100, 100.3, 150, Snapping().GetSnapDistance(), offset)) << "and leaves it";
}

// Drags a real field to just short of its neighbour's left edge, once plainly and once with
// Command held, and looks at the guides while the button is still down.
TEST_F(SnappingTest, DraggedObjectsSnapToTheirNeighboursAndShowGuidesUnlessCommandIsHeld)
{
    OnlyFlags(Vireo::TNWindowModel::kDynamicGuides);
    const double d = Snapping().GetSnapDistance();
    Click(kFirstName);
    const Vireo::XRect target = Bounds(kLastName), start = Bounds(kFirstName);
    const double dx = target.left - start.left;
    // Both drags end d - 1 to the right of lastName's left edge, which is within reach. Without a
    // modifier the field goes to that edge; with Command it stays where the pointer put it.
    const struct {
        double by;
        NSUInteger modifiers;
        int16_t left;
    } drags[] = {
        { dx + d - 1, 0, target.left },
        { dx + d - 1, NSEventModifierFlagCommand, int16_t(target.left + d - 1) },
    };
    for (const auto& drag : drags) {
        // Puts back the previous row's move, so both drags begin with firstName at the same place.
        if (m_w->IsLayoutOpen())
            LAY_Revert(*m_w, false, true);
        m_w->UpdateWindow();
        Click(kFirstName);
        const Vireo::XRect was = Bounds(kFirstName);
        const CGPoint from = PointOver(kFirstName);
        const CGPoint to { from.x + (target.left - was.left) + (drag.by - dx), from.y };
        Press(from);
        // A short movement comes first, so the drag is under way before the pointer goes to its
        // end point.
        m_app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseDragged, { from.x + 10, from.y }, drag.modifiers, 0,
            Native().windowNumber(), 1));
        m_app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseDragged, to, drag.modifiers, 0, Native().windowNumber(), 1));
        m_app.runFor(0.05);
        // Copied before the release, since the release clears the guides.
        const std::vector<DynamicGuide> shown = Selection().GetDynamicGuides();
        Release(to, drag.modifiers);
        m_w->UpdateWindow();
        EXPECT_EQ(Bounds(kFirstName).left, drag.left) << drag.modifiers;
        EXPECT_EQ(Bounds(kFirstName).top, was.top);
        if (drag.modifiers) {
            EXPECT_TRUE(shown.empty()) << "Command shows no guides";
            continue;
        }
        // The two fields are equally wide: one centre line stands for the
        // shared edges.
        ASSERT_EQ(Frame(kFirstName).width, Frame(kLastName).width);
        // Looks through the shown guides for vertical lines at lastName's centre and at its left
        // edge. The fields are equally wide, so both would fit, and the centre line alone is
        // wanted.
        bool centred = false, edges = false;
        for (const DynamicGuide& g : shown) {
            centred = centred || (g.type == DynamicGuide::kVerticalAlign && g.start.x == Frame(kLastName).left + Frame(kLastName).width / 2);
            edges = edges || (g.type == DynamicGuide::kVerticalAlign && g.start.x == Frame(kLastName).left);
        }
        EXPECT_TRUE(centred) << "a line through the shared centre while dragging";
        EXPECT_FALSE(edges);
        EXPECT_TRUE(Selection().GetDynamicGuides().empty()) << "gone at the release";
    }
}

// A guide dragged past the visible area scrolls the window by four times
// the distance beyond its inner margin and stays under the pointer.
TEST_F(SnappingTest, AGuideDraggedPastTheVisibleAreaScrollsTheWindow)
{
    OnlyFlags(Vireo::TNWindowModel::kShowGuides);
    ASSERT_FALSE(m_w->OpenLayout(true));
    m_w->GetLayout()->GetGuideList().Add({ Vireo::TGuide::kHorizontal, 0, 120 });
    // The guide was added straight to the list, so the layout view has to be rebuilt before a view
    // for it exists.
    m_w->MarkLayoutViewForRebuild();
    m_w->UpdateWindow();
    GuideViewManager& guides = *m_w->GetGuideViewManager();
    ASSERT_EQ(guides.GetGuideViews().size(), 1u);
    GuideView& guide = *guides.GetGuideViews().front();
    ScrollView& scroll = *m_w->GetScrollerViewController()->GetScrollView();
    IView& content = *scroll.GetDocumentView();
    const Vireo::CoordPoint start = scroll.GetScrollPosition();
    IMouseButtonDownEvent down;
    // Mouse events carry points in the guide view's own coordinates, while the test thinks in
    // those of its parent.
    down.location = guide.ConvertPointFromView({ 200, 120 }, guide.GetParent());
    guide.OnMouseDown(&down);
    IMouseDragEvent begin(IEvent::kMouseDragBegin);
    begin.location = down.location;
    guide.OnMouseDragBegin(&begin);
    // The inner margin is 8 wide. A pointer 20 above the bottom is still inside it and scrolls
    // nothing; one 3 above the bottom is 5 into the margin and scrolls by 4 times 5, which is 20.
    const struct {
        double below; // from the visible area's bottom
        double scrolled;
    } cases[] = { { -20, 0 }, { -8 + 5, 20 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.below);
        const Vireo::CoordRect visible = content.GetVisibleBounds();
        const Vireo::CoordPoint before = scroll.GetScrollPosition();
        // The point is fixed on the screen before the scrolling. Converted back afterwards it
        // names a different place in the content, and that is where the guide has to be.
        const Vireo::CoordPoint screen = content.GetScreenCoordinatesFromLocal({ visible.left + 100, visible.Bottom() + c.below });
        guides.AutoScrollGuide(guide, screen);
        EXPECT_EQ(scroll.GetScrollPosition().y - before.y, c.scrolled);
        const Vireo::CoordPoint under = guide.GetParent()->GetLocalCoordinatesFromScreen(screen);
        if (c.scrolled)
            EXPECT_NEAR(guide.GetPosition(), under.y, 0.5) << "the guide follows the pointer";
    }
    EXPECT_GT(scroll.GetScrollPosition().y, start.y);
    // Ends the drag begun above, so the guide is not left in the middle of one.
    IMouseButtonUpEvent up;
    up.location = down.location;
    guide.OnMouseUp(&up);
}

// Takes two guides through dragging, locking, becoming global and removal. The mouse events go
// straight to the guide views, and the commands to the manager that remembers which guide was
// pressed.
TEST_F(SnappingTest, PlacedGuidesAreDraggedLockedMadeGlobalAndRemovedAsUndoSteps)
{
    OnlyFlags(Vireo::TNWindowModel::kShowGuides);
    ASSERT_FALSE(m_w->OpenLayout(true));
    m_w->GetLayout()->GetGuideList().Add({ Vireo::TGuide::kHorizontal, 0, 120 });
    m_w->GetLayout()->GetGuideList().Add({ Vireo::TGuide::kVertical, 0, 90 });
    m_w->MarkLayoutViewForRebuild();
    m_w->UpdateWindow();
    GuideViewManager& guides = *m_w->GetGuideViewManager();
    ASSERT_EQ(guides.GetGuideViews().size(), 2u);
    // Views are made again whenever the layout view is rebuilt.
    auto local = [&](size_t i) -> GuideView& { return *guides.GetGuideViews().at(i); };
    EXPECT_EQ(local(0).GetPosition(), 120);
    EXPECT_EQ(local(0).GetFrame().height, GuideView::kThickness);
    Vireo::CommandManagerBase& undo = m_w->GetCommandManager();
    const size_t steps = undo.UndoCount();
    const Vireo::TNLayout before = *m_w->GetLayout();

    // The point is always at x 200 with y given in the parent's coordinates, which suits a
    // horizontal guide. The vertical guide further down gets its own events.
    auto mouse = [&](GuideView& view, IEvent::Type type, double y, int32_t button = 0) {
        const Vireo::CoordPoint local = view.ConvertPointFromView({ 200, y }, view.GetParent());
        if (type == IEvent::kMouseDown) {
            IMouseButtonDownEvent e;
            e.location = local;
            e.button = button;
            view.OnMouseDown(&e);
        } else if (type == IEvent::kMouseUp) {
            IMouseButtonUpEvent e;
            e.location = local;
            view.OnMouseUp(&e);
        } else {
            IMouseDragEvent e(type);
            e.location = local;
            type == IEvent::kMouseDragBegin ? view.OnMouseDragBegin(&e) : view.OnMouseDrag(&e);
        }
    };
    // The order is that of a real drag: press, begin, move, release. The commands later rely on
    // the press, which selects the guide.
    auto drag = [&](GuideView& view, double from, double to) {
        mouse(view, IEvent::kMouseDown, from);
        mouse(view, IEvent::kMouseDragBegin, from);
        mouse(view, IEvent::kMouseDrag, to);
        mouse(view, IEvent::kMouseUp, to);
    };
    // Pressed and released in place: no step.
    drag(local(0), 120, 120);
    EXPECT_EQ(undo.UndoCount(), steps);
    drag(local(0), 120, 150.4);
    // The drag ended at 150.4, and the guide is kept at a whole number.
    EXPECT_EQ(m_w->GetLayout()->GetGuideList().Get(0).position, 150);
    EXPECT_EQ(undo.UndoCount(), steps + 1);
    EXPECT_EQ(undo.GetUndoOperation(), Vireo::kUndoGuides);

    // The commands act on the guide last pressed.
    bool checked = false;
    EXPECT_TRUE(guides.IsCommandEnabled(cmd::kLockGuide, checked));
    EXPECT_FALSE(checked);
    ASSERT_TRUE(guides.HandleCommand(cmd::kLockGuide));
    EXPECT_TRUE(m_w->GetLayout()->GetGuideList().Get(0).HasFlag(Vireo::TGuide::kLocked));
    EXPECT_EQ(local(0).GetGuideColor(), GuideView::kGuideColorLocked);
    EXPECT_EQ(undo.GetUndoOperation(), Vireo::kUndoLock);
    // A locked guide does not move.
    drag(local(0), 150, 180);
    EXPECT_EQ(m_w->GetLayout()->GetGuideList().Get(0).position, 150);
    // Presses the guide again so that the command acts on it. The same command locks and unlocks,
    // and here the guide is locked, so it is set free.
    mouse(local(0), IEvent::kMouseDown, 150);
    ASSERT_TRUE(guides.HandleCommand(cmd::kLockGuide));
    EXPECT_EQ(undo.GetUndoOperation(), Vireo::kUndoUnlock);

    ASSERT_TRUE(guides.HandleCommand(cmd::kGlobalGuide));
    // The guide leaves the layout's list when it becomes the window's global guide, so the layout
    // has just the vertical one left.
    EXPECT_EQ(m_w->GetLayout()->GetGuideList().GetCount(), 1);
    ASSERT_EQ(m_w->GetGlobalGuides().GetCount(), 1);
    EXPECT_EQ(m_w->GetGlobalGuides().Get(0).position, 150);
    ASSERT_EQ(guides.GetGlobalGuideViews().size(), 1u);
    EXPECT_EQ(guides.GetGlobalGuideViews()[0]->GetGuideColor(), GuideView::kGuideColorGlobal);
    EXPECT_TRUE(guides.IsCommandEnabled(cmd::kGlobalGuide, checked));
    EXPECT_TRUE(checked);
    std::vector<Vireo::Coord> ys, xs;
    guides.GetGuidePositions(ys, xs);
    // Both lists are gathered here: 150 comes from the global guide and 90 from the layout's own.
    EXPECT_EQ(ys, std::vector<Vireo::Coord> { 150 });
    EXPECT_EQ(xs, std::vector<Vireo::Coord> { 90 });

    // With the horizontal guide gone from the layout, the vertical one has moved up to index 0.
    GuideView& vertical = local(0);
    EXPECT_EQ(vertical.GetOrientation(), GuideView::kVertical);
    const Vireo::CoordPoint at = vertical.ConvertPointFromView({ 90, 200 }, vertical.GetParent());
    IMouseButtonDownEvent down;
    down.location = at;
    vertical.OnMouseDown(&down);
    IMouseButtonUpEvent up;
    up.location = at;
    vertical.OnMouseUp(&up);
    ASSERT_TRUE(guides.HandleCommand(cmd::kRemoveGuide));
    EXPECT_EQ(m_w->GetLayout()->GetGuideList().GetCount(), 0);
    EXPECT_EQ(undo.GetUndoOperation(), Vireo::kUndoDelete);
    EXPECT_FALSE(guides.IsCommandEnabled(cmd::kRemoveGuide, checked)) << "nothing selected now";

    // Undoes everything made since the guides were placed. The layout's list must then equal the
    // first one, with the horizontal guide back in it at 120 and unlocked.
    while (undo.UndoCount() > steps)
        undo.Undo();
    EXPECT_EQ(m_w->GetLayout()->GetGuideList(), before.GetGuideList());
}


// Tests the text made from a distance in each ruler unit and then the tooltip of a real drag,
// which is built from such texts.
TEST_F(SnappingTest, TheTooltipShowsPlaceAndSizeInTheRulerUnitsOfTheLocale)
{
    // Units 0, 1 and 2 are inches, centimetres and points. An inch has 72 points, so 36 gives 0.5
    // and 31999 gives 444.430556, rounded to six decimals; zeros at the end are dropped.
    const struct {
        int16_t units;
        double points;
        bool comma;
        const char* shown;
    } cases[] = {
        { 0, 72, false, "1 in" },
        { 0, 36, false, "0.5 in" },
        { 0, 36, true, "0,5 in" },
        { 0, 31999, false, "444.430556 in" },
        { 1, 72, false, "2.54 cm" },
        { 2, 31999, false, "31999 pt" },
    };
    for (const auto& c : cases) {
        m_w->SetRulerUnits(c.units);
        if (c.comma)
            NSLocale::setCurrentLocale(u",", u".");
        EXPECT_EQ(SelectionViewManager::ConvertPixelsToUnitsForDisplay(*m_w, c.points, false).ToUTF8(), c.shown);
        // The locale holds for the whole process, so it is reset in each pass and a decimal comma
        // does not reach the next case.
        NSLocale::resetCurrentLocale();
    }

    // While a field is dragged the tooltip tells its place.
    OnlyFlags(0);
    // In points the text shows the same numbers as the selection's rectangle, so no conversion is
    // needed for the comparison.
    m_w->SetRulerUnits(2);
    Click(kLastName);
    const CGPoint from = PointOver(kLastName);
    Press(from);
    m_app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseDragged, { from.x + 12, from.y }, 0, 0, Native().windowNumber(), 1));
    m_app.runFor(0.05);
    DynamicToolTipMacImpl* tip = DynamicToolTipMacImpl::sharedInstance();
    ASSERT_NE(tip, nullptr);
    // Read in the middle of the drag, when the rectangle already stands at the moved place the
    // tooltip tells.
    const Vireo::CoordRect f = Selection().GetSelectionBoundingRect(false);
    EXPECT_EQ(tip->textField()->stringValue(), "X: " + std::to_string(int(f.left)) + " pt\rY: " + std::to_string(int(f.top)) + " pt");
    Release({ from.x + 12, from.y });
    EXPECT_EQ(DynamicToolTipMacImpl::sharedInstance(), nullptr) << "hidden at the release";
}


// Covers two functions: one fits a rectangle for a new object and may ask the user, the other
// tests a rectangle and can pull the selection back inside.
TEST_F(LayoutModeTest, RectanglesAreFittedIntoTheLayoutOrRefused)
{
    ASSERT_FALSE(m_w->OpenLayout(true));
    const double height = m_w->GetLayout()->GetPartList().GetTotalHeight();
    // The layout ends at 32000, so a rectangle 20 wide at 31990 goes back to 31980. Places are
    // rounded, 10.4 to 10 and 20.6 to 21, and that is done even when the rectangle is refused. The
    // last case ends half a point below the layout; the offer is declined, so the result is false
    // with the rectangle pulled up.
    const struct {
        const char* what;
        Vireo::CoordRect rect;
        bool keepInside;
        size_t alerts;
        bool fits;
        Vireo::CoordPoint at;
    } cases[] = {
        { "inside", { 10.4, 20.6, 50, 20 }, true, 0, true, { 10, 21 } },
        { "past the right edge", { 31990, 10, 20, 20 }, true, 0, true, { 31980, 10 } },
        { "negative places", { -5, -7, 20, 20 }, false, 0, true, { 0, 0 } },
        { "ending at the layout's end asks nothing", { 0, height - 20, 20, 20 }, true, 0, true, { 0, height - 20 } },
        { "too tall", { 3.6, 0, 20, 32001 }, true, 1, false, { 4, 0 } },
        { "below the end, declined", { 0, height - 19.5, 20, 20 }, true, 1, false, { 0, height - 20 } },
    };
    for (const auto& c : cases) {
        // Exactly as many answers are queued as alerts are expected. One left over would mean that
        // an alert did not appear.
        for (size_t i = 0; i < c.alerts; ++i)
            Answer(NSAlertSecondButtonReturn, false);
        Vireo::CoordRect r = c.rect;
        EXPECT_EQ(LAY_FitRectInLayout(*m_w, r, {}, false, false, c.keepInside), c.fits) << c.what;
        EXPECT_EQ(NSModalAnswers::count(), 0u) << c.what << ": the alert was shown";
        NSModalAnswers::clear();
        EXPECT_EQ(r.left, c.at.x) << c.what;
        EXPECT_EQ(r.top, c.at.y) << c.what;
    }
    EXPECT_EQ(m_w->GetLayout()->GetPartList().GetTotalHeight(), height) << "nothing grew";

    // Verifying: a rectangle inside is left; one outside is pulled in with
    // the selected objects that are not locked.
    Vireo::CoordRect inside { 10, 10, 20, 20 };
    EXPECT_TRUE(LAY_VerifyBounds(*m_w, inside, false));
    Vireo::CoordRect outside { -10, 10, 20, 20 };
    // With false as the last argument the function just reports. With true, further down, it
    // corrects the rectangle and moves the selection by the same distance.
    EXPECT_FALSE(LAY_VerifyBounds(*m_w, outside, false));
    EXPECT_EQ(outside.left, -10) << "left as it was";
    Selection().SetSelection({ kLastName, kFirstName });
    Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
    store.SetFlags(kFirstName, store.GetObject(kFirstName)->GetFlags() | Vireo::LayoutObject::kLocked);
    const Vireo::XRect last = Bounds(kLastName), first = Bounds(kFirstName);
    EXPECT_TRUE(LAY_VerifyBounds(*m_w, outside, true));
    EXPECT_EQ(outside.left, 0);
    // The rectangle went from -10 to 0, and lastName was moved by those 10.
    EXPECT_EQ(Bounds(kLastName).left, last.left + 10);
    EXPECT_EQ(Bounds(kFirstName), first) << "locked objects stay";
}


// A single selected field lines up by its first baseline; the objects it
// may line up with offer theirs. lastName and firstName are alike, 30 points apart.
TEST_F(LayoutModeTest, ASingleSelectedFieldLinesUpByItsFirstBaseline)
{
    LayoutView& lv = *ViewOf(kLastName)->GetLayoutView();
    // Gives a view's bounds in the coordinates of the whole layout view, so that views with
    // different parents can be compared with one another and with baselines.
    auto box = [&](Vireo::LayoutObject::Key key) {
        LayoutObjectView* view = ViewOf(key);
        return view->ConvertRectToView(view->GetBounds(), &lv);
    };
    Vireo::Coord last = 0, first = 0;
    EXPECT_FALSE(Selection().GetTextBaseline(last)) << "nothing selected";
    Selection().SetSelection({ kLastName });
    ASSERT_TRUE(Selection().GetTextBaseline(last));
    EXPECT_GT(last, box(kLastName).top);
    EXPECT_LT(last, box(kLastName).Bottom());
    Selection().SetSelection({ kFirstName });
    ASSERT_TRUE(Selection().GetTextBaseline(first));
    // The fields are alike and their tops are at 80 and 110, so their baselines differ by the same
    // 30.
    EXPECT_DOUBLE_EQ(first - last, 30);

    const std::vector<SnappingManager::MatchObject> objects = Selection().GetMatchObjects(false, false);
    // The match objects are known by their rectangles, so lastName is found by its box. FirstName
    // is the one selected at this point.
    const auto offered = std::find_if(objects.begin(), objects.end(),
        [&](const SnappingManager::MatchObject& o) { return o.rect == box(kLastName); });
    ASSERT_NE(offered, objects.end());
    EXPECT_DOUBLE_EQ(offered->baseline, last);

    Selection().SetSelection({ kLastName, kFirstName });
    EXPECT_FALSE(Selection().GetTextBaseline(last)) << "two selected objects have no one baseline";
}

// Checks the queries for the selection's rectangle and current object with nothing, two and three
// objects selected, then the select-all calls with what they leave out.
TEST_F(LayoutModeTest, SelectionQueriesGiveTheSelectedObjectsRectangleAndLastObject)
{
    // The outputs start with values other than zero, so the checks below show that an empty
    // selection really clears them.
    Vireo::CoordRect rect { 1, 1, 1, 1 };
    Vireo::LayoutObject* current = nullptr;
    Vireo::CoordPoint point { 1, 1 };
    LAY_GetSelection(*m_w, rect, true, false, true);
    EXPECT_EQ(rect.width, 0);
    EXPECT_EQ(rect.left, 0);
    EXPECT_FALSE(LAY_GetCurrentSelection(*m_w, current, point));
    EXPECT_EQ(current, nullptr);
    EXPECT_EQ(point.x, 0);

    // lastName 80 160 100 400, firstName 110 160 130 400, the phone field
    // 75 410 95 600 on the popover.
    constexpr Vireo::LayoutObject::Key kPhone = 34;
    Selection().SetSelection({ kLastName, kFirstName });
    LAY_GetSelection(*m_w, rect, true, false, true);
    EXPECT_EQ(rect.left, 160);
    EXPECT_EQ(rect.top, 80);
    EXPECT_EQ(rect.width, 240);
    EXPECT_EQ(rect.height, 50);
    ASSERT_TRUE(LAY_GetCurrentSelection(*m_w, current, point));
    EXPECT_EQ(current->GetKey(), kFirstName) << "the last in the walk";
    // The point is the middle of the current object: 160 to 400 gives 280 and 110 to 130 gives
    // 120.
    EXPECT_EQ(point.x, 280);
    EXPECT_EQ(point.y, 120);

    // The first flag takes objects whatever their lock, and without it the second says which kind
    // to take. The third lets in the phone field on the popover, which brings the top to 75 and
    // the right to 600. In the third row the locked lastName is left out, but the phone field
    // still sets both values.
    const struct {
        bool anyLock, locked, popovers;
        int16_t top, right;
    } cases[] = {
        { true, false, true, 75, 600 },
        { true, false, false, 80, 400 },
        { false, false, true, 75, 600 },
        // Only the locked lastName.
        { false, true, true, 80, 400 },
    };
    Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
    Selection().SetSelection({ kLastName, kFirstName, kPhone });
    store.SetFlags(kLastName, store.GetObject(kLastName)->GetFlags() | Vireo::LayoutObject::kLocked);
    for (const auto& c : cases) {
        LAY_GetSelection(*m_w, rect, c.anyLock, c.locked, c.popovers);
        EXPECT_EQ(rect.top, c.top) << c.anyLock << c.locked << c.popovers;
        EXPECT_EQ(rect.left + rect.width, c.right) << c.anyLock << c.locked << c.popovers;
    }
    LAY_Deselect(*m_w, true, true);
    EXPECT_EQ(store.GetSelectedCount(), 0u);
    EXPECT_TRUE(Selected().empty());

    // Selecting all leaves out the object given and what lies on a popover
    // not shown.
    ASSERT_FALSE(m_w->OpenLayout(true));
    // The object handed over is the one to leave out. The popover is selected, while the phone
    // field on it is not, since the popover is closed.
    LAY_SelectAllObjects(*m_w, true, 0, store.GetObject(kFirstName));
    EXPECT_TRUE(store.GetObject(kLastName)->HasFlag(Vireo::LayoutObject::kSelected));
    EXPECT_FALSE(store.GetObject(kFirstName)->HasFlag(Vireo::LayoutObject::kSelected));
    EXPECT_FALSE(store.GetObject(kPhone)->HasFlag(Vireo::LayoutObject::kSelected));
    EXPECT_TRUE(store.GetObject(32)->HasFlag(Vireo::LayoutObject::kSelected)) << "the popover itself";
    LAY_SelectAllObjects(*m_w, false, 0, nullptr);
    EXPECT_EQ(store.GetSelectedCount(), 0u);

    // Outside layout mode the layout is not open for editing: nothing changes.
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
    Vireo::LayoutObjectStore& shown = m_w->GetLayout()->GetObjectStore();
    // The flag is written straight to the store, because selecting is not possible outside layout
    // mode. Deselecting everything must then leave it in place.
    shown.SetFlags(kLastName, shown.GetObject(kLastName)->GetFlags() | Vireo::LayoutObject::kSelected);
    LAY_SelectAllObjects(*m_w, false, 0, nullptr);
    EXPECT_TRUE(shown.GetObject(kLastName)->HasFlag(Vireo::LayoutObject::kSelected));
}

// Clicks tabs with and without Shift, and follows the views' state, the active panel in the store
// and the selection together.
TEST_F(LayoutModeTest, AClickOnAnInactiveTabSwitchesPanelsAndOnlyShiftKeepsTheSelection)
{
    constexpr Vireo::LayoutObject::Key kTabControl = 13, kAppointments = 14, kInvoices = 22;
    auto* tab = dynamic_cast<TabLayoutObjectView*>(ViewOf(kTabControl));
    ASSERT_NE(tab, nullptr);
    // The tab's rectangle is in the panel's own coordinates, so the click goes to its middle
    // through the panel and not the control. The update afterwards lets the views show the new
    // panel.
    const auto clickTab = [&](Vireo::LayoutObject::Key key, NSUInteger modifiers) {
        TabPanelLayoutObjectView* panel = tab->GetPanel(key);
        const Vireo::CoordRect r = panel->GetTabRect();
        ClickWith(PointIn(*panel, { r.left + r.width / 2, r.top + r.height / 2 }), modifiers);
        m_w->UpdateWindow();
    };
    // The front tab is drawn checked.
    EXPECT_EQ(tab->GetPanel(kAppointments)->GetState(), Vireo::TNStyle::kChecked);
    EXPECT_EQ(tab->GetPanel(kInvoices)->GetState(), Vireo::TNStyle::kNormal);
    Selection().SetSelection({ kFirstName });
    clickTab(kInvoices, NSEventModifierFlagShift);
    EXPECT_EQ(tab->GetPanel(kInvoices)->GetState(), Vireo::TNStyle::kChecked);
    EXPECT_EQ(tab->GetPanel(kAppointments)->GetState(), Vireo::TNStyle::kNormal);
    EXPECT_EQ(tab->GetActivePanel(), tab->GetPanel(kInvoices));
    // The choice is kept in the layout's store as well as in the view, so both have to name the
    // same panel.
    EXPECT_EQ(m_w->GetLayout()->GetObjectStore().GetActivePanel(kTabControl), kInvoices);
    EXPECT_EQ(Selected(), Keys { kFirstName });
    clickTab(kAppointments, 0);
    EXPECT_EQ(tab->GetActivePanel(), tab->GetPanel(kAppointments));
    EXPECT_TRUE(Selected().empty());

    // A selected panel shows the focus ring on its tab.
    EXPECT_FALSE(tab->GetPanel(kInvoices)->IsLabelFocused());
    // Appointments was the front tab before this call, so the ring on Invoices comes from the
    // selection and not from a click.
    Selection().SetSelection({ kInvoices });
    EXPECT_TRUE(tab->GetPanel(kInvoices)->IsLabelFocused());
    EXPECT_EQ(tab->GetFocusedPanel(), tab->GetPanel(kInvoices));
}

// A work list is the set of objects a command will act on. The cases show when a selected panel
// stands for the whole control and when locked objects and popovers are left out.
TEST_F(LayoutModeTest, WorkListsTakeTabControlsWholeOrByTheirSelectedPanels)
{
    // The tab control 13 has the panels 14 and 22; 14 holds the portal 15
    // with the fields 16..21, 22 the portal 23 with 24..26. The popover
    // button 31 opens the popover 32.
    using KeyList = std::vector<Vireo::LayoutObject::Key>;
    Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
    // Both ends are included: 13 to 26 is the tab control with everything in it.
    const auto range = [](Vireo::LayoutObject::Key from, Vireo::LayoutObject::Key to) {
        KeyList keys;
        for (Vireo::LayoutObject::Key k = from; k <= to; ++k)
            keys.push_back(k);
        return keys;
    };
    KeyList wholeControl = range(13, 26);
    // A selected panel brings its control and the sibling panel even without wholePanels, but not
    // the objects on them. With it all 14 objects are marked. A selected field inside a panel
    // brings nothing but itself. The marked keys are expected in the order the store walks them.
    const struct {
        Keys selected;
        bool includeLocked, wholePanels, popovers;
        KeyList marked;
    } cases[] = {
        { { 16 }, true, false, true, { 16 } },
        { { 16 }, true, true, true, { 16 } },
        { { 14 }, true, false, true, { 13, 14, 22 } },
        { { 14 }, true, true, true, wholeControl },
        { { 14, 16 }, true, false, true, { 13, 14, 16, 22 } },
        { { kLastName, 31, 32 }, true, true, false, { kLastName, 31 } },
        { { kLastName, 31, 32 }, true, true, true, { kLastName, 31, 32 } },
        // lastName is locked from here on.
        { { kLastName, kFirstName }, false, true, true, { kFirstName } },
        { { kLastName, kFirstName }, true, true, true, { kLastName, kFirstName } },
    };
    for (const auto& c : cases) {
        // The lock stays on after this, so the last case shows that a locked object is taken when
        // includeLocked is set.
        if (!c.includeLocked)
            store.SetFlags(kLastName, store.GetObject(kLastName)->GetFlags() | Vireo::LayoutObject::kLocked);
        Selection().SetSelection(c.selected);
        // The call marks the objects in the store and returns how many there are. The visitor
        // afterwards walks those marks, so the two results check each other.
        const uint16_t n = LAY_BuildWorkList(store, c.includeLocked, c.wholePanels, false, c.popovers);
        WorkListLayoutObjectVisitor marked(store);
        KeyList keys;
        for (const Vireo::LayoutObject* object : store.GetObjects(marked))
            keys.push_back(object->GetKey());
        EXPECT_EQ(keys, c.marked) << *c.selected.begin() << " whole " << c.wholePanels;
        EXPECT_EQ(n, c.marked.size());
    }

    // The contents of a tab control in preorder, its nested controls not entered.
    KeyList inside;
    for (const Vireo::LayoutObject* object : GetPreorderListSkippingPanelContainerContents(*store.GetObject(13)))
        inside.push_back(object->GetKey());
    // The list holds what is inside the control, so the control's own key is taken off before the
    // comparison.
    wholeControl.erase(wholeControl.begin());
    EXPECT_EQ(inside, wholeControl);
}

// Deletes by part and without any selection. Containers take their contents along, and a button
// takes its popover.
TEST_F(LayoutModeTest, DeletingAPartsObjectsTakesEverythingWhoseTopLiesInIt)
{
    // The header (0..60) holds the title 1, the line 2, the button bar 27
    // with its segments 28 and 29, the buttons 30 and 31; the popover 32
    // of 31 goes with it.
    ASSERT_FALSE(m_w->OpenLayout(true));
    Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
    // Button 30 is locked and is still expected among the deleted objects, so a lock does not
    // protect an object here.
    store.SetFlags(30, store.GetObject(30)->GetFlags() | Vireo::LayoutObject::kLocked);
    // Part 0 is the header. Object 33 lies on popover 32 and goes with it, while the field and the
    // tab control below the header stay.
    LAY_DeleteObjects(*m_w, 0);
    for (Vireo::LayoutObject::Key gone : { 1u, 2u, 27u, 28u, 29u, 30u, 31u, 32u, 33u })
        EXPECT_EQ(store.GetObject(gone), nullptr) << gone;
    for (Vireo::LayoutObject::Key kept : { 3u, kLastName, 13u, 35u })
        EXPECT_NE(store.GetObject(kept), nullptr) << kept;
}

// Applies operations by number to one field and checks three things after each: the value
// returned, the field's lock, and whether an undo step was made.
TEST_F(LayoutModeTest, ApplyingAnOperationLocksOrChangesNothingAsItsCodeSays)
{
    Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
    Vireo::CommandManagerBase& undo = m_w->GetCommandManager();
    EXPECT_TRUE(LAY_Apply(*m_w, 3, false, nullptr, true)) << "nothing selected";
    EXPECT_EQ(undo.UndoCount(), 0u);
    Selection().SetSelection({ kLastName });
    // The steps are a running total. Locking makes the first one, and locking again changes
    // nothing and adds none. Operations 42 and 31 succeed without a change, 4 unlocks and makes
    // the second step, and 200 fails and leaves everything as it was.
    const struct {
        uint8_t op;
        bool result, locked;
        size_t steps;
    } cases[] = {
        { 3, true, true, 1 },
        { 3, true, true, 1 },
        { 42, true, true, 1 },
        { 31, true, true, 1 },
        { 4, true, false, 2 },
        // The prototype field's settings are the field's own: no step.
        { 5, true, false, 2 },
        // An operation that is not one.
        { 200, false, false, 2 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LAY_Apply(*m_w, c.op, false, nullptr, true), c.result) << int(c.op);
        EXPECT_EQ(store.GetObject(kLastName)->HasFlag(Vireo::LayoutObject::kLocked), c.locked) << int(c.op);
        EXPECT_EQ(undo.UndoCount(), c.steps) << int(c.op);
    }
    // The mask holds the bit of the operation applied last, not a collection. The number 200 is
    // beyond its 64 bits, so it is empty, and after operation 1 it holds bit 1 alone.
    EXPECT_EQ(m_w->GetChangeMask(), 0u) << "past the mask's bits";
    // A single object makes a group of one.
    EXPECT_TRUE(LAY_Apply(*m_w, 1, false, nullptr, true));
    ASSERT_NE(store.GetObject(kLastName)->GetContainerObject(), nullptr);
    EXPECT_EQ(store.GetObject(kLastName)->GetContainerObject()->GetKind(), Vireo::LayoutObject::kGroup);
    EXPECT_EQ(undo.UndoCount(), 3u);
    EXPECT_EQ(m_w->GetChangeMask(), uint64_t(1) << 1);
}

// Drags one field through portal row, panel and layout and back, then checks undo, duplication and
// a panel that was not shown before. The container is chosen by where the object ends up.
TEST_F(LayoutModeTest, ObjectsDraggedIntoOrOutOfAPortalRowOrAPanelTakeTheirNewContainer)
{
    // The insurance number field 10 lies at 170 160 190 400 on the layout;
    // the tab control 13 shows panel 14 (262 20 470 700) of its panels 14
    // and 22; the portal 15 in panel 14 starts at 270 30 with rows 24 high,
    // so its first row takes objects ending above 295 and left of 691.
    constexpr Vireo::LayoutObject::Key kField = 10, kTabs = 13, kPanel = 14, kPortal = 15, kOtherPanel = 22;
    // The distances decide between containers by a single unit, so nothing may snap.
    m_w->SetGuideFlag(Vireo::TNWindowModel::kDynamicGuides | Vireo::TNWindowModel::kSnapToGuides, false);
    const Vireo::TNLayout before = *m_w->GetLayout();
    const auto container = [this](Vireo::LayoutObject::Key key) { return m_w->GetLayout()->GetObjectStore().GetObject(key)->GetContainer(); };
    // Each drag starts where the last one ended. Down 100 gives 270 to 290, inside the row. Down
    // 10 more ends at 300, past the limit of 295. Right 300 puts the right edge at 700, just the
    // panel's own edge, and one more puts it outside. The last drag undoes the sum of them all.
    const struct {
        double dx, dy;
        Vireo::LayoutObject::Key container;
        const char* what;
    } drags[] = {
        { 0, 100, kPortal, "into the portal's first row" },
        { 0, 10, kPanel, "out of the row by five units: onto the panel around it" },
        { 300, 0, kPanel, "the right edge on the panel's right edge" },
        { 1, 0, Vireo::LayoutObject::kNoObjectKey, "one unit further: onto the layout" },
        { -301, -110, Vireo::LayoutObject::kNoObjectKey, "back where it was" },
    };
    size_t steps = 0;
    for (const auto& d : drags) {
        Click(kField);
        ASSERT_EQ(Selected(), (Keys { kField })) << d.what;
        const Vireo::XRect was = Bounds(kField);
        DragObject(kField, d.dx, d.dy);
        EXPECT_EQ(Bounds(kField).left - was.left, d.dx) << d.what;
        EXPECT_EQ(Bounds(kField).top - was.top, d.dy) << d.what;
        EXPECT_EQ(container(kField), d.container) << d.what;
        EXPECT_EQ(m_w->GetCommandManager().UndoCount(), ++steps) << "one step each: " << d.what;
    }
    EXPECT_EQ(Bounds(kField), before.GetObjectStore().GetObject(kField)->GetBounds());

    // Undo takes each change of container back with its move.
    m_w->GetCommandManager().Undo();
    // The first undo takes back the return, the second the step off the panel. Two more arrive at
    // the portal row, and the fifth at the layout as it was at the start.
    EXPECT_EQ(container(kField), Vireo::LayoutObject::kNoObjectKey);
    m_w->GetCommandManager().Undo();
    EXPECT_EQ(container(kField), kPanel);
    m_w->GetCommandManager().Undo();
    m_w->GetCommandManager().Undo();
    EXPECT_EQ(container(kField), kPortal);
    m_w->GetCommandManager().Undo();
    EXPECT_TRUE(m_w->GetLayout()->SameAs(before));
    m_w->GetCommandManager().Redo();
    EXPECT_EQ(container(kField), kPortal);
    m_w->UpdateWindow();

    // A duplicate of the portal's field, 9 lower, no longer fits the row:
    // it goes onto the panel; the original stays.
    const std::set<Vireo::LayoutObject::Key> existing = [this] {
        // The keys present before the duplication, so that the new object can be told from the old
        // ones.
        std::set<Vireo::LayoutObject::Key> keys;
        for (const Vireo::LayoutObject* o : m_w->GetLayout()->GetObjectStore().GetAllObjects())
            keys.insert(o->GetKey());
        return keys;
    }();
    Selection().SetSelection({ kField });
    // The copy keeps its field and gets no label.
    NSModalAnswers::push({ NSModalResponseStop, 0, [](NSWindow* w) {
                              CocoaPerformClick(w->contentView()->viewWithTag(102));
                              CocoaPerformClick(w->contentView()->viewWithTag(1));
                          } });
    // The command runs its dialog before it returns, so the clicks on the dialog's buttons had to
    // be queued first.
    LayoutCommands::Handle(*m_w, 49182);
    ASSERT_EQ(Selected().size(), 1u);
    const Vireo::LayoutObject::Key copy = *Selected().begin();
    EXPECT_FALSE(existing.count(copy));
    // The field lies at 270 to 290, so its copy ends at 299, beyond the 295 the row allows, and
    // the panel around it takes it.
    EXPECT_EQ(Bounds(copy).top, Bounds(kField).top + 9);
    EXPECT_EQ(container(copy), kPanel);
    EXPECT_EQ(container(kField), kPortal);
    m_w->GetCommandManager().Undo();
    EXPECT_EQ(m_w->GetLayout()->GetObjectStore().GetObject(copy), nullptr);
    m_w->UpdateWindow();

    // A panel its control does not show takes nothing; once shown it does.
    // The stored layout keeps the new container.
    DragObject(kField, 0, 40);
    EXPECT_EQ(container(kField), kPanel);
    Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
    // Changes the shown panel in the store and not by a click, so the views must be rebuilt before
    // the drag can land on the other panel.
    ASSERT_TRUE(store.SetActivePanel(kTabs, kOtherPanel));
    m_w->MarkLayoutViewForRebuild();
    m_w->UpdateWindow();
    Click(kLastName);
    // The field goes from 80 to 420 and ends at 440, which lies within the panels' 262 to 470.
    DragObject(kLastName, 0, 340);
    EXPECT_EQ(container(kLastName), kOtherPanel);
    ASSERT_FALSE(LAY_Commit(*m_w, Ask::No, StayInLayoutMode::Yes));
    auto stored = m_fu->GetLayoutCatalog().GetLayout(m_w->GetLayoutKey());
    // The layout is read back from the file, where both fields must have the containers they had
    // in the window.
    EXPECT_EQ(stored->GetObjectStore().GetObject(kLastName)->GetContainer(), kOtherPanel);
    EXPECT_EQ(stored->GetObjectStore().GetObject(kField)->GetContainer(), kPanel);
}

// Objects are placed directly in the store and ReparentSelection is called by hand, which
// separates the choice of container from the mouse handling.
TEST_F(LayoutModeTest, OnlyTheOpenPopoverTakesObjectsAndNeverItsOwnButton)
{
    // Popover 32 of button 31 spans 45 330 135 610 and holds 33 and 34.
    constexpr Vireo::LayoutObject::Key kField = 10, kBirthDate = 8, kButton = 31, kPopover = 32, kPhone = 34;
    ASSERT_FALSE(m_w->OpenLayout(true));
    Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
    // Moves an object to a new top left corner and keeps its size.
    const auto place = [&](Vireo::LayoutObject::Key key, int16_t top, int16_t left) {
        const Vireo::XRect b = store.GetObject(key)->GetBounds();
        store.SetBounds(key, { top, left, int16_t(top + b.Height()), int16_t(left + b.Width()) });
    };
    const auto container = [&](Vireo::LayoutObject::Key key) { return store.GetObject(key)->GetContainer(); };

    // Closed, the popover takes nothing.
    Selection().SetSelection({ kField });
    // At 100, 340 the field, 20 high and 240 wide, ends at 120 and 580 and so lies wholly within
    // the popover's rectangle.
    place(kField, 100, 340);
    EXPECT_FALSE(Selection().ReparentSelection());
    EXPECT_EQ(container(kField), Vireo::LayoutObject::kNoObjectKey);

    store.SetActivePopover(kPopover);
    // The field has not moved since the refusal above. What changed is that the popover is now
    // open. The result says whether a container changed.
    EXPECT_TRUE(Selection().ReparentSelection());
    EXPECT_EQ(container(kField), kPopover);
    EXPECT_FALSE(Selection().IsPopoverDropAllowed(*store.GetObject(kButton)));
    Selection().SetSelection({ kButton });
    // The button now lies over its own popover. Taking it in would make the popover the container
    // of the button that opens it.
    place(kButton, 70, 340);
    Selection().ReparentSelection();
    EXPECT_EQ(container(kButton), Vireo::LayoutObject::kNoObjectKey) << "its own button stays outside";

    // Out alone: the selection stays.
    place(kButton, 20, 330);
    Selection().SetSelection({ kField });
    // The top of 150 is below the popover's bottom at 135.
    place(kField, 150, 420);
    EXPECT_TRUE(Selection().ReparentSelection());
    EXPECT_EQ(container(kField), Vireo::LayoutObject::kNoObjectKey);
    EXPECT_EQ(Selected(), (Keys { kField }));
    // Two objects of which only one lands on the popover: the selection
    // is cleared.
    Selection().SetSelection({ kField, kBirthDate });
    // The field is still outside and the birth date lands on the popover. The selection would then
    // mix a popover's object with one of the layout, and so it is cleared.
    place(kBirthDate, 100, 340);
    EXPECT_TRUE(Selection().ReparentSelection());
    EXPECT_EQ(container(kField), Vireo::LayoutObject::kNoObjectKey);
    EXPECT_EQ(container(kBirthDate), kPopover);
    EXPECT_TRUE(Selected().empty());
    // Both moved out together: the selection stays.
    Selection().SetSelection({ kBirthDate, kPhone });
    // Both objects leave the popover in one call and end up on the layout, so they may stay
    // selected together.
    place(kBirthDate, 200, 20);
    place(kPhone, 230, 20);
    EXPECT_TRUE(Selection().ReparentSelection());
    EXPECT_EQ(container(kPhone), Vireo::LayoutObject::kNoObjectKey);
    EXPECT_EQ(Selected(), (Keys { kBirthDate, kPhone }));
}

}

namespace {

// With the text tool a press on a button edits its label in place rather
// than making a new text object over it; a button that shows only its icon
// has no label to edit.
TEST_F(LayoutModeTest, TheTextToolEditsAButtonsLabelUnlessItShowsOnlyItsIcon)
{
    constexpr Vireo::LayoutObject::Key kPlainButton = 30;
    Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
    // Taken before the click, so that a text object made by mistake would show as one more.
    const size_t objects = store.GetAllObjects().size();
    m_w->GetControlMgr().SetCurrentTool(DesignLayoutObjectBehavior::kTextTool, false);
    auto* behavior = dynamic_cast<DesignButtonLayoutObjectBehavior*>(ViewOf(kPlainButton)->GetBehavior());
    ASSERT_NE(behavior, nullptr);
    EXPECT_FALSE(behavior->IgnoreMouseClick({ 1, 1 }));
    EXPECT_TRUE(behavior->CanAcceptEvent(nullptr));

    ClickWith(PointOver(kPlainButton), 0);
    ASSERT_TRUE(LAY_IsEditingLayoutText(*m_w));
    // The edit belongs to the button itself, which is what tells it from an edit in a new text
    // object.
    EXPECT_EQ(m_w->GetDataEntryModel().GetActiveObject()->GetObjectKey(), kPlainButton);
    EXPECT_EQ(store.GetAllObjects().size(), objects) << "no new text object over the button";
    // A secondary press on the label being edited gives the object's menu
    // (it takes the scripted answer) and the edit goes on.
    struct ContextBar : XMenuBar {};
    CMacMenuBar* bar = new ContextBar;
    CMacMenuBar::SetCurrentMenuBar(bar);
    // The menu runs while the mouse events are handled, so its answer is queued before they are
    // sent.
    NSModalAnswers::push({ NSModalResponse(0), 0, {} });
    const CGPoint over = PointOver(kPlainButton);
    m_app.inject(NSEvent::mouseEvent(NSEventTypeRightMouseDown, over, 0, 0, Native().windowNumber(), 1));
    m_app.inject(NSEvent::mouseEvent(NSEventTypeRightMouseUp, over, 0, 0, Native().windowNumber(), 1));
    m_app.runFor(0.05);
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "the object's menu was shown";
    EXPECT_TRUE(LAY_IsEditingLayoutText(*m_w));
    // The menu bar was made by this test. It is taken out as the current one before it is
    // destroyed, so nothing is left pointing at it.
    CMacMenuBar::SetCurrentMenuBar(nullptr);
    bar->Destroy();
    LAY_ExitLayoutText(*m_w);
    m_w->UpdateWindow();

    static_cast<Vireo::ButtonLayoutObject*>(store.GetObject(kPlainButton))->SetIconPosition(Vireo::ButtonLayoutObject::kIconOnly);
    // The window was updated after the edit and its views may have been made again, so the
    // behaviour is fetched anew and the old pointer is not used.
    behavior = dynamic_cast<DesignButtonLayoutObjectBehavior*>(ViewOf(kPlainButton)->GetBehavior());
    ASSERT_NE(behavior, nullptr);
    EXPECT_FALSE(behavior->CanMakeTextActive());
    IMouseButtonDownEvent press;
    press.location = { 2, 2 };
    behavior->OnMouseDown(&press);
    EXPECT_FALSE(LAY_IsEditingLayoutText(*m_w)) << "an icon has no label";
    // The tool is a setting beyond this one object, so the pointer tool is put back at the end.
    m_w->GetControlMgr().SetCurrentTool(ControlMgr::kPointerTool, false);
}

}

namespace {

// A popover is only ever selected alone, and what it holds never with the
// layout's own objects; a marquee started in the open popover takes only
// its objects. A chosen panel brings its control, which leaves with it,
// and choosing an object ends a part's selection.
TEST_F(LayoutModeTest, APopoverIsSelectedAloneAndWhatItHoldsNeverWithTheLayoutsObjects)
{
    constexpr Vireo::LayoutObject::Key kTabs = 13, kAppointments = 14, kPopover = 32, kPhoneLabel = 33, kPhone = 34;
    // Opens the popover, so that the objects on it have views that can be selected.
    LAY_SwitchPanelsAndPopoversAsNeededToShowObj(*m_w, kPhone);
    ASSERT_EQ(m_w->GetLayout()->GetObjectStore().GetActivePopover(), kPopover);
    // Each case selects its start objects one by one and then tries to add another. Where the two
    // may not be together the later one is refused and the first selection stays.
    const struct {
        const char* what;
        Keys start;
        Vireo::LayoutObject::Key added;
        Keys after;
    } cases[] = {
        { "the popover alone", {}, kPopover, { kPopover } },
        { "nothing joins a selected popover", { kPopover }, kLastName, { kPopover } },
        { "the popover joins nothing", { kLastName }, kPopover, { kLastName } },
        { "two of the popover's objects", { kPhone }, kPhoneLabel, { kPhone, kPhoneLabel } },
        { "a layout object does not join the popover's", { kPhone }, kLastName, { kPhone } },
        { "the popover's object does not join the layout's", { kLastName }, kPhone, { kLastName } },
        { "a panel brings its control", {}, kAppointments, { kTabs, kAppointments } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Selection().ClearSelection();
        for (Vireo::LayoutObject::Key key : c.start)
            ViewOf(key)->SelectObject(true, false);
        // Checks that the start itself was accepted, since a refused start object would make the
        // result meaningless.
        ASSERT_EQ(Selected(), c.start);
        ViewOf(c.added)->SelectObject(true, false);
        EXPECT_EQ(Selected(), c.after);
    }
    // The control leaves with its panel.
    ViewOf(kAppointments)->SelectObject(false, false);
    EXPECT_TRUE(Selected().empty());

    // The marquee in layout-view coordinates, from inside the popover over
    // both its objects and out over the layout's.
    Selection().ClearSelection();
    ViewOf(kLastName)->SelectObject(true, false);
    LayoutView& lv = *ViewOf(kLastName)->GetLayoutView();
    // A frame is in the coordinates of the view's parent, and the popover's objects have another
    // parent than lastName. Converting to the layout view puts all of them in one system.
    const auto inView = [&](Vireo::LayoutObject::Key key) {
        LayoutObjectView* view = ViewOf(key);
        return view->GetParent()->ConvertRectToView(view->GetFrame(), &lv);
    };
    const Vireo::CoordRect label = inView(kPhoneLabel), phone = inView(kPhone);
    // Four up and to the left of the label: beside both objects but still on the popover, which is
    // what binds the marquee to the popover's objects.
    const Vireo::CoordPoint from { label.left - 4, label.top - 4 };
    const auto marquee = [&](const Vireo::CoordPoint& start, const Vireo::CoordPoint& end) {
        // The calls follow the order of a real marquee, with the first and last enclosing the
        // start, the update and the end.
        Selection().BeforeStartMarqueeSelection();
        Selection().StartMarqueeSelection(start);
        // The rectangle is built from the smaller coordinates and absolute differences, so it has
        // no negative size whichever way the drag goes.
        Selection().UpdateMarqueeSelection(
            { std::min(start.x, end.x), std::min(start.y, end.y), std::fabs(end.x - start.x), std::fabs(end.y - start.y) });
        Selection().EndMarqueeSelection();
        Selection().AfterEndMarqueeSelection();
    };
    Selection().ClearSelection();
    // The phone field ends at 95, so the marquee runs on to about 295, far below the popover's
    // bottom at 135 and over the layout behind it.
    marquee(from, { phone.Right() - 10, phone.Bottom() + 200 });
    EXPECT_EQ(Selected(), (Keys { kPhoneLabel, kPhone })) << "only the popover's objects";

    // A part's selection ends when an object is chosen.
    Selection().ClearSelection();
    // The part is selected directly. An index of -1 afterwards means that no part is selected.
    m_w->SetSelectedPartIndex(1);
    ViewOf(kLastName)->SelectObject(true, false);
    EXPECT_EQ(m_w->GetSelectedPartIndex(), -1);
}

}
