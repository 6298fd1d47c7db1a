// Drawing of block views on a Cairo surface.
#include "GoldenImage.h"
#include "SurfacePixels.h"
#include "TestHost.h"

#include "DesignSurface/CSSBlockViewClipView.h"
#include "Lattice/IGraphics.h"
#include "Lattice/ShadowView.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

using tn::test::Pixel;

namespace {

using T = Vireo::TNStyle;

StyleValues Box(igColor fill, igColor border, double width, double radius)
{
    StyleValues v;
    v.backgroundColor = fill;
    v.backgroundHasColorFill = true;
    for (auto& s : v.sides)
        s = { border, width, 5 };
    v.radii = { radius, radius, radius, radius };
    return v;
}

// The host re-makes each style for the rect it is asked for, as the render
// style manager does, keeping the layout values.
class DrawingHost : public TestHost {
public:
    std::map<Component, StyleValues> values;
    const RenderStyle* GetStyle(const Vireo::CoordRect& r, Component c, State s) const override
    {
        RenderStyle* st = const_cast<DrawingHost*>(this)->GetWritableStyle(r, c, s);
        if (st && r.width > 0 && r.height > 0)
            st->SetRect(r);
        return st;
    }
};

TEST(BlockDrawing, NestedBoxesMatchGolden)
{
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 80));
    cairo_t* cr = cairo_create(surface.s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    {
        IGraphics g(cr, 120, 80);
        DrawingHost outerHost, innerHost;
        outerHost.bounds = { 0, 0, 120, 80 };
        RenderStyle& o = outerHost.Add(T::kSelf, Box({ 0.2f, 0.4f, 0.8f, 1 }, igColor::kBlack, 2, 10));
        // Both in flow, so that auto margins centre the inner box.
        o.BlockLayout() = {};
        o.SetHeightLength(Fixed(80));
        for (int i = 0; i < 4; ++i) {
            o.SetPaddingLength(i, Fixed(8));
            o.SetMarginLength(i, Fixed(0));
        }
        RenderStyle& in = innerHost.Add(T::kSelf, Box({ 1, 0.8f, 0.2f, 1 }, { 0.6f, 0, 0, 1 }, 3, 6));
        in.BlockLayout() = {};
        in.SetHeightLength(Fixed(30));
        in.SetWidthLength(Fixed(60));
        for (int i = 0; i < 4; ++i) {
            in.SetPaddingLength(i, Fixed(0));
            in.SetMarginLength(i, Fixed(0));
        }
        in.SetMarginLength(1, AutoLength());
        in.SetMarginLength(3, AutoLength());
        Vireo::RefCountedObjPtr<CSSBlockView> outer(new CSSBlockView), inner(new CSSBlockView);
        outer->Init(&outerHost, T::kSelf, {}, nullptr, false);
        inner->Init(&innerHost, T::kSelf, {}, nullptr, false);
        outer->AddChild(inner.get());
        outer->Layout();
        EXPECT_EQ(inner->Frame(), (Vireo::CoordRect { 30, 10, 60, 30 }));
        outer->DrawTree(g, { 0, 0, 120, 80 });
    }
    cairo_destroy(cr);
    EXPECT_TRUE(MatchesGolden(surface.s, "nested_boxes"));
    EXPECT_EQ(Pixel(surface.s, 60, 25), 0xFFFFCC33u); // inner fill
    EXPECT_EQ(Pixel(surface.s, 15, 60), 0xFF3366CCu); // outer fill
}

TEST(BlockDrawing, SilhouettePaintsSelfBackgroundBlack)
{
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 40));
    cairo_t* cr = cairo_create(surface.s);
    {
        IGraphics g(cr, 40, 40);
        DrawingHost host;
        host.bounds = { 0, 0, 40, 40 };
        host.Add(T::kSelf, Box({ 1, 0, 0, 1 }, igColor::kBlack, 0, 0)).SetHeightLength(Fixed(40));
        Vireo::RefCountedObjPtr<CSSBlockView> b(new CSSBlockView);
        b->Init(&host, T::kSelf, {}, nullptr, false);
        b->Layout();
        b->SetDrawingShadowSilhouette(true);
        b->DrawView(g, { 0, 0, 40, 40 });
    }
    cairo_destroy(cr);
    EXPECT_EQ(Pixel(surface.s, 20, 20), 0xFF000000u);
}

TEST(BlockDrawing, ShadowScaleFollowsSpreadAndSize)
{
    TestHost host;
    host.Add(T::kSelf);
    Vireo::RefCountedObjPtr<CSSBlockView> b(new CSSBlockView);
    b->Init(&host, T::kSelf, { 0, 0, 100, 50 }, nullptr, false);
    ShadowData sd;
    sd.spread = 5;
    Vireo::CoordSize outer = b->ShadowScaleForRect(sd);
    EXPECT_DOUBLE_EQ(outer.width, 1.1);
    EXPECT_DOUBLE_EQ(outer.height, 1.2);
    sd.inset = true;
    Vireo::CoordSize inset = b->ShadowScaleForRect(sd);
    EXPECT_DOUBLE_EQ(inset.width, 0.9);
    EXPECT_DOUBLE_EQ(inset.height, 0.8);
    Vireo::RefCountedObjPtr<CSSBlockView> empty(new CSSBlockView);
    empty->Init(&host, T::kSelf, { 0, 0, 0, 50 }, nullptr, false);
    EXPECT_EQ(empty->ShadowScaleForRect(sd).width, 1);
    EXPECT_EQ(empty->ShadowScaleForRect(sd).height, 1);
}

TEST(BlockDrawing, OuterShadowClipsUnlessTheBoxIsOpaqueColour)
{
    auto style = [](igColor fill, bool gradient) {
        StyleValues v = Box(fill, igColor::kBlack, 1, 0);
        if (gradient) {
            StyleValues::Image img;
            img.kind = StyleValues::Image::kGradient;
            img.gradient.kind = StyleValues::Gradient::kLinear;
            img.gradient.stops = { { 0, igColor::kBlack }, { 1, igColor::kWhite } };
            v.backgroundImages.push_back(img);
        }
        v.shadow.kind = 1;
        v.shadow.blur = { 4 };
        return RenderStyle({ 0, 0, 50, 50 }, v, T::kSelf, kRenderBoxNormal, {});
    };
    EXPECT_FALSE(CSSBlockView::ShadowNeedsOuterClip(style({ 1, 0, 0, 1 }, false)));
    EXPECT_TRUE(CSSBlockView::ShadowNeedsOuterClip(style({ 1, 0, 0, 0.5f }, false)));
    EXPECT_TRUE(CSSBlockView::ShadowNeedsOuterClip(style({ 1, 0, 0, 1 }, true)));
}

// A host that installs outer shadows in a tree of its own and answers
// whether it is in layout mode.
class ShadowHost : public DrawingHost {
public:
    bool layoutMode = false;
    IViewReference tree = Vireo::MakeRefCounted<IView>();
    bool IsLayoutMode() const override { return layoutMode; }
    void InstallShadowView(IView* view, CSSBlockView*) override
    {
        if (view)
            tree->AddChild(view);
        else
            tree->RemoveAllChildren();
    }
};

StyleValues WithShadow(igColor fill, bool inset, double blur = 4, double dx = 0, double dy = 0)
{
    StyleValues v = Box(fill, igColor::kBlack, 0, 0);
    v.shadow.kind = 1;
    v.shadow.inset = inset;
    v.shadow.blur = { blur };
    v.shadow.offsetX = { dx };
    v.shadow.offsetY = { dy };
    v.shadow.color = { 0, 0, 0.5f, 1 };
    return v;
}

TEST(BlockShadows, InstalledReusedAndReplacedAsTheStyleChanges)
{
    ShadowHost host;
    host.bounds = { 0, 0, 60, 40 };
    host.Add(T::kSelf, WithShadow({ 1, 0, 0, 1 }, false)).SetHeightLength(Fixed(40));
    Vireo::RefCountedObjPtr<CSSBlockView> b(new CSSBlockView);
    b->Init(&host, T::kSelf, {}, nullptr, false);
    b->Layout();
    // An outer shadow under an opaque colour box: in the host's tree, unclipped.
    ShadowView* outer = b->GetShadowView();
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->GetParent(), host.tree.get());
    EXPECT_EQ(outer->GetSourceViewID(), b->GetViewID());
    EXPECT_FALSE(b->IsOuterShadowClipped());
    EXPECT_EQ(b->GetInnerShadowMaskView(), nullptr);
    EXPECT_EQ(outer->GetBlurRadius(), 4);

    // A new colour alone keeps the view outside layout mode.
    host.Add(T::kSelf, WithShadow({ 1, 0, 0, 1 }, false)).SetHeightLength(Fixed(40));
    host.styles[T::kSelf]->SetHeightLength(Fixed(40));
    b->ObjectStyleChanged();
    b->Layout();
    EXPECT_EQ(b->GetShadowView(), outer);
    // A translucent box needs a clipped shadow: a new one.
    host.Add(T::kSelf, WithShadow({ 1, 0, 0, 0.5f }, false)).SetHeightLength(Fixed(40));
    b->ObjectStyleChanged();
    b->Layout();
    EXPECT_NE(b->GetShadowView(), outer);
    EXPECT_TRUE(b->IsOuterShadowClipped());
    EXPECT_EQ(host.tree->GetChildren().size(), 1u) << "the old shadow left the host's tree";

    // Inset: the shadow and its mask move into the block, hidden; the host's tree empties.
    host.Add(T::kSelf, WithShadow({ 1, 1, 1, 1 }, true, 6, 3, -7)).SetHeightLength(Fixed(40));
    b->ObjectStyleChanged();
    b->Layout();
    ShadowView* inset = b->GetShadowView();
    ASSERT_NE(inset, nullptr);
    InnerShadowMaskView* mask = b->GetInnerShadowMaskView();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(inset->GetParent(), b.get());
    EXPECT_EQ(mask->GetParent(), b.get());
    EXPECT_FALSE(inset->IsVisible());
    EXPECT_EQ(host.tree->GetChildren().size(), 0u);
    const int outset = GetPaddingRequiredForConvolvedIImageWithCSSGausianBlur(6) + 1 + 7;
    EXPECT_EQ(mask->GetOutset(), outset);
    EXPECT_EQ(mask->GetBounds(), (Vireo::CoordRect { -double(outset), -double(outset), 60.0 + 2 * outset, 40.0 + 2 * outset }));

    // In layout mode every style update makes a new shadow.
    host.layoutMode = true;
    b->ObjectStyleChanged();
    b->Layout();
    EXPECT_NE(b->GetShadowView(), inset);
    // A style without a shadow takes the outer one away, and leaving the host everything.
    b->WillRemoveFromHost();
    EXPECT_EQ(b->GetShadowView(), nullptr);
    EXPECT_EQ(b->GetInnerShadowMaskView(), nullptr);
    EXPECT_TRUE(b->GetChildren().empty());
}

TEST(BlockShadows, InsetShadowDarkensTheInsideEdgeOnly)
{
    const int w = 80, h = 60;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* cr = cairo_create(surface.s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    ShadowHost host;
    host.bounds = { 0, 0, 60, 40 };
    host.Add(T::kSelf, WithShadow({ 1, 1, 1, 1 }, true, 6)).SetHeightLength(Fixed(40));
    Vireo::RefCountedObjPtr<CSSBlockView> b(new CSSBlockView);
    b->Init(&host, T::kSelf, {}, nullptr, false);
    b->Layout();
    {
        IGraphics g(cr, w, h);
        g.Translate(10, 10);
        b->DrawTree(g, b->GetBounds());
    }
    cairo_destroy(cr);
    auto blue = [&](int x, int y) { return int(Pixel(surface.s, x, y) & 0xFF); };
    auto red = [&](int x, int y) { return int((Pixel(surface.s, x, y) >> 16) & 0xFF); };
    // Just inside the box's edge the blue shadow shows; the middle stays white; outside is untouched.
    EXPECT_LT(red(11, 40), 200);
    EXPECT_GT(blue(11, 40), red(11, 40));
    EXPECT_EQ(Pixel(surface.s, 40, 30), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(surface.s, 5, 30), 0xFFFFFFFFu);
    EXPECT_TRUE(MatchesGolden(surface.s, "inset-shadow", 8));
}

// Installs outer shadows below their block in a root view.
class BelowHost : public DrawingHost {
public:
    IViewReference root = Vireo::MakeRefCounted<IView>();
    IViewReference installed;
    void InstallShadowView(IView* view, CSSBlockView* block) override
    {
        if (installed)
            installed->RemoveFromParent();
        installed = IViewReference(view);
        if (view)
            root->InsertChildViewBelowChildView(view, block);
    }
};

TEST(BlockShadows, OuterShadowShowsBesideTheBoxAndNeverThroughIt)
{
    for (float alpha : { 1.0f, 0.5f }) {
        SCOPED_TRACE(alpha);
        BelowHost host;
        host.root->SetFrame({ 0, 0, 100, 80 });
        host.bounds = { 0, 0, 60, 40 };
        StyleValues v = WithShadow({ 1, 0, 0, alpha }, false, 2, 6, 6);
        v.shadow.color = igColor::kBlack;
        host.Add(T::kSelf, v).SetHeightLength(Fixed(40));
        Vireo::RefCountedObjPtr<CSSBlockView> b(new CSSBlockView);
        b->Init(&host, T::kSelf, {}, nullptr, false);
        host.root->AddChild(b.get());
        b->SetAffineTransform(Vireo::Coord3x3Matrix::Translation(20, 20));
        b->Layout();
        ASSERT_NE(b->GetShadowView(), nullptr);
        EXPECT_EQ(b->GetOuterShadowClipView() != nullptr, alpha < 1);
        ASSERT_EQ(host.root->GetChildren().front().get(), host.installed.get());

        Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 80));
        cairo_t* cr = cairo_create(surface.s);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        {
            IGraphics g(cr, 100, 80);
            host.root->DrawTree(g, { 0, 0, 100, 80 });
        }
        cairo_destroy(cr);
        auto green = [&](int x, int y) { return int((Pixel(surface.s, x, y) >> 8) & 0xFF); };
        // Below and right of the box the shadow shows; above and left of it, nothing.
        EXPECT_LT(green(83, 63), 128);
        EXPECT_EQ(Pixel(surface.s, 10, 10), 0xFFFFFFFFu);
        // Inside the box: opaque red, or half red over white with no shadow behind it.
        if (alpha == 1)
            EXPECT_EQ(Pixel(surface.s, 50, 40), 0xFFFF0000u);
        else
            EXPECT_NEAR(green(50, 40), 128, 3);
        b->WillRemoveFromHost();
        EXPECT_EQ(host.installed.get(), nullptr);
    }
}

// A host view whose hit area is its rounded box.
class RoundHost : public IView, public DrawingHost {
public:
    CSSBlockView* block = nullptr;
    bool HitTest(const Vireo::CoordPoint& p) const override
    {
        const Vireo::CoordRect b = GetBounds();
        const double r = 10;
        const double dx = std::max({ b.left + r - p.x, 0.0, p.x - (b.Right() - r) });
        const double dy = std::max({ b.top + r - p.y, 0.0, p.y - (b.Bottom() - r) });
        return p.x >= b.left && p.y >= b.top && p.x < b.Right() && p.y < b.Bottom() && dx * dx + dy * dy <= r * r;
    }
};

class Red : public IView {
public:
    void DrawView(IGraphics& g, const Vireo::CoordRect& r) override
    {
        g.SetFillColor({ 1, 0, 0, 1 });
        g.FillRect(r);
    }
};

TEST(BlockClipView, ClipsContentToTheRoundedPaddingEdgeOnlyWhereItMatters)
{
    for (double radius : { 10.0, 0.0 }) {
        SCOPED_TRACE(radius);
        auto host = Vireo::MakeRefCounted<RoundHost>();
        host->SetFrame({ 0, 0, 60, 40 });
        host->bounds = { 0, 0, 60, 40 };
        host->Add(T::kSelf, Box({ 1, 1, 1, 1 }, igColor::kBlack, 0, radius)).SetHeightLength(Fixed(40));
        Vireo::RefCountedObjPtr<CSSBlockView> block(new CSSBlockView);
        block->Init(host.get(), T::kSelf, {}, nullptr, false);
        host->AddChild(block.get());
        block->Layout();
        auto clip = Vireo::MakeRefCounted<CSSBlockViewClipView>();
        clip->SetFrame({ 0, 0, 60, 40 });
        auto content = Vireo::MakeRefCounted<Red>();
        content->SetFrame({ 0, 0, 60, 40 });
        clip->AddChild(content.get());
        clip->Init(block.get(), content.get());
        host->AddChild(clip.get());
        EXPECT_EQ(clip->WantsNativeClipPath(), radius > 0);

        Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 40));
        cairo_t* cr = cairo_create(surface.s);
        {
            IGraphics g(cr, 60, 40);
            clip->DrawTree(g, { 0, 0, 60, 40 });
        }
        cairo_destroy(cr);
        EXPECT_EQ(Pixel(surface.s, 30, 20), 0xFFFF0000u);
        EXPECT_EQ(Pixel(surface.s, 0, 0), radius > 0 ? 0u : 0xFFFF0000u) << "the corner";

        // Content wholly inside the host's rounded hit area needs no clip; the always-clip flag clips anyway.
        content->SetFrame({ 15, 10, 30, 20 });
        EXPECT_FALSE(clip->WantsNativeClipPath());
        clip->SetAlwaysClip(true);
        EXPECT_TRUE(clip->WantsNativeClipPath());
        EXPECT_FALSE(clip->HitTest({ 30, 20 }));
        block->WillRemoveFromHost();
    }
}

} // namespace
