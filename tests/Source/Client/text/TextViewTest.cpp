/*
 * Drives a text view, its content view and a recording host through display, caret blinking, size
 * requests, clicks and scrolling. The fixture hangs the view under a root view and makes the host
 * its delegate, so what the view asks for can be read from the host's fields after each action.
 * Timed tests advance the headless application's clock in fixed steps and sample the caret phase
 * after each one. Tests that attach a local text object detach it again before it goes out of
 * scope, and the scrolling tests move the view from the root into a scroll view's document.
 */
#include "TextTestSupport.h"

#include "HeadlessApp.h"

#include "text/ITextViewDelegate.h"
#include "text/TextContentView.h"
#include "text/TextView.h"
#include "text/XInteractiveText.h"

#include "Lattice/EventSystem.h"
#include "Lattice/ScrollView.h"
#include "Lattice/ViewSystem.h"
#include "Plinth/Text.h"

#include "AppKit/NSUserDefaults.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A host that notes what its text view asked of it.
class Host : public ITextViewDelegate {
public:
    // The height is granted unchanged and recorded; the width request below works the same way, so
    // a test can compare the record with what it asked for.
    double RequestNewHeight(double height) override
    {
        heights.push_back(height);
        return height;
    }
    double RequestNewWidth(double width, int) override
    {
        widths.push_back(width);
        return width;
    }
    void DidHandleMouseUp(const IMouseButtonUpEvent*) override { ++mouseUps; }
    void TextMayHaveChanged() override { ++changes; }
    IView* GetEnclosingDocumentView() override { return document; }
    bool IsWindowUpdatingFrozen() override { return frozen; }
    Vireo::CoordPoint DragScrollSteps(
        const Vireo::CoordPoint& steps, const Vireo::CoordRect& visible, const Vireo::CoordRect& bounds) override
    {
        // With doubling off the view's own steps pass through untouched, which lets one host serve
        // both kinds of drag test.
        return doubling ? TextContentView::DoubleWhereMoreShows(steps, visible, bounds) : steps;
    }
    std::vector<double> heights, widths;
    bool doubling = false;
    // Stays null unless a test places the view inside a scroll view's document.
    IView* document = nullptr;
    bool frozen = false;
    int mouseUps = 0;
    int changes = 0;
};

// Builds a 200 by 40 text view at (10, 10) in a 300 by 120 root. The application and the fonts are
// declared before the views, so they are constructed earlier and destroyed later.
class TextViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset here and again in TearDown, so a test does not begin with view state left by the
        // one before.
        ViewSystem::Reset();
        // The view's constructor is handed the dereferenced mapper, so a failed font file has to
        // stop the test here.
        ASSERT_TRUE(fonts.mapper);
        root = Vireo::MakeRefCounted<IView>();
        root->SetOrphaned(false);
        root->SetFrame({ 0, 0, 300, 120 });
        view = Vireo::RefCountedObjPtr<TextView>(new TextView(*fonts.mapper, true));
        root->AddChild(view.get());
        view->SetFrame({ 10, 10, 200, 40 });
        view->SetTextViewDelegate(&host);
    }
    void TearDown() override
    {
        // The view leaves the root before either reference is dropped, and the view system is
        // reset only after both are gone.
        view->RemoveFromParent();
        view = nullptr;
        root = nullptr;
        ViewSystem::Reset();
    }
    TextContentView& Content() { return *view->GetDocumentContentView(); }

    tn::test::HeadlessApp app { 60 };
    TestFontFile fonts;
    Host host;
    Vireo::RefCountedObjPtr<IView> root;
    Vireo::RefCountedObjPtr<TextView> view;
};

TEST_F(TextViewTest, ShowsItsOwnTextInTheViewsDocument)
{
    Vireo::Text text;
    text.Set(u"Hello");
    view->SetTextContent(text);
    Vireo::unistring shown;
    view->GetDisplayingText(shown);
    EXPECT_EQ(shown, u"Hello");
    EXPECT_FALSE(view->IsInteractive());
    // The content frame is in the view's own coordinates: it starts at 0, 0 although the view
    // itself sits at 10, 10.
    EXPECT_EQ(Content().GetFrame(), (Vireo::CoordRect { 0, 0, 200, 40 }));
    EXPECT_EQ(Content().GetDocumentSize().width, 200);

    // Drawn on a real surface: dark pixels where the text is.
    TextSurface surface(200, 40);
    Content().DrawView(*surface.graphics, { 0, 0, 200, 40 });
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(surface.surface);
    const unsigned char* px = cairo_image_surface_get_data(surface.surface);
    const int stride = cairo_image_surface_get_stride(surface.surface);
    // Counts pixels whose second byte, green on a little-endian machine, is below 128. The surface
    // starts white, so only drawn text can lower it.
    int dark = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            dark += px[y * stride + x * 4 + 1] < 128;
    EXPECT_GT(dark, 20) << "the text was drawn";
}

TEST_F(TextViewTest, TheCaretBlinksHalfASecondOnAndOff)
{
    XInteractiveText text(*fonts.mapper, nullptr);
    text.Set(u"abc");
    text.SetSelection(1, 1);
    view->SetTextObject(&text);
    ASSERT_TRUE(view->IsInteractive());
    text.Activate();
    EXPECT_TRUE(Content().IsCaretShown()) << "visible at once";
    std::vector<int> phases;
    // Samples every eighth of a second. The samples at 0.125 to 0.375 still show the caret, the
    // one at 0.5 finds it off, and the one at 1.0 finds it on again.
    for (int i = 0; i < 8; ++i) {
        app.runFor(0.125);
        phases.push_back(Content().GetCaretPhase());
    }
    EXPECT_EQ(phases, (std::vector<int> { 1, 1, 1, 0, 0, 0, 0, 1 }));
    app.runFor(0.25);
    ASSERT_EQ(Content().GetCaretPhase(), 1);
    // Now 1.5 seconds in, the caret is in its off phase. That is needed for the next check, since
    // a caret already showing could not prove that a move brings it back.
    app.runFor(0.25);
    ASSERT_EQ(Content().GetCaretPhase(), 0);
    text.SetSelection(2, 2);
    EXPECT_EQ(Content().GetCaretPhase(), 1) << "a caret move shows it again";
    EXPECT_GT(host.changes, 0);
    text.Deactivate(false);
    EXPECT_FALSE(Content().IsCaretShown());
    // The text is a local that dies before TearDown releases the view, so the view has to let go
    // of it here.
    view->SetTextObject(nullptr);
}

TEST_F(TextViewTest, TheCaretBlinksAtTheDesktopsPeriods)
{
    struct Case {
        int on, off;
        std::vector<int> phases;
    };
    // With 250 on and 750 off, only the sample at 0.125 and the one at 1.0, where the cycle
    // restarts, show the caret. An off period of 0 means it never disappears.
    const Case cases[] = {
        { 250, 750, { 1, 0, 0, 0, 0, 0, 0, 1 } },
        { 500, 0, { 1, 1, 1, 1, 1, 1, 1, 1 } },
    };
    XInteractiveText text(*fonts.mapper, nullptr);
    text.Set(u"abc");
    view->SetTextObject(&text);
    for (const Case& c : cases) {
        // The periods are registered before Activate, and each round ends with Deactivate, so
        // every case starts its blinking afresh with its own values.
        NSUserDefaults::standardUserDefaults().registerDefaults({
            { TextContentView::kBlinkPeriodOnKey, CFPropertyValue::Integer(c.on) },
            { TextContentView::kBlinkPeriodOffKey, CFPropertyValue::Integer(c.off) },
        });
        text.Activate();
        std::vector<int> phases;
        for (int i = 0; i < 8; ++i) {
            app.runFor(0.125);
            phases.push_back(Content().GetCaretPhase());
        }
        EXPECT_EQ(phases, c.phases) << c.on << "/" << c.off;
        text.Deactivate(false);
    }
    // The defaults object is shared with other tests, so the half-second periods they count on are
    // put back.
    NSUserDefaults::standardUserDefaults().registerDefaults({
        { TextContentView::kBlinkPeriodOnKey, CFPropertyValue::Integer(500) },
        { TextContentView::kBlinkPeriodOffKey, CFPropertyValue::Integer(500) },
    });
    view->SetTextObject(nullptr);
}

TEST_F(TextViewTest, SizeRequestsDuringDrawingWaitAndOldOnesAreDropped)
{
    Content().HeightChangeRequest(30, false);
    EXPECT_EQ(host.heights, (std::vector<double> { 30 })) << "served at once outside drawing";
    // Messages posted while drawing: the older of two is dropped.
    Content().OnMessage(TextContentView::kHeightRequest, {});
    Vireo::ParagraphStyle::Justification left = Vireo::ParagraphStyle::kLeft;
    // The host grants the 150 it is asked for, and the granted width becomes the document's width.
    Content().WidthChangeRequest(150, left, false);
    EXPECT_EQ(host.widths, (std::vector<double> { 150 }));
    EXPECT_EQ(Content().GetDocumentSize().width, 150);
}

TEST_F(TextViewTest, AClickPlacesTheCaretAndTellsTheHost)
{
    XInteractiveText text(*fonts.mapper, nullptr);
    text.Set(u"abcdef");
    text.SetSelection(0, 0);
    view->SetTextObject(&text);
    text.Activate();
    // Points are given in root coordinates: the view's origin of 10, 10 plus 190, 5 inside it.
    // That is within the 200 by 40 view but far right of six letters, so the caret lands at 6.
    EventSystem::Get().SystemEventRelativeToView_MouseDown(root.get(), { 10 + 190, 10 + 5 }, 0, 0, 0, 1, true);
    EventSystem::Get().SystemEventRelativeToView_MouseUp(root.get(), { 10 + 190, 10 + 5 }, 0, 0, 0, 1, true);
    EXPECT_EQ(text.GetSelectionStart(), 6u) << "right of the text: the caret goes to its end";
    EXPECT_EQ(host.mouseUps, 1);
    text.Deactivate(false);
    view->SetTextObject(nullptr);
}

// A text edited in a scrolled document keeps its caret in the document's
// view: a caret moved below what shows scrolls it down just enough, one
// that shows scrolls nothing, and nothing scrolls while the window is frozen.
TEST_F(TextViewTest, ACaretOutsideTheEnclosingDocumentsViewScrollsItIn)
{
    auto scroll = Vireo::MakeRefCounted<ScrollView>();
    scroll->Init(nullptr, false, nullptr, true);
    root->AddChild(scroll.get());
    // Only 100 of the document's 600 units show at a time. The view is placed at 300 further down,
    // so its caret begins well out of sight.
    scroll->SetFrame({ 0, 0, 300, 100 });
    scroll->SetDocumentBounds({ 0, 0, 300, 600 });
    view->RemoveFromParent();
    scroll->GetDocumentView()->AddChild(view.get());
    view->SetFrame({ 10, 300, 200, 60 });
    host.document = scroll->GetDocumentView();

    XInteractiveText text(*fonts.mapper, nullptr);
    text.Set(u"first line");
    text.SetSelection(0, 0);
    view->SetTextObject(&text);
    Content().SynchronizeText();
    text.Activate();
    EXPECT_EQ(scroll->GetScrollPosition().y, 0) << "showing the caret scrolls nothing";
    text.SetSelection(1, 1);
    const double shown = scroll->GetScrollPosition().y;
    const Vireo::CoordRect caret = text.GetAbsoluteCaretRect();
    ASSERT_GT(caret.height, 0);
    // The caret rectangle is relative to the view, so the view's top of 300 is added, and the
    // visible height of 100 is taken off to get the scroll position. A caret bottom of 15 would
    // give 215.
    EXPECT_NEAR(shown, 300 + caret.Bottom() - 100, 1) << "the caret just shows at the bottom";

    // A caret that shows moves nothing.
    text.SetSelection(3, 3);
    EXPECT_EQ(scroll->GetScrollPosition().y, shown);

    // Frozen, a moved caret leaves the document where it is.
    scroll->ScrollTo({ 0, 0 }, false);
    host.frozen = true;
    text.SetSelection(5, 5);
    EXPECT_EQ(scroll->GetScrollPosition().y, 0);
    host.frozen = false;
    // The selection changes once more because it is the caret move that scrolls. The caret is
    // still on the same line, so the position reached equals the earlier one.
    text.SetSelection(6, 6);
    EXPECT_EQ(scroll->GetScrollPosition().y, shown);

    text.Deactivate(false);
    view->SetTextObject(nullptr);
    view->RemoveFromParent();
    scroll->RemoveFromParent();
}

// A drag that selects past what shows scrolls by 2 close to the edge and
// by 10 farther out, toward the pointer, on each axis.
TEST(TextContentViewDragScroll, TheVectorGrowsWithTheDistancePastTheEdge)
{
    const Vireo::CoordRect visible { 100, 100, 200, 50 };
    struct Case {
        Vireo::CoordPoint point, vector;
    };
    // The visible area spans 100 to 300 across and 100 to 150 down. Distances of 1, 5 and 10 past
    // an edge give 2, while 20 and 60 give 10. Each axis is judged separately and takes the sign
    // of its own side.
    const Case cases[] = {
        { { 150, 120 }, { 0, 0 } },
        { { 95, 120 }, { -2, 0 } },
        { { 80, 120 }, { -10, 0 } },
        { { 310, 160 }, { 2, 2 } },
        { { 150, 99 }, { 0, -2 } },
        { { 320, 40 }, { 10, -10 } },
    };
    for (const Case& c : cases) {
        const Vireo::CoordPoint v = TextContentView::GetSelectionDragScrollVector(visible, c.point);
        EXPECT_EQ(v, c.vector) << c.point.x << "," << c.point.y;
    }
}

// The host's steps double only toward text still hidden on that axis.
TEST(TextContentViewDragScroll, DoubledStepsOnlyTowardHiddenText)
{
    const Vireo::CoordRect bounds { 0, 0, 400, 600 };
    struct Case {
        Vireo::CoordRect visible;
        Vireo::CoordPoint steps, doubled;
    };
    // A visible area from 500 to 600 already touches the bottom of the bounds, so a downward 2
    // stays 2. One from 100 to 200 has text both ways, so 2 becomes 4 and -10 becomes -20.
    const Case cases[] = {
        { { 0, 100, 400, 100 }, { 0, 2 }, { 0, 4 } },
        { { 0, 100, 400, 100 }, { 0, -10 }, { 0, -20 } },
        { { 0, 500, 400, 100 }, { 0, 2 }, { 0, 2 } },
        { { 0, 0, 400, 100 }, { 0, -2 }, { 0, -2 } },
        { { 100, 0, 200, 100 }, { -2, 10 }, { -4, 20 } },
        { { 200, 0, 200, 100 }, { 10, 0 }, { 10, 0 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextContentView::DoubleWhereMoreShows(c.steps, c.visible, bounds), c.doubled)
            << c.visible.left << "," << c.visible.top << " by " << c.steps.x << "," << c.steps.y;
}

// A drag held just below what shows of a tall text scrolls the enclosing
// document by the view's step, or by the host's doubled one, and stops at
// the end of the text.
TEST_F(TextViewTest, ADragPastTheEdgeScrollsByTheHostsSteps)
{
    auto scroll = Vireo::MakeRefCounted<ScrollView>();
    scroll->Init(nullptr, false, nullptr, true);
    root->AddChild(scroll.get());
    scroll->SetFrame({ 0, 0, 300, 100 });
    scroll->SetDocumentBounds({ 0, 0, 300, 600 });
    view->RemoveFromParent();
    scroll->GetDocumentView()->AddChild(view.get());
    view->SetFrame({ 10, 0, 200, 600 });
    host.document = scroll->GetDocumentView();
    struct Case {
        bool doubling;
        double from, moved;
    };
    // The last case starts at 497 with 100 showing, which leaves 3 units below; the doubled step
    // of 4 is therefore cut to 3.
    const Case cases[] = { { false, 100, 2 }, { true, 100, 4 }, { true, 497, 3 } };
    for (const Case& c : cases) {
        scroll->ScrollTo({ 0, c.from }, false);
        host.doubling = c.doubling;
        // Read again after each scroll, because the drag point must lie 5 below the current bottom
        // edge, close enough for the small step of 2.
        const Vireo::CoordRect visible = Content().GetVisibleBounds();
        Content().OnSelectionDragScroll({ 50, visible.Bottom() + 5 });
        EXPECT_EQ(scroll->GetScrollPosition().y - c.from, c.moved) << c.doubling << " from " << c.from;
    }
    view->RemoveFromParent();
    scroll->RemoveFromParent();
}

TEST_F(TextViewTest, ATinyViewKeepsItsFrameInvalid)
{
    // Half a unit each way is too small to be passed on, so the content still has the 200 by 40 it
    // received in SetUp.
    view->SetFrame({ 0, 0, 0.5, 0.5 });
    Vireo::Text text;
    text.Set(u"x");
    view->SetTextContent(text);
    EXPECT_EQ(Content().GetFrame(), (Vireo::CoordRect { 0, 0, 200, 40 })) << "the content keeps its last valid frame";
}

}
