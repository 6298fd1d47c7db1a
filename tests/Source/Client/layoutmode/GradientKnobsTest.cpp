// The gradient handles of the selection layer: shown where the source
// says and only while it has a gradient to edit, drawn as a blue circle and
// square joined by a grey line, and dragging one reports each movement;
// and the selection manager's handles of a selected object's gradient.
#include "LayoutModeFixture.h"
#include "SurfacePixels.h"

#include "dialogs/CTNAlert.h"
#include "dialogs/CTNAlertDialog.h"
#include "layoutmode/GradientAngleKnobView.h"
#include "layoutmode/IGradientAngleKnobViewDelegate.h"
#include "layoutmode/ISelectionLayerSource.h"
#include "layoutmode/LMU_LAY_GroupSelectionCommand.h"
#include "layoutmode/SelectionKnobView.h"
#include "layoutmode/SelectionLayer.h"
#include "layoutmode/SelectionViewManager.h"

#include "AppKit/NSAlert.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"

#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using tn::test::Pixel;

namespace {

// A source whose answers are plain fields: a test changes selection, show or the rectangles and
// calls UpdateKnobs to make the layer ask again.
struct Source : ISelectionLayerSource {
    bool selection = true, show = true;
    // Rectangles are left, top, width, height, so the centres are at (14.5, 14.5) and (64.5,
    // 14.5). The pixel positions in the drawing test follow from these numbers.
    Vireo::CoordRect start { 10, 10, 9, 9 }, end { 60, 10, 9, 9 };
    bool ShowSelectionKnob() override { return selection; }
    SelectionKnob GetSelectionKnobOfHitCode(int32_t code) const override { return { code, false, false, {} }; }
    bool ShouldShowGradientAngleKnobView() const override { return show; }
    Vireo::CoordRect GetGradientAngleKnob(bool round) const override { return round ? start : end; }
};

// Only records what it is told and does not move the handle, so a test has to move the frame
// itself where the real delegate would.
struct Delegate : IGradientAngleKnobViewDelegate {
    std::vector<std::pair<bool, Vireo::CoordPoint>> moves;
    void DraggingGradientKnob(GradientAngleKnobView& knob, const Vireo::CoordPoint& delta) override
    {
        moves.emplace_back(knob.IsRound(), delta);
    }
};

struct SurfaceDeleter { void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); } };
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

Surface Drawn(IView& view)
{
    // A new cairo image surface starts fully transparent, so a pixel nothing was drawn on reads 0.
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 40));
    cairo_t* cr = cairo_create(surface.get());
    {
        // The inner block ends the life of the graphics object before the cairo context it works
        // on is destroyed.
        IGraphics g(cr, 100, 40);
        view.DrawTree(g, { 0, 0, 100, 40 });
    }
    cairo_destroy(cr);
    // Pixels are read straight from the surface's memory afterwards, and cairo requires a flush
    // before that.
    cairo_surface_flush(surface.get());
    return surface;
}

class GradientKnobsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_layer->SetFrame({ 0, 0, 100, 40 });
        m_layer->Init(&m_source, nullptr, &m_delegate);
    }
    // A hidden handle is taken out of the layer's tree, so its parent tells whether it is shown.
    bool Shown(bool round) const { return m_layer->GetGradientKnob(round)->GetParent() == m_layer.get(); }

    Source m_source;
    Delegate m_delegate;
    // Declared last and so destroyed first: the layer is given pointers to the source and the
    // delegate, which have to outlive it.
    Vireo::RefCountedObjPtr<SelectionLayer> m_layer = Vireo::MakeRefCounted<SelectionLayer>();
};

TEST_F(GradientKnobsTest, HandlesShowOnlyWithAGradientAndLeaveWithZeroFrames)
{
    struct Case { const char* what; bool show; bool gradient; bool shown; };
    // The case with visible handles comes first, so the two others test that handles already shown
    // are removed again, whichever condition ends.
    const Case cases[] = {
        { "a gradient to edit", true, true, true },
        { "no selection", false, true, false },
        { "no gradient", true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The names cross over here: the case's gradient drives the source's show, and the case's
        // show drives its selection.
        m_source.show = c.gradient;
        m_source.selection = c.show;
        m_layer->UpdateKnobs();
        for (bool round : { true, false }) {
            EXPECT_EQ(Shown(round), c.shown);
            EXPECT_EQ(m_layer->GetGradientKnob(round)->GetFrame(),
                c.shown ? m_source.GetGradientAngleKnob(round) : Vireo::CoordRect {});
        }
    }
}

TEST_F(GradientKnobsTest, DrawsBothHandlesJoinedByAGreyLine)
{
    m_layer->UpdateKnobs();
    const Surface surface = Drawn(*m_layer);
    // Pixel (14, 14) is the middle of the start handle, which covers 10 to 18. Column 40 lies
    // between the handles, where only the line can have drawn, and row 30 is below everything.
    EXPECT_EQ(Pixel(surface.get(), 14, 14), 0xFF3399FFu) << "start handle filled";
    EXPECT_EQ(Pixel(surface.get(), 64, 14), 0xFF3399FFu) << "end handle filled";
    EXPECT_EQ(Pixel(surface.get(), 40, 14), 0xFF999999u) << "the line between the centres";
    EXPECT_EQ(Pixel(surface.get(), 40, 30), 0u);
    // The top byte of a pixel is its alpha. At the corner of its frame the square is opaque, while
    // the circle covers less than half of that pixel.
    EXPECT_EQ(Pixel(surface.get(), 60, 10) >> 24, 0xFFu) << "the square end's corner is drawn";
    EXPECT_LT(Pixel(surface.get(), 10, 10) >> 24, 0x80u) << "the round start's corner is not";

    m_source.selection = false;
    m_layer->UpdateKnobs();
    // Drawn makes a fresh surface each time, so nothing is left over from the earlier picture.
    EXPECT_EQ(Pixel(Drawn(*m_layer).get(), 40, 14), 0u) << "no line without handles";
}

// Movement is measured from the press point in the handle's own coordinates. The first event gives
// (7, 5) - (4, 4) = (3, 1). After the handle has moved by that much, (6, 4) gives (2, 0), only the
// new part. Measuring from the previous event would give (-1, -1).
TEST_F(GradientKnobsTest, DraggingReportsEachMovementOnce)
{
    m_layer->UpdateKnobs();
    GradientAngleKnobView& knob = *m_layer->GetGradientKnob(false);
    IMouseDragEvent drag;
    drag.downLocation = { 4, 4 };
    drag.location = { 7, 5 };
    knob.OnMouseDrag(&drag);
    // The handle followed; the next event is in its new coordinates.
    knob.SetFrame({ 63, 11, 9, 9 });
    drag.location = { 6, 4 };
    knob.OnMouseDrag(&drag);
    ASSERT_EQ(m_delegate.moves.size(), 2u);
    // False stands for the square end handle, the one asked for with GetGradientKnob(false).
    EXPECT_FALSE(m_delegate.moves[0].first);
    EXPECT_EQ(m_delegate.moves[0].second, (Vireo::CoordPoint { 3, 1 }));
    EXPECT_EQ(m_delegate.moves[1].second, (Vireo::CoordPoint { 2, 0 }));
}

}

// The selection manager's handles over a real window: they show on a
// gradient-filled selection and dragging one sets the gradient's point.
namespace {

using tn::test::kLastName;
using S = Vireo::TNStyle;

// Starts each test with lastName filled with a gradient and no other object changed, so the label
// can serve as the object without one.
class GradientHandlesTest : public tn::test::LayoutModeTest {
protected:
    void SetUp() override
    {
        tn::test::LayoutModeTest::SetUp();
        ASSERT_FALSE(m_w->OpenLayout(true));
        Fill(kLastName);
    }
    SelectionViewManager& Selection() { return *m_w->GetSelectionViewManager(); }
    SelectionLayer& Layer() { return *Selection().GetSelectionLayer(); }
    // Top to bottom, white to black.
    void Fill(LO::Key key)
    {
        // The style is written to the object directly and not through a command, so it leaves no
        // undo step behind that the tests would have to count.
        const S::Gradient g(90, { { 0, { 1, 1, 1, 1, false } }, { 1, { 0, 0, 0, 1, false } } });
        Object(key).GetStyle().local.Set(S::kSelf, S::kNormal, S::kBackgroundGradient, g);
        // Existing views do not learn of the changed style by themselves, so they are rebuilt and
        // the window is brought up to date.
        m_w->MarkLayoutViewForRebuild();
        m_w->UpdateWindow();
    }
    void SetSelection(const std::set<LO::Key>& keys)
    {
        Selection().SetSelection(keys);
        // The handles are placed when the window updates, so their frames are read only after
        // this.
        m_w->UpdateWindow();
    }
    bool Shown() { return Layer().GetGradientKnob(true)->GetParent() == &Layer(); }
    S::Gradient Gradient(LO::Key key)
    {
        const S::Value* v = Object(key).GetStyle().local.Get(S::kSelf, S::kNormal, S::kBackgroundGradient);
        // An object without a gradient of its own gives a default one instead of failing.
        return v ? std::get<S::Gradient>(*v) : S::Gradient {};
    }
    // The layout view's point at a point of the object's view.
    Vireo::CoordPoint InLayout(LO::Key key, const Vireo::CoordPoint& p)
    {
        LayoutObjectView* view = ViewOf(key);
        // Expected positions go through the object's own view, so the tests do not depend on where
        // the object lies in the layout.
        return view->ConvertPointToView(p, view->GetLayoutView());
    }
    static Vireo::CoordPoint Centre(const Vireo::CoordRect& r) { return { r.left + r.width / 2, r.top + r.height / 2 }; }
};

TEST_F(GradientHandlesTest, HandlesShowAtTheGradientsEndsOfOneGradientFilledObject)
{
    // lastName is 240 by 20: the gradient runs from its top middle to its
    // bottom middle.
    SetSelection({ kLastName });
    ASSERT_TRUE(Shown());
    // The centre of a handle marks the gradient's point, not its corner; a 9 by 9 frame at (10,
    // 10) would mark (14.5, 14.5).
    const Vireo::CoordPoint start = Centre(Layer().GetGradientKnob(true)->GetFrame());
    const Vireo::CoordPoint end = Centre(Layer().GetGradientKnob(false)->GetFrame());
    EXPECT_NEAR(start.x, InLayout(kLastName, { 120, 0 }).x, 0.01);
    EXPECT_NEAR(start.y, InLayout(kLastName, { 120, 0 }).y, 0.01);
    EXPECT_NEAR(end.y, InLayout(kLastName, { 120, 20 }).y, 0.01);
    EXPECT_EQ(Layer().GetGradientKnob(true)->GetFrame().width, Selection().GetKnob(0)->GetFrame().width);

    // The label 3 has no gradient; grouped with lastName the group of two
    // shows none, lastName alone in a group shows its own.
    constexpr LO::Key kLabel = 3;
    // Handles are visible when the first case starts, so it also shows that they go away when the
    // selection changes.
    const struct {
        std::set<LO::Key> selected;
        bool shown;
        const char* what;
    } cases[] = {
        { { kLabel }, false, "no gradient" },
        { { kLabel, kLastName }, false, "two objects" },
        { {}, false, "no selection" },
    };
    for (const auto& c : cases) {
        SetSelection(c.selected);
        EXPECT_EQ(Shown(), c.shown) << c.what;
        EXPECT_EQ(Layer().GetGradientKnob(false)->GetFrame(), Vireo::CoordRect {}) << c.what;
    }
    SetSelection({ kLabel, kLastName });
    ASSERT_FALSE(LMU_LAY_GroupSelectionCommand::LAY_GroupSelection(*m_w, true, true));
    m_w->UpdateWindow();
    EXPECT_FALSE(Shown()) << "a group of two";
    // The group's key is read before the label is removed, while the selection still has to be set
    // on it later.
    const LO::Key group = Object(kLastName).GetContainer();
    // Leaves a group with a single member. The member is taken out of the store directly, hence
    // the rebuild before the group is selected again.
    Store().RemoveObject(kLabel);
    m_w->MarkLayoutViewForRebuild();
    m_w->UpdateWindow();
    SetSelection({ group });
    EXPECT_TRUE(Shown()) << "a group of one gradient-filled object";
}

TEST_F(GradientHandlesTest, DraggingTheEndHandleSetsTheEndPointAsOneUndoStep)
{
    SetSelection({ kLastName });
    ASSERT_TRUE(Shown());
    GradientAngleKnobView& end = *Layer().GetGradientKnob(false);
    const S::Gradient before = Gradient(kLastName);
    OneUndoStep(
        [&] {
            // To the object's bottom right corner, in four steps.
            const CGPoint from = PointIn(end, { end.GetFrame().width / 2, end.GetFrame().height / 2 });
            DragFromTo(from, PointAt(kLastName, { 240, 20 }));
        },
        [&] {
            const S::Gradient after = Gradient(kLastName);
            EXPECT_TRUE(after.end.set);
            EXPECT_EQ(after.end.unit, S::Length::kPercent);
            // The point is stored in percent of the object: (240, 20) in an object of 240 by 20 is
            // 100, 100. The tolerance of 0.5 percent is 1.2 points across and 0.1 point down.
            EXPECT_NEAR(after.end.x, 100, 0.5);
            EXPECT_NEAR(after.end.y, 100, 0.5);
            // Before the drag the ends follow from the angle alone. Moving one end fixes only that
            // one; the other stays unset.
            EXPECT_FALSE(after.start.set) << "the start handle was not moved";
            EXPECT_EQ(after.stops, before.stops);
            EXPECT_NEAR(Centre(end.GetFrame()).x, InLayout(kLastName, { 240, 20 }).x, 0.5) << "the handle followed";
        });
    m_w->GetCommandManager().Undo();
    // Comparing the whole gradient shows that undo also takes back the end point's set state, not
    // just its coordinates.
    EXPECT_EQ(Gradient(kLastName), before);
}

TEST_F(GradientHandlesTest, LockedObjectsRefuseAGradientEditWithOneAlert)
{
    SetSelection({ kLastName });
    ASSERT_TRUE(Shown());
    // The lock is set after the handles have appeared, so the refusal is tested in the drag itself
    // and not in whether handles are shown.
    Store().SetFlags(kLastName, Object(kLastName).GetFlags() | LO::kLocked);
    GradientAngleKnobView& start = *Layer().GetGradientKnob(true);
    const Vireo::CoordRect frame = start.GetFrame();
    const S::Gradient before = Gradient(kLastName);
    sAlert.ClearLastRequest();
    // The button press is queued beforehand because the alert is answered within the dragging
    // call.
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, {} });
    Selection().DraggingGradientKnob(start, { 30, 5 });
    ASSERT_TRUE(sAlert.GetLastRequest());
    // While that alert is open the drag goes on without a second one.
    sAlert.ClearLastRequest();
    // A count of 1 stands for an alert that is still open. The counter is static, so it is put
    // back to 0 right after the call; otherwise later tests would see an open alert. No answer is
    // queued, as none should be needed.
    CTNAlertDialog::m_nAlertCount = 1;
    Selection().DraggingGradientKnob(start, { 30, 5 });
    CTNAlertDialog::m_nAlertCount = 0;
    EXPECT_FALSE(sAlert.GetLastRequest());
    EXPECT_EQ(Gradient(kLastName), before);
    // A refused drag must leave everything in place: the gradient, the handle's frame and the
    // empty undo stack.
    EXPECT_EQ(start.GetFrame(), frame);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), 0u);
}

}
