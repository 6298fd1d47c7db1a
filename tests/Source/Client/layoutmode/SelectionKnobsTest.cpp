// The resize knobs of the selection layer: which knob takes a flipped
// knob's place, how the layer shows and hides the knobs its source
// describes, how a knob hands its drag to its delegate in the delegate's
// view, and what assistive technologies read of a knob; and the selection
// manager's knobs of a line and of a knob dragged past the opposite edge.
#include "LayoutModeFixture.h"

#include "layoutmode/ISelectionKnobViewDelegate.h"
#include "layoutmode/ISelectionLayerSource.h"
#include "layoutmode/SelectionKnob.h"
#include "layoutmode/SelectionKnobView.h"
#include "layoutmode/SelectionLayer.h"
#include "layoutmode/SelectionViewManager.h"

#include "Lattice/BaseBackedView.h"
#include "Lattice/IEvent.h"
#include "Stratum/DBResource.h"
#include "Trellis/ShapeLayoutObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using K = SelectionKnob;

// Hit codes run row by row: 0 to 2 along the top, 3 left, 4 right, 5 to 7 along the bottom. Other
// tests here index their digit strings by the same codes.
TEST(SelectionKnobTest, FlipsAndSidesOfHitCodes)
{
    // A flip matters only to a knob that lies off the middle in that direction: kTop stays kTop
    // when flipped horizontally and becomes kBottom when flipped vertically. Codes outside the
    // eight knobs come back unchanged.
    const struct {
        int32_t code;
        bool h, v;
        int32_t flipped;
    } flips[] = {
        { K::kTopLeft, true, true, K::kBottomRight },
        { K::kTop, true, false, K::kTop },
        { K::kTop, false, true, K::kBottom },
        { K::kLeft, true, false, K::kRight },
        { K::kRight, false, true, K::kRight },
        { K::kBottomLeft, true, false, K::kBottomRight },
        { K::kTopRight, false, true, K::kBottomRight },
        { K::kBottomRight, false, false, K::kBottomRight },
        { K::kNoKnob, true, true, K::kNoKnob },
        { 8, true, true, 8 },
    };
    for (const auto& f : flips)
        EXPECT_EQ(K::GetFlippedKnob(f.code, f.h, f.v), f.flipped) << f.code << " " << f.h << f.v;
    // Each string holds one digit per hit code, so a failure shows the whole pattern at once. The
    // middle knobs count too: kTop and kBottom are on the left side, kLeft and kRight on the top
    // side.
    std::string left, top, corner;
    for (int32_t code = 0; code < 8; ++code) {
        left += K::IsLeftSideKnob(code) ? '1' : '0';
        top += K::IsTopSideKnob(code) ? '1' : '0';
        corner += K::IsCornerKnob(code) ? '1' : '0';
    }
    EXPECT_EQ(left, "11010110");
    EXPECT_EQ(top, "11111000");
    EXPECT_EQ(corner, "10100101");
}

// A layer source whose answers the tests change through its fields. A change reaches the knob
// views at the next UpdateKnobs, so the tests call that after each one.
struct Source : ISelectionLayerSource {
    bool selection = true, locked = false;
    // -1 equals no hit code, so at first no knob is hidden.
    int32_t hidden = -1;
    bool ShowSelectionKnob() override { return selection; }
    SelectionKnob GetSelectionKnobOfHitCode(int32_t code) const override
    {
        // Knobs stand in a row, 5 by 5 and 10 apart, so that each frame is unique: code 3 lies at
        // x 30, y 5.
        return { code, code != hidden, locked, { 10.0 * code, 5, 5, 5 } };
    }
    bool ShouldShowGradientAngleKnobView() const override { return false; }
    Vireo::CoordRect GetGradientAngleKnob(bool) const override { return {}; }
};

// Writes each call down as text, so that a test can compare the order, points and modifiers of a
// whole drag in one go.
struct Delegate : ISelectionKnobViewDelegate {
    IView* eventView = nullptr;
    bool ignore = false;
    std::vector<std::string> calls;
    // Fractions are cut off, which loses nothing as long as the tests use whole coordinates.
    static std::string At(const Vireo::CoordPoint& p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }
    bool ShouldIgnoreMouseClick(const SelectionKnobView&) const override { return ignore; }
    void WillDragKnob(SelectionKnobView& knob, const Vireo::CoordPoint& p) override
    {
        calls.push_back("will " + std::to_string(knob.GetHitCode()) + " " + At(p));
    }
    void DraggingKnob(SelectionKnobView&, const Vireo::CoordPoint& start, const Vireo::CoordPoint& current,
        uint64_t modifiers) override
    {
        calls.push_back("drag " + At(start) + " " + At(current) + " " + std::to_string(modifiers));
    }
    void DidDragKnob(SelectionKnobView&, const Vireo::CoordPoint& start, const Vireo::CoordPoint& end,
        uint64_t modifiers) override
    {
        calls.push_back("did " + At(start) + " " + At(end) + " " + std::to_string(modifiers));
    }
    IView* GetEventViewForSelectionKnobView() const override { return eventView; }
    bool ShouldDrawSharpKnob() const override { return true; }
};

// The layout under the layer: it hears the presses the knobs let through.
struct Host : BaseBackedView {
    int presses = 0;
    void OnMouseDown(const IMouseButtonDownEvent*) override { ++presses; }
};

// Builds a small view tree without a window: the host holds the layer, and the layer holds the
// knobs. The delegate's event view is the host rather than the layer, so points handed over must
// cross two offsets.
class SelectionKnobsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_host->SetFrame({ 0, 0, 200, 100 });
        m_host->AddChild(m_layer.get());
        m_layer->SetFrame({ 10, 20, 150, 60 });
        m_delegate.eventView = m_host.get();
        m_layer->Init(&m_source, &m_delegate, nullptr);
        m_layer->UpdateKnobs();
    }
    // Valid for codes 0 to 7 only: GetKnobView gives null for 8, and the result is dereferenced
    // here unchecked.
    SelectionKnobView& Knob(int32_t code) { return *m_layer->GetKnobView(code); }

    // The layer is handed plain pointers to the source and the delegate. Members are destroyed in
    // reverse order, so these two must stay declared before the views that refer to them.
    Source m_source;
    Delegate m_delegate;
    Vireo::RefCountedObjPtr<Host> m_host = Vireo::MakeRefCounted<Host>();
    Vireo::RefCountedObjPtr<SelectionLayer> m_layer = Vireo::MakeRefCounted<SelectionLayer>();
};

TEST_F(SelectionKnobsTest, TheLayerShowsTheKnobsItsSourceDescribes)
{
    std::vector<int> cursors;
    for (int32_t code = 0; code < 8; ++code) {
        SelectionKnobView& knob = Knob(code);
        EXPECT_EQ(knob.GetParent(), m_layer.get());
        EXPECT_EQ(knob.GetFrame(), m_source.GetSelectionKnobOfHitCode(code).rect) << code;
        cursors.push_back(int(knob.GetDefaultCursor()));
    }
    // Opposite knobs share a resize cursor, since they pull along the same line: codes 0 and 7, 1
    // and 6, 2 and 5, 3 and 4.
    EXPECT_EQ(cursors, (std::vector<int> { 19, 18, 20, 17, 17, 20, 18, 19 }));

    // A locked selection: crosses without a resize cursor; a knob the
    // source hides stays in the layer, invisible.
    m_source.locked = true;
    m_source.hidden = K::kTop;
    m_layer->UpdateKnobs();
    EXPECT_EQ(Knob(K::kRight).GetStyle(), SelectionKnobView::kStyleLocked);
    EXPECT_EQ(Knob(K::kRight).GetDefaultCursor(), IView::kCursorArrow);
    EXPECT_FALSE(Knob(K::kTop).IsVisible());
    EXPECT_TRUE(Knob(K::kBottom).IsVisible());

    m_layer->SetHitKnob(K::kBottomLeft);
    for (int32_t code = 0; code < 8; ++code)
        EXPECT_EQ(Knob(code).IsHighlighted(), code == K::kBottomLeft) << code;

    // Without a selection every knob leaves the layer; the views are kept.
    SelectionKnobView* kept = &Knob(K::kTopLeft);
    m_source.selection = false;
    m_layer->UpdateKnobs();
    for (int32_t code = 0; code < 8; ++code)
        EXPECT_EQ(Knob(code).GetParent(), nullptr) << code;
    // Still the same view, so a pointer or reference to a knob survives the loss of the selection.
    EXPECT_EQ(&Knob(K::kTopLeft), kept);
    EXPECT_EQ(m_layer->GetKnobView(8), nullptr);
}

TEST_F(SelectionKnobsTest, AKnobHandsItsDragToTheDelegateInTheEventView)
{
    // Knob 2 lies at (20, 5) in the layer, which lies at (10, 20) in the
    // event view: a knob point (1, 1) is (31, 26) there.
    SelectionKnobView& knob = Knob(K::kTopRight);
    // Event locations are in the knob's own coordinates, while the delegate expects those of its
    // event view.
    IMouseButtonDownEvent down;
    down.location = { 1, 1 };
    knob.OnMouseDown(&down);
    IMouseDragEvent drag;
    drag.downLocation = { 1, 1 };
    drag.location = { 4, 3 };
    drag.modifiers = IEvent::kShiftKey;
    knob.OnMouseDrag(&drag);
    EXPECT_TRUE(knob.IsDragging());
    // A change of modifier keys carries no location here. The knob repeats the drag with its last
    // point, (34, 28), and the new modifiers, so the delegate can react without a mouse move.
    IKeyModifiersChangedEvent keys;
    keys.modifiers = IEvent::kOptionKey;
    EXPECT_TRUE(knob.OnKeyModifiersChanged(&keys));
    IMouseButtonUpEvent up;
    up.location = { 6, 3 };
    up.modifiers = IEvent::kOptionKey;
    knob.OnMouseUp(&up);
    EXPECT_FALSE(knob.IsDragging());
    const std::string shift = std::to_string(IEvent::kShiftKey), option = std::to_string(IEvent::kOptionKey);
    // The delegate hears "will" at the press, not at the first movement, and the start point stays
    // 31,26 throughout. The release at (6, 3) becomes 36,28.
    EXPECT_EQ(m_delegate.calls, (std::vector<std::string> { "will 2 31,26", "drag 31,26 34,28 " + shift,
                                    "drag 31,26 34,28 " + option, "did 31,26 36,28 " + option }));

    // A press released where it began ends at the release point.
    m_delegate.calls.clear();
    // No drag event comes between press and release, yet "will" and "did" still arrive as a pair.
    // The up event is reused, so Option is still among its modifiers.
    knob.OnMouseDown(&down);
    up.location = { 1, 1 };
    knob.OnMouseUp(&up);
    EXPECT_EQ(m_delegate.calls, (std::vector<std::string> { "will 2 31,26", "did 31,26 31,26 " + option }));
}

TEST_F(SelectionKnobsTest, AnIgnoredKnobLetsThePressThroughToTheLayout)
{
    SelectionKnobView& knob = Knob(K::kLeft);
    EXPECT_TRUE(knob.HitTest({ 1, 1 }));
    m_delegate.ignore = true;
    EXPECT_FALSE(knob.HitTest({ 1, 1 }));
    // The events go straight to the knob, past the hit test. The press must still reach the host,
    // and the later drag and release must not reach the delegate, as no drag was begun.
    IMouseButtonDownEvent down;
    knob.OnMouseDown(&down);
    IMouseDragEvent drag;
    drag.location = { 3, 3 };
    knob.OnMouseDrag(&drag);
    IMouseButtonUpEvent up;
    knob.OnMouseUp(&up);
    EXPECT_EQ(m_host->presses, 1);
    EXPECT_TRUE(m_delegate.calls.empty());
}

TEST_F(SelectionKnobsTest, AssistiveTechnologiesReadTheKnobsTexts)
{
    SelectionKnobView& knob = Knob(K::kBottom);
    auto res = [](int16_t index) { return Vireo::DBResource::GetResourceString(129, index).ToUTF8(); };
    // Checked first because two missing strings would be equal, and the comparisons below would
    // then pass without proving anything.
    ASSERT_NE(res(1288), "");
    EXPECT_FALSE(knob.Automation_IsIgnored());
    EXPECT_EQ(knob.Automation_GetMeaningfulTitleForUserAsUTF8String(), res(1288));
    EXPECT_EQ(knob.Automation_GetAutomationDescriptionAsUTF8String(), res(1288));
    EXPECT_EQ(knob.Automation_GetLocalisedHelpTextAsUTF8String(), res(1290));
    knob.SetStyle(SelectionKnobView::kStyleLocked);
    EXPECT_EQ(knob.Automation_GetLocalisedHelpTextAsUTF8String(), res(1289));
    // If both help texts were alike, the check after SetStyle could not tell whether the style had
    // any effect.
    EXPECT_NE(res(1289), res(1290));
    EXPECT_EQ(knob.Automation_GetAutomationIdentificationAsUTF8String(), "Selection Knob: " + std::to_string(knob.GetViewID()));
}

// Here the knobs belong to the selection manager of a real layout window, so objects, views and
// selection act together.
class SelectionKnobModelTest : public tn::test::LayoutModeTest {
protected:
    SelectionViewManager& Selection() { return *m_w->GetSelectionViewManager(); }
    // One digit per hit code, 1 for a knob on show. The parent is tested as well, because without
    // a selection the knobs leave their layer while their views live on.
    std::string Visible()
    {
        std::string shown;
        for (int32_t code = 0; code < 8; ++code) {
            const SelectionKnobView* knob = Selection().GetKnob(code);
            shown += knob->GetParent() && knob->IsVisibleInHierarchy() ? '1' : '0';
        }
        return shown;
    }
};

TEST_F(SelectionKnobModelTest, ALineShowsTheKnobsAtItsEnds)
{
    ASSERT_FALSE(m_w->OpenLayout(true));
    // 20 by 20: about 28 along, under three large knobs' diagonals.
    const struct {
        // The flag picks the diagonal the line runs along: flipped, its ends are at the top right
        // and bottom left, codes 2 and 5; otherwise at the top left and bottom right, codes 0 and
        // 7.
        uint32_t flags;
        const char* visible;
    } cases[] = {
        { LO::kLineFlippedHorizontally, "00100100" },
        { 0, "10000001" },
    };
    for (const auto& c : cases) {
        auto line = std::make_unique<Vireo::ShapeLayoutObject>(LO::kLine);
        line->SetBounds({ 300, 20, 320, 40 });
        line->SetFlags(line->GetFlags() | c.flags);
        LO::Key key = LO::kNoObjectKey;
        ASSERT_FALSE(Store().AddObject(std::move(line), LO::kNoObjectKey, &key));
        // The line went straight into the object store, so the layout view is rebuilt and updated
        // before the line is selected.
        m_w->MarkLayoutViewForRebuild();
        m_w->UpdateWindow();
        Selection().SetSelection({ key });
        EXPECT_EQ(Visible(), c.visible) << c.flags;
        EXPECT_EQ(Selection().GetKnob(0)->GetFrame().width, SelectionViewManager::kKnobSizeSmall);
    }
    // A field, unlike a line, has all eight knobs, and an empty selection has none.
    Selection().SetSelection({ tn::test::kLastName });
    EXPECT_EQ(Visible(), "11111111");
    Selection().SetSelection({});
    EXPECT_EQ(Visible(), "00000000");
}

// A line's view is wider than the line; snapping and the selection's
// bounds go by the line's own rectangle.
TEST_F(SelectionKnobModelTest, ALineLinesUpAndSnapsByItsOwnRectangle)
{
    ASSERT_FALSE(m_w->OpenLayout(true));
    auto line = std::make_unique<Vireo::ShapeLayoutObject>(LO::kLine);
    // Bounds are given as top, left, bottom, right, so this is a level line at 300 from 20 to 120.
    // Its height is 0, which makes any widening by the view show up.
    line->SetBounds({ 300, 20, 300, 120 });
    LO::Key key = LO::kNoObjectKey;
    ASSERT_FALSE(Store().AddObject(std::move(line), LO::kNoObjectKey, &key));
    m_w->MarkLayoutViewForRebuild();
    m_w->UpdateWindow();
    // The same rectangle as x, y, width and height.
    const Vireo::CoordRect own { 20, 300, 100, 0 };
    const std::vector<SnappingManager::MatchObject> objects = Selection().GetMatchObjects(false, true);
    // Exactly one match: the line must be offered for snapping by its own rectangle, and not
    // twice.
    EXPECT_EQ(std::count_if(objects.begin(), objects.end(), [&](const auto& o) { return o.rect == own; }), 1);
    Selection().SetSelection({ key });
    EXPECT_EQ(Selection().GetSelectionBoundingRect(false), own);
    EXPECT_EQ(Selection().GetSelectionBoundingRect(true), own);
}

// The knob calls are made directly on the manager, in the order of a real drag: will, dragging,
// did. The left knob is passed throughout, even while the right one is highlighted.
TEST_F(SelectionKnobModelTest, TheKnobUnderTheMouseIsHighlightedAsTheDragFlipsTheSelection)
{
    // lastName runs from 160 to 400 at the top 80, 20 high; its left knob
    // dragged past the right edge stands where the right knob stood.
    m_w->SetGuideFlag(Vireo::TNWindowModel::kDynamicGuides | Vireo::TNWindowModel::kSnapToGuides, false);
    Selection().SetSelection({ tn::test::kLastName });
    m_w->UpdateWindow();
    SelectionKnobView& left = *Selection().GetKnob(K::kLeft);
    auto highlighted = [&] {
        std::string on;
        for (int32_t code = 0; code < 8; ++code)
            on += Selection().GetKnob(code)->IsHighlighted() ? '1' : '0';
        return on;
    };
    Selection().WillDragKnob(left, { 160, 90 });
    EXPECT_EQ(highlighted(), "00010000");
    // 300 is still left of the right edge at 400, so the field only gets narrower and nothing
    // flips.
    Selection().DraggingKnob(left, { 160, 90 }, { 300, 90 }, 0);
    EXPECT_EQ(highlighted(), "00010000");
    // At 450 the mouse has passed the fixed edge at 400. The selection now runs from 400 to 450
    // and the mouse holds its right side, so code 4 lights up instead of 3.
    Selection().DraggingKnob(left, { 160, 90 }, { 450, 90 }, 0);
    EXPECT_EQ(highlighted(), "00001000");
    Selection().DidDragKnob(left, { 160, 90 }, { 450, 90 }, 0);
    EXPECT_EQ(highlighted(), "00000000");
    // The old right edge has become the left one, and the release point is the new right edge. Top
    // and bottom keep 80 and 100, as a side knob changes the width only. With snapping off, 450 is
    // taken exactly.
    EXPECT_EQ(Object(tn::test::kLastName).GetBounds(), (Vireo::XRect { 80, 400, 100, 450 }));
}

}
