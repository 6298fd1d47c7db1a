// The patient form's button bar with a third, popover segment: the
// segments share the bar, dividers lie between them, an open popover keeps
// its segment checked, and in layout mode a segment dragged along the bar
// takes a new place among the segments.
#include "../browse/BrowseWindowFixture.h"

#include "DesignSurface/ButtonLayoutObjectView.h"
#include "DesignSurface/ImageCacheEntryStore.h"
#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "DesignSurface/DesignSegmentLayoutObjectBehavior.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "DesignSurface/SegmentedBarLayoutObjectView.h"
#include "DesignSurface/SegmentsOverlayView.h"
#include "Lattice/IEvent.h"
#include "layoutmode/SelectionViewManager.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/CommandManagerBase.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/PopoverLayoutObject.h"
#include "Trellis/SegmentedBarLayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TextLayoutObject.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using Key = Vireo::LayoutObject::Key;
// Keys of objects the form already holds before PrepareLayout adds to it. The third segment gets
// its key from the store at run time, so it lives in m_notes instead.
constexpr Key kBar = 27, kListSegment = 28, kAppointmentSegment = 29;

// Adds a popover and its button to the form's existing bar, and gives the tests short ways from an
// object key to its view, its checked state and its ring on the screen.
class ButtonBarViewTest : public tn::test::BrowseWindowTest {
protected:
    // The order matters: the popover goes in first, because both the note inside it and the button
    // that opens it need the key the store gives it.
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        Vireo::LayoutObjectStore& store = form.GetObjectStore();
        auto popover = std::make_unique<Vireo::PopoverLayoutObject>();
        popover->SetBounds({ 60, 600, 120, 700 });
        popover->SetTitle(u"Notes");
        // AddObject returns an error that is false on success, and writes the new key through its
        // last argument.
        ASSERT_FALSE(store.AddObject(std::move(popover), Vireo::LayoutObject::kNoObjectKey, &m_popover));
        auto note = std::make_unique<Vireo::TextLayoutObject>();
        note->SetBounds({ 70, 610, 90, 690 });
        note->SetText(u"Notes");
        ASSERT_FALSE(store.AddObject(std::move(note), m_popover));
        auto segment = std::make_unique<Vireo::ButtonLayoutObject>(Vireo::LayoutObject::kPopoverButton);
        segment->SetBounds({ 20, 640, 44, 700 });
        segment->SetLabel(u"Notes");
        segment->SetSegment(true);
        // Ties the button to its popover; the tests later reach the popover's view through this
        // segment.
        segment->SetPopoverKey(m_popover);
        ASSERT_FALSE(store.AddObject(std::move(segment), kBar, &m_notes));
    }
    // Gives null when the key's view is of another type, which is why tests assert on it before
    // they use the bar.
    SegmentedBarLayoutObjectView* Bar() { return dynamic_cast<SegmentedBarLayoutObjectView*>(ViewOf(kBar)); }
    ButtonLayoutObjectView* Segment(Key key) { return dynamic_cast<ButtonLayoutObjectView*>(ViewOf(key)); }
    bool Checked(Key key) { return Segment(key)->GetBehavior()->HasStateOn(Vireo::TNStyle::kChecked); }
    // Reads the order from the stored children of the bar, not from the views, so it shows whether
    // a drag changed the layout itself.
    std::vector<Key> Order() { return m_w->GetLayout()->GetObjectStore().GetChildren(kBar); }
    // The overlay rings the segment: selected in layout mode, under the keyboard in browse mode.
    bool Ringed(Key key)
    {
        SegmentsOverlayView& overlay = *Bar()->GetOverlay();
        // Segment frames are in the coordinates of the overlay's parent, so they are converted
        // before a pixel of the overlay is read. The sample lies 3 in from the left edge at half
        // height: a segment at 0, 0 of 100 by 24 is probed at 3, 12. Opaque black there means a
        // ring.
        Vireo::CoordRect r = overlay.GetParent()->ConvertRectToView(Bar()->GetSegmentFrame(key), &overlay);
        r.Inset(3, 3);
        return PixelOfView(overlay, { r.left, r.top + r.height / 2 }) == 0xFF000000u;
    }

    // Both are filled by PrepareLayout. As m_notes is not a constant, the table of drags further
    // down writes 0 in its place.
    Key m_popover = 0, m_notes = 0;
};

TEST_F(ButtonBarViewTest, SegmentsShareTheBarWithDividersBetweenThem)
{
    SegmentedBarLayoutObjectView* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Automation_GetViewType(), 11);
    ASSERT_EQ(bar->GetSegments().size(), 3u);
    // Left to right; the popover segment was added last and so comes third.
    const std::vector<Key> keys { kListSegment, kAppointmentSegment, m_notes };
    std::vector<Vireo::CoordRect> frames;
    for (Key key : keys)
        frames.push_back(bar->GetSegmentFrame(key));
    // Measured from the outer edges of the segments rather than from the bar's own width, so space
    // the bar keeps around them does not upset the result. Widths may differ from the third by up
    // to 1.
    const double third = (frames.back().Right() - frames.front().left) / 3;
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(frames[i].width, third, 1);
        EXPECT_EQ(frames[i].height, frames[0].height);
        if (i > 0) {
            // Compared exactly, unlike the widths: a segment may be slightly wider than its
            // neighbour, but no gap or overlap may come of it.
            EXPECT_EQ(frames[i].left, frames[i - 1].Right()) << "neighbours abut";
        }
        // The segment's view is placed at its frame.
        EXPECT_EQ(Segment(keys[i])->GetFrame(), frames[i]);
    }
    EXPECT_NEAR(frames[1].left - frames[0].left, third, 1);
    const std::vector<Vireo::CoordRect> dividers = bar->GetAllDividerLineFrames();
    ASSERT_EQ(dividers.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Divider i belongs to the edge between segments i and i + 1, and its middle lies on that
        // edge. Three segments therefore have two dividers, with none at the outer ends.
        EXPECT_EQ(dividers[i].left + dividers[i].width / 2, frames[i + 1].left) << i;
        EXPECT_EQ(dividers[i].height, frames[0].height);
    }
    EXPECT_EQ(bar->GetSegmentFrame(kBar), Vireo::CoordRect {}) << "no frame for what is no segment";
    // Accessibility finds the segment under a point, and the bar elsewhere.
    IView* root = TopLevel().backEnd();
    const Vireo::CoordRect second = frames[1];
    // The hit test takes its point in the coordinates of the window's root view, so points of the
    // bar are converted first. Four in from the corner is clear of the shared edge with the first
    // segment.
    EXPECT_EQ(bar->GetAccessibleHitView(bar->ConvertPointToView({ second.left + 4, second.top + 4 }, root)),
        Segment(kAppointmentSegment));
    EXPECT_EQ(bar->GetAccessibleHitView(bar->ConvertPointToView({ -5, -5 }, root)), bar);
    // Nothing has the focus: no segment to go to.
    EXPECT_EQ(bar->GetNextFocusSegment(), Vireo::LayoutObject::kNoObjectKey);
    EXPECT_EQ(bar->GetPrevFocusSegment(), Vireo::LayoutObject::kNoObjectKey);
}

TEST_F(ButtonBarViewTest, DividersTakeTheLineOfTheBarsDividerStyle)
{
    using S = Vireo::TNStyle;
    SegmentedBarLayoutObjectView* bar = Bar();
    ASSERT_NE(bar, nullptr);
    const Vireo::CoordRect second = bar->GetSegmentFrame(kAppointmentSegment);
    const struct {
        const char* lineStyle;
        size_t dividers;
        // Value 0 goes with no dividers at all, so that case ends before pixels are counted; 2
        // stands for an unbroken line and 1 for one with gaps.
        int painted; // of the divider's pixels along its length: 0 none, 1 some, 2 all
    } cases[] = { { "1", 0, 0 }, { "2", 2, 2 }, { "4", 2, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lineStyle);
        // The style is changed in place on the bar's object, and nothing here tells the view of
        // it. The forced layout pass below is what makes the bar take up the new divider.
        S& local = m_w->GetLayout()->GetObjectStore().GetObject(kBar)->GetStyle().local;
        local.Set(S::kButtonBarDividers, S::kNormal, S::kBorderLeftStyle, std::string(c.lineStyle));
        local.Set(S::kButtonBarDividers, S::kNormal, S::kBorderLeftWidth, S::Length { 2, S::Length::kPoints });
        local.Set(S::kButtonBarDividers, S::kNormal, S::kBorderLeftColor, S::Color { 1, 0, 0, 1, false });
        local.Set(S::kButtonBarDividers, S::kNormal, S::kPaddingLeft, S::Length { 3, S::Length::kPoints });
        local.Set(S::kButtonBarDividers, S::kNormal, S::kPaddingRight, S::Length { 3, S::Length::kPoints });
        bar->LayoutComponentsIfNeeded(true);
        const std::vector<Vireo::CoordRect> frames = bar->GetAllDividerLineFrames();
        ASSERT_EQ(frames.size(), c.dividers);
        if (frames.empty())
            continue;
        EXPECT_EQ(frames[0].width, 2);
        // With a width of 2 the middle is one in from the left: if the second segment starts at
        // 100, the divider runs from 99 to 101.
        EXPECT_EQ(frames[0].left + 1, second.left) << "centred on the edge";
        // The left and right paddings of 3 shorten the divider along its length, although it
        // stands upright: 3 at the top and 3 at the bottom take 6 off the segment's height.
        EXPECT_EQ(frames[0].height, second.height - 6) << "inset by the padding";
        EXPECT_EQ(frames[0].top, second.top + 3);
        // Along the first divider, in the overlay's coordinates.
        SegmentsOverlayView& overlay = *bar->GetOverlay();
        const Vireo::CoordRect line = overlay.GetParent()->ConvertRectToView(frames[0], &overlay);
        int red = 0, samples = 0;
        // One point is left out at each end, so that the line's ends do not count. Samples are
        // taken one apart, which is close enough to meet both the strokes and the gaps of a broken
        // line.
        for (Vireo::Coord y = line.top + 1; y < line.Bottom() - 1; ++y, ++samples)
            red += PixelOfView(overlay, { line.left + 1, y }) == 0xFFFF0000u;
        // An unbroken line must be red at each sample. A broken one must have some red and some
        // other samples, so neither a missing line nor a full one passes for it.
        EXPECT_EQ(c.painted == 2 ? red == samples : red > 0 && red < samples, true) << red << " of " << samples;
    }
}

TEST_F(ButtonBarViewTest, TheDividersOfOneLookShareOneImage)
{
    using S = Vireo::TNStyle;
    SegmentedBarLayoutObjectView* bar = Bar();
    ASSERT_NE(bar, nullptr);
    S& local = m_w->GetLayout()->GetObjectStore().GetObject(kBar)->GetStyle().local;
    local.Set(S::kButtonBarDividers, S::kNormal, S::kBorderLeftWidth, S::Length { 2, S::Length::kPoints });
    local.Set(S::kButtonBarDividers, S::kNormal, S::kBorderLeftColor, S::Color { 1, 0, 0, 1, false });
    // The cache belongs to the proxy manager and not to the bar, so the entry is looked up there
    // by the bar's key followed by the look of the line.
    const ImageCacheEntryStore& store = bar->GetProxyManager()->GetImageCacheEntryStore();
    for (const char* lineStyle : { "2", "4" }) {
        SCOPED_TRACE(lineStyle);
        local.Set(S::kButtonBarDividers, S::kNormal, S::kBorderLeftStyle, std::string(lineStyle));
        bar->LayoutComponentsIfNeeded(true);
        const std::vector<Vireo::CoordRect> frames = bar->GetAllDividerLineFrames();
        ASSERT_EQ(frames.size(), 2u);
        SegmentsOverlayView& overlay = *bar->GetOverlay();
        // Both dividers show the line, drawn from the one image of the bar's key and look.
        for (const Vireo::CoordRect& frame : frames) {
            const Vireo::CoordRect line = overlay.GetParent()->ConvertRectToView(frame, &overlay);
            // Taken near the top, where a broken line also has to show its colour, so one check
            // serves both styles.
            EXPECT_EQ(PixelOfView(overlay, { line.left + 1, line.top + 1 }), 0xFFFF0000u);
        }
        const std::string key = bar->GetImageCacheKey();
        ASSERT_FALSE(key.empty());
        // The end of the name tells the two looks apart: style 2 is found under vert0dash0 and
        // style 4 under vert0dash1, so a change of style cannot pick up the other look's image.
        EXPECT_NE(store.Find(key + "vert0dash" + (std::string(lineStyle) == "4" ? "1" : "0")), nullptr);
    }
}

TEST_F(ButtonBarViewTest, AnOpenPopoverKeepsItsSegmentCheckedWhenAPlainSegmentIsChecked)
{
    PopoverLayoutObjectView* popover = Segment(m_notes)->GetPopoverView(true);
    ASSERT_NE(popover, nullptr);
    // Making the popover active is all that is done here; the check on its segment and the bar's
    // active key must follow from it.
    popover->MakePopoverActive();
    ASSERT_TRUE(popover->IsVisible());
    EXPECT_TRUE(Checked(m_notes));
    EXPECT_EQ(Bar()->GetActiveSegmentKey(), m_notes);
    EXPECT_TRUE(Bar()->IsPopoverOpen());

    // Sets the state as a press would leave it. The bar reacts within the call, so the checks
    // below need no update of the window.
    Segment(kListSegment)->GetBehavior()->SetState(Vireo::TNStyle::kChecked, true);
    EXPECT_FALSE(Checked(kListSegment)) << "unchecked again with the others";
    EXPECT_TRUE(Checked(m_notes));
    EXPECT_EQ(Bar()->GetActiveSegmentKey(), m_notes);

    // Once the popover is closed a plain segment takes over.
    popover->DismissPopover();
    ASSERT_FALSE(popover->IsVisible());
    // The same call as before, now with the popover closed; that alone lets the plain segment keep
    // its check and clears the one on the popover segment.
    Segment(kListSegment)->GetBehavior()->SetState(Vireo::TNStyle::kChecked, true);
    EXPECT_TRUE(Checked(kListSegment));
    EXPECT_FALSE(Checked(m_notes));
    EXPECT_EQ(Bar()->GetActiveSegmentKey(), kListSegment);
}

// A bar whose calculation chooses its active segment: the place the
// calculation gives, on every record it moves to; its segments' own
// clicks do not overwrite the stored choice.
class CalculatedButtonBarTest : public ButtonBarViewTest {
protected:
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        // Runs first, because the calculation's result 3 means the segment that the base class
        // adds.
        ButtonBarViewTest::PrepareLayout(form);
        auto* bar = dynamic_cast<Vireo::SegmentedBarLayoutObject*>(form.GetObjectStore().GetObject(kBar));
        ASSERT_NE(bar, nullptr);
        // The stored choice counts from 0 and the calculation's result from 1: here 0 is the first
        // segment, while results 2 and 3 mean the second and third. The stored choice thus differs
        // from both results, and the tests can tell which of them was used.
        bar->SetActiveSegment(0);
        bar->SetActiveSegmentCalc(u"If ( Patients::Id = 2 ; 3 ; 2 )");
    }
};

TEST_F(CalculatedButtonBarTest, TheCalculationChoosesTheActiveSegmentOnEachRecord)
{
    FindFirstPatients(3);
    // Records are counted from 0 and an error is false on success. The first record's Id is not 2,
    // so the calculation gives 2, the second segment.
    ASSERT_FALSE(m_w->GotoRecord(0));
    m_w->UpdateWindow();
    EXPECT_EQ(Bar()->GetActiveSegmentKey(), kAppointmentSegment) << "the second segment";
    EXPECT_TRUE(Checked(kAppointmentSegment));
    EXPECT_FALSE(Checked(kListSegment)) << "not the stored one";
    // This is the record with Id 2, for which the calculation gives 3.
    ASSERT_FALSE(m_w->GotoRecord(1));
    m_w->UpdateWindow();
    // The window's field-data notice, which the run loop delivers.
    Bar()->HandleMessage(LayoutObjectView::kFieldDataChanged);
    EXPECT_EQ(Bar()->GetActiveSegmentKey(), m_notes) << "record 2 chooses the third";
    EXPECT_TRUE(Checked(m_notes));

    auto* object = dynamic_cast<Vireo::SegmentedBarLayoutObject*>(m_w->GetLayout()->GetObjectStore().GetObject(kBar));
    ASSERT_NE(object, nullptr);
    // A result that is text is taken as a segment's name, not as a place. No match gives no key at
    // all, rather than falling back to the stored segment.
    object->SetActiveSegmentCalc(u"\"Nowhere\"");
    EXPECT_EQ(object->EvaluateActiveSegment(*m_w, m_w->GetCurrentRecordID(), 0), Vireo::LayoutObject::kNoObjectKey)
        << "a name no segment has";
    object->SetActiveSegmentCalc(u"If ( ");
    EXPECT_EQ(object->EvaluateActiveSegment(*m_w, m_w->GetCurrentRecordID(), 0), Vireo::LayoutObject::kNoObjectKey)
        << "a calculation that does not parse";
    object->SetActiveSegmentCalc(u"If ( Patients::Id = 2 ; 3 ; 2 )");
    Segment(kListSegment)->GetBehavior()->SetState(Vireo::TNStyle::kChecked, true);
    EXPECT_EQ(object->GetActiveSegment(), 0) << "the stored choice stays";
}

// Runs the same form in layout mode, where segments are selected and moved instead of pressed.
class ButtonBarLayoutModeTest : public ButtonBarViewTest {
protected:
    void SetUp() override
    {
        // The base class has to open the window first, since the change of mode acts on it.
        ButtonBarViewTest::SetUp();
        ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
        m_w->UpdateWindow();
    }
    // Drags a segment from its middle by dx and releases it there; with
    // option the drag is abandoned on the way.
    void Drag(Key key, double dx, bool option = false)
    {
        SegmentedBarLayoutObjectView* bar = Bar();
        const Vireo::CoordRect f = bar->GetSegmentFrame(key);
        const Vireo::CoordPoint start { f.left + f.width / 2, f.top + f.height / 2 };
        // Begins the reorder directly, without asking CanStartDragReorder, so neither selection
        // nor the time held plays a part in tests that use this helper.
        bar->StartDragReorder(*Segment(key), start);
        IMouseDragEvent drag;
        drag.location = { start.x + dx, start.y };
        // Only the drag event carries the modifier. The end event is still sent after an abandoned
        // drag, and by then there must be nothing left to drop.
        drag.modifiers = option ? 1u << 8 : 0;
        bar->OnMouseDrag(&drag);
        if (!option) {
            // On the way the segment's view follows the pointer within the bar.
            const Vireo::CoordRect moved = bar->GetSegmentFrame(key);
            EXPECT_EQ(Segment(key)->GetFrame(), moved);
        }
        IMouseDragEvent end(IEvent::kMouseDragEnd);
        end.location = drag.location;
        bar->OnMouseDragEnd(&end);
    }
};

TEST_F(ButtonBarLayoutModeTest, ADraggedSegmentTakesThePlaceItWasDroppedAt)
{
    ASSERT_NE(Bar(), nullptr);
    ASSERT_EQ(Bar()->GetSegments().size(), 3u);
    const double w = Bar()->GetSegmentFrame(kListSegment).width;
    struct Case {
        Key segment;
        double dx;
        bool option;
        std::vector<Key> order;
    };
    // Each drag starts from the order the one before left.
    for (const Case& c : {
             // Just under and just over half a width. With segments 100 wide, a move of 40 brings
             // the right edge of the first to 140, short of its neighbour's middle at 150, and it
             // stays; a move of 60 brings it to 160 and the two change places. Moves of ten widths
             // go far past the bar's ends and must settle on the first or last place. The same far
             // move is made with option and then without, so only the modifier explains the
             // different outcome.
             Case { kListSegment, w * 0.4, false, { kListSegment, kAppointmentSegment, 0 } },
             Case { kListSegment, w * 0.6, false, { kAppointmentSegment, kListSegment, 0 } },
             Case { 0, -10 * w, false, { 0, kAppointmentSegment, kListSegment } },
             Case { kAppointmentSegment, 10 * w, true, { 0, kAppointmentSegment, kListSegment } },
             Case { kAppointmentSegment, 10 * w, false, { 0, kListSegment, kAppointmentSegment } } }) {
        SCOPED_TRACE(testing::Message() << c.segment << " by " << c.dx);
        Drag(c.segment ? c.segment : m_notes, c.dx, c.option);
        std::vector<Key> expected = c.order;
        // Puts the real key of the popover segment where the table has 0.
        std::replace(expected.begin(), expected.end(), Key(0), m_notes);
        EXPECT_EQ(Order(), expected);
        EXPECT_FALSE(Bar()->IsDragging());
        // The next layout pass places the segments in the new order.
        double left = -1;
        // Left edges must rise strictly in the stored order; starting from -1 lets the first
        // segment lie at 0.
        for (Key key : Order()) {
            EXPECT_GT(Bar()->GetSegmentFrame(key).left, left);
            left = Bar()->GetSegmentFrame(key).left;
        }
    }
}

// A segment left while its bar is selected has the bar laid out again;
// under a bar that is not selected only the segment's own state changes.
TEST_F(ButtonBarLayoutModeTest, LeavingASegmentOfTheSelectedBarTellsTheBarItsModelChanged)
{
    ButtonLayoutObjectView& list = *Segment(kListSegment);
    ASSERT_NE(dynamic_cast<DesignSegmentLayoutObjectBehavior*>(list.GetBehavior()), nullptr);
    NovaLayoutObjectRenderProxyManager* proxies = m_w->GetLayoutObjectRenderProxyManager();
    ASSERT_NE(proxies, nullptr);
    Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
    // The text the proxy manager records when the bar's model is reported as changed, here "model
    // 27 row 0".
    const std::string barModel = "model " + std::to_string(kBar) + " row 0";
    for (bool selected : { false, true }) {
        SCOPED_TRACE(selected ? "selected bar" : "bar not selected");
        // Clears just the selected bit and keeps the bar's other flags, so both rounds differ in
        // selection alone.
        const uint32_t flags = store.GetObject(kBar)->GetFlags() & ~uint32_t(Vireo::LayoutObject::kSelected);
        store.SetFlags(kBar, flags | (selected ? uint32_t(Vireo::LayoutObject::kSelected) : 0u));
        // Gives the segment a focus to lose, otherwise its absence after leaving would prove
        // nothing.
        list.GetBehavior()->SetState(Vireo::TNStyle::kFocus, true);
        // Cleared only now, so that calls caused by the changes of flags and state above are not
        // counted as coming from the leaving.
        proxies->ClearCalls();
        list.ResignActive(nullptr);
        const std::vector<std::string>& calls = proxies->Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), barModel), selected ? 1 : 0);
        EXPECT_FALSE(list.GetBehavior()->HasStateOn(Vireo::TNStyle::kFocus)) << "the button's own leaving ran";
    }
    m_w->UpdateWindow();
    EXPECT_EQ(Bar()->GetSegments().size(), 3u);
}

TEST_F(ButtonBarLayoutModeTest, ChoosingASegmentKeepsTheBarAndADeselectedBarTakesItsSegments)
{
    Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
    auto selected = [&](Key key) { return store.GetObject(key)->HasFlag(Vireo::LayoutObject::kSelected); };
    SelectionViewManager& selection = *m_w->GetSelectionViewManager();
    ASSERT_TRUE(Bar()->SelectObject(true, true));
    ASSERT_TRUE(Segment(kListSegment)->SelectObject(true, false));
    // Segments of one bar replace each other in the selection, while the bar is not displaced by
    // its own segment: after 27, 28 and then 29 the set holds 27 and 29.
    ASSERT_TRUE(Segment(kAppointmentSegment)->SelectObject(true, true));
    EXPECT_TRUE(selected(kBar)) << "the bar stays";
    EXPECT_FALSE(selected(kListSegment)) << "the other segment goes";
    EXPECT_EQ(selection.GetSelectedKeys(), (std::set<Key> { kBar, kAppointmentSegment }));
    // The selection is kept by object key and by view ID; both lists have to name the same two
    // objects.
    EXPECT_EQ(selection.GetSelectedLayoutObjectViewIDList(),
        (std::set<uint64_t> { Bar()->GetViewID(), Segment(kAppointmentSegment)->GetViewID() }));

    // Only the bar is deselected here, yet the set must end up empty, so that no segment stays
    // selected under a bar that is not.
    ASSERT_TRUE(Bar()->SelectObject(false, false));
    EXPECT_FALSE(selected(kAppointmentSegment)) << "a deselected bar takes its segments";
    EXPECT_TRUE(selection.GetSelectedKeys().empty());
}

TEST_F(ButtonBarLayoutModeTest, OnlyASelectedSegmentHeldLongEnoughStartsAReorder)
{
    ButtonLayoutObjectView& list = *Segment(kListSegment);
    Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
    EXPECT_FALSE(Bar()->CanStartDragReorder(list, 1000, 2000)) << "not selected";
    // Adds the flag to those already set; from here on only the time held decides.
    store.SetFlags(kListSegment, store.GetObject(kListSegment)->GetFlags() | Vireo::LayoutObject::kSelected);
    struct Case {
        uint32_t press, drag;
        bool starts;
    };
    // The time between press and drag must be more than 300: 1300 - 1000 is exactly 300 and fails,
    // 301 passes. In the last case the clock has wrapped round, and unsigned subtraction still
    // gives 0x100 - 0xFFFFFF00 = 0x200, or 512.
    for (const Case& c : { Case { 1000, 1300, false }, Case { 1000, 1301, true }, Case { 0xFFFFFF00u, 0x100, true } })
        EXPECT_EQ(Bar()->CanStartDragReorder(list, c.press, c.drag), c.starts) << c.press << " " << c.drag;
    // The segment stays selected and the hold of 1000 is long enough, so the refusal comes from
    // the lock alone.
    store.SetFlags(kListSegment, store.GetObject(kListSegment)->GetFlags() | Vireo::LayoutObject::kLocked);
    EXPECT_FALSE(Bar()->CanStartDragReorder(list, 1000, 2000)) << "locked";
}

}

namespace {

// A key event carries both the text a key types and its code, so the two are kept together.
struct KeyPress {
    const char* characters;
    unsigned short code;
};
const KeyPress kLeft { "\xEF\x9C\x82", 123 }, kRight { "\xEF\x9C\x83", 124 }, kReturn { "\r", 36 }, kSpace { " ", 49 };

// Through the window: the overlay over the segments sends a press to the
// bar until the bar is selected, then to the segment under it; a selected
// segment held before it is dragged takes a new place, one undo step.
TEST_F(ButtonBarLayoutModeTest, PressesReachTheBarThenItsSegmentsAndAHeldDragReorders)
{
    ASSERT_NE(Bar()->GetOverlay(), nullptr);
    Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
    auto selected = [&](Key key) { return store.GetObject(key)->HasFlag(Vireo::LayoutObject::kSelected); };
    const std::vector<Key> order = Order();
    // The first press selects the bar only; the same press repeated then goes through to the
    // segment, since the bar is selected by that time.
    Click(kListSegment);
    EXPECT_TRUE(selected(kBar));
    EXPECT_FALSE(selected(kListSegment));
    EXPECT_FALSE(Ringed(kListSegment));
    Click(kListSegment);
    ASSERT_TRUE(selected(kListSegment));
    EXPECT_TRUE(Ringed(kListSegment));
    EXPECT_FALSE(Ringed(kAppointmentSegment));

    // Pressed, held for a while, dragged past the middle of the next segment.
    auto drag = [&](double hold) {
        // Position and width are read before the press, because the segment's frame moves during
        // the drag.
        const CGPoint from = PointOver(kListSegment);
        const double w = Bar()->GetSegmentFrame(kListSegment).width;
        m_app.mouseDown(Native(), from);
        // Lets the clock run between the press and the first move, which is the time the bar
        // measures to tell a reorder from an ordinary drag.
        m_app.runFor(hold);
        // Four steps of a fifth of a width end at 0.8 of a width, well over the half that changes
        // places with the next segment.
        for (int i = 1; i <= 4; ++i)
            m_app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseDragged, { from.x + w * 0.2 * i, from.y }, 0, 0,
                Native().windowNumber(), 1));
        m_app.mouseUp(Native(), { from.x + w * 0.8, from.y });
        m_app.runFor(0.05);
        m_w->UpdateWindow();
        EXPECT_FALSE(Bar()->IsDragging());
    };
    Vireo::CommandManagerBase& commands = m_w->GetCommandManager();
    const size_t steps = commands.UndoCount();
    drag(0.4);
    EXPECT_EQ(Order(), (std::vector<Key> { kAppointmentSegment, kListSegment, m_notes }));
    // However many moves the drag was made of, it leaves a single step, and undoing that one step
    // brings back the whole order.
    ASSERT_EQ(commands.UndoCount(), steps + 1);
    EXPECT_EQ(commands.GetUndoOperation(), Vireo::kUndoReorder);
    commands.Undo();
    m_w->UpdateWindow();
    EXPECT_EQ(Order(), order);

    // Dragged at once it is the bar's ordinary drag: no new order.
    for (int i = 0; i < 2 && !selected(kListSegment); ++i)
        Click(kListSegment);
    // At most two presses are needed, one for the bar and one for the segment, whatever selection
    // the undo left. The segment must be selected here, or the next drag would be refused for that
    // and not for its short hold.
    ASSERT_TRUE(selected(kListSegment));
    drag(0.1);
    EXPECT_EQ(Order(), order);
}

class ButtonBarKeysTest : public ButtonBarViewTest {
protected:
    void Press(const KeyPress& key)
    {
        m_app.keyDown(key.characters, key.code);
        // Gives the run loop time to deliver the key, so that callers can check the result at
        // once.
        m_app.runFor(0.05);
    }
    // Reads as no object when nothing is active, so a lost focus shows up as a failed comparison
    // and not as a crash.
    Key ActiveKey() { return Active() ? Active()->GetObjectKey() : Vireo::LayoutObject::kNoObjectKey; }
};

TEST_F(ButtonBarKeysTest, ArrowsMoveAlongTheSegmentsAndReturnPressesOne)
{
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kListSegment));
    m_w->UpdateWindow();
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetActiveKind(), Vireo::ActiveObjectBase::kActiveButton);
    // The ring over the segment the keyboard stands on.
    EXPECT_TRUE(Ringed(kListSegment));
    // Right goes on and wraps from the last segment to the first; Left goes back.
    for (const auto& [key, expected] : { std::pair { kRight, kAppointmentSegment }, std::pair { kRight, m_notes },
             std::pair { kRight, kListSegment }, std::pair { kLeft, m_notes } }) {
        Press(key);
        EXPECT_EQ(ActiveKey(), expected) << key.code;
        EXPECT_TRUE(Ringed(expected)) << key.code;
        // Looks at one segment that must have no ring. After Right from 28 to 29 it is 28, and
        // after Right from 29 to the popover segment it is 29, in both cases the one just left.
        EXPECT_FALSE(Ringed(kAppointmentSegment == expected ? kListSegment : kAppointmentSegment)) << key.code;
    }
    // Space on the popover segment opens its popover.
    Press(kSpace);
    // The last arrow was Left from the first segment, which wrapped round to the popover segment,
    // so Space acts on that one.
    EXPECT_EQ(m_w->GetLayout()->GetObjectStore().GetActivePopover(), m_popover);
    // The popover is closed again before the focus moves to a segment outside it.
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitPopover(true));
    m_w->UpdateWindow();

    // Return on a scripted segment runs its script.
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kListSegment));
    m_w->UpdateWindow();
    Press(kReturn);
    // The script shows another layout, so the name of the current layout is the evidence that it
    // ran.
    EXPECT_EQ(m_w->GetLayout()->GetName(), u"Patient List");
}

}
