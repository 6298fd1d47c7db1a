// The therapists layout's web viewer and chart: each shows its content in
// a child view of its own; the web viewer shows the text of its data address.
#include "BrowseWindowFixture.h"

#include "DesignSurface/ChartFocusRingView.h"
#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/ExternalBrowseLayoutObjectBehavior.h"
#include "DesignSurface/ExternalChildView.h"
#include "DesignSurface/ExternalLayoutObjectView.h"
#include "DesignSurface/NovaWebViewerView.h"
#include "DesignSurface/RenderStyle.h"
#include "Lattice/IEvent.h"
#include "Trellis/TNTheme.h"

namespace {

// Switches the browse window to the Therapists layout and checks how its web viewer and chart
// present themselves, take the focus and react to the pointer. Each test goes to the layout and
// updates the window first, since views are looked up by object key and behaviours are reached
// through their views. State changes are then made on the behaviour, and their effect is read back
// from the view tree, from pixels or from the state flags. The focus test also switches the
// layout's theme, on which the ring depends.
constexpr Vireo::LayoutObject::Key kWebViewer = 6, kChart = 7;

class ExternalViewTest : public tn::test::BrowseWindowTest {
protected:
    ExternalLayoutObjectView* External(Vireo::LayoutObject::Key key)
    {
        // Null when the object has no view and also when its view is of another class, so callers
        // need only one check.
        return dynamic_cast<ExternalLayoutObjectView*>(ViewOf(key));
    }
    // Looks up the view and its behaviour anew on each call, so tests need not hold a pointer
    // across a theme change or a window update. Null when either is absent or of another class.
    ExternalBrowseLayoutObjectBehavior* Behavior(Vireo::LayoutObject::Key key)
    {
        ExternalLayoutObjectView* view = External(key);
        return view ? dynamic_cast<ExternalBrowseLayoutObjectBehavior*>(view->GetBehavior()) : nullptr;
    }
    // Counts direct children only; each successful cast adds 1. It finds a ring that is still
    // attached even if the behaviour no longer points to it.
    static size_t RingsIn(const IView& view)
    {
        size_t rings = 0;
        for (const auto& child : view.GetChildren())
            rings += dynamic_cast<ChartFocusRingView*>(child.get()) != nullptr;
        return rings;
    }
};

TEST_F(ExternalViewTest, WebViewerAndChartShowTheirChildViews)
{
    // A true result ends the test here, before any view of the layout is looked up.
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    auto* web = dynamic_cast<ExternalLayoutObjectView*>(ViewOf(kWebViewer));
    auto* chart = dynamic_cast<ExternalLayoutObjectView*>(ViewOf(kChart));
    ASSERT_NE(web, nullptr);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(web->GetType(), ExternalLayoutObjectView::kWebViewer);
    EXPECT_EQ(chart->GetType(), ExternalLayoutObjectView::kChart);
    EXPECT_EQ(web->Automation_GetViewType(), 21);
    EXPECT_EQ(chart->Automation_GetViewType(), 22);
    EXPECT_TRUE(web->Automation_GetAutomationIdentificationAsUTF8String().starts_with("Web Viewer: "));
    EXPECT_TRUE(chart->Automation_GetAutomationIdentificationAsUTF8String().starts_with("Chart: "));
    EXPECT_TRUE(web->Automation_GetMeaningfulTitleForUserAsUTF8String().ends_with("Web Viewer"));
    EXPECT_TRUE(chart->Automation_GetMeaningfulTitleForUserAsUTF8String().ends_with("Chart"));
    EXPECT_FALSE(chart->Automation_GetAutomationDescriptionAsUTF8String().empty());

    // The cast succeeds only for the web viewer's own kind of content view. The chart below is put
    // to the same cast and has to fail it.
    auto* content = dynamic_cast<NovaWebViewerView*>(web->GetContentView());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->GetParent(), web);
    EXPECT_FALSE(content->GetFrame().IsEmpty());
    EXPECT_TRUE(content->ShowsDataText());
    EXPECT_EQ(content->GetShownText(), u"Therapists of the practice");

    ExternalChildView* plain = chart->GetContentView();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<NovaWebViewerView*>(plain), nullptr) << "a chart gets a plain child view";
    EXPECT_EQ(plain->GetParent(), chart);
}

}

namespace {

// A focused chart of the classic theme gets a black ring inside its
// borders that takes no clicks; leaving the focus removes it. Other themes
// and web viewers get none.
TEST_F(ExternalViewTest, AFocusedChartOfTheClassicThemeIsRingedInsideItsBorders)
{
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    ASSERT_NE(Behavior(kChart), nullptr);
    ASSERT_NE(Behavior(kWebViewer), nullptr);
    // The layout may already be in the classic theme, so it is switched away first; otherwise the
    // check for no ring would depend on the theme the layout came with.
    if (m_w->GetLayout()->IsClassicTheme()) {
        ASSERT_FALSE(m_w->GetLayout()->OnThemeChange(Vireo::TNTheme::kModernName));
    }
    Behavior(kChart)->SetState(Vireo::TNStyle::kFocus, true);
    EXPECT_EQ(Behavior(kChart)->GetFocusRing(), nullptr) << "no ring outside the classic theme";
    // Takes the focus away again so that the classic part starts with an unfocused chart and the
    // ring comes from a fresh change of state.
    Behavior(kChart)->SetState(Vireo::TNStyle::kFocus, false);

    ASSERT_FALSE(m_w->GetLayout()->OnThemeChange(Vireo::TNTheme::kClassicName));
    m_w->UpdateWindow();
    // Fetched only after the theme change and the update, so the pointer belongs to the view now
    // in use.
    ExternalLayoutObjectView* chart = External(kChart);
    Behavior(kChart)->SetState(Vireo::TNStyle::kFocus, true);
    ChartFocusRingView* ring = Behavior(kChart)->GetFocusRing();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetParent(), chart);
    EXPECT_EQ(RingsIn(*chart), 1u);
    EXPECT_FALSE(ring->HitTest({ 1, 1 }));
    // The ring fills what the borders leave: a chart 200 wide with a left border of 1 and a right
    // border of 2 needs a ring 197 wide.
    const BorderData& borders = chart->GetBorderComponent()->Style()->Borders();
    EXPECT_EQ(ring->GetBounds().width, chart->GetBounds().width - borders.BorderLeftWidth() - borders.BorderRightWidth());
    EXPECT_EQ(ring->GetBounds().height, chart->GetBounds().height - borders.BorderTopWidth() - borders.BorderBottomWidth());
    Behavior(kChart)->SetState(Vireo::TNStyle::kFocus, true);
    EXPECT_EQ(RingsIn(*chart), 1u) << "focused twice, still one ring";

    // Four one-point black lines along the edges, nothing inside.
    const Vireo::CoordRect r = ring->GetBounds();
    std::unique_ptr<IImage> image = IImage::CreateWithSize(r, true, false, 1);
    {
        // The inner scope destroys the graphics, and with it any drawing still under way, before
        // the pixels are read.
        std::unique_ptr<IGraphics> g = image->CreateGraphics();
        ring->DrawView(*g, r);
    }
    cairo_surface_t* surface = image->GetSurface();
    // Cairo asks for a flush before the memory of a surface is read directly.
    cairo_surface_flush(surface);
    auto pixel = [&](int x, int y) {
        // The stride is in bytes, so the row offset is added to the byte pointer before the cast;
        // x then counts whole 32-bit pixels. With a stride of 400, pixel (3, 2) lies at byte 812.
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface))[x];
    };
    const int w = image->GetPixelWidth(), h = image->GetPixelHeight();
    // From 5 pixels up, the middle (2 of 5) is clear of the edge pixels 0 and 4 and of their
    // neighbours 1 and 3, so the samples below do not overlap.
    ASSERT_GT(w, 4);
    ASSERT_GT(h, 4);
    for (auto [x, y] : { std::pair { w / 2, 0 }, { w / 2, h - 1 }, { 0, h / 2 }, { w - 1, h / 2 } })
        EXPECT_EQ(pixel(x, y), 0xff000000u) << x << "," << y;
    // The top byte is alpha. Zero one pixel in from the top and left edges shows that those lines
    // are one pixel thick, and zero in the centre that nothing is filled.
    for (auto [x, y] : { std::pair { w / 2, 1 }, { 1, h / 2 }, { w / 2, h / 2 } })
        EXPECT_EQ(pixel(x, y) >> 24, 0u) << x << "," << y;

    Behavior(kChart)->SetState(Vireo::TNStyle::kFocus, false);
    EXPECT_EQ(Behavior(kChart)->GetFocusRing(), nullptr);
    EXPECT_EQ(RingsIn(*External(kChart)), 0u);

    // The classic theme is still on here, so the missing ring is due to the kind of object and not
    // to the theme.
    Behavior(kWebViewer)->SetState(Vireo::TNStyle::kFocus, true);
    EXPECT_EQ(Behavior(kWebViewer)->GetFocusRing(), nullptr) << "a web viewer is never ringed";
    EXPECT_EQ(RingsIn(*External(kWebViewer)), 0u);
}

// Moving from a web viewer's frame onto its content keeps the hover look;
// leaving the object ends it.
TEST_F(ExternalViewTest, TheHoverLookStaysWhileThePointerIsOverTheWebContent)
{
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    ExternalLayoutObjectView* web = External(kWebViewer);
    ASSERT_NE(web, nullptr);
    ExternalBrowseLayoutObjectBehavior* behavior = Behavior(kWebViewer);
    ASSERT_NE(behavior, nullptr);
    EXPECT_TRUE(behavior->IsInteractive());
    EXPECT_TRUE(behavior->AllowHoverState());
    const Vireo::CoordRect b = web->GetBounds();
    // Points are in the web viewer's own coordinates. Half a point from the left edge is still
    // inside the object but on its frame, and ends the hover; (-1, -1) keeps it although it lies
    // outside, unlike the other outside points.
    struct Case {
        Vireo::CoordPoint at;
        bool keeps;
    } const cases[] = {
        { { b.width / 2, b.height / 2 }, true },
        { { 2, 2 }, true },
        { { -1, -1 }, true },
        { { 0.5, b.height / 2 }, false },
        { { b.width + 5, b.height / 2 }, false },
        { { b.width / 2, -3 }, false },
    };
    for (const Case& c : cases) {
        // Every case enters again, so a hover ended by the case before does not carry over.
        IMouseEnterEvent enter;
        behavior->OnMouseEnter(&enter);
        ASSERT_TRUE(behavior->HasStateOn(Vireo::TNStyle::kHover));
        IMouseLeaveEvent leave;
        leave.location = c.at;
        behavior->OnMouseLeave(&leave);
        EXPECT_EQ(behavior->HasStateOn(Vireo::TNStyle::kHover), c.keeps) << c.at.x << "," << c.at.y;
    }
}

}
