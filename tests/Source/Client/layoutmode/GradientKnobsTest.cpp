// The gradient handles of the selection layer: shown where the source
// says and only while it has a gradient to edit, drawn as a blue circle and
// square joined by a grey line, and dragging one reports each movement.
#include "layoutmode/GradientAngleKnobView.h"
#include "layoutmode/IGradientAngleKnobViewDelegate.h"
#include "layoutmode/ISelectionLayerSource.h"
#include "layoutmode/SelectionLayer.h"

#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Source : ISelectionLayerSource {
    bool show = true;
    Vireo::CoordRect start { 10, 10, 9, 9 }, end { 60, 10, 9, 9 };
    bool ShouldShowGradientAngleKnobView() const override { return show; }
    Vireo::CoordRect GetGradientAngleKnob(bool round) const override { return round ? start : end; }
};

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
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 40));
    cairo_t* cr = cairo_create(surface.get());
    {
        IGraphics g(cr, 100, 40);
        view.DrawTree(g, { 0, 0, 100, 40 });
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

uint32_t PixelAt(const Surface& surface, int x, int y)
{
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    return *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface.get()) + 4 * x);
}

class GradientKnobsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_layer->SetFrame({ 0, 0, 100, 40 });
        m_layer->InitGradientKnobs(&m_source, &m_delegate);
    }
    bool Shown(bool round) const { return m_layer->GetGradientKnob(round)->GetParent() == m_layer.get(); }

    Source m_source;
    Delegate m_delegate;
    Vireo::RefCountedObjPtr<SelectionLayer> m_layer = Vireo::MakeRefCounted<SelectionLayer>();
};

TEST_F(GradientKnobsTest, HandlesShowOnlyWithAGradientAndLeaveWithZeroFrames)
{
    struct Case { const char* what; bool show; bool gradient; bool shown; };
    const Case cases[] = {
        { "a gradient to edit", true, true, true },
        { "no selection", false, true, false },
        { "no gradient", true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_source.show = c.gradient;
        m_layer->UpdateGradientKnobs(c.show);
        for (bool round : { true, false }) {
            EXPECT_EQ(Shown(round), c.shown);
            EXPECT_EQ(m_layer->GetGradientKnob(round)->GetFrame(),
                c.shown ? m_source.GetGradientAngleKnob(round) : Vireo::CoordRect {});
        }
    }
}

TEST_F(GradientKnobsTest, DrawsBothHandlesJoinedByAGreyLine)
{
    m_layer->UpdateGradientKnobs(true);
    const Surface surface = Drawn(*m_layer);
    EXPECT_EQ(PixelAt(surface, 14, 14), 0xFF3399FFu) << "start handle filled";
    EXPECT_EQ(PixelAt(surface, 64, 14), 0xFF3399FFu) << "end handle filled";
    EXPECT_EQ(PixelAt(surface, 40, 14), 0xFF999999u) << "the line between the centres";
    EXPECT_EQ(PixelAt(surface, 40, 30), 0u);
    EXPECT_EQ(PixelAt(surface, 60, 10) >> 24, 0xFFu) << "the square end's corner is drawn";
    EXPECT_LT(PixelAt(surface, 10, 10) >> 24, 0x80u) << "the round start's corner is not";

    m_layer->UpdateGradientKnobs(false);
    EXPECT_EQ(PixelAt(Drawn(*m_layer), 40, 14), 0u) << "no line without handles";
}

TEST_F(GradientKnobsTest, DraggingReportsEachMovementOnce)
{
    m_layer->UpdateGradientKnobs(true);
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
    EXPECT_FALSE(m_delegate.moves[0].first);
    EXPECT_EQ(m_delegate.moves[0].second, (Vireo::CoordPoint { 3, 1 }));
    EXPECT_EQ(m_delegate.moves[1].second, (Vireo::CoordPoint { 2, 0 }));
}

}
