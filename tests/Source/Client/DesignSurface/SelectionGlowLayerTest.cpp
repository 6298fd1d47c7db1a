// The layout-mode selection glow over live object views.
#include "DesignSurface/IGlowingView.h"
#include "DesignSurface/ISelectionGlowLayerSource.h"
#include "DesignSurface/SelectionGlowLayer.h"
#include "Lattice/IGraphics.h"
#include "Lattice/ViewSystem.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

// Counts its glows instead of drawing them. The default glow rectangle reaches 2 points beyond a
// 10-point view on each side and is given in the view's own coordinates.
class Glowing : public IView, public IGlowingView {
public:
    int glows = 0;
    Vireo::CoordRect glowRect { -2, -2, 14, 14 };
    void DrawGlow(IGraphics&, const IView&) override { ++glows; }
    Vireo::CoordRect GetGlowInvalRect() const override { return glowRect; }
};

// Hands back whatever the test stored, including ids that have no live view; sorting those out is
// left to the layer.
class Selection : public ISelectionGlowLayerSource {
public:
    std::vector<IView::ViewID> ids;
    std::vector<IView::ViewID> GetSelectedViewIDs() const override { return ids; }
};

// Notes each redisplay request and then passes it on, so the layer behaves as usual while the test
// sees the exact rectangles.
class RecordingLayer : public SelectionGlowLayer {
public:
    std::vector<Vireo::CoordRect> invalidated;
    void NeedsDisplayInRect(const Vireo::CoordRect& r, bool fromChild) override
    {
        invalidated.push_back(r);
        SelectionGlowLayer::NeedsDisplayInRect(r, fromChild);
    }
};

TEST(SelectionGlowLayer, GlowsLiveSelectedViewsAndTheHighlightedOne)
{
    ViewSystem::Reset();
    {
        auto root = Vireo::MakeRefCounted<IView>();
        // The root is marked as not orphaned, so views added under it count as live, which the
        // layer looks for before it asks for a glow.
        root->SetOrphaned(false);
        root->SetFrame({ 0, 0, 200, 200 });
        auto layer = Vireo::MakeRefCounted<RecordingLayer>();
        layer->SetFrame({ 0, 0, 200, 200 });
        root->AddChild(layer.get());
        auto a = Vireo::MakeRefCounted<Glowing>(), b = Vireo::MakeRefCounted<Glowing>();
        auto gone = Vireo::MakeRefCounted<Glowing>(), extra = Vireo::MakeRefCounted<Glowing>();
        a->SetFrame({ 10, 10, 10, 10 });
        b->SetFrame({ 100, 50, 10, 10 });
        // An empty glow rectangle: b is still asked to draw its glow, but adds nothing to the
        // redisplayed area.
        b->glowRect = {};
        root->AddChild(a.get());
        root->AddChild(b.get());
        root->AddChild(extra.get());
        Selection selection;
        // Two views under root, one that was never added to it, and an id not taken from any view
        // here. The last two must be skipped without trouble.
        selection.ids = { a->GetViewID(), b->GetViewID(), gone->GetViewID(), 999999 };

        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
        cairo_t* cr = cairo_create(s);
        {
            IGraphics g(cr, 20, 20);
            // The first draw comes before Init, so there is no source yet and the counts stay at
            // 0; the second draw gives each live view one glow.
            layer->DrawView(g, { 0, 0, 20, 20 });
            EXPECT_EQ(a->glows, 0) << "no source, no glow";
            layer->Init(&selection);
            layer->SetViewToBeHighlighted(extra->GetViewID());
            layer->DrawView(g, { 0, 0, 20, 20 });
        }
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        EXPECT_EQ(a->glows, 1);
        EXPECT_EQ(b->glows, 1);
        EXPECT_EQ(gone->glows, 0) << "not in the live hierarchy";
        EXPECT_EQ(extra->glows, 1);
        // The point lies inside both the layer and a. The layer covers everything, so it must let
        // clicks through to the views below.
        EXPECT_FALSE(layer->HitTest({ 15, 15 }));

        // Only glows with an area are redisplayed, in the layer's coordinates.
        layer->invalidated.clear();
        layer->UpdateGlow();
        ASSERT_EQ(layer->invalidated.size(), 1u);
        // a stands at 10, 10 and its glow starts at -2, -2, hence 8, 8 with the size unchanged.
        EXPECT_EQ(layer->invalidated[0], (Vireo::CoordRect { 8, 8, 14, 14 }));
        b->glowRect = { 0, 0, 10, 20 };
        layer->invalidated.clear();
        layer->UpdateGlow();
        ASSERT_EQ(layer->invalidated.size(), 1u);
        // One rectangle covers both glows: a's runs from 8 to 22 each way, b's from 100 to 110
        // across and 50 to 70 down. Together 8 to 110 and 8 to 70, so 102 by 62.
        EXPECT_EQ(layer->invalidated[0], (Vireo::CoordRect { 8, 8, 102, 62 }));
        // A glow that went is drawn away; a moved one where it was too.
        selection.ids.clear();
        layer->invalidated.clear();
        layer->UpdateGlow();
        ASSERT_EQ(layer->invalidated.size(), 1u);
        // Nothing is selected any more, so this area can only come from what the layer remembered
        // of the previous update.
        EXPECT_EQ(layer->invalidated[0], (Vireo::CoordRect { 8, 8, 102, 62 }));
        selection.ids = { a->GetViewID() };
        // This update makes the layer remember a's glow at its old place, before the frame moves.
        layer->UpdateGlow();
        a->SetFrame({ 40, 10, 10, 10 });
        layer->invalidated.clear();
        layer->UpdateGlow();
        ASSERT_EQ(layer->invalidated.size(), 1u);
        // The old glow spans 8 to 22 across, the new one 38 to 52, so the joint rectangle is 52 -
        // 8 = 44 wide.
        EXPECT_EQ(layer->invalidated[0], (Vireo::CoordRect { 8, 8, 44, 14 }));
    }
    ViewSystem::Reset();
}

}
