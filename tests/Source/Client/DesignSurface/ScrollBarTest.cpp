// Scroll bars: part geometry, knob sizing, presses and drags, the layout-mode
// rule, accessibility, the fading overlay bar and the looks.
#include "GoldenImage.h"
#include "HeadlessApp.h"
#include "../docwindow/PraxisFile.h"

#include "DesignSurface/OverlayScrollBar.h"
#include "DesignSurface/TNOverlayScrollBar.h"
#include "DesignSurface/TNThemedScrollBar.h"
#include "Lattice/IGraphics.h"
#include "Lattice/ViewSystem.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTheme.h"
#include "Trellis/TNWindowModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Rect = Vireo::CoordRect;
using Part = CVScrollBar::EPartKind;

// The forwarded arguments go to the constructor of the bar class the test names. Orientation is
// set before the frame, so a bar knows which side is its length when the frame arrives.
template <class Bar, class... Args>
Vireo::RefCountedObjPtr<Bar> MakeBar(const Rect& frame, bool vertical, Args&&... args)
{
    Vireo::RefCountedObjPtr<Bar> bar(new Bar(std::forward<Args>(args)...));
    bar->Init();
    bar->SetVertical(vertical);
    bar->SetFrame(frame);
    return bar;
}

// Equal, or both empty wherever they lie.
::testing::AssertionResult SamePart(const Rect& a, const Rect& b)
{
    // The tables write {} for a part that is absent, while a bar may report an empty rectangle at
    // some position; both mean there is nothing there.
    if (a == b || (a.IsEmpty() && b.IsEmpty()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "{" << a.left << ", " << a.top << ", " << a.width << ", " << a.height
                                         << "} is not {" << b.left << ", " << b.top << ", " << b.width << ", "
                                         << b.height << "}";
}

// Only the location is set. The bars here sit at the origin of their frames, so frame and bar
// coordinates agree.
IMouseButtonDownEvent Down(double x, double y)
{
    IMouseButtonDownEvent e;
    e.location = { x, y };
    return e;
}

IMouseDragEvent Drag(double x, double y)
{
    IMouseDragEvent e;
    e.location = { x, y };
    return e;
}

// Resets the view system on both sides of a test, so that none of its state carries over to the
// next. The app member exists before SetUp and outlives TearDown, and its runFor lets the bars'
// timers fire.
class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override { ViewSystem::Reset(); }
    void TearDown() override { ViewSystem::Reset(); }
    tn::test::HeadlessApp app;
};

// The five rectangles are in the bar's own coordinates; p goes to SetKnobProportion and v to
// SetValue.
struct GeometryCase {
    const char* name;
    Rect frame;
    bool vertical;
    double p, v;
    Rect start, end, before, thumb, after;
};

TEST_F(ScrollBarTest, PartRectanglesFollowThicknessProportionAndValue)
{
    // A bar 130 long and 15 thick has a track of 130 - 2 * 15 = 100 between its arrows. The thumb
    // takes p of the track, and v of the remaining room lies before it: with p 0.25 and v 1 the
    // thumb is 25 long and 75 comes before it, so it starts at 15 + 75 = 90. A proportion of 0
    // leaves neither thumb nor pages, though the track has room.
    const GeometryCase cases[] = {
        // 2t > l: arrows of half the length, no thumb and no pages.
        { "short", { 0, 0, 15, 20 }, true, 0.5, 0.5, { 0, 0, 15, 10 }, { 0, 10, 15, 10 }, {}, {}, {} },
        { "at the end", { 0, 0, 15, 130 }, true, 0.25, 1, { 0, 0, 15, 15 }, { 0, 115, 15, 15 }, { 0, 15, 15, 75 },
            { 0, 90, 15, 25 }, {} },
        { "in the middle", { 0, 0, 15, 130 }, true, 0.5, 0.5, { 0, 0, 15, 15 }, { 0, 115, 15, 15 },
            { 0, 15, 15, 25 }, { 0, 40, 15, 50 }, { 0, 90, 15, 25 } },
        { "horizontal", { 0, 0, 130, 15 }, false, 0.5, 0, { 0, 0, 15, 15 }, { 115, 0, 15, 15 }, {},
            { 15, 0, 50, 15 }, { 65, 0, 50, 15 } },
        { "all shown", { 0, 0, 15, 130 }, true, 1, 0, { 0, 0, 15, 15 }, { 0, 115, 15, 15 }, {}, { 0, 15, 15, 100 }, {} },
        { "nothing shown", { 0, 0, 15, 130 }, true, 0, 0, { 0, 0, 15, 15 }, { 0, 115, 15, 15 }, {}, {}, {} },
    };
    for (const GeometryCase& c : cases) {
        auto bar = MakeBar<ScrollBar>(c.frame, c.vertical, nullptr);
        bar->SetKnobProportion(c.p);
        bar->SetValue(c.v);
        EXPECT_TRUE(SamePart(bar->GetPartRect(Part::kStartArrow), c.start)) << c.name;
        EXPECT_TRUE(SamePart(bar->GetPartRect(Part::kEndArrow), c.end)) << c.name;
        EXPECT_TRUE(SamePart(bar->GetPartRect(Part::kPageBefore), c.before)) << c.name;
        EXPECT_TRUE(SamePart(bar->GetPartRect(Part::kThumb), c.thumb)) << c.name;
        EXPECT_TRUE(SamePart(bar->GetPartRect(Part::kPageAfter), c.after)) << c.name;
        EXPECT_EQ(bar->GetPartRect(Part::kBackground), (Rect { 0, 0, c.frame.width, c.frame.height })) << c.name;
    }

    // The overlay style draws no arrows: the track is the whole bar.
    auto bar = MakeBar<ScrollBar>({ 0, 0, 15, 130 }, true, nullptr);
    // Half of the full 130 is 65. The style changes after the frame and the proportion, and the
    // parts must follow without either being set again.
    bar->SetKnobProportion(0.5);
    bar->SetScrollerStyle(IViewScroller::kScrollerStyleOverlay);
    EXPECT_TRUE(bar->GetPartRect(Part::kStartArrow).IsEmpty());
    EXPECT_EQ(bar->GetPartRect(Part::kThumb), (Rect { 0, 0, 15, 65 }));
}

TEST_F(ScrollBarTest, TheKnobIsKeptAtLeastTheMinimumLong)
{
    // The minimum as a share of the length is the lower bound: 14 / 56 = 0.25 lifts 0.1 but leaves
    // 0.5 alone. A minimum as long as the track gives 0.999 and not 1, since a proportion of 1
    // means everything is shown and disables the bar. A zero length or minimum returns the
    // proportion unchanged, which also avoids dividing by zero.
    struct {
        double p, minimum, length, expected;
    } cases[] = { { 0.1, 14, 56, 0.25 }, { 0.1, 56, 56, 0.999 }, { 0.5, 14, 56, 0.5 }, { 0.1, 14, 0, 0.1 },
        { 0.1, 0, 56, 0.1 } };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ScrollBar::SnapKnobProportion(c.p, c.minimum, c.length), c.expected)
            << c.p << " " << c.minimum << " " << c.length;

    Vireo::RefCountedObjPtr<TNScrollBar> bar(TNScrollBar::Create(nullptr, nullptr, TNScrollBar::kThemed));
    bar->Init();
    bar->SetFrame({ 0, 0, 15, 56 });
    bar->SetKnobProportion(0.1);
    // The getter reports the snapped proportion, not the 0.1 that was set; the result equals the
    // first row above.
    EXPECT_DOUBLE_EQ(bar->GetKnobProportion(), 0.25);
    // Create answers a kind it does not know with null, so 1 and 4 must not yield some default
    // bar.
    EXPECT_EQ(TNScrollBar::Create(nullptr, nullptr, 1), nullptr);
    EXPECT_EQ(TNScrollBar::Create(nullptr, nullptr, 4), nullptr);
    EXPECT_NE(dynamic_cast<TNOverlayScrollBar*>(Vireo::RefCountedObjPtr<TNScrollBar>(
                  TNScrollBar::Create(nullptr, nullptr, TNScrollBar::kOverlay)).get()),
        nullptr);
}

// Records what the bar reports.
class Target : public IViewScrollTarget {
public:
    // Keeps the raw action codes in order, so a test can check both how many actions came and
    // which part each belongs to.
    void Scroll(IViewScroller&, int32_t action) override { actions.push_back(action); }
    void ScrollerTrackShown(IViewScroller&) override { ++shown; }
    void ScrollerTrackHidden(IViewScroller&) override { ++hidden; }
    std::vector<int32_t> actions;
    int shown = 0, hidden = 0;
};

TEST_F(ScrollBarTest, PressesRepeatOnTheTimerAndPagesStopUnderThePointerAndTheThumbDrags)
{
    Target target;
    auto bar = MakeBar<OverlayScrollBar>({ 0, 0, 15, 100 }, true, nullptr, &target);
    bar->SetKnobProportion(0.2);
    // The target scrolls a page down at every page action.
    bar->AddActionCallback([&](int32_t part) {
        // The thumb is 20 of 100 long and starts at 80 times the value. At 0.75 it covers 60 to 80
        // and misses the pointer at 90; at 1.0 it covers 80 to 100 and reaches it. That makes four
        // actions of 0.25 each, the press included.
        if (part == Part::kPageAfter)
            bar->SetValue(bar->GetValue() + 0.25);
    });
    auto press = Down(7, 90);
    bar->OnMouseDown(&press);
    // The press acts at once, before any timer has run.
    EXPECT_EQ(target.actions, (std::vector<int32_t> { 2 }));
    // The two waits bracket the delay before the first repeat: nothing more at 0.29 seconds, one
    // more action by 0.31.
    app.runFor(0.29);
    EXPECT_EQ(target.actions.size(), 1u);
    app.runFor(0.02);
    EXPECT_EQ(target.actions.size(), 2u);
    // The thumb reaches the pointer at the bottom: the repeats stop there.
    app.runFor(1.0);
    EXPECT_DOUBLE_EQ(bar->GetValue(), 1.0);
    EXPECT_EQ(target.actions, (std::vector<int32_t> { 2, 2, 2, 2 }));
    IMouseButtonUpEvent up;
    bar->OnMouseUp(&up);
    EXPECT_FALSE(bar->IsTracking());

    // Thumb: 20 long at the end of an 80-point room; dragging it up by 40 is half way.
    target.actions.clear();
    // The same point as the first press, but the thumb has since moved under it, so this grabs the
    // thumb instead of paging.
    auto grab = Down(7, 90);
    bar->OnMouseDown(&grab);
    EXPECT_EQ(bar->GetPressedPart(), Part::kThumb);
    auto drag = Drag(7, 50);
    bar->OnMouseDrag(&drag);
    // Moving up 40 of the 80 points of room takes the value from 1 to 1 - 40 / 80 = 0.5.
    EXPECT_DOUBLE_EQ(bar->GetValue(), 0.5);
    EXPECT_EQ(target.actions, (std::vector<int32_t> { 4 }));
    bar->OnMouseUp(&up);
    // A held page repeats on the timer but a dragged thumb does not, so waiting must add no
    // action.
    app.runFor(0.5);
    EXPECT_EQ(target.actions.size(), 1u);

    // A bar that shows everything is disabled and takes no press.
    bar->SetKnobProportion(1);
    EXPECT_TRUE(bar->IsDisabled());
    bar->OnMouseDown(&press);
    EXPECT_FALSE(bar->IsTracking());
}

TEST_F(ScrollBarTest, ThePopoverBarShowsItsTrackOnlyWhileThePointerIsOverIt)
{
    Target target;
    auto bar = MakeBar<OverlayScrollBar>({ 0, 0, 15, 100 }, true, nullptr, &target);
    IMouseEnterEvent enter;
    IMouseLeaveEvent leave;
    // Under the style the bar starts with, entering shows no track. The single shown count checked
    // further down proves that this enter reported nothing either.
    bar->OnMouseEnter(&enter);
    EXPECT_FALSE(bar->IsTrackShown());
    bar->SetScrollerStyle(IViewScroller::kScrollerStyleOverlay);
    EXPECT_TRUE(bar->IsEnterLeaveEventReceived({}));
    bar->OnMouseEnter(&enter);
    EXPECT_TRUE(bar->IsTrackShown());
    bar->OnMouseLeave(&leave);
    EXPECT_FALSE(bar->IsTrackShown());
    EXPECT_EQ(target.shown, 1);
    EXPECT_EQ(target.hidden, 1);
    bar->OnMouseEnter(&enter);
    // Hides the bar with the pointer still over it. The track must go without a leave event.
    bar->SetVisible(false);
    EXPECT_FALSE(bar->IsTrackShown());
}

TEST_F(ScrollBarTest, AccessibilityReadsTheValueAndTakesOnlyAFiniteNumber)
{
    Vireo::RefCountedObjPtr<TNScrollBar> bar(TNScrollBar::Create(nullptr, nullptr, TNScrollBar::kThemed));
    bar->Init();
    bar->SetFrame({ 0, 0, 15, 100 });
    bar->SetKnobProportion(0.5);
    bar->SetValue(0.25);
    EXPECT_EQ(bar->Automation_GetValueAsUTF8String(), "0.25");
    EXPECT_EQ(bar->Automation_GetTitleAsUTF8String(), "scroll bar");
    EXPECT_FALSE(bar->Automation_IsDynamicInvisible());
    // The rows share one bar and their order matters: numbers beyond the range are clamped to 0 or
    // 1, and each rejected text must leave the 0.75 of the last accepted row. "nan" and "inf" are
    // texts that C number parsing accepts, so reading a number is not enough, and "0.5x" shows
    // that trailing characters count as failure.
    struct {
        const char* text;
        bool taken;
        double value;
    } cases[] = { { "1.5", true, 1.0 }, { "-3", true, 0.0 }, { "0.75", true, 0.75 }, { "abc", false, 0.75 },
        { "", false, 0.75 }, { "nan", false, 0.75 }, { "inf", false, 0.75 }, { "0.5x", false, 0.75 } };
    for (const auto& c : cases) {
        EXPECT_EQ(bar->Automation_SetValueFromUTF8String(c.text), c.taken) << c.text;
        EXPECT_DOUBLE_EQ(bar->GetValue(), c.value) << c.text;
    }
}

TEST_F(ScrollBarTest, TheOverlayBarFadesOnTheClockUnlessThePointerStaysAndMissesOutsideItsStrip)
{
    Vireo::RefCountedObjPtr<TNOverlayScrollBar> bar(new TNOverlayScrollBar(nullptr, nullptr));
    bar->SetFrame({ 0, 0, 20, 100 });
    bar->Init();
    EXPECT_TRUE(bar->IsShown());
    std::vector<float> alphas;
    for (int step = 0; step < 5; ++step) {
        // The first wait ends just after 0.3 seconds, and the extra 0.005 keeps every sample off
        // the moment of a step. From then on each 0.1 seconds takes 0.3 off the alpha: 1, 0.7,
        // 0.4, 0.1, and then the bar is hidden.
        app.runFor(step == 0 ? 0.305 : 0.1);
        alphas.push_back(bar->IsShown() ? bar->GetAlpha() : 0.0f);
    }
    ASSERT_EQ(alphas.size(), 5u);
    EXPECT_FLOAT_EQ(alphas[0], 1.0f);
    EXPECT_NEAR(alphas[1], 0.7f, 1e-5);
    EXPECT_NEAR(alphas[2], 0.4f, 1e-5);
    EXPECT_NEAR(alphas[3], 0.1f, 1e-5);
    EXPECT_FALSE(bar->IsShown());
    EXPECT_TRUE(bar->Automation_IsDynamicInvisible());

    // A change shows it again; the pointer over it keeps it.
    bar->SetValue(0.5);
    EXPECT_TRUE(bar->IsShown());
    IMouseEnterEvent enter;
    bar->OnMouseEnter(&enter);
    // Two seconds is well past the 0.7 or so that a full fade takes, so it is the pointer that
    // keeps the bar visible.
    app.runFor(2.0);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_FLOAT_EQ(bar->GetAlpha(), 1.0f);
    IMouseLeaveEvent leave;
    bar->OnMouseLeave(&leave);
    // Leaving starts the whole delay again: still opaque after 0.29 seconds, and one step down at
    // 0.41.
    app.runFor(0.29);
    EXPECT_FLOAT_EQ(bar->GetAlpha(), 1.0f);
    app.runFor(0.12);
    EXPECT_NEAR(bar->GetAlpha(), 0.7f, 1e-5);

    // Only the right 12 points of a 20-point bar take clicks.
    EXPECT_FALSE(bar->HitTest({ 7, 50 }));
    // 20 - 12 = 8 is the first x that hits. The right edge is exclusive, so 19 hits and 20 does
    // not.
    EXPECT_TRUE(bar->HitTest({ 8, 50 }));
    EXPECT_TRUE(bar->HitTest({ 19, 50 }));
    EXPECT_FALSE(bar->HitTest({ 20, 50 }));
}

// A view that notes the presses it gets.
class PressRecorder : public IView {
public:
    void OnMouseDown(const IMouseButtonDownEvent*) override { ++presses; }
    int presses = 0;
};

// Adds a document file to the scroll bar fixture. Members go after TearDown, derived ones first,
// so the view system is reset while m_file exists, and m_file is destroyed before the app.
class ScrollBarWindowTest : public ScrollBarTest {
protected:
    void TearDown() override
    {
        ViewSystem::Reset();
        ScrollBarTest::TearDown();
    }
    Vireo::TNWindowModel* Open(const char16_t* layoutName) { return m_file.OpenWindow(layoutName); }

    PraxisFile m_file;
};

TEST_F(ScrollBarWindowTest, InLayoutModeAClickGoesToTheBarsParentAndTheBarIsNoTarget)
{
    Vireo::TNWindowModel* window = Open(u"Appointments");
    ASSERT_NE(window, nullptr);
    auto parent = Vireo::MakeRefCounted<PressRecorder>();
    parent->SetFrame({ 0, 0, 100, 200 });
    Vireo::RefCountedObjPtr<TNScrollBar> bar(TNScrollBar::Create(nullptr, window, TNScrollBar::kThemed));
    bar->Init();
    bar->SetFrame({ 0, 0, 15, 100 });
    bar->SetKnobProportion(0.5);
    parent->AddChild(bar.get());

    auto press = Down(7, 95);
    // First the press in the normal mode: the bar tracks it and the parent hears nothing. The mode
    // is then the one thing that changes before the same press is repeated.
    EXPECT_TRUE(bar->HitTest({ 7, 95 }));
    bar->OnMouseDown(&press);
    EXPECT_TRUE(bar->IsTracking());
    EXPECT_EQ(parent->presses, 0);
    IMouseButtonUpEvent up;
    bar->OnMouseUp(&up);

    // SetUserMode returns a false value on success, hence the inverted check.
    ASSERT_FALSE(window->SetUserMode(Vireo::DataEntryView::kLayoutMode));
    EXPECT_FALSE(bar->IsEnabled());
    EXPECT_FALSE(bar->HitTest({ 7, 95 }));
    // The hit test already misses, so this calls the bar directly to show that it hands the press
    // to its parent even when one arrives.
    bar->OnMouseDown(&press);
    EXPECT_FALSE(bar->IsTracking());
    EXPECT_TRUE(bar->WasPassedOn());
    EXPECT_EQ(parent->presses, 1);
}

TEST_F(ScrollBarWindowTest, ThemedBarsTakeTheirThemesScrollBarStyle)
{
    Vireo::TNWindowModel* window = Open(u"Appointments");
    ASSERT_NE(window, nullptr);
    // Declared before the bar that is given its address, so it is destroyed after the bar.
    Vireo::FieldLayoutObject field;
    Vireo::RefCountedObjPtr<TNThemedScrollBar> bar(new TNThemedScrollBar(nullptr, window));
    bar->Init();
    bar->SetLayoutObject(&field);
    // The expected look depends on the theme of the opened layout, so it is read from there: a
    // classic theme means the default appearance and a size of 15, any other theme a size of 12.
    const bool classicLayout = window->GetLayout()->GetTheme().IsClassic();
    EXPECT_EQ(bar->UsingDefaultAppearance(), classicLayout);
    EXPECT_EQ(bar->GetPreferredScrollerSize(), classicLayout ? 15 : 12);

    // The override in the field's own style must win whichever theme the layout has, so the check
    // after it no longer depends on classicLayout.
    field.GetStyle().local.Set(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal,
        Vireo::TNStyle::kOverrideWithClassicTheme, std::string("true"));
    bar->SetLayoutObject(&field);
    EXPECT_TRUE(bar->UsingDefaultAppearance());
    // Without a layout object there is no style to take, so the bar falls back to the default
    // appearance and the platform's preferred size.
    bar->SetLayoutObject(nullptr);
    EXPECT_TRUE(bar->UsingDefaultAppearance());
    EXPECT_TRUE(bar->GetStyle().IsEmpty());
    EXPECT_EQ(bar->GetPreferredScrollerSize(), IViewScroller::GetPlatformPreferredScrollerSize());
}

TEST_F(ScrollBarWindowTest, TheLooksMatchTheirGoldenImages)
{
    Vireo::TNWindowModel* window = Open(u"Appointments");
    ASSERT_NE(window, nullptr);
    Vireo::FieldLayoutObject modernField, classicField;
    classicField.GetStyle().local.Set(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal,
        Vireo::TNStyle::kOverrideWithClassicTheme, std::string("true"));

    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 80, 130));
    cairo_t* cr = cairo_create(surface.s);
    // An opaque tinted background lets translucent parts blend with a known colour and makes gaps
    // in a bar visible.
    cairo_set_source_rgb(cr, 0.8, 0.85, 0.8);
    cairo_paint(cr);
    IGraphics g(cr, 80, 130);
    // Saving and restoring around the translation keeps the offsets from adding up, so x counts
    // from the surface's left edge for each bar.
    auto place = [&](IView& bar, double x) {
        g.SaveState();
        g.Translate(x, 5);
        bar.DrawView(g, bar.GetBounds());
        g.RestoreState();
    };
    // Holds a reference to each bar of the loop, which would otherwise die at the end of its turn,
    // the first one in the middle of a press.
    std::vector<Vireo::RefCountedObjPtr<IView>> keep;
    // The plain look, pressed on its end arrow; the theme's boxes; the
    // classic theme's plain look; the fading bar at rest.
    for (int i = 0; i < 3; ++i) {
        Vireo::RefCountedObjPtr<TNThemedScrollBar> bar(new TNThemedScrollBar(nullptr, window));
        bar->Init();
        bar->SetFrame({ 0, 0, 15, 120 });
        // Turn 0 has no field, turn 1 one with an untouched style and turn 2 one that overrides
        // with the classic theme.
        bar->SetLayoutObject(i == 1 ? &modernField : i == 2 ? &classicField : nullptr);
        bar->SetKnobProportion(0.3);
        bar->SetValue(0.4);
        // A point at 115 of 120 lies in the end arrow. No mouse up follows, so the bar is drawn
        // while that arrow is pressed.
        if (i == 0) {
            auto press = Down(7, 115);
            bar->OnMouseDown(&press);
        }
        // Bars 15 wide at steps of 18 start at x 5, 23 and 41; the overlay bar follows at 60.
        place(*bar, 5 + i * 18);
        keep.push_back(bar.get());
    }
    Vireo::RefCountedObjPtr<TNOverlayScrollBar> overlay(new TNOverlayScrollBar(nullptr, window));
    overlay->SetFrame({ 0, 0, 15, 120 });
    overlay->Init();
    overlay->SetKnobProportion(0.3);
    overlay->SetValue(0.4);
    IMouseEnterEvent enter;
    // The pointer over the bar keeps it at full alpha, as the fade test shows, so the picture does
    // not depend on the clock.
    overlay->OnMouseEnter(&enter);
    place(*overlay, 60);
    cairo_destroy(cr);
    EXPECT_TRUE(MatchesGolden(surface.s, "scroll-bars"));
}

}
